/*
 * Checks how a converter settles the space group of the structure it holds and what it derives
 * from the result. Each converter is built with a format number and empty paths, has its public
 * members filled by hand as a reader would leave them, and is then resolved and read back, so no
 * file is opened. ResolveSpaceGroup starts from a code, a number, a symbol or a list of operators.
 * From there come the Wyckoff letters, formula, weight, volume, density and renumbered geometry
 * codes. The remaining tests call the smaller decisions directly: origin texts, centrosymmetry and
 * the unique axis.
 */
#include "vezavod/operatortext.h"
#include "vezavod/spacegroupresolution.h"
#include "vezavod/vezavoder.h"

#include "vezavodfixture.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"
#include "model/parms.h"
#include "orvix/orvix_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace vezavodtest;

namespace {

// Writes only the first six entries of m_cell, the lengths and angles; the entries after them keep
// what the constructor left.
void SetCell(CVezavoder& v, float a, float b, float c, float alpha, float beta, float gamma)
{
    const float cell[6] = {a, b, c, alpha, beta, gamma};
    std::copy(cell, cell + 6, v.m_cell);
}

// The caller provides a list with room for one more row. The count grows only after the text has
// parsed, so a bad operator leaves it unchanged. The ASSERT returns from this helper alone, and
// the calling test goes on.
void AddOperator(float (*list)[12], int& count, const char* text)
{
    // The row decays to a float pointer when it is passed on, so the cast turns it back into the
    // array of twelve that the parser fills in place.
    ASSERT_EQ(ParseOperatorText(text, *reinterpret_cast<float(*)[12]>(list[count])), 1) << text;
    ++count;
}

TEST(VezavodResolution, RockSaltFromItsSymbol)
{
    CVezavoder v(11, 32, "", "");
    SetCell(v, 5.64f, 5.64f, 5.64f, 90, 90, 90);
    v.m_strHmSymbol = "F m -3 m";
    v.m_crystalData.Z = 4;
    tagPARM na = Site(11, "Na1", 0, 0, 0);
    na.charge = 1;
    tagPARM cl = Site(17, "Cl1", 0.5f, 0.5f, 0.5f);
    cl.charge = -1;
    v.m_aParms.Add(na);
    v.m_aParms.Add(cl);

    // The symbol alone must lead to the code, since neither a number nor an operator is set.
    EXPECT_EQ(v.ResolveSpaceGroup(), 1);
    EXPECT_EQ(v.m_nSpaceGroupCode, 22500);
    EXPECT_EQ(v.m_aParms[0].wyckoff, 'a');
    EXPECT_EQ(v.m_aParms[0].multiplicity, 4);
    EXPECT_EQ(v.m_aParms[1].wyckoff, 'b');
    EXPECT_EQ(v.m_aParms[1].multiplicity, 4);
    // Four atoms of each element divided by the stated Z of 4 leave one of each, and a count of 1
    // is not written.
    EXPECT_EQ(std::string(v.m_strFormulaSum), "Na Cl");
    EXPECT_NEAR(v.m_crystalData.formulaWeight, 58.4425f, 1e-3f);
    EXPECT_NEAR(v.m_crystalData.volume, 179.406f, 1e-3f);
    // 4 x 58.4425 / 179.406 x 1.66044 is about 2.164.
    EXPECT_NEAR(v.m_crystalData.density, 4 / 179.406 * 58.4425 * 1.66044, 1e-3);
    // The 8 is the sum of both multiplicities, 4 + 4; the sequence below it lists the letters from
    // the last to the first.
    EXPECT_EQ(std::string(v.m_strPearsonSymbol), "cF8");
    EXPECT_EQ(std::string(v.m_strWyckoffSequence), "ba");
    EXPECT_EQ(std::string(v.m_strAnxFormula), "AX");
}

TEST(VezavodResolution, PdbSymbolsAsPdbReadersTakeThem)
{
    const float hexagonal[6] = {9, 9, 11, 90, 90, 120};
    const float rhombohedral[6] = {9, 9, 9, 77, 77, 77};
    const float cubic[6] = {9, 9, 9, 90, 90, 90};
    // A code is the group number times 100 plus the setting, so 14600 and 14601 are two settings
    // of group 146. The same "R 3" goes to either one by the cell's angles, while a leading H or
    // an explicit ":H" asks for hexagonal axes; the ":H" row wins even over a rhombohedral cell.
    const struct {
        int format;
        const char* symbol;
        const float* cell;
        int code;
    } cases[] = {
        {12, "F d -3 m", cubic, 22700},  // a bare symbol is origin choice 1 in a PDB file
        {11, "F d -3 m", cubic, 22701},         {12, "R 3", rhombohedral, 14601},   {12, "R 3", hexagonal, 14600},
        {12, "H 3", hexagonal, 14600},          {12, "H -3 2/m", hexagonal, 16600}, {12, "R -3 m", rhombohedral, 16601},
        {11, "R -3 m :H", rhombohedral, 16600}, {12, "P 21 21 21", cubic, 1900},
    };
    for (const auto& c : cases) {
        CVezavoder v(c.format, 32, "", "");
        SetCell(v, c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
        v.m_strHmSymbol = c.symbol;
        // Without sites only the choice of setting is tested; the return value is not looked at.
        v.ResolveSpaceGroup();
        EXPECT_EQ(v.m_nSpaceGroupCode, c.code) << c.format << " " << c.symbol;
    }
}

TEST(VezavodResolution, WyckoffPositionsFollowTheStructureModelsRule)
{
    // Worked distances for a = 10: x = 0.331 lies 0.0023 from 1/3, about 0.023 Angstrom, so the
    // site only keeps the mirror at z = 1/4 and is 'j'. x = 0.33 lies further off, 0.033 Angstrom,
    // but two decimals can hide up to 0.005, so it still counts as 1/3 and is 'c'.
    const struct {
        int code;
        float a, c, x, y, z, esd;
        char letter;
    } cases[] = {
        {19400, 10, 16, 0.167f, 0.333f, 0.25f, Unset, 'h'},  // within 0.01 Angstrom of (x, 2x, 1/4)
        {19400, 10, 16, 0.17f, 0.33f, 0.25f, Unset, 'h'},  // two decimals: within their rounding
        {19400, 10, 16, 0.33f, 0.67f, 0.25f, Unset, 'c'},       {19400, 10, 16, 0.33f, 0.67f, 0.5625f, Unset, 'f'},
        {19400, 10, 16, 0.331f, 0.667f, 0.25f, Unset, 'j'},     {19400, 10, 16, 0.1234f, 0.3456f, 0.5678f, Unset, 'l'},
        {19400, 10, 16, 0.3343f, 0.6667f, 0.25f, 0.002f, 'c'},  {22500, 5.64f, 5.64f, 0.25f, 0.25f, 0.25f, Unset, 'c'},
        {22500, 5.64f, 5.64f, 0.11f, 0.23f, 0.37f, Unset, 'l'},
    };
    for (const auto& c : cases) {
        // Dividing by 100 drops the setting: 19400 gives 194, which needs gamma 120, and 22500
        // gives 225, which keeps 90.
        const bool hexagonal = c.code / 100 >= 143 && c.code / 100 <= 194;
        CVezavoder v(11, 32, "", "");
        SetCell(v, c.a, c.a, c.c, 90, 90, hexagonal ? 120 : 90);
        tagPARM site = Site(8, "O1", c.x, c.y, c.z);
        site.sx = site.sy = site.sz = c.esd;
        v.m_aParms.Add(site);
        // The code is set directly and the assignment called by itself, so a failure here cannot
        // come from the choice of the group.
        v.m_nSpaceGroupCode = c.code;
        ASSERT_EQ(v.AssignWyckoffPositions(), 1);
        EXPECT_EQ(v.m_aParms[0].wyckoff, c.letter) << c.x << " " << c.y << " " << c.z;

        // The same site goes through the structure model's own assignment. Both must agree on
        // letter and multiplicity, so a tolerance changed in one place has to be changed in the
        // other.
        CSymmetry symmetry;
        symmetry.SetCode(c.code);
        CCell cell;
        cell.SetParameters(c.a, c.a, c.c, 90, 90, hexagonal ? 120 : 90);
        cell.ComputeMetrics();
        CParms model;
        CParm parm;
        parm.xyz[0] = c.x;
        parm.xyz[1] = c.y;
        parm.xyz[2] = c.z;
        std::fill(parm.esd, parm.esd + 3, c.esd);
        model.sites.Add(parm);
        ASSERT_EQ(model.AssignWyckoffPositions(symmetry, &cell), 1);
        EXPECT_EQ(model.sites[0].wyckoffLetter, v.m_aParms[0].wyckoff) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(model.sites[0].multiplicity, v.m_aParms[0].multiplicity) << c.x << " " << c.y << " " << c.z;
    }
}

// A molecular crystal in P 21/n (the acetaminophen cell, its eleven heavy atoms on general
// positions, no hydrogen among the sites): a file that states the formula weight but not Z has Z
// from the cell's contents, and the density of four molecules in the cell; a stated Z stays.
TEST(VezavodResolution, ZFromTheCellContentsWhenTheFileStatesOnlyTheFormulaWeight)
{
    struct Case {
        LONG z;
        float weight;
        const char* formula;
        LONG expectedZ;
        float expectedWeight;
    };
    constexpr float Weight = 151.165f;
    // About 142.09, lighter than the stated 151.165 by the hydrogens that are not among the sites.
    // Four such sets weigh 568.4, and 568.4 / 151.165 is 3.76, whose nearest whole number is the
    // expected Z of 4.
    constexpr float HeavyAtoms = 8 * 12.011f + 14.0067f + 2 * 15.9994f;
    // In the third case neither Z nor weight is known, so the weight is that of the whole cell. In
    // the fourth the missing formula is made from the sites, and the weight of the heavy atoms
    // replaces the stated one.
    for (const Case& c : {Case{-1, Weight, "C8 H9 N O2", 4, Weight}, Case{2, Weight, "C8 H9 N O2", 2, Weight},
                          Case{-1, Unset, "", -1, 4 * HeavyAtoms}, Case{-1, Weight, "", 4, HeavyAtoms}}) {
        SCOPED_TRACE(testing::Message() << c.z << " " << c.weight << " '" << c.formula << "'");
        CVezavoder v(11, 32, "", "");
        SetCell(v, 7.094f, 9.232f, 11.658f, 90, 97.42f, 90);
        v.m_strHmSymbol = "P 1 21/n 1";
        v.m_crystalData.Z = c.z;
        v.m_crystalData.formulaWeight = c.weight;
        v.m_strFormulaSum = c.formula;
        const int elements[11] = {6, 6, 6, 6, 6, 6, 6, 6, 7, 8, 8};
        // The three coordinates grow by different steps, which keeps the sites off the inversion
        // centres; each then has the general multiplicity of 4.
        for (int k = 0; k < 11; ++k)
            v.m_aParms.Add(Site(elements[k], "A", 0.03f + 0.071f * float(k), 0.05f + 0.043f * float(k),
                                0.07f + 0.029f * float(k)));

        EXPECT_EQ(v.ResolveSpaceGroup(), 1);
        EXPECT_EQ(v.m_aParms[0].multiplicity, 4);
        EXPECT_EQ(v.m_crystalData.Z, c.expectedZ);
        EXPECT_NEAR(v.m_crystalData.formulaWeight, c.expectedWeight, 1e-2f);
        // An unknown Z of -1 counts as 1 in the density, which fits the weight of the whole cell
        // expected in that case.
        const double z = c.expectedZ < 1 ? 1 : c.expectedZ;
        EXPECT_NEAR(v.m_crystalData.density, z * c.expectedWeight / v.m_crystalData.volume * 1.66044, 1e-3);
    }
}

TEST(VezavodResolution, GivenValuesWin)
{
    CVezavoder v(11, 32, "", "");
    SetCell(v, 5.64f, 5.64f, 5.64f, 90, 90, 90);
    v.m_nSpaceGroupNumber = 225;
    v.m_crystalData.volume = 1;
    v.m_crystalData.density = 2.5f;
    v.m_strFormulaSum = "NaCl";
    v.m_strPearsonSymbol = "given";
    v.m_aParms.Add(Site(11, "Na1", 0, 0, 0));
    EXPECT_EQ(v.ResolveSpaceGroup(), 1);
    EXPECT_EQ(v.m_nSpaceGroupCode, 22500);
    EXPECT_NEAR(v.m_crystalData.volume, 179.406f, 1e-3f) << "the volume is always recomputed";
    EXPECT_EQ(v.m_crystalData.density, 2.5f);
    // With the formula given, no weight is worked out from the sites, unlike in the cases above
    // where the formula was empty.
    EXPECT_EQ(v.m_crystalData.formulaWeight, Unset);
    EXPECT_EQ(std::string(v.m_strFormulaSum), "NaCl");
    EXPECT_EQ(std::string(v.m_strPearsonSymbol), "given");
}

// P 1 21/c 1 given by its four operators, with geometry whose codes name the file's operators in
// the file's own order.
TEST(VezavodResolution, MonoclinicFromOperatorsRenumbersTheCodes)
{
    // Two operator lists play different parts: m_aOperators determines the group, while
    // m_aFileOperators is what the operator indices in the geometry codes refer to.
    CVezavoder v(11, 32, "", "");
    SetCell(v, 5, 6, 7, 90, 100, 90);
    for (const char* op : {"x, y, z", "-x, y+1/2, -z+1/2", "-x, -y, -z", "x, -y+1/2, z+1/2"})
        AddOperator(v.m_aOperators, v.m_nOperators, op);
    for (const char* op : {"x, y, z", "-x, -y, -z", "-x, y-1/2, -z-1/2", "x+1/2, y, z"})
        AddOperator(v.m_aFileOperators, v.m_nFileOperators, op);
    v.m_nCentringType = 1;
    v.m_aParms.Add(Site(26, "Fe1", 0, 0, 0));
    v.m_aParms.Add(Site(8, "O1", 0.1f, 0.2f, 0.3f));
    // The arguments of Code are the site, the zero-based operator, the centring and the three cell
    // translations. Index 2 is therefore the file's third operator, "-x, y-1/2, -z-1/2".
    v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 2, 0, 1, 0, 0)}, 2.0f, Unset, 1, 1});
    v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 3)}, 2.1f, Unset, 1, 1});  // x+1/2: no such operator
    v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 1, 0, 0, 0, -1)}, 2.2f, Unset, 1, 1});
    v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 4)}, 2.3f, Unset, 1, 1});  // beyond the file's list
    tagCONN conn;
    InitConnEntry(conn);
    // This names the file's "x+1/2, y, z", which the group does not have, so the connection must
    // be dropped just like the distance with that index.
    conn.second = Code(1, 3);
    v.m_aConns.Add(conn);

    EXPECT_EQ(v.ResolveSpaceGroup(), 1);
    ASSERT_EQ(v.m_nSpaceGroupCode, 1400);
    EXPECT_EQ(v.m_aParms[0].wyckoff, 'a');
    EXPECT_EQ(v.m_aParms[0].multiplicity, 2);
    EXPECT_EQ(v.m_aParms[1].wyckoff, 'e');
    EXPECT_EQ(v.m_aParms[1].multiplicity, 4);
    // Two Fe on the centre and four O on the general position make 6.
    EXPECT_EQ(std::string(v.m_strPearsonSymbol), "mP6");
    EXPECT_TRUE(v.m_aConns.IsEmpty());

    OrvixRecord record;
    ASSERT_TRUE(record.Fill(1400));
    // Looks the operator up so that the test does not depend on the order in the record. Only the
    // rotation parts are compared, which is enough here because the four operators of this group
    // differ in them; -1 means none matched.
    auto indexOf = [&](const char* text) {
        float op[12];
        ParseOperatorText(text, op);
        for (int o = 0; o < record.OperatorCount(); ++o)
            if (std::equal(op, op + 3, record.Operator(o).begin()) &&
                std::equal(op + 4, op + 7, record.Operator(o).begin() + 4) &&
                std::equal(op + 8, op + 11, record.Operator(o).begin() + 8))
                return o;
        return -1;
    };
    // The two distances with an unusable operator are gone, and the others keep their order.
    ASSERT_EQ(v.m_aDistances.GetSize(), 2);
    // -x, y-1/2, -z-1/2 moved by (1, 0, 0) is -x, y+1/2, -z+1/2 moved by (1, -1, -1).
    EXPECT_EQ(v.m_aDistances[0].distance, 2.0f);
    EXPECT_TRUE(v.m_aDistances[0].codes[1] == Code(1, indexOf("-x, y+1/2, -z+1/2"), 0, 1, -1, -1));
    EXPECT_TRUE(v.m_aDistances[0].codes[0] == Code(0, 0));
    EXPECT_EQ(v.m_aDistances[1].distance, 2.2f);
    // The file's inversion is the same as the record's, so only the index may change and the
    // translation of -1 along c stays.
    EXPECT_TRUE(v.m_aDistances[1].codes[1] == Code(1, indexOf("-x, -y, -z"), 0, 0, 0, -1));
}

