/*
 * Checks the extra parameters in their three outward forms: the binary record, the set(name,value)
 * lines and the readable listing. The record test fills an object and its expected bytes together,
 * stores it, loads it into a second object and compares the bytes again. The set-line and listing
 * tests change a few values and expect lines for those alone, with one exception:
 * allow_molecules_on_special_pos gives a line at its default 1 and none at 0. The listing takes
 * its texts from a string table that the fixture installs, while the other tests run without it.
 */
#include "jobs/extraparams.h"

#include "model/base/tests/recordbytes.h"
#include "resources/resourceareas.h"

#include "textlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace recordbytes;

namespace {

// The value block in its stored order, with every value distinct from its default.
Bytes ChangedBlock(CDiff42ExtraParams& p)
{
    // Each field is set and its bytes are appended in the same step, so the order of the calls
    // below is the expected layout. A field moved here changes the expected record.
    Bytes b;
    // One counter serves both lambdas, so no two fields share a value and a swapped pair shows up
    // in the bytes: molecules_flexible becomes 1000, molecule_stiffness 1.5,
    // molecule_distortion_weight 2.5.
    int counter = 0;
    auto i32 = [&](LONG& field) {
        field = 1000 + counter++;
        Put32(b, field);
    };
    auto f64 = [&](double& field) {
        field = 0.5 + counter++;
        PutDouble(b, field);
    };
    // From here on there are 18 LONG values of 4 bytes and 38 doubles of 8 bytes, 72 + 304 = 376
    // bytes with no padding between them, the size the record test asserts.
    i32(p.molecules_flexible);
    for (double* v : {&p.molecule_stiffness,     &p.molecule_distortion_weight,
                      &p.mol_move_max_0,         &p.mol_move_max_1,
                      &p.mol_move_max_2,         &p.mol_move_max_3,
                      &p.mol_rot_max_0,          &p.mol_rot_max_1,
                      &p.mol_rot_max_2,          &p.mol_rot_max_3,
                      &p.mol_part_rot_max,       &p.mol_move_max_quench,
                      &p.mol_rot_max_quench,     &p.mol_part_rot_max_quench,
                      &p.mol_move_max_ref_1,     &p.mol_move_max_ref_2,
                      &p.mol_rot_max_ref_1,      &p.mol_rot_max_ref_2,
                      &p.mol_part_rot_max_ref_1, &p.mol_part_rot_max_ref_2,
                      &p.atom_move_max_0,        &p.atom_move_max_1,
                      &p.atom_move_max_2,        &p.atom_move_max_3,
                      &p.at_move_max_ref_1,      &p.at_move_max_ref_2})
        f64(*v);
    i32(p.smooth_rfactors);
    f64(p.smooth_parameter);
    i32(p.check_peak_positions);
    f64(p.max_average_peak_dev);
    i32(p.peak_triangles);
    f64(p.step_size);
    f64(p.triangle_base_width);
    i32(p.increase_large_2theta_contribution);
    f64(p.point_of_inflection);
    f64(p.max_weight);
    i32(p.find_tinit_automatically);
    i32(p.min_start_acc_rate);
    f64(p.max_start_temperature);
    i32(p.intermediate_quenches);
    i32(p.min_num_relaxsteps);
    f64(p.t_ref_phase_1);
    f64(p.t_ref_phase_2);
    for (LONG* v : {&p.min_num_tsteps_0, &p.min_num_tsteps_1, &p.min_num_tsteps_2, &p.min_num_tsteps_3})
        i32(*v);
    f64(p.tparam);
    f64(p.tlimit);
    i32(p.equilsteps);
    i32(p.merge_reflections_Fhkl);
    i32(p.smooth_Fhkl_comparison);
    i32(p.use_precession_geometry);
    f64(p.precession_angle_alpha);
    i32(p.allow_molecules_on_special_pos);
    return b;
}

}  // namespace

