// The main road of the model: a structure defined or read back from its record stream, brought
// up to date from its parameters, its cell filled, its atoms connected and its molecules
// completed across the cell edges.
#include "model/structure.h"

#include "buildfixture.h"
#include "model/base/tests/recordbytes.h"

#include "model/base/conf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace recordbytes;

CParm ChargedSite(int element, float charge, const char* label, float x, float y, float z)
{
    CParm site = BuildSite(element, charge, x, y, z);
    std::strcpy(site.label, label);
    return site;
}

std::vector<int> NeighboursOf(CStructure& s, int atom)
{
    std::vector<int> out;
    s.bonds.GetNeighbours(atom, s.atoms.atoms[atom], out);
    return out;
}

int CountSites(const CStructure& s, int parm)
{
    int count = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        count += s.atoms.atoms[i].code.parmIndex == parm;
    return count;
}

class RoadTest : public testing::Test {
protected:
    void TearDown() override { theConf.SetDefaults(); }
};

TEST_F(RoadTest, RockSaltFromItsRecordStreamIsFilledAndConnected)
{
    CStructure written;
    CArray<CParm> sites;
    sites.Add(ChargedSite(11, 1.0f, "Na1", 0.0f, 0.0f, 0.0f));
    sites.Add(ChargedSite(17, -1.0f, "Cl1", 0.5f, 0.5f, 0.5f));
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    ASSERT_TRUE(written.DefineStructure("F m -3 m", cell, sites));
    const Bytes stream = Store([&](CArchive& ar) { written.StoreToArchive(ar); });

    CStructure s;
    Load(stream, [&](CArchive& ar) { s.LoadFromArchive(ar); });
    EXPECT_EQ(s.UpdateFromParameters(), 1);
    ASSERT_EQ(s.cellValid, 1);
    ASSERT_EQ(s.symmetry.number, 225);
    // Four sodiums and four chlorides per cell, each from one site.
    ASSERT_EQ(s.atomSites.sites.GetSize(), 8);

    // The filled cell: sodium on the 8 corners and 6 face centres, chloride on the 12 edge
    // centres and the body centre, a 3 x 3 x 3 grid of alternating ions.
    theConf.Build.AutoCell = 0;
    const float filled[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    const INT_PTR before = s.atoms.atoms.GetSize();
    EXPECT_EQ(s.FillStructure(1, filled, 1), 27);
    EXPECT_EQ(s.atoms.atoms.GetSize(), before + 27);
    EXPECT_EQ(CountSites(s, 0), 14);
    EXPECT_EQ(CountSites(s, 1), 13);

    // Neighbours in the grid along each axis: 3 x (2 x 3 x 3) Na-Cl bonds of a / 2.
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 54);
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b) {
        const CBond& bond = s.bonds.bonds[b];
        EXPECT_NEAR(s.atoms.GetDistance(bond.atom1, bond.atom2), 2.82f, 1e-4f);
        EXPECT_NE(s.atoms.atoms[bond.atom1].code.parmIndex, s.atoms.atoms[bond.atom2].code.parmIndex);
    }

    // Completing the shells of the cell's sodiums gives each six chlorides at 2.82 Å.
    std::vector<int> sodiums;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        if (s.atoms.atoms[i].code.parmIndex == 0)
            sodiums.push_back(int(i));
    ASSERT_TRUE(s.ComputeBondSearchExtent());
    for (int na : sodiums)
        s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    for (int na : sodiums) {
        const std::vector<int> ligands = NeighboursOf(s, na);
        ASSERT_EQ(ligands.size(), 6u) << "sodium " << na;
        for (int cl : ligands) {
            EXPECT_EQ(s.atoms.atoms[cl].code.parmIndex, 1);
            EXPECT_NEAR(s.atoms.GetDistance(na, cl), 2.82f, 1e-4f);
        }
    }
    EXPECT_EQ(s.UpdateAfterChange(1), int(s.atoms.atoms.GetSize()));
}