// A file operator that combines the identity with a centring has to be split into operator 0 and a
// centring index, with the cell translations of the code carried over unchanged.
TEST(VezavodResolution, CentredCodesTakeTheCentringIndex)
{
    CVezavoder v(11, 32, "", "");
    SetCell(v, 5.64f, 5.64f, 5.64f, 90, 90, 90);
    v.m_nSpaceGroupCode = 22500;
    AddOperator(v.m_aFileOperators, v.m_nFileOperators, "x+1/2, y+1/2, z");
    v.m_aParms.Add(Site(11, "Na1", 0, 0, 0));
    v.m_aAngles.Add(tagGEOMANGLE{{Code(0, 0), Code(0, 0, 0, 0, 0, 1), Code(0, 0, 0, -1, 0, 0)}, 90, Unset, 0, 0});
    EXPECT_EQ(v.ResolveSpaceGroup(), 1);
    ASSERT_EQ(v.m_aAngles.GetSize(), 1);
    // (1/2, 1/2, 0) is the third translation of F; the identity is operator 0.
    EXPECT_TRUE(v.m_aAngles[0].codes[1] == Code(0, 0, 3, 0, 0, 1));
    EXPECT_TRUE(v.m_aAngles[0].codes[2] == Code(0, 0, 3, -1, 0, 0));
}

