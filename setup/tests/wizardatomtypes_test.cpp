// The wizard's atom types, bond types and potential pairs of a composition, and the pair
// parameters completed from the program's stored pairs and the default repulsion distances.
#include "setup/repulsiontable.h"
#include "setup/tests/wizardfixture.h"

#include <cmath>

using namespace wizardtest;

namespace {

using WizardAtomTypesTest = WizardTest;

std::vector<std::string> PairTexts(const CArray<CDiff42AtomTypePair>& pairs)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        CString a, b;
        pairs[i].FormatAtomType(0, a);
        pairs[i].FormatAtomType(1, b);
        out.push_back(std::string(a.GetString()) + "-" + b.GetString());
    }
    return out;
}

TEST_F(WizardAtomTypesTest, TypesInOrderOfAppearanceWithTheirPairsAndBondTypes)
{
    CDiff42WizSheet sheet;
    CArray<CParm>& composition = sheet.m_atomsPage.m_composition;
    composition.Add(Site(26, 2, 1));
    composition.Add(Site(26, 2.0001f, 1));  // charges compare exactly
    composition.Add(Site(26, 2, 1));
    composition.Add(Site(0, -999, 1));
    sheet.m_moleculePage.m_molecules.Add(Molecule("water", 1, {RigidAtom(8, -2), RigidAtom(108, 1)}));
    sheet.BuildAtomTypes();

    ASSERT_EQ(sheet.m_atomTypes.GetSize(), 5);
    const int elements[] = {26, 26, 0, 8, 108};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sheet.m_atomTypes[i].element, elements[i]) << i;
    EXPECT_EQ(sheet.m_hasDummyAtoms, 1);
    // 5 types give 15 pairs, (n, i) with i from n on.
    ASSERT_EQ(sheet.m_atomTypePairs.GetSize(), 15);
    ASSERT_EQ(sheet.m_bondTypes.GetSize(), 15);
    int index = 0;
    for (int n = 0; n < 5; ++n) {
        for (int i = n; i < 5; ++i, ++index) {
            EXPECT_EQ(sheet.m_bondTypes[index].atomType1, n);
            EXPECT_EQ(sheet.m_bondTypes[index].atomType2, i);
            EXPECT_EQ(sheet.m_bondTypes[index].designIndex, -1);
            EXPECT_EQ(sheet.m_atomTypePairs[index].element1, elements[n]);
            EXPECT_EQ(sheet.m_atomTypePairs[index].element2, elements[i]);
            EXPECT_FLOAT_EQ(sheet.m_atomTypePairs[index].repulsionDistance, -999.0f);
        }
    }
    // Fe2+ with Fe2+ is not bonded, Fe2+ with O2- is.
    EXPECT_EQ(sheet.m_bondTypes[0].enabled, 0);
    EXPECT_EQ(sheet.m_bondTypes[3].enabled, 1);

    // The D-O bond takes the H-O length of the table; its pair keeps deuterium.
    const int hydroxyl = theResources.FindBondLength(1, 8);
    ASSERT_GE(hydroxyl, 0);
    const float length = theResources.BondLengths[hydroxyl].length;
    const CBondType& od = sheet.m_bondTypes[13];  // types 3 (O) and 4 (D)
    ASSERT_EQ(od.atomType1, 3);
    ASSERT_EQ(od.atomType2, 4);
    EXPECT_FLOAT_EQ(od.minDistance, length * 0.6f);
    EXPECT_FLOAT_EQ(od.maxDistance, length * 1.2f);
    EXPECT_EQ(sheet.m_atomTypePairs[13].element2, 108);

    // Cations and neutral species are the polyhedron centres: Fe once, D; not O, nor the dummy
    // without a charge.
    const BYTE* centres = sheet.m_environmentPage.m_autoBuildSettings.block;
    EXPECT_EQ(centres[0], 26);
    EXPECT_EQ(centres[1], 108);
    EXPECT_EQ(centres[2], 0);

    // A dummy atom of a molecule is no dummy atom of the composition.
    CDiff42WizSheet molecular;
    molecular.m_moleculePage.m_molecules.Add(Molecule("marker", 1, {RigidAtom(0), RigidAtom(6)}));
    molecular.BuildAtomTypes();
    EXPECT_EQ(molecular.m_atomTypes.GetSize(), 2);
    EXPECT_EQ(molecular.m_hasDummyAtoms, 0);
}

