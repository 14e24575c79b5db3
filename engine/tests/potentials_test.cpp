#include "engine_fixture.h"

#include "configuration.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "potentials.h"

#include <cstdlib>
#include <functional>

class PotentialsTest : public EngineTest {
protected:
    // Sodium(+1) and chlorine(-1) in a cubic P1 cell of 5.64 Å.
    void SetUp() override
    {
        EngineTest::SetUp();
        set_cell(5.64, 5.64, 5.64, 90, 90, 90);
        new_atoms(11, 1.0, 1, 0, 0, 0, 0, 0);
        new_atoms(17, -1.0, 1, 0, 0.5, 0.5, 0.5, 0);
    }

    void expect_stop(const std::function<void()>& action, const std::string& message)
    {
        EXPECT_EXIT(action(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
        EXPECT_NE(take_messages().find(message), std::string::npos) << message;
    }

    static constexpr const char* both_sections =
        "<buckingham>\nna 1.00 cl -1.00 1 2 3 4\n</buckingham>\n"
        "<lennard-jones>\n"
        "Na  1.00 Na  1.00   10.000000   20.000000\n"
        "Na  1.00 Cl -1.00   30.000000   40.000000\n"
        "Cl -1.00 Cl -1.00   50.000000   60.000000\n"
        "</lennard-jones>\n"
        "<repulsion>\n"
        "Na  1.00 Na  1.00       2.50\n"
        "Na  1.00 Cl -1.00       2.80\n"
        "Cl  -1.0 Cl -1.00       3.30\n"
        "</repulsion>\n";
};

// Only the section of the chosen potential is read, into both orders of every pair.
TEST_F(PotentialsTest, LoadsTheSectionOfThePotential)
{
    write_file("p.pdt", both_sections);
    struct {
        int pottype;
        double na_cl[2], cl_cl[2];
    } cases[] = {{2, {30, 40}, {50, 60}}, {3, {2.8, 0}, {3.3, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pottype);
        pottype = c.pottype;
        potentials_loaded = 0;
        load_pot_dat("p.pdt");
        EXPECT_EQ(potentials_loaded, 1);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(atom_types[0].pair_parameters[p][1], c.na_cl[p]);
            EXPECT_EQ(atom_types[1].pair_parameters[p][0], c.na_cl[p]);
            EXPECT_EQ(atom_types[1].pair_parameters[p][1], c.cl_cl[p]);
        }
    }
}

// Without a chosen potential the repulsion is taken; a later record overwrites an earlier one and
// words that are no numbers read as 0.
TEST_F(PotentialsTest, RepulsionByDefaultLaterRecordsWinAndNonNumbersReadAsZero)
{
    write_file("p.pdt",
               "comment <repulsion> na 1 na 1 2.5 na 1 cl -1 2.8 cl -1 cl -1 3.3\n"
               "cl -1 na 1 2.9 NA 0.50E1 na 5 x cl -1 cl -1 wide <end>\n");
    pottype = 0;
    load_pot_dat("p.pdt");
    EXPECT_EQ(pottype, 3);
    EXPECT_EQ(atom_types[0].pair_parameters[0][1], 2.9);
    EXPECT_EQ(atom_types[1].pair_parameters[0][1], 0.0);
    EXPECT_EQ(atom_types[0].pair_parameters[0][0], 2.5);
}

TEST_F(PotentialsTest, TwoCationsMayLackParametersUnderLennardJones)
{
    new_atoms(12, 2.0, 1, 0, 0.25, 0.25, 0.25, 0);
    write_file("p.pdt", std::string(both_sections) + "<lennard-jones> mg 2 cl -1 7 8");
    pottype = 2;
    load_pot_dat("p.pdt");
    EXPECT_EQ(potentials_loaded, 1);
    EXPECT_EQ(atom_types[1].pair_parameters[1][2], 8.0);
    EXPECT_EQ(atom_types[2].pair_parameters[0][0], 0.0);
}

TEST_F(PotentialsTest, MissingDataStopTheRun)
{
    pottype = 3;
    // Charges must match exactly, and the tag in upper case is another section.
    write_file("charge.pdt", "<repulsion> na 1 na 1 2.5 na 1 cl -1.01 2.8 cl -1 cl -1 3.3");
    expect_stop([] { load_pot_dat("charge.pdt"); },
                "No parameters for the interaction  na( 1.0) - cl(-1.0) found in charge.pdt.");
    write_file("case.pdt", "<Repulsion> na 1 na 1 2.5 na 1 cl -1 2.8 cl -1 cl -1 3.3");
    expect_stop([] { load_pot_dat("case.pdt"); },
                "No parameters for the interaction  na( 1.0) - na( 1.0) found in case.pdt.");
    write_file("element.pdt", "<repulsion> xx 1 na 1 2.5");
    expect_stop([] { load_pot_dat("element.pdt"); }, "Element xx unknown.");
    expect_stop([] { load_pot_dat("none.pdt"); }, "File 'none.pdt' not found.\n");
    expect_stop([] { run_job("loadpotdat(none.pdt)\n"); }, "No atoms loaded or generated !");
    // The intermolecular potential has its own table and reads no section, not even its own.
    pottype = 4;
    write_file("hofmann.pdt", "<hofmann> na 1 na 1 2.5 na 1 cl -1 2.8 cl -1 cl -1 3.3");
    expect_stop([] { load_pot_dat("hofmann.pdt"); },
                "No parameters for the interaction  na( 1.0) - cl(-1.0) found in hofmann.pdt.");
}

// The script command takes the name as given; the parameter report loads pot.pdt by itself when
// the cost weighs an energy.
TEST_F(PotentialsTest, ScriptLoadsNamedFileAndReportLoadsTheDefault)
{
    const std::string atoms =
        "set(cell,5.64,5.64,5.64,90,90,90)\nplaceatom(Na,1,1a,0,0,0,0)\n"
        "placeatom(Cl,-1,1a,0.5,0.5,0.5,0)\nset(cfweight,0)\n";
    write_file("salt.pdt", both_sections);
    run_job(atoms + "loadpotdat(salt.pdt)\nset(pottype,3)\nprintparameters\n");
    EXPECT_NE(read_file("job.pro").find("na( 1.0) - cl(-1.0)        2.800000\n"), std::string::npos);

    write_file("pot.pdt", "<lennard-jones>\nna 1 na 1 1 2\nna 1 cl -1 3 4\ncl -1 cl -1 5 6\n");
    run_job(atoms + "set(pottype,2)\nprintparameters\n");
    EXPECT_NE(read_file("job.pro").find("na( 1.0) - cl(-1.0)        3.000000       4.000000\n"), std::string::npos);
    EXPECT_EQ(take_messages(), "");
}
