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
