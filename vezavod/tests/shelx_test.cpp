#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/vezavoder.h"

#include "conversionrun.h"
#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using namespace conversionrun;
using namespace convertfiles;
using namespace vezavodtest;

namespace {

// A converter that has read the text as a SHELX file; resolved, it has also settled the space
// group as an import does.
std::unique_ptr<CVezavoder> Read(const std::string& text, bool resolved = false)
{
    WriteFile("input.ins", text);
    auto v = std::make_unique<CVezavoder>(FormatShelx, FormatContainer, "input.ins", "");
    EXPECT_TRUE(v->m_fileIn.Open("input.ins", CFile::modeRead | CFile::typeBinary));
    v->Reset();
    EXPECT_EQ(v->ReadShelx(), 1);
    if (resolved)
        v->ResolveSpaceGroup();
    return v;
}

// What the writer makes of the converter's structure.
std::string Written(CVezavoder& v)
{
    EXPECT_TRUE(v.m_fileOut.Open("output.res", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WriteShelx(), 1);
    v.m_fileOut.Close();
    return ReadFile("output.res");
}

std::unique_ptr<CVezavoder> Empty()
{
    auto v = std::make_unique<CVezavoder>(FormatContainer, FormatShelx, "", "output.res");
    v->Reset();
    v->m_nSpaceGroupCode = 0;
    return v;
}

TEST(ShelxReader, RefinementResultFile)
{
    TempFolder temp;
    for (const char* name : {"refined.res", "centred.ins", "rhombohedral.ins"})
        EXPECT_EQ(convertentry::GetFileFormat(Fixture(name).c_str()), FormatShelx) << name;
    ASSERT_EQ(Convert(FormatShelx, FormatContainer, Fixture("refined.res"), "a.vsf"), 1);
    auto structures = Structures("a.vsf");
    ASSERT_EQ(structures.size(), 1u);
    const CVezavoder& v = *structures[0];
    EXPECT_EQ(std::string(v.m_strTitle), "sulfamide in P2(1)/n");
    const float cell[12] = {8.412f, 10.195f, 11.302f, 90, 103.47f, 90, 0.001f, 0.0012f, 0.0014f, Unset, 0.005f, Unset};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(v.m_cell[i], cell[i]) << i;
    EXPECT_EQ(v.m_nSpaceGroupCode, 1401);  // P 1 21/n 1

    // S, O, N, C, three riding H, two disordered C, two peaks. The hydrogens ride on C1: 1.5 times
    // its Ueq, a third of U's trace on orthonormal axes (monoclinic: U22 plus the rest over sin^2 beta).
    const double beta = 103.47 * 3.14159265358979 / 180;
    const float riding = float(
        1.5 * (0.04102 + (0.03811 + 0.04510 + 2 * 0.01110 * std::cos(beta)) / (std::sin(beta) * std::sin(beta))) / 3);
    const struct {
        const char* label;
        int element;
        float occupancy;
        int kind;
        float isotropic;
    } sites[] = {{"S1", 16, 1, 1, Unset},  {"O1", 8, 1, 1, Unset},         {"N1", 7, 1, 4, 0.03415f},
                 {"C1", 6, 1, 1, Unset},   {"H1A", 1, 1, 4, riding},       {"H1B", 1, 1, 4, riding},
                 {"H1C", 1, 1, 4, riding}, {"C2", 6, 0.7214f, 4, 0.0512f}, {"C2'", 6, 0.2786f, 4, 0.0541f},
                 {"Q1", 6, 1, 4, 0.05f},   {"Q2", 6, 1, 4, 0.05f}};
    ASSERT_EQ(v.m_aParms.GetSize(), 11);
    for (int i = 0; i < 11; ++i) {
        const tagPARM& p = v.m_aParms[i];
        EXPECT_STREQ(p.label, sites[i].label);
        EXPECT_EQ(p.element, sites[i].element) << sites[i].label;
        EXPECT_NEAR(p.occupancy, sites[i].occupancy, 1e-5f) << sites[i].label;
        EXPECT_EQ(p.displacementKind, sites[i].kind) << sites[i].label;
        EXPECT_FLOAT_EQ(p.isotropic, sites[i].isotropic) << sites[i].label;
        EXPECT_EQ(p.multiplicity, 4) << sites[i].label;
    }
    EXPECT_FLOAT_EQ(v.m_aParms[0].x, 0.21459f);
    // The continued lines give U11 U22 U33 U23 U13 U12, stored as U11 U22 U33 U12 U13 U23.
    ASSERT_EQ(v.m_aTherms.GetSize(), 3);
    const float s1[6] = {0.0281f, 0.03102f, 0.02655f, -0.00211f, 0.00741f, 0.0012f};
    EXPECT_EQ(v.m_aTherms[0].parm, 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(v.m_aTherms[0].values[k], s1[k]) << k;
    EXPECT_EQ(v.m_aTherms[2].parm, 3);
}

TEST(ShelxReader, InstructionsAndAtomLines)
{
    TempFolder temp;
    // Lower-case LATT -4: F, not centrosymmetric, so no inverted operators.
    auto f = Read("latt -4\nSYMM -x, -y, z\nSFAC C O\nO1 2 0.25 0.25 0.25 11.0 0.01\n");
    EXPECT_EQ(f->m_nCentringType, 2);
    EXPECT_EQ(f->m_nOperators, 2);
    ASSERT_EQ(f->m_aParms.GetSize(), 1);
    const tagPARM& o1 = f->m_aParms[0];
    EXPECT_STREQ(o1.label, "O1");
    EXPECT_EQ(o1.element, 8);
    EXPECT_FLOAT_EQ(o1.x, 0.25f);
    EXPECT_FLOAT_EQ(o1.occupancy, 1.0f);
    EXPECT_EQ(o1.displacementKind, 4);
    EXPECT_FLOAT_EQ(o1.isotropic, 0.01f);

    // No LATT: centring unknown, every operator once more inverted.
    auto centric = Read("SYMM 0.5-X, 0.5+Y, 0.5-Z\nEND\nSYMM x, -y, z\n");
    EXPECT_EQ(centric->m_nCentringType, -1);
    ASSERT_EQ(centric->m_nOperators, 4);
    const float inverted[12] = {1, 0, 0, 0.5f, 0, -1, 0, 0.5f, 0, 0, 1, 0.5f};
    for (int k = 0; k < 12; ++k)
        EXPECT_FLOAT_EQ(centric->m_aOperators[3][k], inverted[k]) << k;
    EXPECT_FLOAT_EQ(centric->m_aOperators[2][0], -1);

    // Free variables, fixed values and a variable beyond the eight.
    auto fv = Read(
        "FVAR 1.0 0.7\nSFAC C\nC1 1 10.5 0.1 0.2 21.0 31.0\nC2 1 0.1 0.2 0.3 -21.0 0.02\n"
        "C3 1 0.1 0.2 0.3 91.5 0.02\n");
    ASSERT_EQ(fv->m_aParms.GetSize(), 3);
    EXPECT_FLOAT_EQ(fv->m_aParms[0].x, 0.5f);
    EXPECT_FLOAT_EQ(fv->m_aParms[0].occupancy, 0.7f);
    EXPECT_FLOAT_EQ(fv->m_aParms[0].isotropic, 1.0f);  // fv3 is still 1
    EXPECT_NEAR(fv->m_aParms[1].occupancy, -0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(fv->m_aParms[2].occupancy, 1.5f);

    // One "=" continuation only; CELL1 is a CELL instruction; the title keeps 76 characters.
    const std::string title(100, 't');
    auto joined = Read("TITL " + title +
                       "\nSFAC C\nCELL1 1 5 6 7 90 95 90\nC1 1 0.1 0.2 0.3 11 0.01 =\n"
                       "  0.02 0.03 =\n 0.04 0.05 0.06\n");
    EXPECT_EQ(std::string(joined->m_strTitle), std::string(76, 't'));
    EXPECT_FLOAT_EQ(joined->m_cell[0], 5);
    EXPECT_FLOAT_EQ(joined->m_cell[4], 95);
    ASSERT_EQ(joined->m_aParms.GetSize(), 1);
    EXPECT_EQ(joined->m_aParms[0].displacementKind, 4);
    EXPECT_TRUE(joined->m_aTherms.IsEmpty());
}

TEST(ShelxReader, NegativeUisoRidesOnThePreviousNonHydrogenAtom)
{
    TempFolder temp;
    auto v = Read(
        "CELL 0.71 10 10 10 90 90 90\nSFAC C H O\nH0 2 0.1 0.1 0.1 11 -1.2\nC1 1 0.2 0.2 0.2 11 0.04\n"
        "H1 2 0.3 0.3 0.3 11 -1.2\nO1 3 0.5 0.5 0.5 11 0.01 0.02 0.03 0 0 0\nH2 2 0.6 0.6 0.6 11 -1.5\n"
        "H3 2 0.7 0.7 0.7 11 -0.2\n");
    ASSERT_EQ(v->m_aParms.GetSize(), 6);
    EXPECT_EQ(v->m_aParms[0].isotropic, Unset) << "no parent before it";
    EXPECT_FLOAT_EQ(v->m_aParms[2].isotropic, 1.2f * 0.04f);
    EXPECT_FLOAT_EQ(v->m_aParms[4].isotropic, 1.5f * 0.02f) << "an orthogonal cell's Ueq is the mean diagonal";
    EXPECT_FLOAT_EQ(v->m_aParms[5].isotropic, -0.2f) << "outside -5 .. -0.5 the value is no multiplier";
}

TEST(ShelxReader, DamagedInputGivesDefinedResults)
{
    TempFolder temp;
    // SFAC numbers 0, -1 and 99 give element 0; SYMM garbage takes no slot; short atom lines
    // are skipped; "=" on the last line.
    auto v = Read(
        "SFAC C\nSYMM garbage\nSYMM\nC1 0 0.1 0.2 0.3\nC2 -1 0.1 0.2 0.3\nC3 99 0.1 0.2 0.3\n"
        "C4 1 0.1 0.2\nC5 1 0.1 0.2 0.3 11 =");
    EXPECT_EQ(v->m_nOperators, 2);
    ASSERT_EQ(v->m_aParms.GetSize(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v->m_aParms[i].element, 0);
    EXPECT_EQ(v->m_aParms[3].element, 6);
    EXPECT_FLOAT_EQ(v->m_aParms[3].occupancy, 1);

    // 60 SYMM lines keep 48 operators, doubled by the inversion.
    std::string many = "LATT 1\n";
    for (int i = 0; i < 60; ++i)
        many += "SYMM -x, y, z\n";
    EXPECT_EQ(Read(many)->m_nOperators, 96);

    // A file cut after every line reads.
    const std::string whole = ReadFile(Fixture("refined.res"));
    for (size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', end + 1)) {
        auto cut = Read(whole.substr(0, end));
        EXPECT_LE(cut->m_aParms.GetSize(), 11);
    }
}

TEST(ShelxReader, OccupationFactorsBecomeOccupanciesOnSpecialPositions)
{
    TempFolder temp;
    // C2/c: K on the twofold axis (4e of 8) with sof 0.5, the water on a centre with sof 0.5,
    // one site with -20.5 (1 - fv2 on a twofold axis) and one on the general position.
    auto v = Read(
        "CELL 1.54 9.2 6.2 10.7 90 110.6 90\nLATT 7\nSYMM -X, Y, 0.5-Z\nSFAC C O K\nFVAR 1 0.7\n"
        "K1 3 0 0.17 0.25 10.5 0.02\nOW 2 0.5 0 0.5 10.5 0.03\nK2 3 0 0.37 0.25 -20.5 0.02\n"
        "O1 2 0.1 0.2 0.3 -21 0.02\n",
        true);
    EXPECT_EQ(v->m_nSpaceGroupCode / 100, 15);
    ASSERT_EQ(v->m_aParms.GetSize(), 4);
    EXPECT_EQ(v->m_aParms[0].multiplicity, 4);
    EXPECT_FLOAT_EQ(v->m_aParms[0].occupancy, 1);
    EXPECT_FLOAT_EQ(v->m_aParms[1].occupancy, 1);
    EXPECT_NEAR(v->m_aParms[2].occupancy, 0.3f, 1e-5f);
    EXPECT_EQ(v->m_aParms[3].multiplicity, 8);
    EXPECT_NEAR(v->m_aParms[3].occupancy, 0.3f, 1e-5f);

    // R -3 c on hexagonal axes: 1/6 and 1/2 become full sites.
    auto calcite = Read(ReadFile(Fixture("rhombohedral.ins")), true);
    EXPECT_EQ(calcite->m_nSpaceGroupCode / 100, 167);
    ASSERT_EQ(calcite->m_aParms.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(calcite->m_aParms[i].occupancy, 1.0f, 1e-4f) << i;
    EXPECT_EQ(calcite->m_aParms[0].element, 20);
}

TEST(ShelxWriter, EveryLine)
{
    TempFolder temp;
    auto v = Empty();
    v->m_strTitle = std::string(80, 'T').c_str();
    const float cell[12] = {9.222f, 6.221f, 10.682f, 90, 110.58f, 90, 0.0011f, 0.0008f, 0.0013f, Unset, 0.009f, Unset};
    std::memcpy(v->m_cell, cell, sizeof cell);
    v->m_nSpaceGroupCode = 1500;  // C 1 2/c 1
    v->m_aParms.Add(Site(19, "K 1", 0, 0.17012f, 0.25f));
    v->m_aParms[0].multiplicity = 4;
    v->m_aParms[0].occupancy = 0.5f;
    v->m_aParms[0].displacementKind = 4;
    v->m_aParms[0].isotropic = 0.02412f;
    v->m_aParms.Add(Site(8, "O1", 0.25211f, 0.32402f, 0.43811f));
    v->m_aParms[1].multiplicity = 8;
    v->m_aParms[1].occupancy = 1;
    v->m_aParms[1].displacementKind = 1;
    v->m_aTherms.Add(tagTHERM{1, {0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f}, {}});
    v->m_aParms.Add(Site(8, "O2", Unset, 0.5f, 0.5f));  // not placed: left out
    v->m_aParms.Add(Site(6, "C1", 0.21403f, 0.50812f, 0.40110f));
    v->m_aParms[3].multiplicity = 8;
    v->m_aParms[3].occupancy = 1;
    EXPECT_EQ(Written(*v), "TITL " + std::string(75, 'T') +
                               "\n"
                               "CELL 1.5418 9.2220 6.2210 10.6820 90.0000 110.5800 90.0000\n"
                               "ZERR 0.0000 0.0011 0.0008 0.0013 0.0000 0.0090 0.0000\n"
                               "LATT 7\n"
                               "SYMM -x, y, 0.500-z\n"
                               "SFAC K O C\n"
                               "K1   1 0.00000 0.17012 0.25000 0.2500 0.02412\n"
                               "O1   2 0.25211 0.32402 0.43811 1.0000 =\n"
                               "     0.01000 0.02000 0.03000 0.00600 0.00500 0.00400\n"
                               "C1   3 0.21403 0.50812 0.40110\n"
                               "END\n");
}

TEST(ShelxWriter, LatticeSignTypesAndGroupsWithoutCode)
{
    TempFolder temp;
    // P 21 21 21 is not centrosymmetric; a site without occupancy on a special position is full.
    // A mixed type names no one element: the scattering factors are the sites' own.
    auto v = Empty();
    v->m_nSpaceGroupCode = 1900;
    v->m_aAtomTypes.SetSize(2);
    v->m_aAtomTypes[0].Element = 26;
    v->m_aAtomTypes[1].Element = 255;
    v->m_aAtomTypes[1].ComponentElements[0] = 8;
    v->m_aParms.Add(Site(8, "O7", 0.1f, 0.2f, 0.3f));
    v->m_aParms[0].atomType = 1;
    v->m_aParms[0].displacementKind = 5;
    v->m_aParms[0].isotropic = 1.0f;
    EXPECT_EQ(Written(*v),
              "TITL \nLATT -1\nSYMM 0.500-x, -y, 0.500+z\nSYMM 0.500+x, 0.500-y, -z\nSYMM -x, 0.500+y, 0.500-z\n"
              "SFAC O\nO7   1 0.10000 0.20000 0.30000 1.0000 0.01267\nEND\n");

    // Code 0 without operators is P 1, which SHELX must be told (no LATT is P -1); the elements of
    // the sites make the SFAC list.
    auto none = Empty();
    std::strcpy(none->m_szRefCode, "REF1");
    none->m_aParms.Add(Site(14, "Si1", 0.1f, 0.2f, 0.3f));
    none->m_aParms.Add(Site(8, "O1", 0.4f, 0.5f, 0.6f));
    none->m_aParms.Add(Site(14, "Si2", 0.7f, 0.8f, 0.9f));
    none->m_aParms[2].occupancy = 0.25f;
    EXPECT_EQ(Written(*none),
              "TITL REF1\nLATT -1\nSFAC Si O\nSi1  1 0.10000 0.20000 0.30000\nO1   2 0.40000 0.50000 0.60000\n"
              "Si2  1 0.70000 0.80000 0.90000 0.2500\nEND\n");
}

// The disorder groups are written as SHELX's parts around their atoms: a number as it is (a
// negative one for a disorder about a special position), a group named otherwise with a number
// above those, and PART 0 after the last part.
TEST(ShelxWriter, DisorderGroupsAreParts)
{
    TempFolder temp;
    auto v = Empty();
    const struct {
        const char* label;
        const char* group;
    } sites[] = {{"C1", ""},  {"C2", "1"}, {"C3", "1"}, {"C4", "2"}, {"C5", "-1"},
                 {"C6", "A"}, {"C7", "B"}, {"C8", "A"}, {"C9", ""},  {"C10", "3"}};
    for (const auto& site : sites) {
        if (site.group[0]) {
            tagDISORDER disorder{};
            disorder.parm = LONG(v->m_aParms.GetSize());
            std::strcpy(disorder.group, site.group);
            v->m_aDisorders.Add(disorder);
        }
        v->m_aParms.Add(Site(6, site.label, 0.1f, 0.2f, 0.3f));
    }
    EXPECT_EQ(Written(*v),
              "TITL \nLATT -1\nSFAC C\n"
              "C1   1 0.10000 0.20000 0.30000\n"
              "PART 1\nC2   1 0.10000 0.20000 0.30000\nC3   1 0.10000 0.20000 0.30000\n"
              "PART 2\nC4   1 0.10000 0.20000 0.30000\n"
              "PART -1\nC5   1 0.10000 0.20000 0.30000\n"
              "PART 4\nC6   1 0.10000 0.20000 0.30000\n"
              "PART 5\nC7   1 0.10000 0.20000 0.30000\n"
              "PART 4\nC8   1 0.10000 0.20000 0.30000\n"
              "PART 0\nC9   1 0.10000 0.20000 0.30000\n"
              "PART 3\nC10  1 0.10000 0.20000 0.30000\nPART 0\nEND\n");
}

TEST(ShelxRoundTrip, ShelxContainerShelxAndCifShelxCif)
{
    TempFolder temp;
    for (const char* name : {"refined.res", "centred.ins", "rhombohedral.ins"}) {
        ASSERT_EQ(Convert(FormatShelx, FormatContainer, Fixture(name), "a.vsf"), 1) << name;
        ASSERT_EQ(Convert(FormatContainer, FormatShelx, "a.vsf", "b.res"), 1) << name;
        ASSERT_EQ(Convert(FormatShelx, FormatContainer, "b.res", "b.vsf"), 1) << name << ReadFile("b.res");
        auto a = Structures("a.vsf");
        auto b = Structures("b.vsf");
        ExpectSameSites(*a[0], *b[0], name);
    }
    ASSERT_EQ(Convert(FormatCif, FormatContainer, Fixture("refined.cif"), "c.vsf"), 1);
    ASSERT_EQ(Convert(FormatContainer, FormatShelx, "c.vsf", "c.res"), 1);
    ASSERT_EQ(Convert(FormatShelx, FormatContainer, "c.res", "d.vsf"), 1);
    ASSERT_EQ(Convert(FormatContainer, FormatCif, "d.vsf", "d.cif"), 1);
    ASSERT_EQ(Convert(FormatCif, FormatContainer, "d.cif", "e.vsf"), 1);
    auto c = Structures("c.vsf");
    auto e = Structures("e.vsf");
    ExpectSameSites(*c[0], *e[0], "refined.cif");
}

}  // namespace
