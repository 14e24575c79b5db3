// Every export describes the crystal that was read: the atoms of a whole cell, each site expanded
// with the symmetry the structure carries (a code's setting, or the operators and centrings kept
// where no code names them), are the same after a structure goes out through CIF, SHELX or PDB
// and comes back, up to an origin shift.
#include "vezavod/convert.h"
#include "vezavod/hallsymbol.h"
#include "vezavod/symmetryoperations.h"
#include "vezavod/vezavoder.h"

#include "cellatoms.h"
#include "conversionrun.h"
#include "convertfiles.h"

#include "orvix/orvix_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace cellatoms;
using namespace conversionrun;
using namespace convertfiles;

namespace {

TEST(HallSymbol, OperatorsOfSymbolsAndTextsThatAreNone)
{
    // Every Hall symbol of the tables is checked against an independent reader's operators by the
    // settings check; here the counts, lattices and what is refused.
    const struct {
        const char* symbol;
        int count;
        int lattice;
    } cases[] = {{"-A 1", 2, 3},      {"C 4 2", 8, 5},      {"I 2ab 2bc 3", 12, 6}, {"P 61 2 (0 0 5)", 12, 1},
                 {"-R 3 2\"", 12, 7}, {"P 3* 2", 6, 1},     {"-F 4 2 3", 48, 2},    {"", 0, 0},
                 {"P", 0, 0},         {"Q 2", 0, 0},        {"P 5", 0, 0},          {"P 2 2 2 2 2", 0, 0},
                 {"P 2 (1 2)", 0, 0}, {"P 2 (0 0 1", 0, 0}, {"P 2'", 0, 0}};
    for (const auto& c : cases) {
        float operators[MaxHallOperators][12];
        int lattice = 0;
        EXPECT_EQ(OperatorsOfHallSymbol(c.symbol, operators, lattice), c.count) << c.symbol;
        if (c.count > 0) {
            EXPECT_EQ(lattice, c.lattice) << c.symbol;
            const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
            EXPECT_TRUE(std::equal(identity, identity + 12, operators[0])) << c.symbol;
            EXPECT_TRUE(SymmetryOperations(operators, c.count, nullptr, 0).Valid()) << c.symbol;
        }
    }
}

TEST(SymmetryOperationsOf, OperatorsThatAreNoCrystalsSymmetryAreInvalid)
{
    const struct {
        float op[12];
        bool valid;
    } cases[] = {
        {{-1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, -1, 0.5f}, true},  // -x+1/2, y, -z+1/2
        {{0, -1, 0, 0, 1, -1, 0, 0, 0, 0, 1, 0}, true},  // -y, x-y, z
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, false},  // x, y, 0 flattens the cell
        {{1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0}, false},  // x+y, x+y, z
        {{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, false},  // 2x, y, z
        {{1, 0, 0, 0.1f, 0, 1, 0, 0, 0, 0, 1, 0}, false},  // a translation of no 24th
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SymmetryOperations(&cases[i].op, 1, nullptr, 0).Valid(), cases[i].valid) << "case " << i;
}

TEST(SameCrystalSymbols, SymbolsBesideKeptOperatorsNameThemOrGo)
{
    // P 21/c with its origin a quarter along a: the H-M symbol names the usual origin and goes; a
    // Hall symbol with that origin shift stays, one with another shift goes.
    TempFolder temp;
    const std::string source = FixtureText("shiftedorigin.cif");
    const struct {
        const char* hall;
        const char* kept;
    } cases[] = {{"-P 2ybc (3 0 0)", "-P 2ybc (3 0 0)"}, {"-P 2ybc (1 0 0)", ""}, {"-P 2ybc", ""}};
    for (const auto& c : cases) {
        WriteFile("hall.cif", source + "_symmetry_space_group_name_Hall '" + c.hall + "'\n");
        ASSERT_EQ(Convert(FormatCif, FormatContainer, "hall.cif", "hall.vsf"), 1);
        const auto structures = Structures("hall.vsf");
        ASSERT_EQ(structures.size(), 1u);
        EXPECT_LE(structures[0]->m_nSpaceGroupCode, 0) << c.hall;  // no code names the setting
        EXPECT_EQ(std::string(structures[0]->m_strHmSymbol), "") << c.hall;
        EXPECT_EQ(std::string(structures[0]->m_strHallSymbol), c.kept) << c.hall;
    }
}

struct Case {
    const char* fixture;
    int format;
    size_t atomsPerCell;
};

class SameCrystal : public testing::TestWithParam<Case> {};

TEST_P(SameCrystal, ThroughEveryExport)
{
    TempFolder temp;
    const Case& c = GetParam();
    ASSERT_EQ(Convert(c.format, FormatContainer, Fixture(c.fixture), "source.vsf"), 1);
    const auto source = Structures("source.vsf");
    ASSERT_EQ(source.size(), 1u);
    const std::vector<CellAtom> expected = CellAtoms(*source[0], 1e-4);
    EXPECT_EQ(expected.size(), c.atomsPerCell);
    const struct {
        int format;
        const char* name;
        double tolerance;
    } exports[] = {
        {FormatCif, "written.cif", 2e-4}, {FormatShelx, "written.res", 2e-4}, {FormatPdb, "written.pdb", 2e-3}};
    for (const auto& out : exports) {
        ASSERT_EQ(Convert(FormatContainer, out.format, "source.vsf", out.name), 1) << out.name;
        ASSERT_EQ(Convert(out.format, FormatContainer, out.name, "back.vsf"), 1) << out.name;
        const auto back = Structures("back.vsf");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(Differences(expected, CellAtoms(*back[0], out.tolerance), out.tolerance), "")
            << c.fixture << " through " << out.name << ":\n"
            << ReadFile(out.name);
    }
}

INSTANTIATE_TEST_SUITE_P(CentringsOriginsAndOperatorsOnly, SameCrystal,
                         testing::Values(
                             // A -1: two general sites and one on a centre, 2 x 4 + 2.
                             Case{"acentred.cif", FormatCif, 10},
                             // The same named by its Hall symbol alone.
                             Case{"hallonly.cif", FormatCif, 10},
                             // P 21/c with its origin a quarter along a, which no setting of orvix has: 4 + 2.
                             Case{"shiftedorigin.cif", FormatCif, 6},
                             // C 4 2 2 by its operators alone: 16 + 2.
                             Case{"tetragonalc.cif", FormatCif, 18},
                             // C 1 from LATT -7 without SYMM: 2 + 2.
                             Case{"ccentred.ins", FormatShelx, 4},
                             // Settings that orvix knows keep theirs.
                             Case{"centred.cif", FormatCif, 8}, Case{"rhombohedral.ins", FormatShelx, 30}));

}  // namespace
