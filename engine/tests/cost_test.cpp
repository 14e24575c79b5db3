#include "engine_fixture.h"
#include "patterns.h"

#include "cost.h"
#include "diffraction.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"
#include "run.h"

class CostTest : public EngineTest {
protected:
    // What the command wrote between the protocol's header and trailer.
    static std::string printed_cost()
    {
        open_protocol();
        print_cost();
        finish_run();
        const std::string text = read_file("job.pro");
        const std::size_t start = expected_header().size();
        return text.substr(start, text.size() - start - expected_trailer().size());
    }
};

// The hand-made peak list compares at 60 %, smoothed 38.037832 %; printcost reports the cost's
// R-factor as the total and the plain one beside it.
TEST_F(CostTest, PrintCostReportsTotalEnergyAndRFactor)
{
    struct {
        const char* name;
        int smoothed, fitted;
        const char* text;
    } cases[] = {
        {"plain", 0, 0,
         "\nTotal costfunction      :    60.000000\n2-body-energy [eV/atom] :     0.000000\n"
         "R-factor [%]             :    60.000000\n"},
        {"smoothed", 1, 0,
         "\nTotal costfunction      :    38.037832\n2-body-energy [eV/atom] :     0.000000\n"
         "R-factor [%]             :    60.000000\n"},
        // Without reflection angles the temperature factor changes nothing: the walk keeps 0.
        {"fitted", 0, 1,
         "\nTotal costfunction      :    60.000000\n2-body-energy [eV/atom] :     0.000000\n"
         "R-factor [%]             :    60.000000\n\nBest temperature factor :      0.00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_state();
        make_peak_list();
        cfweight = 1;
        smooth_rfactors = c.smoothed;
        fit_temperature_factor = static_cast<short>(c.fitted);
        EXPECT_EQ(printed_cost(), c.text);
        EXPECT_EQ(cell_atom_count, 0);  // the next calculation expands the cell again
    }
}

TEST_F(CostTest, PrintCostNeedsAPatternWhileTheRFactorCounts)
{
    set_parameter({"set", "cell", "6", "6", "6", "90", "90", "90"});
    cfweight = 1;
    EXPECT_EXIT(print_cost(), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(take_messages().find("!!! ERROR: No experimental powder diffraction pattern loaded !\n"),
              std::string::npos);
}