TEST(VezavodResolution, OriginChoiceTexts)
{
    // The result is the number that follows the origin mark, 0 when the words are there without a
    // readable number, and -1 when nothing counts as a mark. A lone "O" without a digit, or "OC2"
    // with no symbol before it, is no mark.
    const std::pair<const char*, int> cases[] = {
        {"P 4/n m m ORIGIN CHOICE 2", 2},
        {"Fm-3m", -1},
        {"OC2", -1},
        {"P4/nmm O2", 2},
        {"P n n n O.C. 1", 1},
        {"F d -3 m oc 2", 2},
        {"Pnma", -1},
        {"", -1},
        {"P4/nmm O", -1},
        {"P 1 Origin choice x", 0},
    };
    for (const auto& [text, origin] : cases)
        EXPECT_EQ(OriginChoiceOfSymbol(text), origin) << text;
}

TEST(VezavodResolution, CentrosymmetryOfOperators)
{
    struct Case {
        std::vector<const char*> operators;
        int centro;
    };
    // Only an inversion through the origin gives 1: "-x+1/2,-y+1/2,-z+1/2" has its centre at 1/4,
    // 1/4, 1/4 and gives 0. A list of a single operator decides nothing and gives -1, even if that
    // operator is the inversion.
    const Case cases[] = {
        {{"x,y,z", "-x,-y,-z"}, 1}, {{"x,y,z", "-x+1/2,-y+1/2,-z+1/2"}, 0}, {{"x,y,z", "-x,-y,z"}, 0}, {{"x,y,z"}, -1},
        {{"-x,-y,-z"}, -1},
    };
    for (const Case& c : cases) {
        float ops[4][12];
        int count = 0;
        for (const char* text : c.operators)
            AddOperator(ops, count, text);
        EXPECT_EQ(CentrosymmetryOfOperators(ops, count), c.centro) << c.operators.size();
    }
}