TEST_F(WizardAtomTypesTest, RebuildingKeepsTheUsersPairValuesInEitherOrder)
{
    CDiff42WizSheet sheet;
    sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    sheet.m_atomsPage.m_composition.Add(Site(17, -1, 1));
    sheet.BuildAtomTypes();
    EXPECT_EQ(PairTexts(sheet.m_atomTypePairs), (std::vector<std::string>{"Na+1-Na+1", "Na+1-Cl-1", "Cl-1-Cl-1"}));
    sheet.m_atomTypePairs[1].repulsionDistance = 2.85f;
    sheet.m_atomTypePairs[1].ljA = 1234.5;

    // Chlorine now comes first: the Na-Cl pair is Cl-Na and keeps what the user set.
    sheet.m_atomsPage.m_composition.RemoveAt(0);
    sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    sheet.m_atomsPage.m_composition.Add(Site(12, 2, 1));
    sheet.BuildAtomTypes();
    const std::vector<std::string> expected = {"Cl-1-Cl-1", "Cl-1-Na+1", "Cl-1-Mg+2",
                                               "Na+1-Na+1", "Na+1-Mg+2", "Mg+2-Mg+2"};
    EXPECT_EQ(PairTexts(sheet.m_atomTypePairs), expected);
    EXPECT_FLOAT_EQ(sheet.m_atomTypePairs[1].repulsionDistance, 2.85f);
    EXPECT_DOUBLE_EQ(sheet.m_atomTypePairs[1].ljA, 1234.5);
    EXPECT_FLOAT_EQ(sheet.m_atomTypePairs[4].repulsionDistance, -999.0f);
}

TEST_F(WizardAtomTypesTest, AtMostTwentyPolyhedronCentres)
{
    CDiff42WizSheet sheet;
    for (int element = 20; element <= 40; ++element)
        sheet.m_atomsPage.m_composition.Add(Site(element, 2, 1));
    sheet.BuildAtomTypes();
    const BYTE* centres = sheet.m_environmentPage.m_autoBuildSettings.block;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(centres[i], 20 + i);
}

TEST_F(WizardAtomTypesTest, CompletingPairsFromStoredParametersAndDefaults)
{
    CDiff42WizSheet sheet;
    sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    sheet.m_atomsPage.m_composition.Add(Site(17, -1, 1));
    sheet.m_atomsPage.m_composition.Add(Site(8, -2, 1));
    sheet.BuildAtomTypes();
    CDiff42AtomTypePair stored = sheet.m_atomTypePairs[1];  // Na-Cl
    stored.repulsionDistance = 2.75f;
    stored.ljA = 10;
    stored.ljC = 20;
    theResources.AtomTypePairs.Add(stored);
    sheet.m_atomTypePairs[0].repulsionDistance = 3.1f;  // the user's value stays

    EXPECT_EQ(sheet.CompleteAtomTypePairs(), 1);
    const CArray<CDiff42AtomTypePair>& pairs = sheet.m_atomTypePairs;
    ASSERT_EQ(PairTexts(pairs),
              (std::vector<std::string>{"Na+1-Na+1", "Na+1-Cl-1", "Na+1-O-2", "Cl-1-Cl-1", "Cl-1-O-2", "O-2-O-2"}));
    EXPECT_FLOAT_EQ(pairs[0].repulsionDistance, 3.1f);
    EXPECT_FLOAT_EQ(pairs[1].repulsionDistance, 2.75f);
    EXPECT_DOUBLE_EQ(pairs[1].ljA, 10);
    EXPECT_DOUBLE_EQ(pairs[1].ljC, 20);
    // The published defaults of the table: O-Na 2.3, Cl-Cl 3.2, O-O 2.4.
    EXPECT_FLOAT_EQ(pairs[2].repulsionDistance, 2.3f);
    EXPECT_FLOAT_EQ(pairs[3].repulsionDistance, 3.2f);
    EXPECT_FLOAT_EQ(pairs[5].repulsionDistance, 2.4f);
    // Two anions repel strongly; a cation with an anion has no Lennard-Jones term.
    EXPECT_DOUBLE_EQ(pairs[4].ljA, 100000.0);
    EXPECT_DOUBLE_EQ(pairs[4].ljC, 0);
    EXPECT_DOUBLE_EQ(pairs[2].ljA, 0);
    EXPECT_DOUBLE_EQ(pairs[2].ljC, 0);
}

