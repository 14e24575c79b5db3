/*
 * Covers two ways to a structure in P 1: building one from a loose molecule and putting it into a
 * box, and expanding an existing structure so that each symmetry image becomes a site of its own.
 * Molecule coordinates start in ångströms and become fractions once the box is known. In the
 * expansion, atoms, connection rules, distances and displacement values refer to sites by index
 * and operator, so these references have to be rewritten together for the picture to stay where it
 * was.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

tagDIFF42RIGIDATOM RigidAtom(int element, int number, float x, float y = 0.0f, float z = 0.0f)
{
    tagDIFF42RIGIDATOM atom;
    atom.element = BYTE(element);
    atom.number = SHORT(number);
    atom.charge = -999.0f;
    atom.x = x, atom.y = y, atom.z = z;
    return atom;
}

TEST(MoleculeStructureTest, OneAtomSitsAtTheOriginOfAFiveAngstromBox)
{
    CDiff42Rigid molecule;
    molecule.atoms.Add(RigidAtom(26, 12, 3.0f, 4.0f, 5.0f));
    CStructure s;
    EXPECT_EQ(s.CreateFromMolecule(molecule), 1);
    ASSERT_EQ(s.parms.sites.GetSize(), 1);
    EXPECT_STREQ(s.parms.sites[0].label, "Fe12");
    // The molecule is shifted so that its smallest coordinates become 0; a single atom therefore
    // lands at the origin.
    EXPECT_EQ(s.parms.sites[0].xyz[1], 0.0f);
    EXPECT_EQ(s.parms.sites[0].occupancy, 1.0f);
    EXPECT_EQ(s.biblio.formulaSum, "Fe");
    EXPECT_NEAR(s.crystalData.calculatedFormulaWeight, 55.847f, 1e-3f);

    // Without given edges the box follows the molecule's extent but gets no edge below 5 Å, which
    // is what a single point receives.
    EXPECT_EQ(s.PlaceMoleculeInBoxCell(nullptr), 1);
    EXPECT_EQ(s.cell.a, 5.0f);
    EXPECT_EQ(s.cell.c, 5.0f);
    EXPECT_EQ(s.cell.gamma, 90.0f);
    EXPECT_EQ(s.symmetry.code, 100);
    EXPECT_EQ(s.parms.sites[0].xyz[0], 0.0f);
    EXPECT_EQ(s.parms.sites[0].esd[0], -999.0f);
}

TEST(MoleculeStructureTest, ATenAngstromMoleculeGetsItsMarginAndItsRules)
{
    CDiff42Rigid molecule;
    molecule.atoms.Add(RigidAtom(6, 1, -2.0f));
    molecule.atoms.Add(RigidAtom(6, 2, 8.0f, 1.0f));
    molecule.atoms.Add(RigidAtom(110, 7, 3.0f));
    molecule.atoms.Add(RigidAtom(6, 123456, 3.0f, 2.0f));
    tagDIFF42RIGIDBOND bond;
    bond.atom1 = 0, bond.atom2 = 1, bond.bondValue = 1.0f;
    molecule.bonds.Add(bond);
    // The bond variable is reused, with atom1 staying 0. A value of -1 ends as an unset rule value
    // of -999, and the later partner 9 does not exist among the four atoms, so three bonds give
    // only two rules.
    bond.atom2 = 2, bond.bondValue = -1.0f;
    molecule.bonds.Add(bond);
    bond.atom2 = 9;
    molecule.bonds.Add(bond);
    CStructure s;
    s.CreateFromMolecule(molecule);
    // Element 110 has no symbol here, so the label is the number alone.
    EXPECT_STREQ(s.parms.sites[2].label, "7");
    // 123456 - 65536 = 57920, printed as an unsigned number.
    EXPECT_STREQ(s.parms.sites[3].label, "C57920");  // serial numbers are 16 bits
    ASSERT_EQ(s.conns.conns.GetSize(), 2);
    EXPECT_EQ(s.conns.conns[0].second.parmIndex, 1);
    EXPECT_TRUE(s.conns.conns[0].IsRotatable());
    EXPECT_FALSE(s.conns.conns[1].IsRotatable());
    EXPECT_EQ(s.conns.conns[1].value, -999.0f);

    s.PlaceMoleculeInBoxCell(nullptr);
    // Along x the atoms span -2 to 8, which is 10 Å and gets an edge of 12.5; the 2 Å along y fall
    // back to the minimum of 5. The second atom then lies at 10 / 12.5 = 0.8.
    EXPECT_FLOAT_EQ(s.cell.a, 12.5f);
    EXPECT_FLOAT_EQ(s.cell.b, 5.0f);
    EXPECT_FLOAT_EQ(s.parms.sites[0].xyz[0], 0.0f);
    EXPECT_FLOAT_EQ(s.parms.sites[1].xyz[0], 0.8f);

    const float edges[3] = {20.0f, 20.0f, 10.0f};
    // The call takes coordinates as ångströms, so this one is set anew after the first call turned
    // it into a fraction. Given edges are used as they are and nothing is shifted: 2 / 20 = 0.1.
    s.parms.sites[0].xyz[0] = 2.0f;
    s.PlaceMoleculeInBoxCell(edges);
    EXPECT_FLOAT_EQ(s.parms.sites[0].xyz[0], 0.1f);
    EXPECT_EQ(s.cell.a, 20.0f);
}

// Two sites of P -1 whose inversion images lie outside the cell; atoms, a rule and a distance name
// images of both.
class TransformTest : public testing::Test {
protected:
    void SetUp() override
    {
        CArray<CParm> sites;
        sites.Add(BuildSite(11, 1.0f, 0.1f, -0.25f, 0.3f));
        sites.Add(BuildSite(17, -1.0f, 0.2f, 0.1f, 0.1f));
        const float cell[6] = {8.0f, 9.0f, 10.0f, 90.0f, 90.0f, 90.0f};
        ASSERT_TRUE(s.DefineStructure("P -1", cell, sites));
        for (const SymmetryCode& code :
             {MakeCode(0), MakeCode(0, 1, 0, 0, 1), MakeCode(1, 0, 0, 0, 1), MakeCode(1, -1, 2, 0, 0)})
            PlaceAtom(s, code);
        CConn rule;
        rule.first = MakeCode(0, 0, 0, 0, 1);
        rule.second = MakeCode(1, 0, 0, 0, 1);
        s.conns.conns.Add(rule);
        CGeomDist distance;
        distance.codes[0] = MakeCode(0, 1, 0, 0, 1);
        distance.codes[1] = MakeCode(1);
        s.geomInfos.AddDistance(distance);
        // The distance has to be computed before the tests run, as one of them compares it with
        // its value after the expansion.
        s.UpdateGeometryInfos();
    }
    std::vector<float> Positions() const
    {
        std::vector<float> out;
        for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
            out.insert(out.end(), s.atoms.atoms[i].position, s.atoms.atoms[i].position + 3);
        return out;
    }
    CStructure s;
};

TEST_F(TransformTest, EveryAtomStaysWhereItWas)
{
    const std::vector<float> before = Positions();
    const float distance = s.geomInfos.distances[0].distance;
    // Two sites times the two operators of P -1 give four. The images of one site stay together,
    // so image k of site i gets index 2i + k.
    EXPECT_EQ(s.TransformToP1(), 4);
    EXPECT_EQ(s.symmetry.code, 100);
    EXPECT_EQ(s.powder.rFactor, -999.0f);
    // Positions are worked out again from the new sites and codes, so the comparison below tests
    // the rewritten references.
    s.UpdateFromParameters();

    ASSERT_EQ(s.parms.sites.GetSize(), 4);
    // New sites are brought into the cell: y -0.25 becomes 0.75, and the inverted x -0.1 becomes
    // 0.9. The atom codes must take up the difference, here a shift of -1 along y, or the atoms
    // would jump by a cell edge.
    EXPECT_FLOAT_EQ(s.parms.sites[0].xyz[1], 0.75f);
    EXPECT_FLOAT_EQ(s.parms.sites[1].xyz[0], 0.9f);
    EXPECT_STREQ(s.parms.sites[1].label, "Na2");
    EXPECT_STREQ(s.parms.sites[2].label, "Cl1");
    EXPECT_EQ(s.parms.sites[1].multiplicity, 1);
    const std::vector<float> after = Positions();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], 1e-4f) << i;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        EXPECT_EQ(s.atoms.atoms[i].code.Operator(), 0);
    // Both ends named the inverted image, which is index 1 for the first site and 3 for the
    // second.
    EXPECT_EQ(s.conns.conns[0].first.parmIndex, 1);
    EXPECT_EQ(s.conns.conns[0].second.parmIndex, 3);
    EXPECT_NEAR(s.geomInfos.distances[0].distance, distance, 1e-4f);
}

TEST_F(TransformTest, DisplacementsFollowTheirImages)
{
    CTherm therm;
    therm.siteIndex = 1;
    const float values[6] = {0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f};
    std::copy_n(values, 6, therm.values);
    s.parms.therms.Add(therm);
    s.TransformToP1();
    // Only the second site has displacement values, so its two images, sites 2 and 3, each get an
    // entry and the first site's images get none.
    ASSERT_EQ(s.parms.therms.GetSize(), 2);
    EXPECT_EQ(s.parms.therms[0].siteIndex, 2);
    EXPECT_EQ(s.parms.therms[1].siteIndex, 3);
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(s.parms.therms[1].values[k], values[k]);  // inversion keeps U
}

TEST_F(TransformTest, ASiteNamingNoParameterChangesNothing)
{
    // With two sites, index 2 is just past the end. The call has to notice this before it converts
    // anything, which the checks on the sites, an atom's operator and the space group confirm.
    s.atomSites.sites[3].parmIndex = 2;
    EXPECT_EQ(s.TransformToP1(), -1);
    EXPECT_EQ(s.parms.sites.GetSize(), 2);
    EXPECT_EQ(s.atoms.atoms[FirstRealAtom + 1].code.Operator(), 1);
    EXPECT_NE(s.symmetry.code, 100);
}

TEST(TransformP1Test, P1MapsEverySiteToItself)
{
    CStructure s;
    PrepareStructure(s, 100, 5.0f, 5.0f, 5.0f, 90.0f,
                     {BuildSite(8, -2.0f, 0.5f, 0.5f, 0.5f), BuildSite(14, 4.0f, 0.1f, 0.2f, 0.3f)});
    const int atom = PlaceAtom(s, MakeCode(1, 2, -1, 0));
    EXPECT_EQ(s.TransformToP1(), 2);
    // With the identity as the only operator and the sites already inside the cell, the code keeps
    // its site and its shifts.
    EXPECT_EQ(s.atoms.atoms[atom].code, MakeCode(1, 2, -1, 0));
    EXPECT_EQ(s.symmetry.code, 100);
    EXPECT_STREQ(s.parms.sites[1].label, "Si1");
}

}  // namespace
