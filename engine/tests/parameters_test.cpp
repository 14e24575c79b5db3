/*
 * Sends single settings through set_parameter and checks three traces they leave: the global
 * variable behind the name, the exact text in the message log, and side effects on other settings
 * or on the reflection list. Tests with plain settings share one fixture; the two-theta tests
 * derive from it and first fill a small reflection list. The settings are globals, so a
 * table-driven test resets them before each row. Fatal settings run in a child process, and the
 * parent then compares the log.
 */
#include "engine_fixture.h"

#include "diffraction.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"
#include "run.h"
#include "textinput.h"

#include <cstdlib>
#include <limits>
#include <sstream>

using ParametersTest = EngineTest;

namespace {

// Takes the setting name and its values as a script line would give them, without the leading
// command word.
void set_values(std::vector<std::string> values)
{
    // set_parameter expects the command word at index 0 and the name at index 1, so an empty word
    // fills the first place.
    values.insert(values.begin(), "");
    set_parameter(values);
}

}  // namespace

// Out-of-range input is stored as the nearest limit with a warning, while an unknown name only
// warns and leaves the variable alone. Integers lose their fraction before the range check:
// optspeed 10.7 becomes 10 and passes silently. min_start_acc_rate is checked as a percentage but
// stored as a fraction, so 50 gives 0.5 and 0 is raised to 1, giving 0.01.
TEST_F(ParametersTest, ValuesAreClampedWithTheExactWarning)
{
    // Each row sets one of the two pointers and leaves the other null; the null one decides how
    // the stored value is compared.
    struct {
        std::vector<std::string> line;
        const char* warning;  // empty when the value is accepted
        double* real_variable;
        int* int_variable;
        double stored;
    } cases[] = {
        {{"cfweight", "1.5"},
         "cfweight 1.500000e+00 not in valid range {0.000000e+00...1.000000e+00}!\ncfweight was set to 1.000000e+00.",
         &cfweight,
         nullptr,
         1.0},
        {{"cfweight", "0.25"}, "", &cfweight, nullptr, 0.25},
        {{"tinit", "-3"},
         "tinit -3.000000e+00 not in valid range {1.000000e-07...1.000000e+04}!\ntinit was set to 1.000000e-07.",
         &tinit,
         nullptr,
         1e-7},
        {{"tlimit", "0.099999999"}, "", &tlimit, nullptr, 0.099999999},
        {{"tinit", "9.9e-8"}, "", &tinit, nullptr, 9.9e-8},  // within the tolerance of 1e-8
        {{"lambda", "  +2.5xyz"}, "", &lambda, nullptr, 2.5},
        {{"background", "none"}, "", &background, nullptr, 0.0},
        {{"optspeed", "0"}, "optspeed 0 not in valid range {1...10}!\noptspeed was set to 1.", nullptr, &optspeed, 1},
        {{"optspeed", "10.7"}, "", nullptr, &optspeed, 10},
        {{"pottype", "7"}, "pottype 7 not in valid range {2...4}!\npottype was set to 4.", nullptr, &pottype, 4},
        {{"Z", "4"}, "", nullptr, &formula_units, 4},
        {{"dum1int", "-2147483648"},
         "dum1int -2147483648 not in valid range {-2147483647...2147483647}!\ndum1int was set to -2147483647.",
         nullptr,
         &dum1int,
         -2147483647},
        {{"min_start_acc_rate", "50"}, "", &min_start_acc_rate, nullptr, 0.5},
        {{"min_start_acc_rate", "0"},
         "min_start_acc_rate 0 not in valid range {1...99}!\nmin_start_acc_rate was set to 1.",
         &min_start_acc_rate,
         nullptr,
         0.01},
        {{"radiation", "11"}, "", &lambda, nullptr, 1.76},
        {{"radiation", "35"},
         "radiation 35 not in valid range {0...32}!\nradiation was set to 32.",
         &lambda,
         nullptr,
         0.111},
        {{"merge_reflections_fhkl", "1"},
         "Unknown parameter: merge_reflections_fhkl",
         nullptr,
         &merge_reflections_Fhkl,
         0},
        {{"atom_move_max_ref_1", "1"}, "Unknown parameter: atom_move_max_ref_1", &at_move_max_ref_1, nullptr, 2.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line[0] + "," + c.line[1]);
        // Without this reset a value left by the row before could pass for the result of this one,
        // as with the three cfweight and tinit rows that share a variable.
        reset_parameters();
        set_values(c.line);
        // An accepted value must leave the log empty, so an unexpected message fails the row too.
        std::string expected = *c.warning ? std::string("\n!!! Warning: ") + c.warning + "\n\n" : "";
        EXPECT_EQ(take_messages(), expected);
        if (c.real_variable)
            EXPECT_DOUBLE_EQ(*c.real_variable, c.stored);
        else
            EXPECT_EQ(*c.int_variable, static_cast<int>(c.stored));
    }
}

