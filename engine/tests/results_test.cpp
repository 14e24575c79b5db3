/*
 * Checks the text written by the result savers and by whole calccost jobs, mostly as exact file
 * contents, so a changed column width or rounding fails a test. The first tests fill the engine's
 * state with a make_ helper and then call single savers, which receive just a file name and find
 * their data and settings in that state; the helper therefore has to run first. The last two tests
 * run a script with one oxygen atom in a cubic cell and examine the endjob and inter files and the
 * job.pro protocol. They share the expected structure files below, and the protocol text is
 * assembled from the same pieces in the order the job prints them.
 */
#include "engine_fixture.h"
#include "patterns.h"

#include "diffraction.h"
#include "experiment.h"
#include "parameters.h"
#include "profiles.h"
#include "results.h"
#include "run.h"

#include <cstdlib>
#include <filesystem>
#include <set>

// Empty on purpose: TEST_F takes the suite name from the class, so these tests are reported as
// ResultsTest while using the EngineTest fixture unchanged.
class ResultsTest : public EngineTest {};

// Runs start and end at the peaks' own limits; the run past the range's end is cut there.
TEST_F(ResultsTest, PeakComparisonAndCalculatedPeakList)
{
    make_peak_list();
    // The name is given with its extension here and as plain "peaks" in the next test; both must
    // lead to peaks.dff.
    save_pdifference("peaks.dff");
    EXPECT_EQ(read_file("peaks.dff"),
              "  2theta(min)   2theta(max)     I(calc)   I(exp)\n"
              "      9.900         10.100        40.0       30.0\n"
              "     14.000         14.000        10.0       40.0\n"
              "     16.900         17.100        50.0       30.0\n");
    save_pdiff_calc("peaks");
    EXPECT_EQ(read_file("peaks.dif"),
              "      9.900       10.100      40.0\n"
              "     14.000       14.000      10.0\n"
              "     16.900       17.100      50.0\n");
    // The name is cut at its first dot before .dif is added, so observed.x.dif becomes
    // observed.dif. The observed list has one position per peak instead of a range: 9.900 to
    // 10.100 is written as 10.000.
    save_pdiff_exp("observed.x.dif");
    EXPECT_EQ(read_file("observed.dif"), "     10.000      30.0\n     14.000      40.0\n     17.000      30.0\n");
}

// The two savers apply the background differently. The comparison keeps a group if either its
// calculated or its observed intensity exceeds the background, while the calculated list looks at
// the calculated intensity alone. At 35 the group at 14.000 (10 calculated, 40 observed) therefore
// stays in peaks.dff but is missing from peaks.dif.
TEST_F(ResultsTest, GroupsBelowTheBackgroundAreLeftOut)
{
    make_peak_list();
    background = 35;
    save_pdifference("peaks");
    save_pdiff_calc("peaks");
    EXPECT_EQ(read_file("peaks.dff"),
              "  2theta(min)   2theta(max)     I(calc)   I(exp)\n"
              "      9.900         10.100        40.0       30.0\n"
              "     14.000         14.000        10.0       40.0\n"
              "     16.900         17.100        50.0       30.0\n");
    EXPECT_EQ(read_file("peaks.dif"), "      9.900       10.100      40.0\n     16.900       17.100      50.0\n");
    // At 45 the groups 40/30 and 10/40 have both values below the background and drop out; 50/30
    // stays because of its calculated 50. The second save has to replace the earlier peaks.dff,
    // since the expected text holds a single header.
    background = 45;
    save_pdifference("peaks");
    EXPECT_EQ(read_file("peaks.dff"),
              "  2theta(min)   2theta(max)     I(calc)   I(exp)\n"
              "     16.900         17.100        50.0       30.0\n");
}

// Delta(I) is an absolute difference: at 14.000 the calculated 45.9 lies below the observed 204.4,
// yet 158.5 is printed. It is taken before rounding, which is why 16.900 shows 26.1 although the
// printed 78.5 and 52.5 differ by 26.0.
TEST_F(ResultsTest, ProfileComparison)
{
    make_profile();
    save_epr("peaks");
    // Reflections farther than three widths from a point leave its calculated value (17.5).
    EXPECT_EQ(read_file("peaks.epr"),
              "  2theta       I(calc)     I(exp)      Delta(I)\n"
              "      9.950       129.6       108.2        21.4\n"
              "     10.000       183.6       153.3        30.3\n"
              "     10.100        62.8        52.4        10.4\n"
              "     14.000        45.9       204.4       158.5\n"
              "     14.300         1.4         6.1         4.7\n"
              "     16.900        78.5        52.5        26.1\n"
              "     17.000       229.5       153.3        76.2\n"
              "     17.500         0.0         1.1         1.1\n");
}

