#include "engine_fixture.h"

#include "annealing.h"
#include "reporter.h"
#include "restart.h"
#include "run.h"
#include "platform/core/tests/testdata.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace {

std::tm fixed_clock()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 1;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    return t;
}

using engine_test::stars;

bool test_running = false;

// An error the test did not expect ends the process, as the engine does; that must not pass for a
// successful run of the remaining tests, also where the engine ends with code 0 (a stop request).
void fail_unexpected_exit()
{
    if (test_running && !::testing::internal::InDeathTestChild()) {
        std::fputs("The engine ended the process inside a test; see the test's job.err.\n", stderr);
        std::_Exit(1);
    }
}

}  // namespace

void EngineTest::SetUp()
{
    static const bool exit_guard = std::atexit(fail_unexpected_exit) == 0;
    EXPECT_TRUE(exit_guard);
    test_running = true;
    previous_folder_ = std::filesystem::current_path();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    // Under the temporary folder, one folder per process: a run by hand leaves nothing where it
    // ran, and two runs at once do not share one.
    folder_ = work_folder() / name;
    // A death test's child started afresh works inside its parent's folder of the test, which the
    // parent removes.
    if (in_death_test_child())
        folder_ /= "child";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    protocol_clock = fixed_clock;
    build_date = "Oct 11 2018";
    build_time = "07:47:18";
    job_name = "job";
    seed = -12;
    init_globals();
    reset_state();
}

void EngineTest::TearDown()
{
    test_running = false;
    finish_run();
    std::filesystem::current_path(previous_folder_);
    // A failed test's folder stays for its job.err and files; the process's folder goes with its
    // last test.
    if (!HasFailure()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::remove(work_folder(), ignored);
    }
}

bool EngineTest::in_death_test_child()
{
    // Its test may ask for the style that starts the child afresh only after the fixture is set up.
    return !GTEST_FLAG_GET(internal_run_death_test).empty() || ::testing::internal::InDeathTestChild();
}

std::filesystem::path EngineTest::work_folder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("solvcore-tests-" + std::to_string(in_death_test_child() ? getppid() : getpid()));
    return folder;
}

void EngineTest::write_file(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

std::string EngineTest::read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EngineTest::exists(const std::string& name)
{
    return std::filesystem::exists(name);
}

std::string EngineTest::take_messages()
{
    std::string text = read_file("job.err");
    std::filesystem::remove("job.err");
    return text;
}

int EngineTest::run_job(const std::string& script)
{
    write_file("job.inp", script);
    return run_engine({"job"});
}

int EngineTest::run_engine(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "solvcore");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return solvcore_main(static_cast<int>(arguments.size()), argv.data());
}

std::string EngineTest::expected_header()
{
    return stars + "\n\n" + "PELORIN Kernel Version 1.8   (Build 385, created " + build_date + ", " + build_time +
           " h)\n\n" + contact_text + "\n\n" + stars + "\n\n" + "Calculation started 01.02.2024, 09:05:03\n\n";
}

std::string EngineTest::expected_trailer()
{
    return "\n" + stars + "\n\n" + "Calculation finished 01.02.2024, 09:05:03\n" + "\n" + stars + "\n";
}

void EngineTest::write_space_group(const std::string& name, const std::string& symbol_line, char centring,
                                   const std::vector<std::string>& operators, const std::vector<std::string>& positions)
{
    std::string text = symbol_line + "\nCentering: (" + centring + ")\nSymmetry Matrices:\n";
    for (std::size_t i = 0; i < operators.size(); ++i)
        text += "(" + std::to_string(i + 1) + ") " + operators[i] + "\n";
    text += "Positions:\n";
    for (const std::string& position : positions)
        text += position + "\n";
    write_file(name, text);
}

std::vector<std::string> EngineTest::cubic_operators()
{
    const int permutations[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
    const char* letters = "xyz";
    std::vector<std::string> operators;
    for (const auto& permutation : permutations)
        for (int signs = 0; signs < 8; ++signs) {
            std::string text;
            for (int row = 0; row < 3; ++row) {
                if (row > 0)
                    text += ", ";
                if (signs & (1 << row))
                    text += "-";
                text += letters[permutation[row]];
            }
            operators.push_back(text);
        }
    return operators;
}

void KnownPatternTest::SetUp()
{
    EngineTest::SetUp();
    std::filesystem::copy_file(TestData("p21c.sdt").string(), "p21c.sdt");
    write_file("known.inp",
               "set(cell,7.23,8.06,9.34,90,104.5,90)\nspacegroup(p21c)\nplaceatom(Sn,0,2a,0,0,0,0)\n"
               "placeatom(Cl,0,4e,0.2135,0.3382,0.1207,0)\nset(2thetamax,50)\n"
               "savepdiffcalc(known)\n");
    run_engine({"known"});
}

void KnownPatternTest::TearDown()
{
    // A test may have replaced the restart writer to interrupt a run.
    restart_writer = write_restart;
    EngineTest::TearDown();
}