// Reading stops at the first character that cannot continue a decimal number, so "7,5" gives 7 and
// "0x10" gives 0. Text without a leading number gives 0, the words for infinity and not-a-number
// included, and overflow ends at the largest finite value with its sign kept. Callers therefore
// get a finite number from these inputs.
TEST_F(ParametersTest, OnlyDecimalTextsReadAsNumbers)
{
    const double largest = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" -2.5e1x", -25}, {"+.5", 0.5}, {"7,5", 7},         {"abc", 0},           {"", 0}, {"nan", 0}, {"-inf", 0},
        {"Infinity", 0},   {"0x10", 0},  {"1e400", largest}, {"-1e400", -largest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_real(c.text), c.value) << c.text;
}

// The carriage return is dropped, a blank line still counts as a line, and the last line is
// returned though no line end follows it.
TEST_F(ParametersTest, LinesReadAlikeFromLinuxAndWindowsFiles)
{
    std::istringstream in("p21c\r\n1401 (P 1 21/c 1)\n\r\nlast");
    std::vector<std::string> lines;
    for (std::string line; read_line(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"p21c", "1401 (P 1 21/c 1)", "", "last"}));
}

// run_number undoes the storage: 5 is kept as -(5 + 11) = -16, and 16 - 11 gives 5 again.
TEST_F(ParametersTest, SeedIsStoredAsTheNegativeRunNumberPlusEleven)
{
    set_values({"seed", "5"});
    EXPECT_EQ(seed, -16);
    EXPECT_EQ(run_number(), 5);
}

// The order of the warnings shows the order of the checks: alpha, the fourth value, is reported
// before a, the first. Angles have the range 10 to 180 and lengths 1 to 1000, and the values are
// still stored from a to gamma.
TEST_F(ParametersTest, CellIsClampedFromGammaToA)
{
    set_values({"cell", "0", "2", "3", "5", "90", "95"});
    EXPECT_EQ(take_messages(),
              "\n!!! Warning: cell 5.000000e+00 not in valid range {1.000000e+01...1.800000e+02}!\n"
              "cell was set to 1.000000e+01.\n\n"
              "\n!!! Warning: cell 0.000000e+00 not in valid range {1.000000e+00...1.000000e+03}!\n"
              "cell was set to 1.000000e+00.\n\n");
    EXPECT_EQ(std::vector<double>(cell_parameters, cell_parameters + 6), (std::vector<double>{1, 2, 3, 10, 90, 95}));
}

// The radiation type set beforehand picks the target: nine X-ray values, one neutron value or nine
// electron values. A script must therefore set the radiation before dumscatter.
TEST_F(ParametersTest, DumscatterReadsTheValuesOfTheCurrentRadiation)
{
    set_values({"dumscatter", "1", "2", "3", "4", "5", "6", "7", "8", "2000"});
    EXPECT_EQ(std::vector<double>(dumscatter_xray, dumscatter_xray + 9),
              (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 1000}));
    EXPECT_NE(take_messages().find("scattering parameter 2.000000e+03 not in valid range"), std::string::npos);
    set_values({"radiation", "1"});
    set_values({"dumscatter", "0.5", "9"});
    EXPECT_EQ(dumscatter_neutron, 0.5);
    set_values({"radiation", "2"});
    set_values({"dumscatter", "9", "8", "7", "6", "5", "4", "3", "2", "1"});
    EXPECT_EQ(dumscatter_electron[0], 9);
    EXPECT_EQ(dumscatter_xray[0], 1);  // the X-ray row is untouched
}

