/*
 * Checks how script text becomes commands and what the engine reports on the way. The splitting
 * rules are tested on the parser directly, while whole scripts go through run_job, with warnings
 * and protocol read back from job.err and job.pro. The atom commands run through load_script and
 * run_script and change the global fix_mask, bounded by the global atom_count. These globals
 * outlive a script, so the range cases clear the masks and take the messages on each round.
 */
#include "engine_fixture.h"

#include "interpreter.h"
#include "model.h"
#include "reporter.h"
#include "run.h"

using InterpreterTest = EngineTest;

// The command is the text before the opening bracket, and the arguments end at the first closing
// one, so f(a,b(c),d) gives "a" and "b(c" and drops d. Tabs and line ends vanish but spaces stay,
// which keeps "set " distinct from "set". Of fifteen arguments the first fourteen are stored.
TEST_F(InterpreterTest, LinesSplitIntoCommandAndArguments)
{
    struct {
        const char* line;
        const char* command;
        std::vector<std::string> arguments;
    } cases[] = {
        {"set(cfweight,0.5)\n", "set", {"cfweight", "0.5"}},
        {"set (cfweight,0.5)", "set ", {"cfweight", "0.5"}},
        {"refine()\n", "refine", {}},
        {"refine\n", "refine", {}},
        {"\tset(\ta,1\r)\r\n", "set", {"a", "1"}},
        {"cmd(x,,y) # comment (z)\n", "cmd", {"x", "", "y"}},
        {"savecfg( name)\n", "savecfg", {" name"}},
        {"f(a,b(c),d)\n", "f", {"a", "b(c"}},
        {"# set(a,1)\n", "# set", {"a", "1"}},
        {"f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15)\n",
         "f",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
    };
    const std::string long_name(300, 'n');
    const std::string long_line = "savecfg(" + long_name + ")";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string command;
        std::vector<std::string> arguments;
        // No line can have -1 arguments, so a count the parser forgot to set is noticed.
        int count = -1;
        ASSERT_TRUE(parse_script_line(c.line, command, arguments, count));
        EXPECT_EQ(command, c.command);
        ASSERT_EQ(count, static_cast<int>(c.arguments.size()));
        // Arguments start at slot 1; slot 0 is not compared.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(arguments[i + 1], c.arguments[i]);
        for (std::size_t i = count + 1; i < arguments.size(); ++i)
            EXPECT_EQ(arguments[i], "");  // slots beyond the line are cleared
    }
    std::string command;
    std::vector<std::string> arguments;
    int count = 0;
    ASSERT_TRUE(parse_script_line(long_line, command, arguments, count));
    EXPECT_EQ(arguments[1], long_name);  // arguments are not cut to a fixed length
}

TEST_F(InterpreterTest, EmptyLinesAreSkipped)
{
    for (const char* line : {"\n", "\r\n", "\t\n", ""}) {
        std::string command;
        std::vector<std::string> arguments;
        int count = 0;
        EXPECT_FALSE(parse_script_line(line, command, arguments, count)) << line;
    }
}

TEST_F(InterpreterTest, UnknownCommandsWarnAndCommentsAreIgnored)
{
    // The kept space makes "set " an unknown command. The line "foo # bar" gives no warning
    // although foo is unknown too, because it contains a #. Unknown commands do not change the
    // return value of 0.
    EXPECT_EQ(run_job("set (a,1)\n# note\nfoo # bar\nnocmd\n"), 0);
    EXPECT_EQ(read_file("job.err"),
              "\n!!! Warning: Unknown command: set \n\n"
              "\n!!! Warning: Unknown command: nocmd\n\n");
}

TEST_F(InterpreterTest, EmptyLineOpensNoProtocolButACommentDoes)
{
    EXPECT_EQ(run_job("\n\n"), 0);
    EXPECT_FALSE(exists("job.pro"));
    EXPECT_EQ(run_job("\n# c\n"), 0);
    EXPECT_EQ(read_file("job.pro"), expected_header() + expected_trailer());
}

// A model of five free atoms, for the commands that fix and release them.
class FixAtomTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run before the arrays are allocated and the atoms counted. The
        // allocation gives more slots than the five atoms, so slot 5 can be read as a guard.
        EngineTest::SetUp();
        alloc_atom_arrays();
        atom_count = 5;
    }

    std::vector<int> masks() const { return std::vector<int>(fix_mask.begin(), fix_mask.begin() + atom_count); }

    static void run_line(const std::string& line)
    {
        load_script(line);
        run_script();
    }
};

// For fixatom(9,8) the first number is cut to 5 with one warning; 8 is then cut to 5 once before
// atom 5 and once after it, three warnings in all.
TEST_F(FixAtomTest, FixesTheAtomsOfTheClampedRange)
{
    struct {
        const char* line;
        std::vector<int> masks;
        int warnings;
    } cases[] = {
        {"fixatom(2,4)", {0, 15, 15, 15, 0}, 0},
        {"fixatom(3,1)", {0, 0, 15, 0, 0}, 2},  // last raised to 3, read again after atom 3
        {"fixatom(2,99)", {0, 15, 15, 15, 15}, 5},  // last read before each atom and once after
        {"fixatom(9,8)", {0, 0, 0, 0, 15}, 3},  // a last number above the atoms touches none of them
        {"fixatom(0,1)", {15, 0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        for (int i = 0; i < atom_count; ++i)
            fix_mask[i] = 0;
        run_line(c.line);
        EXPECT_EQ(masks(), c.masks);
        std::string messages = take_messages();
        int warnings = 0;
        // Searching from at + 1 steps past the match just counted; searching from at would find it
        // again without end.
        for (std::size_t at = messages.find("!!! Warning"); at != std::string::npos;
             at = messages.find("!!! Warning", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << messages;
    }
    EXPECT_EQ(fix_mask[5], 0);  // beyond the atoms nothing was written
}

// The lower bound in the message is the first atom of the command, 3, not 1; the upper bound is
// the atom count, 5.
TEST_F(FixAtomTest, RangeWarningNamesAtomNumber)
{
    run_line("fixatom(3,1)");
    const std::string warning =
        "\n!!! Warning: Atom number 1 not in valid range {3...5}!\nAtom number was set to 3.\n\n";
    EXPECT_EQ(take_messages(), warning + warning);
}

TEST_F(FixAtomTest, ReleaseClearsTheMasks)
{
    for (int i = 0; i < atom_count; ++i)
        fix_mask[i] = 15;
    run_line("releaseatom(1,2)");
    EXPECT_EQ(masks(), (std::vector<int>{0, 0, 15, 15, 15}));
}

TEST_F(FixAtomTest, WithoutAtomsTheCommandsWarnAndDoNothing)
{
    // Only the count drops to 0; the arrays keep their slots, so fix_mask[0] can still be read
    // afterwards.
    atom_count = 0;
    run_line("fixatom(1,1)\nreleaseatom(1,1)\n");
    EXPECT_EQ(take_messages(),
              "\n!!! Warning: fixatom: no atoms present, command ignored.\n\n"
              "\n!!! Warning: releaseatom: no atoms present, command ignored.\n\n");
    EXPECT_EQ(fix_mask[0], 0);
}