TEST(DefaultRepulsionTableTest, TellingRowsAndTheRangeOfEveryPair)
{
    struct Row {
        int a, b;
        float distance;
    };
    const Row rows[] = {{1, 1, 1.3f},   {1, 6, 1.9f},   {8, 1, 0.7f},     {6, 6, 2.4f},    {6, 7, 2.4f},
                        {6, 8, 2.4f},   {7, 8, 2.7f},   {8, 8, 2.4f},     {8, 11, 2.3f},   {8, 14, 1.6f},
                        {8, 20, 2.3f},  {8, 26, 2.0f},  {11, 17, 2.4f},   {14, 14, 2.4f},  {17, 17, 3.2f},
                        {1, 108, 3.0f}, {108, 8, 2.3f}, {108, 108, 3.3f}, {109, 109, 3.3f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(DefaultRepulsionDistance(r.a, r.b), r.distance) << r.a << "-" << r.b;
    for (int i = 0; i < DefaultRepulsionCount; ++i) {
        const float v = DefaultRepulsionDistances[i];
        EXPECT_TRUE(v >= 0.7f && v <= 4.5f) << i;
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-3) << i;
    }
    EXPECT_EQ(DefaultRepulsionDistance(0, 8), 0);
    EXPECT_EQ(DefaultRepulsionDistance(8, 110), 0);
}

// An oxyanion keeps its shape only when its centre and its oxygens may come as close as their bond.
TEST(DefaultRepulsionTableTest, OxyanionCentresMayReachTheirOxygens)
{
    struct Bond {
        int element;
        float length;  // the shortest usual bond to oxygen, Angstrom
    };
    const Bond bonds[] = {{15, 1.52f}, {16, 1.47f}, {17, 1.43f}, {23, 1.70f}, {24, 1.64f},
                          {33, 1.68f}, {34, 1.63f}, {42, 1.75f}, {74, 1.77f}};
    for (const Bond& b : bonds) {
        EXPECT_LT(DefaultRepulsionDistance(b.element, 8), b.length) << b.element;
        EXPECT_LT(DefaultRepulsionDistance(8, b.element), b.length) << b.element;
    }
}

// Small cations bond to oxygen well inside their van der Waals distance: a borate, an aluminate, a
// titanate or a magnesium oxide is only found when its repulsion lets the bond form. Lead(II), whose
// bonds are longer than that distance, keeps it: lowered to its shortest bond, lead sulphate's
// searches from its measured pattern solved less often.
TEST(DefaultRepulsionTableTest, SmallCationsMayReachTheirOxygensAndLeadKeepsItsRoom)
{
    struct Bond {
        int element;
        float length;  // the shortest usual bond to oxygen, Angstrom
    };
    const Bond bonds[] = {{5, 1.37f}, {12, 1.95f}, {13, 1.75f}, {22, 1.93f}, {30, 1.96f}, {40, 2.05f}, {56, 2.72f}};
    for (const Bond& b : bonds)
        EXPECT_LT(DefaultRepulsionDistance(b.element, 8), b.length) << b.element;
    EXPECT_GT(DefaultRepulsionDistance(82, 8), 2.4f);
}

}  // namespace