TEST(VezavodResolution, UniqueAxisOfCell)
{
    const float monoclinic[6] = {5, 6, 7, 90, 100, 90};
    const float hexagonal[6] = {3, 3, 5, 90, 90, 120};
    const float alphaOnly[6] = {5, 6, 7, 95, 90, 90};
    const float triclinic[6] = {5, 6, 7, 95, 96, 97};
    const float unset[6] = {Unset, Unset, Unset, Unset, Unset, Unset};
    // The axis is 1, 2 or 3 for the angle that stands out; when several differ from 90 or the cell
    // is unset, the answer falls back to 2.
    EXPECT_EQ(UniqueAxisOfCell(monoclinic), 2);
    EXPECT_EQ(UniqueAxisOfCell(hexagonal), 3);
    EXPECT_EQ(UniqueAxisOfCell(alphaOnly), 1);
    EXPECT_EQ(UniqueAxisOfCell(triclinic), 2);
    EXPECT_EQ(UniqueAxisOfCell(unset), 2);
}

TEST(VezavodResolution, CentrosymmetricOperatorsTakeTheSecondOrigin)
{
    OrvixRecord first, second;
    ASSERT_TRUE(first.Fill(4800));
    ASSERT_TRUE(second.Fill(4801));
    // The cases below mean something only if the two settings really differ in this way, so the
    // records are checked first.
    ASSERT_FALSE(first.OriginOnCentre());
    ASSERT_TRUE(second.OriginOnCentre());
    struct Case {
        std::vector<const char*> operators;
        int code;
    };
    const Case cases[] = {
        {{"x,y,z", "-x,-y,z", "-x,-y,-z"}, 4801},
        {{"x,y,z", "-x,-y,z"}, 4800},
        {{}, 4800},
    };
    for (const Case& c : cases) {
        CVezavoder v(11, 32, "", "");
        // The first setting is given each time; it may be exchanged only when the operators hold
        // an inversion through the origin, and an empty list is no reason to change it.
        v.m_nSpaceGroupCode = 4800;
        for (const char* text : c.operators)
            AddOperator(v.m_aOperators, v.m_nOperators, text);
        EXPECT_EQ(v.ResolveSpaceGroup(), 1);
        EXPECT_EQ(v.m_nSpaceGroupCode, c.code) << c.operators.size();
    }
}

