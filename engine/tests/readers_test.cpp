#include "engine_fixture.h"

#include "configuration.h"
#include "model.h"
#include "interpreter.h"
#include "run.h"

#include <cstdlib>
#include <fstream>

// Inputs that once crashed, hung or reached undefined behaviour in the readers and what they
// feed; each is refused or repaired where the value is read.
class ReadersTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::ifstream in(std::string(std::getenv("TESTDATA")) + "/p21c.sdt");
        write_file("p21c.sdt", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

    // Interprets script lines without the program's final reset, so the model stays to look at.
    static void run_lines(const std::string& text)
    {
        load_script(text);
        run_script();
    }
};

// Angles that cannot close a cell are refused, in the script and in a configuration, and the
// previous cell stays.
TEST_F(ReadersTest, CellThatCannotCloseIsRefused)
{
    for (const bool from_file : {false, true}) {
        reset_state();
        run_lines("set(cell,5,6,7,90,100,90)\n");
        if (from_file) {
            write_file("c.cfg", "P1\n100 (P 1)\n8 9 10 30 30 120\n");
            run_lines("loadcfg(c)\n");
        } else {
            run_lines("set(cell,8,9,10,30,30,120)\n");
        }
        EXPECT_NE(take_messages().find("!!! Warning: The cell angles 30.000, 30.000 and 120.000 do not close a cell !\n"
                                       "The previous cell is kept.\n"),
                  std::string::npos)
            << from_file;
        EXPECT_EQ(std::vector<double>(cell_parameters, cell_parameters + 6),
                  (std::vector<double>{5, 6, 7, 90, 100, 90}))
            << from_file;
    }
}

// Atoms drawn onto positions grow the atom arrays as they fill, whatever the number asked for.
TEST_F(ReadersTest, ManyNewAtomsGrowTheArrays)
{
    run_lines("set(cell,7,8,9,90,90,90)\nset(z,3)\nnewatoms(Sn,0,50)\n");
    EXPECT_EQ(atom_count, 150);
    EXPECT_EQ(take_messages(), "");
}

// Bond atom numbers are read as integers and checked against the atoms before any conversion.
TEST_F(ReadersTest, HugeBondAtomNumberIsOutOfRange)
{
    write_file("b.cfg", "P1\n100 (P 1)\n5 6 7 90 90 90\n"
                        "   c    0.0    1a     0.10000    0.20000    0.30000 1.00000   0   1\n"
                        "   c    0.0    1a     0.20000    0.20000    0.30000 1.00000   0   1\n"
                        "   88888888888888888     2   0  0  0  1.0\n");
    EXPECT_EXIT(run_lines("loadcfg(b)\n"), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Illegal atom number in bond line"), std::string::npos);
}