// The seed 9 stays as -(9 + 11) = -20. Setting peak_triangles also cleared check_peak_positions,
// so the reset has to bring both back.
TEST_F(ParametersTest, ResetRestoresDefaultsButKeepsSeedElidAndDumscatter)
{
    set_values({"seed", "9"});
    set_values({"elid", "3"});
    set_values({"dumscatter", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
    set_values({"flatpar", "5"});
    set_values({"mol_rot_max_3", "40"});
    set_values({"min_start_acc_rate", "20"});
    set_values({"peak_triangles", "1"});
    reset_parameters();
    EXPECT_EQ(seed, -20);
    EXPECT_EQ(elid, 3);
    EXPECT_EQ(dumscatter_xray[8], 1);
    EXPECT_EQ(flatpar, 1e12);  // the default lies outside its own range
    EXPECT_EQ(mol_rot_max_3, 25);
    EXPECT_EQ(min_start_acc_rate, 0.75);
    EXPECT_EQ(peak_triangles, 0);
    EXPECT_EQ(check_peak_positions, 1);
}

// While peak triangles are on, even an explicit request for the check leaves it off.
TEST_F(ParametersTest, PeakTrianglesSwitchOffThePositionCheck)
{
    set_values({"peak_triangles", "1"});
    EXPECT_EQ(check_peak_positions, 0);
    set_values({"check_peak_positions", "1"});
    EXPECT_EQ(check_peak_positions, 0);
}

TEST_F(ParametersTest, TempfactStopsTheTemperatureFactorFit)
{
    EXPECT_EQ(fit_temperature_factor, 1);
    set_values({"tempfact", "2"});
    EXPECT_EQ(fit_temperature_factor, 0);
    EXPECT_EQ(tempfact, 2);
}

// Four included reflections at theta 5, 10, 15 and 20 degrees with observed intensities 1 to 4.
class TwoThetaTest : public ParametersTest {
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            reflection_record r;
            // Records hold theta while the settings take 2theta, so these four lie at 2theta 10,
            // 20, 30 and 40.
            r.theta = 5.0 * (i + 1);
            r.i_obs = i + 1;
            reflections.push_back(r);
        }
        first_reflection = 0;
        last_reflection = 3;
        has_exp_pattern = 1;
    }
};

// Both limits include a reflection lying exactly on them: 2thetamin 20 is theta 10, the record at
// index 1. The observed sum is formed anew after each change, 9 and then 5.
TEST_F(TwoThetaTest, RangeSelectsReflectionsAndSumsTheirIntensities)
{
    set_values({"2thetamin", "20"});
    EXPECT_EQ(theta_min, 10);
    EXPECT_EQ(first_reflection, 1);
    EXPECT_EQ(exp_intensity_sum, 2 + 3 + 4);
    set_values({"2thetamax", "30"});
    EXPECT_EQ(theta_max, 15);
    EXPECT_EQ(last_reflection, 2);
    EXPECT_EQ(exp_intensity_sum, 2 + 3);
    // The lower limit of 2thetamax moves with theta_min and is now 20, so 10 is raised to 20 and
    // theta_max becomes 10, not 5.
    set_values({"2thetamax", "10"});  // below twice theta_min
    EXPECT_EQ(theta_max, 10);
    EXPECT_NE(take_messages().find("2thetamax 1.000000e+01 not in valid range {2.000000e+01...1.800000e+02}!"),
              std::string::npos);
}

// Diffraction angles belong to one wavelength by Bragg's law, so a loaded pattern cannot outlive a
// change of lambda.
TEST_F(TwoThetaTest, WavelengthDeletesTheExperimentalData)
{
    set_values({"lambda", "1.2"});
    EXPECT_EQ(take_messages(),
              "\n!!! Warning: set(lambda):\nExperimental diffraction pattern in memory has been deleted !\n\n\n");
    EXPECT_TRUE(reflections.empty());
    EXPECT_EQ(has_exp_pattern, 0);
    EXPECT_EQ(lambda, 1.2);
}

TEST_F(ParametersTest, TwoThetaMinWithoutDataStopsTheRun)
{
    // The death test runs this call in a child process, so the parent's variables stay as they
    // were and only a log that outlives the child can be read afterwards.
    EXPECT_EXIT(set_values({"2thetamin", "5"}), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EQ(take_messages(),
              "\n!!! ERROR: Set 2thetamin after loading the experimental diffraction pattern !\n\n"
              "Kernel calculation stopped.\n");
}

// The number 5 lies within the range 0 to 32 that clamps 35, yet it names no radiation; such a gap
// ends the run instead of being moved to a neighbour.
TEST_F(ParametersTest, IllegalRadiationStopsTheRun)
{
    EXPECT_EXIT(set_values({"radiation", "5"}), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EQ(take_messages(), "\n!!! ERROR: Illegal radiation type number: 5\n\nKernel calculation stopped.\n");
}

TEST_F(ParametersTest, GeometryIsAFatalError)
{
    EXPECT_EXIT(set_values({"geometry", "1"}), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EQ(take_messages(), std::string("\n!!! ERROR: Change of geometry currently not supported.\n\n") +
                                   "Please contact:\n\n" + contact_text + "\nKernel calculation stopped.\n");
}
