/*
 * Runs whole job scripts on a one-atom cubic cell and checks how experimental diffraction data are
 * read, matched to calculated reflections, saved again and used in the cost. Each test writes its
 * input files into the fixture's folder, passes a script to run_job and then judges the run by the
 * files and messages it leaves. Runs expected to stop go through EXPECT_EXIT, because they end the
 * process; their messages are read from the log afterwards.
 */
#include "engine_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Opens every script here. The calculated reflections follow from this cell, so it has to come
// before the commands that load data.
const char* const cubic_oxygen = "set(cell,6,6,6,90,90,90)\nplaceatom(O,0,1a,0.1,0.2,0.3,0)\n";

}  // namespace

class ExperimentTest : public EngineTest {};

TEST_F(ExperimentTest, PeakListInBothFormsAndItsSaving)
{
    write_file("two.dif", "14.75 500\n20.92 1000\n25.70 250\n");
    write_file("three.dif", "14.70 14.80 500\n20.92 20.92 1000\n25.60 25.80 250\n");
    // The saved positions are the calculated ones, not those read: 14.75 comes back as 14.752.
    // Both forms must give the same text, including the range 20.92 to 20.92 that has no width.
    const std::string expected = "     14.752     500.0\n     20.921    1000.0\n     25.696     250.0\n";
    for (const char* form : {"two", "three"}) {
        run_job(std::string(cubic_oxygen) + "loadpdiffexp(" + form + ".dif)\nsavepdiffexp(" + form + "_out)\n");
        EXPECT_EQ(read_file(std::string(form) + "_out.dif"), expected) << form;
    }
    EXPECT_FALSE(exists("job.err"));
}