// A three-atom molecule C2-C1-O on the general position of P 1 21/c 1 whose C1-C2 bond crosses
// the cell edge along a: C2's site lies at the far side of the cell.
TEST_F(RoadTest, MoleculesInP21cAreCompletedAcrossTheCellEdges)
{
    CStructure s;
    CArray<CParm> sites;
    sites.Add(ChargedSite(6, 0.0f, "C1", 0.10f, 0.25f, 0.15f));
    sites.Add(ChargedSite(6, 0.0f, "C2", 0.88f, 0.25f, 0.15f));
    sites.Add(ChargedSite(8, 0.0f, "O1", 0.10f, 0.41f, 0.15f));
    const float cell[6] = {7.0f, 9.0f, 8.0f, 90.0f, 90.0f, 90.0f};
    ASSERT_TRUE(s.DefineStructure("P 1 21/c 1", cell, sites));
    ASSERT_EQ(s.symmetry.number, 14);
    ASSERT_EQ(s.atomSites.sites.GetSize(), 12);
    // Bonding spheres as a user sets them: C-C and C-O, no O-O.
    ASSERT_EQ(s.bondTypes.bondTypes.GetSize(), 3);
    const int carbon = s.parms.sites[0].typeIndex, oxygen = s.parms.sites[2].typeIndex;
    for (INT_PTR i = 0; i < 3; ++i) {
        CBondType& bondType = s.bondTypes.bondTypes[i];
        bondType.enabled = !bondType.Joins(oxygen, oxygen);
        bondType.minDistance = bondType.Joins(carbon, carbon) ? 1.3f : 1.2f;
        bondType.maxDistance = bondType.Joins(carbon, carbon) ? 1.7f : 1.6f;
    }

    theConf.Build.AutoCell = 0;
    const float unit[6] = {0.0f, 0.0f, 0.0f, 0.999f, 0.999f, 0.999f};
    ASSERT_EQ(s.FillStructure(1, unit, 1), 12);
    // Inside the cell only C1-O are bonded: 1.44 Å; C1 and C2 are 5.46 Å apart.
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 4);

    // Completing the shells, atom by atom, until nothing more is added.
    ASSERT_TRUE(s.ComputeBondSearchExtent());
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        s.AddBondedNeighbours(int(i), nullptr, 0, 0, nullptr, 0, nullptr, nullptr);

    // Every molecule is whole: C1 bonded to one C2 at 1.54 Å and one O at 1.44 Å, C2 and O only
    // to that C1; every in-cell C2 found its C1 in the cell next door.
    const std::map<int, int> bondsOf = {{0, 2}, {1, 1}, {2, 1}};
    int crossings = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = s.atoms.atoms[i];
        const std::vector<int> partners = NeighboursOf(s, int(i));
        ASSERT_EQ(int(partners.size()), bondsOf.at(atom.code.parmIndex)) << "atom " << i;
        for (int p : partners) {
            const CAtom& other = s.atoms.atoms[p];
            if (atom.code.parmIndex == 1) {
                EXPECT_EQ(other.code.parmIndex, 0);
                EXPECT_NEAR(s.atoms.GetDistance(int(i), p), 1.54f, 1e-3f);
                EXPECT_EQ(other.code.opCentring, atom.code.opCentring);
                crossings += std::memcmp(other.code.translation, atom.code.translation, 3) != 0;
            } else if (atom.code.parmIndex == 2) {
                EXPECT_NEAR(s.atoms.GetDistance(int(i), p), 1.44f, 1e-3f);
            }
        }
    }
    EXPECT_EQ(crossings, 4 + 4);
    // Four molecules from the cell's C1 and O, four more around the cell's C2.
    EXPECT_EQ(CountSites(s, 0), 8);
    EXPECT_EQ(CountSites(s, 1), 8);
    EXPECT_EQ(CountSites(s, 2), 8);
}

}  // namespace