TEST(VezavodResolution, ShelxOccupancies)
{
    struct Case {
        int format;
        float x;
        float occupancy;
        float esd;
        float occupancyAfter;
        float esdAfter;
    };
    // P 1 21/c 1: general multiplicity 4, the origin 2a. A negative factor on the general
    // position is completed with the ratio 1.
    const Case cases[] = {
        {7, 0, 0.5f, 0.01f, 1.0f, 0.02f},    {7, 0, -0.75f, Unset, 0.5f, Unset},   {7, 0, -2, Unset, -2, Unset},
        {7, 0.1f, 0.5f, 0.01f, 0.5f, 0.01f}, {7, 0.1f, -0.3f, Unset, 0.3f, Unset}, {11, 0, 0.5f, 0.01f, 0.5f, 0.01f},
    };
    for (const Case& c : cases) {
        CVezavoder v(c.format, 32, "", "");
        v.m_nSpaceGroupNumber = 14;
        // x = 0 puts the site on the origin, x = 0.1 at the general position (0.1, 0.2, 0.3).
        tagPARM p = Site(26, "Fe1", c.x, 2 * c.x, 3 * c.x);
        p.occupancy = c.occupancy;
        p.occupancyEsd = c.esd;
        v.m_aParms.Add(p);
        EXPECT_EQ(v.ResolveSpaceGroup(), 1);
        EXPECT_FLOAT_EQ(v.m_aParms[0].occupancy, c.occupancyAfter) << c.format << " " << c.x << " " << c.occupancy;
        EXPECT_FLOAT_EQ(v.m_aParms[0].occupancyEsd, c.esdAfter);
    }
}