// The (100) reflection, at 2theta 14.7523, is the cubic cell's first.
TEST_F(ExperimentTest, APatternOfOnePeakAtTheFirstReflectionIsData)
{
    // The strongest saved peak is scaled to 1000, so 500 alone becomes 1000. A single position has
    // some tolerance: 14.75 still matches 14.7523. A range must contain the reflection: 14.751 to
    // 14.754 does, while 14.70 to 14.75 ends just short of it and leaves no data.
    struct {
        const char* name;
        const char* peaks;
        const char* saved;  // nullptr: the run stops
    } cases[] = {
        {"one peak on it", "14.75 500\n", "     14.752    1000.0\n"},
        {"one range over it", "14.751 14.754 500\n", "     14.752    1000.0\n"},
        {"one peak beyond it", "20.92 500\n", "     20.921    1000.0\n"},
        {"all peaks below it", "10.0 500\n11.0 300\n", nullptr},
        {"one range below it", "14.70 14.75 500\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("one.dif", c.peaks);
        const std::string script = std::string(cubic_oxygen) + "loadpdiffexp(one.dif)\nsavepdiffexp(out)\n";
        if (c.saved) {
            run_job(script);
            EXPECT_EQ(read_file("out.dif"), c.saved);
            EXPECT_FALSE(exists("job.err"));
        } else {
            // The empty pattern accepts any stderr output, as the reason for the stop is checked
            // in the message log. The child process works in the same folder, so its log can be
            // read here.
            EXPECT_EXIT(run_job(script), ::testing::ExitedWithCode(EXIT_FAILURE), "");
            EXPECT_NE(take_messages().find(
                          "!!! ERROR: No reflections in valid 2theta-range. Did you enter the correct wavelength ?"),
                      std::string::npos);
        }
        // All cases share one folder; a file left by one would otherwise satisfy or fail the
        // checks of the next.
        std::remove("out.dif");
        std::remove("job.err");
    }
}

TEST_F(ExperimentTest, PeakListWithoutPositiveIntensityIsIllegal)
{
    // Both positions lie on reflections of the cell, so only the intensities, zero and negative,
    // can cause the stop.
    write_file("zero.dif", "14.75 0\n20.92 -3\n");
    EXPECT_EXIT(run_job(std::string(cubic_oxygen) + "loadpdiffexp(zero.dif)\n"),
                ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Illegal file format in dif-File.\n"), std::string::npos);
}

TEST_F(ExperimentTest, ReflectionListUnmatchedLineIsSkipped)
{
    // For 9 9 9 the spacing is 6 / sqrt(243) = 0.385, less than half the wavelength of about 1.54
    // implied by (100) at 14.75, so no diffraction angle exists. The line is reported and dropped,
    // and the other three are kept with their intensities unscaled.
    write_file("obs.hkl", "1 0 0 10.0\n0 1 0 10.0\n1 1 1 5.0\n9 9 9 1.0\n");
    run_job(std::string(cubic_oxygen) + "loadfhklexp(obs,1)\nsavehklexp(exp.hkl)\n");
    EXPECT_EQ(read_file("exp.hkl"),
              "   0   1   0        10.000\n   1   0   0        10.000\n   1   1   1         5.000\n");
    const std::string messages = take_messages();
    EXPECT_NE(messages.find("The following reflection is not present in calculated powder pattern :\n2theta(9 9 9) = "),
              std::string::npos);
    EXPECT_EQ(messages.find("ERROR"), std::string::npos);
}

TEST_F(ExperimentTest, ReflectionListMergesInverses)
{
    // Inverse reflections merge to their mean, (10 + 20) / 2 = 15, but a zero does not count: 0
    // and 8 give 8, not 4. The second argument, 5, is out of range and is reported without
    // stopping the run.
    write_file("obs.hkl", "1 0 0 10.0\n-1 0 0 20.0\n0 0 1 0\n0 0 -1 8\n");
    run_job(std::string(cubic_oxygen) +
            "set(merge_reflections_Fhkl,1)\nloadfhklexp(obs.hkl,5)\nsavehklexp(exp)\n"
            "savepdifference(diff)\n");
    EXPECT_EQ(read_file("exp.hkl"), "  -1   0   0        15.000\n   0   0  -1         8.000\n");
    const std::string diff = read_file("diff.dff");
    EXPECT_EQ(diff.substr(0, diff.find('\n') + 1), "  h  k  l    Mult     d      |Fcalc|   |Fexp|    Diff\n");
    EXPECT_NE(diff.find(" -1  0  0      2    6.0000"), std::string::npos);
    EXPECT_NE(take_messages().find("5 not in valid range {0...2}!"), std::string::npos);
}

TEST_F(ExperimentTest, CalcCostWritesTheResultSets)
{
    write_file("obs.dif", "14.75 500\n20.92 1000\n25.70 250\n");
    // The default weight takes the energy into the cost too.
    write_file("pot.pdt", "<repulsion>\no 0.00 o 0.00 2.50\n");
    run_job(std::string(cubic_oxygen) + "loadpdiffexp(obs.dif)\ncalccost\n");
    for (const char* name :
         {"endjob.cfg", "endjob.rgs", "endjob.kpl", "endjob.cif", "endjob.dif", "endjob.dff", "endjob.dat", "inter.cfg",
          "inter.rgs", "inter.cif", "inter.dif", "inter.dff", "inter.dat"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_FALSE(exists("inter.kpl"));
    EXPECT_FALSE(exists("endjob.epr"));

    const std::string progress = read_file("endjob.dat");
    float rfactor = -1, cost = -1, percent = -1;
    int run = 0;
    long step = -1;
    // The assertion guards the checks below, which would otherwise judge the starting values of
    // -1.
    ASSERT_EQ(
        std::sscanf(progress.c_str(), "seed = %d stepnumber = %ld R-factor = %f %% Cost Function = %f %f%% finished",
                    &run, &step, &rfactor, &cost, &percent),
        5);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(percent, 100);
    EXPECT_GE(rfactor, 0);
    EXPECT_LE(rfactor, 100);
    // The intermediate set is written at 0 and again at 100 percent.
    EXPECT_NE(read_file("inter.dat").find("  100% finished\n"), std::string::npos);
    EXPECT_EQ(read_file("endjob.dff").substr(0, 49), "  2theta(min)   2theta(max)     I(calc)   I(exp)\n");

    // The fitted temperature factor stays on its grid within [0, 5].
    const std::string cfg = read_file("endjob.cfg");
    // Skips two line ends to reach the third line, whose seventh number is the temperature factor.
    const std::string cell_line = cfg.substr(cfg.find('\n', cfg.find('\n') + 1) + 1);
    double values[7];
    ASSERT_EQ(std::sscanf(cell_line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &values[0], &values[1], &values[2],
                          &values[3], &values[4], &values[5], &values[6]),
              7);
    EXPECT_GE(values[6], 0);
    EXPECT_LE(values[6], 5);
    // The grid step is 0.1: 2.3 gives 23 and passes, 2.35 would be off by 0.5. Adding 0.5 before
    // truncating rounds correctly only because the value was checked not to be negative.
    EXPECT_NEAR(values[6] * 10, static_cast<int>(values[6] * 10 + 0.5), 1e-6);

    const std::string protocol = read_file("job.pro");
    EXPECT_NE(protocol.find("Cost Function Calculation :\n\n"), std::string::npos);
    EXPECT_NE(protocol.find("Powder diffraction pattern (peaklist):\n\n"), std::string::npos);
    EXPECT_NE(protocol.find("\nCostfunction:\n\nTotal costfunction      :   "), std::string::npos);
    EXPECT_NE(protocol.find("\nBest temperature factor :     "), std::string::npos);
}

TEST_F(ExperimentTest, CalcCostWithoutRFactorWritesOnlyTheStructure)
{
    write_file("pot.pdt", "<repulsion>\no 0.00 o 0.00 2.50\n");
    run_job(std::string(cubic_oxygen) + "set(cfweight,0)\ncalccost\n");
    for (const char* name : {"endjob.cfg", "endjob.rgs", "endjob.kpl", "endjob.cif", "endjob.dat"})
        EXPECT_TRUE(exists(name)) << name;
    for (const char* name : {"endjob.dif", "endjob.hkl", "endjob.dff", "endjob.epr", "inter.dif"})
        EXPECT_FALSE(exists(name)) << name;
    // With no R-factor in the cost and no pattern loaded, the line holds no fitted value and can
    // be compared whole.
    EXPECT_EQ(read_file("endjob.dat"),
              "seed = 1  stepnumber = 0   R-factor =   0.0 %  Cost Function = 0.000000  100% finished\n");
}

// The (100), (110) and (111) peaks of the cubic cell lie at 2theta 14.7523, 20.9214 and 25.6961.
TEST_F(ExperimentTest, MeanDeviationOfSinglePeaksIsChecked)
{
    const std::string warning =
        "!!! Warning: Strong deviation between experimental and calculated peak positions!\n\nPotential reasons "
        "are:\n\n"
        "- Unit cell parameters are wrong\n- Wavelength does not correspond to diffraction experiment\n"
        "- 2theta error (e.g. zero point shift, specimen displacement)\n"
        "- Diffraction pattern contains more than a single phase\n\n";
    // The first row is about 0.04 off at every peak and the second about 0.06 (14.812 - 14.7523 =
    // 0.0597), so the default limit lies between them and a limit of 0.06 just silences the
    // warning. A range without width counts as a single position; the wide ranges are ignored
    // although their centres are 0.05 off.
    struct {
        const char* name;
        const char* peaks;
        const char* settings;
        bool warned;
    } cases[] = {
        {"within the limit", "14.792 500\n20.961 1000\n25.736 250\n", "", false},
        {"beyond the limit", "14.812 500\n20.981 1000\n25.756 250\n", "", true},
        {"check switched off", "14.812 500\n20.981 1000\n25.756 250\n", "set(check_peak_positions,0)\n", false},
        {"limit raised", "14.812 500\n20.981 1000\n25.756 250\n", "set(max_average_peak_dev,0.06)\n", false},
        {"single positions in ranged form", "14.812 14.812 500\n20.981 20.981 1000\n25.756 25.756 250\n", "", true},
        {"ranges are not counted", "14.652 14.952 500\n20.821 21.121 1000\n25.596 25.896 250\n", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("obs.dif", c.peaks);
        // The settings precede the load because the check happens while the pattern is loaded; no
        // later command could trigger it.
        run_job(std::string(cubic_oxygen) + c.settings + "loadpdiffexp(obs.dif)\n");
        // Taking the log also removes it, so each case sees only its own messages. The deviation
        // is a warning and must not appear as an error.
        const std::string messages = take_messages();
        EXPECT_EQ(messages.find(warning) != std::string::npos, c.warned) << messages;
        EXPECT_EQ(messages.find("ERROR"), std::string::npos);
    }
}