// For the cubic cell d is 6 divided by the root of h²+k²+l², so 1 1 0 gives 6/1.4142 = 4.2426.
// Diff is the absolute difference of the two amplitudes, hence 5.0 for 2 0 0 where 15.0 is below
// 20.0.
TEST_F(ResultsTest, ReflectionComparisonAndCalculatedReflections)
{
    make_reflection_list();
    save_pdifference("refl");
    EXPECT_EQ(read_file("refl.dff"),
              "  h  k  l    Mult     d      |Fcalc|   |Fexp|    Diff\n"
              "  1  0  0      6    6.0000     15.0     10.0      5.0\n"
              "  1  1  0     12    4.2426     30.0     30.0      0.0\n"
              "  2  0  0      6    3.0000     15.0     20.0      5.0\n");
    save_hkl_calc("refl.hkl");
    EXPECT_EQ(read_file("refl.hkl"),
              "   1   0   0        15.000\n   1   1   0        30.000\n   2   0   0        15.000\n");
    // With include_seed on and the seed at -13, the name refl gains the digit 2, so the observed
    // reflections go to refl2.hkl and not over the refl.hkl written above.
    include_seed = 1;
    seed = -13;
    save_hkl_exp("refl");
    EXPECT_EQ(read_file("refl2.hkl"),
              "   1   0   0        10.000\n   1   1   0        30.000\n   2   0   0        20.000\n");
}