TEST(VezavodResolution, WithoutASpaceGroup)
{
    CVezavoder v(13, 32, "", "");
    v.m_nSpaceGroupNumber = 0;
    v.m_crystalData.Z = 1;
    v.m_aParms.Add(Site(8, "O1", 0, 0, 0));
    v.m_aParms.Add(Site(1, "H1", 0, 0, 1));
    v.m_aParms.Add(Site(1, "H2", 0, 1, 0));
    // A return of 0 means that no group was found, not that nothing was done: formula and weight
    // are still filled from the sites as they are listed, one O and two H for Z = 1.
    EXPECT_EQ(v.ResolveSpaceGroup(), 0);
    EXPECT_EQ(v.m_nSpaceGroupCode, 0);
    EXPECT_EQ(std::string(v.m_strFormulaSum), "O H2");
    EXPECT_NEAR(v.m_crystalData.formulaWeight, 18.0152f, 1e-3f);
    // There is no cell, so neither the volume nor the density that depends on it can be computed.
    EXPECT_EQ(v.m_crystalData.volume, Unset);
    EXPECT_EQ(v.m_crystalData.density, Unset);
    EXPECT_TRUE(v.m_strPearsonSymbol.IsEmpty());
    EXPECT_TRUE(v.m_strWyckoffSequence.IsEmpty());
    EXPECT_EQ(v.m_aParms[0].wyckoff, '?');

    CVezavoder unknown(11, 32, "", "");
    unknown.m_strHmSymbol = "no such group";
    EXPECT_EQ(unknown.ResolveSpaceGroup(), 0);
    EXPECT_EQ(unknown.m_nSpaceGroupCode, 0);
    EXPECT_TRUE(unknown.m_strFormulaSum.IsEmpty());
}

