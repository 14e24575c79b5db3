#include "run.h"

#include "annealing.h"
#include "cellatoms.h"
#include "diffraction.h"
#include "energies.h"
#include "folderlock.h"
#include "interpreter.h"
#include "jobfolder.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"
#include "tempfactor.h"

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include <unistd.h>

std::vector<std::string> script_lines;
int script_cursor = -1;
int loop_start_line = -1;
short script_has_loop = 0;
std::FILE* prompt_input = stdin;

namespace {

// The job name and the script file that an argument or a typed answer names.
void name_job(const std::string& argument, std::string& file_name)
{
    if (argument.find(".inp") != std::string::npos) {
        job_name = argument.substr(0, argument.size() - 4);
        file_name = argument;
    } else {
        job_name = argument;
        file_name = argument + ".inp";
    }
}

bool read_file(const std::string& name, std::string& text)
{
    if (!is_plain_file(name))
        return false;
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// One answer at the prompt; false at the end of the input, where asking again would never end.
bool read_prompt_line(std::string& line)
{
    line.clear();
    int c = std::fgetc(prompt_input);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (c != '\r')
            line += static_cast<char>(c);
        if (line.size() == prompt_line_length)
            break;
        c = std::fgetc(prompt_input);
    }
    return true;
}

void stop_for_request(const char* request)
{
    std::string text = std::string("\nProgram stopped because file ") + request + " is present in current directory.\n";
    // Before "loopstart" of a looping script no protocol exists to take the message.
    std::fputs(text.c_str(), protocol_file ? protocol_file : stderr);
    finish_run();
    end_process();
}

}  // namespace

void init_globals()
{
    script_cursor = -1;
    loop_start_line = -1;
    script_has_loop = 0;
    include_seed = 0;
    random_call_count = 0;
    init_model_arrays();
}

void reset_state()
{
    std::remove("plfinish");
    std::remove("plstop");
    reset_diffraction();
    reset_parameters();
    reset_model();
    forget_cell_layout();
    reset_temperature_factor_fit();
    reset_annealing();
    reset_energies();
}

std::vector<std::string> split_script(const std::string& text)
{
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < lf.size()) {
        std::size_t end = lf.find('\n', start);
        std::size_t length = end == std::string::npos ? lf.size() - start : end - start + 1;
        if (length > script_line_length)
            length = script_line_length;
        lines.push_back(lf.substr(start, length));
        start += length;
    }
    return lines;
}

void load_script(const std::string& text)
{
    script_lines = split_script(text);
    script_has_loop = 0;
    for (const std::string& line : script_lines)
        if (line.find("loopstart") != std::string::npos && line.find('#') == std::string::npos)
            script_has_loop = 1;
    script_cursor = script_lines.empty() ? -1 : 0;
}

bool file_exists(const char* name)
{
    return access(name, F_OK) == 0;
}

void test_stop_requests()
{
    if (file_exists("plstop"))
        stop_for_request("plstop");
    if (file_exists("plfinish"))
        stop_for_request("plfinish");
}

int solvcore_main(int argc, char** argv)
{
    // Before anything in the folder is touched: a second engine would remove the running one's
    // request files and overwrite its protocol. Its message log would tell Pelorin that the running
    // one failed, so the refusal goes to standard error only.
    folder_lock lock;
    if (!lock.acquire()) {
        std::fputs("Another kernel is running in this folder. Kernel calculation stopped.\n", stderr);
        return EXIT_FAILURE;
    }
    clear_exit_status();
    try {
        // Before the job name, so that an error about a missing script names "%s.pro".
        seed = -12;
        init_globals();

        std::string file_name;
        std::string text;
        if (argc > 1) {
            name_job(argv[1], file_name);
            if (!read_file(file_name, text))
                stop("File '%s' not found.\n", argv[1]);
        } else {
            for (;;) {
                job_name.clear();
                std::string answer;
                std::fputs("Scriptfile: ", stdout);
                std::fflush(stdout);
                if (!read_prompt_line(answer))
                    return 0;
                name_job(answer, file_name);
                if (read_file(file_name, text))
                    break;
                std::printf("File '%s' not found.\n", answer.c_str());
            }
        }

        reset_state();
        load_script(text);
        run_script();
        finish_run();
        reset_state();
    } catch (const std::bad_alloc&) {
        stop("Out of memory. Pelorin Kernel stopped.\n");
    }
    return engine_exit_status();
}