TEST_F(ResultsTest, UnwritableComparisonStopsTheRun)
{
    make_peak_list();
    // A directory of the same name makes opening the file for writing fail without touching
    // permissions, which would not stop a privileged user.
    std::filesystem::create_directory("peaks.dff");
    // The statement runs in a child process that is expected to exit. The message checked next
    // must therefore reach a place that outlives the child, because changes to the child's memory
    // are not seen here.
    EXPECT_EXIT(save_pdifference("peaks"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Could not open file 'peaks.dff' for writing.\n"), std::string::npos);
}

TEST_F(ResultsTest, UnwritableProgressLinesAreWarnings)
{
    set_parameter({"set", "cfweight", "0"});
    // Both progress files are blocked by directories, yet the two calls must return: a lost
    // progress line costs a warning, unlike the failed comparison file above, which ends the
    // program. The final check shows that the structure is still saved.
    std::filesystem::create_directory("endjob.dat");
    std::filesystem::create_directory("inter.dat");
    write_end_results(0, 0, 0, 100);
    write_inter_results(0, 0, 0, 100);
    const std::string messages = take_messages();
    for (const char* name : {"endjob.dat", "inter.dat"})
        EXPECT_NE(messages.find(std::string("!!! Warning: Could not open file '") + name + "' for writing.\n"),
                  std::string::npos)
            << name;
    EXPECT_TRUE(exists("endjob.cfg"));
}

namespace {

using engine_test::stars;

const std::string dashes(77, '-');
// Built from dashes, so it must stay below it: namespace-scope objects in one source file are
// initialised in order of definition.
const std::string separator = "\n" + dashes + "\n\n";

// Common start of both job scripts; it ends with a newline so that further commands can be
// appended directly. With wavelength 1.5 and spacings 6 and 4.2426, Bragg's law puts the first two
// shells near 14.36 and 20.36 degrees, where the observed peaks of the first job lie.
const char* const oxygen_script =
    "set(cell,6,6,6,90,90,90)\n"
    "placeatom(O,0,1a,0.1,0.2,0.3,0)\n"
    "set(radiation,31)\n"
    "set(lambda,1.5)\n"
    "set(tempfact,0)\n"
    "set(pottype,2)\n";

const char* const structure_files[][2] = {
    {"endjob.cfg",
     "p1\n100 (P1)\n  6.0000   6.0000   6.0000  90.000  90.000  90.000   0.00\n"
     "   o    0.0    1a     0.10000    0.20000    0.30000 1.00000   0   0\n"},
    {"endjob.rgs",
     "ndlg\nz   6.0000   6.0000   6.0000  90.000  90.000  90.000\nse 1\nae 2\n"
     "atom    o 1    0.10000    0.20000    0.30000\nclse; dlg\n"},
    {"endjob.kpl",
     "Z   6.0000   6.0000   6.0000  90.000  90.000  90.000\nHMS 'P1'\n"
     "ATOM (   1) 'ORGN'     '    '       .500000   .500000   .500000     .0100    1\n"
     "ATOM (   2) 'NULL'     '    '       .000000   .000000   .000000     .1000    1\n"
     "ATOM (   3) 'o   '     '1   '      0.100000  0.200000  0.300000     .3000    0\n"},
    {"endjob.cif",
     "data_\n_symmetry_space_group_name_H-M 'P1'\n_cell_length_a    6.0000\n_cell_length_b    6.0000\n"
     "_cell_length_c    6.0000\n_cell_angle_alpha   90.000\n_cell_angle_beta   90.000\n"
     "_cell_angle_gamma   90.000\nloop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\n"
     "_atom_site_Wyckoff_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
     "_atom_site_occupancy\no+0   1 a   0.10000   0.20000   0.30000 1.00000\n"},
};

// Collects the names in the current directory that start with the prefix; rfind with position 0
// can match at the start alone. Comparing the whole set also catches unexpected extra files, and
// the set's ordering removes the dependence on directory order.
std::set<std::string> files_named(const std::string& prefix)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            names.insert(entry.path().filename().string());
    return names;
}

// Appears twice in the expected protocol, under the parameters and as the final configuration;
// both copies are equal because calccost leaves the atom where it was placed.
std::string structure_printout()
{
    return "Unit cell dimensions:\n\n     a          b          c        alpha    beta   gamma\n"
           "   6.0000     6.0000     6.0000     90.00   90.00   90.00\n\n"
           "Space group   : P1\nCentering     : P\nCrystal system: triclinic\n\n"
           "Composition                   :   o1 \n\n1 atoms in asymmetric unit:\n\n"
           "  no:  el:  chrg:  Position:    x:       y:       z:     fixed:    rigid no:\n"
           "   1    o    0.0      1a    0.10000  0.20000  0.30000               \n";
}

}  // namespace

// Peaks on the (100) and (110) shells of the cubic P1 cell: three and six records of
// multiplicity 2 and equal intensity, so the scaled shells hold 1400 x 3/9 and 1400 x 6/9
// against the observed 1000 and 400. The profiles use 20 points from 12.5 to 22 degrees.
TEST_F(ResultsTest, CalcCostWritesItsProtocolBlockAndTheFinalSet)
{
    write_file("obs.dif", "14.361 1000\n20.365 400\n");
    run_job(std::string(oxygen_script) +
            "set(cfweight,1)\nset(peak_triangles,1)\nset(step_size,0.5)\n"
            "set(triangle_base_width,1)\nloadpdiffexp(obs.dif)\ncalccost\n");
    EXPECT_FALSE(exists("job.err"));
    for (const auto& file : structure_files)
        EXPECT_EQ(read_file(file[0]), file[1]) << file[0];
    EXPECT_EQ(files_named("endjob"), (std::set<std::string>{"endjob.cfg", "endjob.rgs", "endjob.kpl", "endjob.cif",
                                                            "endjob.dif", "endjob.dff", "endjob.epr", "endjob.dat"}));
    EXPECT_EQ(read_file("endjob.dif"), "     14.361       14.361     466.7\n     20.365       20.365     933.3\n");
    EXPECT_EQ(read_file("endjob.dff"),
              "  2theta(min)   2theta(max)     I(calc)   I(exp)\n"
              "     14.361         14.361       466.7     1000.0\n"
              "     20.365         20.365       933.3      400.0\n");
    // The R-factor follows from this profile, not from the peak list: the Delta(I) column sums to
    // about 2056.5 and I(exp) to about 2728.7, which gives 75.37 %. The two peaks alone would give
    // 1066.7/1400 = 76.2 %.
    EXPECT_EQ(read_file("endjob.epr"),
              "  2theta       I(calc)     I(exp)      Delta(I)\n"
              "     12.500        13.1        27.9        14.8\n"
              "     13.000        29.2        62.1        32.9\n"
              "     13.500        79.6       168.9        89.3\n"
              "     14.000       242.2       513.2       271.1\n"
              "     14.500       338.7       717.8       379.1\n"
              "     15.000       132.1       280.3       148.2\n"
              "     15.500        44.5        94.9        50.4\n"
              "     16.000        18.3        39.8        21.5\n"
              "     16.500         9.0        20.5        11.5\n"
              "     17.000         5.0        12.7         7.7\n"
              "     17.500         7.9         9.8         1.9\n"
              "     18.000        13.6        10.0         3.6\n"
              "     18.500        26.1        13.9        12.1\n"
              "     19.000        58.1        26.7        31.4\n"
              "     19.500       158.3        68.6        89.7\n"
              "     20.000       481.9       205.3       276.6\n"
              "     20.500       679.1       288.5       390.5\n"
              "     21.000       265.8       113.3       152.5\n"
              "     21.500        89.4        38.4        51.0\n"
              "     22.000        36.8        16.1        20.7\n");
    // The same line is expected in endjob.dat and inter.dat. The R-factor is rounded to one
    // decimal, while the cost keeps six.
    const std::string progress =
        "seed = 1  stepnumber = 0   R-factor =  75.4 %  Cost Function = 75.365075  100% finished\n";
    EXPECT_EQ(read_file("endjob.dat"), progress);
    EXPECT_EQ(read_file("inter.dat"), progress);
    EXPECT_EQ(read_file("inter.cfg"), structure_files[0][1]);
    EXPECT_FALSE(exists("inter.kpl"));

    // The protocol's version of endjob.dff with an added D(I) column of absolute differences:
    // 1000.0 - 466.7 and 933.3 - 400.0 both give 533.3.
    const std::string peak_list =
        "Powder diffraction pattern (peaklist):\n\n"
        "  2theta(min)   2theta(max)     I(calc)   I(exp)       D(I)\n"
        "     14.361         14.361       466.7     1000.0      533.3\n"
        "     20.365         20.365       933.3      400.0      533.3\n";
    // The script sets no 2thetamax; the printed 20.365 equals the position of the last observed
    // peak, although the profile points run on to 22.
    const std::string parameters =
        "********************* Parameters used in optimization: **********************\n\n"
        "Start value of random number simulator  :  seed       =    1\n"
        "Optimization speed                      :  optspeed   =   10\n"
        "Pareto parameter for costfunc. balance  :  cfweight   = 1.00\n" +
        separator + structure_printout() + separator + peak_list + separator +
        "Potential used for calculation of potential energy:\n\n\nTwo-body potential  : none\n\n" + separator +
        "Parameters for calculation and comparison of powder diffraction patterns:\n"
        "\nScattering                        : Neutron\nScattering lengths (bc) [10^-14 m]:\n\nEl        bc\n"
        " o      0.5803\n"
        "\nNo Lorentz- or Polarization-correction is applied in intensity calculation.\n\n"
        "Wavelength of radiation [A]           : lambda          =    1.500000\n"
        "Geometry of Diffractometer            : Debye-Scherrer\n"
        "Background intensity                  : background      =    0.100000\n"
        "Minimum value of 2theta               : 2thetamin       =    2.000000\n"
        "Maximum value of 2theta               : 2thetamax       =   20.365000\n"
        "Overall temperature factor            : tempfact        =    0.000000\n" +
        separator;
    // With cfweight 1 and a two-body energy of zero, the total cost equals the R-factor, so
    // 75.365075 appears in the step table and twice in the closing summary.
    const std::string block =
        parameters + "\n" + stars + "\n\nCost Function Calculation :\n\n" +
        "   Steps    % finished   costfunction   R-factor [%]  controlparameter\n" +
        "\n       0          0        75.365075       75.4           0.000000\n" + separator +
        "Final configuration:\n\n" + structure_printout() + separator + peak_list + "\n" + dashes + "\n" +
        "\nCostfunction:\n\nTotal costfunction      :    75.365075\n2-body-energy [eV/atom] :     0.000000\n"
        "R-factor [%]             :    75.365075\n";
    EXPECT_EQ(read_file("job.pro"), expected_header() + block + expected_trailer());
}

TEST_F(ResultsTest, CalcCostWithoutRFactorWritesTheStructureAndTheProgressLine)
{
    // All numbers of the oxygen pair are zero, so the energy contributes nothing and the expected
    // cost is exactly 0.000000.
    write_file("pot.pdt", "<lennard-jones>\no 0.00 o 0.00 0.0 0.0\n");
    run_job(std::string(oxygen_script) + "set(cfweight,0)\ncalccost\n");
    for (const auto& file : structure_files)
        EXPECT_EQ(read_file(file[0]), file[1]) << file[0];
    // Compared with the job above, the .dif, .dff and .epr files must be absent, as no observed
    // pattern is loaded and the R-factor has no weight.
    EXPECT_EQ(files_named("endjob"),
              (std::set<std::string>{"endjob.cfg", "endjob.rgs", "endjob.kpl", "endjob.cif", "endjob.dat"}));
    EXPECT_EQ(read_file("endjob.dat"),
              "seed = 1  stepnumber = 0   R-factor =   0.0 %  Cost Function = 0.000000  100% finished\n");
    const std::string protocol = read_file("job.pro");
    // Finding the step line first proves that the protocol was really written; the absence check
    // after it would also pass on an empty text.
    EXPECT_NE(protocol.find("\n       0          0         0.000000        0.0           0.000000\n"),
              std::string::npos);
    EXPECT_EQ(protocol.find("Powder diffraction pattern"), std::string::npos);
}