TEST(ExtraParamsTest, Defaults)
{
    // The constructor alone has to give the defaults, as SetDefaults is not called until the end.
    CDiff42ExtraParams p;
    EXPECT_EQ(p.allow_molecules_on_special_pos, 1);
    EXPECT_EQ(p.molecule_stiffness, 400.0);
    EXPECT_EQ(p.mol_move_max_3, 0.5);
    EXPECT_EQ(p.mol_rot_max_1, 180.0);
    EXPECT_EQ(p.at_move_max_ref_1, 2.7);
    EXPECT_EQ(p.check_peak_positions, 1);
    EXPECT_EQ(p.min_start_acc_rate, 75);
    EXPECT_EQ(p.max_start_temperature, 10000.0);
    EXPECT_EQ(p.t_ref_phase_2, 0.00001);
    EXPECT_EQ(p.min_num_tsteps_3, 10);
    EXPECT_EQ(p.tparam, 0.9);
    EXPECT_EQ(p.equilsteps, 300);
    EXPECT_EQ(p.precession_angle_alpha, 0.0);
    // A changed value has to go back, which shows that SetDefaults also works on an object already
    // in use.
    p.tlimit = 5;
    p.SetDefaults();
    EXPECT_EQ(p.tlimit, 0.001);
}

TEST(ExtraParamsTest, RecordFollowsTheLayout)
{
    CDiff42ExtraParams p;
    const Bytes block = ChangedBlock(p);
    ASSERT_EQ(block.size(), 376u);
    Bytes expected;
    // The full record has three leading numbers. The second is the count of bytes after it: 4 for
    // the third number, 376 for the values and 216 reserved zero bytes make 596.
    Put32(expected, 389);
    Put32(expected, 596);
    Put32(expected, 1);
    expected.insert(expected.end(), block.begin(), block.end());
    expected.resize(expected.size() + 216, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { p.SerializeRecord(ar, FALSE); }), expected);
    // With TRUE the values are stored bare, without the leading numbers and the reserved bytes.
    EXPECT_EQ(Store([&](CArchive& ar) { p.SerializeRecord(ar, TRUE); }), block);

    // Reading takes all values and skips the reserved bytes, whatever they hold.
    Bytes stream(expected.begin() + 8, expected.end());
    // The stream begins at the third number, because SerializeRecord expects its caller to have
    // read the first two already. A nonzero last reserved byte proves that reading doesn't insist
    // on zeros.
    stream[stream.size() - 1] = 0x77;
    // This marker behind the record comes back in next only if reading consumed exactly the 596
    // bytes before it.
    Put32(stream, 0x5A5A5A5A);
    CDiff42ExtraParams read;
    LONG next = 0;
    Load(stream, [&](CArchive& ar) {
        read.SerializeRecord(ar, FALSE);
        ar >> next;
    });
    EXPECT_EQ(next, 0x5A5A5A5A);
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeRecord(ar, TRUE); }), block);
    CDiff42ExtraParams copy;
    copy = read;
    EXPECT_EQ(copy.allow_molecules_on_special_pos, p.allow_molecules_on_special_pos);
    EXPECT_EQ(copy.tlimit, p.tlimit);
}

namespace {

using textlines::Texts;

// Gives the listing tests the string table their expected texts come from.
class ExtraParamsListingTest : public ::testing::Test {
protected:
    void SetUp() override { InstallStringTable(resources::SolutionSetupStrings()); }
    // The table is shared by the whole program, so it is emptied again and later tests don't
    // depend on which ran before.
    void TearDown() override { InstallStringTable({}); }
};

TEST(ExtraParamsSetLinesTest, WritesChangedParametersInTableOrder)
{
    // An untouched object still gives one line, for the placement switch, so a count of 1 means
    // that nothing was changed.
    CDiff42ExtraParams p;
    CStringArray lines;
    EXPECT_EQ(p.WriteSetLines(lines), 1);
    EXPECT_EQ(lines[0], "set(allow_molecules_on_special_pos,1)");

    // At 0 the switch gives no line, which is why six changes and one value set to its default
    // make five lines.
    p.allow_molecules_on_special_pos = 0;
    p.mol_move_max_2 = 0.5;
    p.mol_move_max_3 = 0.5;  // its default
    p.merge_reflections_Fhkl = 3;
    p.equilsteps = 10;
    // The undefined value -999 differs from the default 0 and is written as a plain number.
    p.precession_angle_alpha = -999;
    p.t_ref_phase_1 = 2.5e-7;
    lines.RemoveAll();
    EXPECT_EQ(p.WriteSetLines(lines), 5);
    // The lines follow the writer's own table and not the record: merge_reflections_Fhkl comes
    // before equilsteps here but after it in the stored block.
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"set(mol_move_max_2,0.5)", "set(merge_reflections_Fhkl,3)",
                                                      "set(precession_angle_alpha,-999)", "set(t_ref_phase_1,2.5e-07)",
                                                      "set(equilsteps,10)"}));
}