TEST(VezavodResolution, CodesAreTrimmed)
{
    CVezavoder v(13, 32, "", "");
    // Without a reference code the first six characters of the title serve, and they are cut
    // before trimming: " AB CD" becomes "AB CD", whereas trimming first would give "AB CDE".
    v.m_strTitle = " AB CDEFGH";
    v.m_strCasCode = "  7647-14-5 ";
    v.ResolveSpaceGroup();
    EXPECT_EQ(std::string(v.m_szRefCode), "AB CD");
    EXPECT_EQ(std::string(v.m_strCasCode), "7647-14-5");

    CVezavoder given(13, 32, "", "");
    given.m_strTitle = "Title";
    // A code that is already there wins over the title and is only trimmed.
    std::strcpy(given.m_szRefCode, " 12345 ");
    given.ResolveSpaceGroup();
    EXPECT_EQ(std::string(given.m_szRefCode), "12345");
}

TEST(VezavodResolution, NoAnxFormulaBeyondAThousandSites)
{
    // The limit is inclusive: 1000 sites still get a formula, 1001 do not.
    for (int sites : {1000, 1001}) {
        CVezavoder v(11, 32, "", "");
        v.m_nSpaceGroupCode = 100;
        for (int i = 0; i < sites; ++i)
            v.m_aParms.Add(Site(11, "Na", 0.001f * float(i), 0, 0));
        v.ResolveSpaceGroup();
        EXPECT_EQ(v.m_strAnxFormula.IsEmpty(), sites > 1000) << sites;
    }
}

}  // namespace