TEST(ExtraParamsSetLinesTest, ReadsKeywordsInAnyCase)
{
    CDiff42ExtraParams p;
    EXPECT_TRUE(p.ReadSetLine("set(SMOOTH_fhkl_Comparison,1)"));
    EXPECT_EQ(p.smooth_Fhkl_comparison, 1);
    // The number is read as far as it goes and the rest of the text is ignored, so 1.25xyz gives
    // 1.25.
    EXPECT_TRUE(p.ReadSetLine("set(at_move_max_ref_1,1.25xyz)"));
    EXPECT_EQ(p.at_move_max_ref_1, 1.25);
    EXPECT_TRUE(p.ReadSetLine("set(molecule_distortion_weight,3)"));
    EXPECT_EQ(p.molecule_distortion_weight, 3.0);
    // A whole-number parameter drops the fraction instead of rounding: 12.7 gives 12.
    EXPECT_TRUE(p.ReadSetLine("set(equilsteps,12.7)"));
    EXPECT_EQ(p.equilsteps, 12);
    // Refused are a missing value, a second value, an unknown keyword and a longer word that
    // merely begins with a known one. None of them may touch tparam, checked below.
    for (const char* refused : {"set(tparam)", "set(tparam,0.5,1)", "set(optspeed,3)", "set(tparams,0.5)"})
        EXPECT_FALSE(p.ReadSetLine(refused)) << refused;
    EXPECT_EQ(p.tparam, 0.9);

    // What WriteSetLines writes reads back to the same values.
    CDiff42ExtraParams changed;
    changed.min_num_tsteps_2 = 33;
    changed.tlimit = 0.0005;
    changed.merge_reflections_Fhkl = 2;
    CStringArray lines;
    changed.WriteSetLines(lines);
    CDiff42ExtraParams back;
    // Cleared first, so that the 1 expected at the end can only come from the line that was read.
    back.allow_molecules_on_special_pos = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        EXPECT_TRUE(back.ReadSetLine(lines[i]));
    EXPECT_EQ(back.min_num_tsteps_2, 33);
    EXPECT_EQ(back.tlimit, 0.0005);
    EXPECT_EQ(back.merge_reflections_Fhkl, 2);
    EXPECT_EQ(back.allow_molecules_on_special_pos, 1);
}

TEST_F(ExtraParamsListingTest, ListsDefaultsAsThePlacementSwitchOnly)
{
    CDiff42ExtraParams p;
    CStringArray lines;
    // The last two arguments are values kept outside this object, the overall temperature factor
    // and the starting control parameter. Given as -999 and 0.5 they add no line.
    EXPECT_EQ(p.ListChangedSettings(lines, -999, 0.5), 1);
    EXPECT_EQ(lines[0], "> Allow molecule atoms to be placed on special positions = 1\r\n");
}

TEST_F(ExtraParamsListingTest, ListsChangesWithHeadingsAndInGroupOrder)
{
    CDiff42ExtraParams p;
    p.allow_molecules_on_special_pos = 0;
    p.mol_move_max_0 = 2;
    p.atom_move_max_3 = 0.25;
    // The value 3 gives two lines, one for Friedel and one for symmetry equivalent reflections.
    p.merge_reflections_Fhkl = 3;
    // An undefined value is listed as an asterisk, unlike in the set lines, where -999 is written
    // out.
    p.smooth_parameter = -999;
    p.step_size = 0.05;
    p.min_num_tsteps_1 = 20;
    p.tparam = 0.8;
    CStringArray lines;
    // Eight lines come from the object, with merge_reflections_Fhkl counting twice, and two from
    // the arguments 1.5 and 0.25, which are sorted in among the others.
    EXPECT_EQ(p.ListChangedSettings(lines, 1.5, 0.25), 10);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::string>{
                  "> Maximum shift of molecules [\xC5] in initialization phase (phase 0) = 2\r\n",
                  "> Maximum shift lengths of atoms [\xC5] in final optimization phase (phase 3) = 0.25\r\n",
                  "> Use average for Friedel reflections = 1\r\n",
                  "> Use average for symmetry equivalent reflections = 1\r\n",
                  "> Exponent coefficient of R-factor smoothing function = *\r\n",
                  "> Overall temperature factor B0 = 1.5\r\n", "> Profile step size in profile calculation = 0.05\r\n",
                  "> Minimum number of Monte-Carlo steps per T-step in first optimization phase (phase 1) = 20\r\n",
                  "> Initial control parameter value \"temperature\" for simulated annealing = 0.25\r\n",
                  "> Reduction factor for control parameter = 0.8\r\n"}));
}

}  // namespace
