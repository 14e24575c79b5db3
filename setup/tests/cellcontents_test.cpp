// The wizard's cell-contents analysis: formula texts with the counts worked out here from the
// copies, multiplicity and Z, masses from the published atomic weights, volumes from the cell, the
// space filling by both estimates, and the classification of how far the composition is placed.
#include "setup/tests/wizardfixture.h"

#include <cmath>

using namespace wizardtest;

namespace {

constexpr double H = 1.0079, C = 12.011, N = 14.0067, O = 15.9994, Si = 28.0855;

CDiff42Rigid Pyridine(int copies)
{
    return Molecule("pyridine", copies,
                    {RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(1),
                     RigidAtom(1), RigidAtom(1), RigidAtom(1), RigidAtom(1), RigidAtom(1), RigidAtom(7)});
}

using CellContentsTest = WizardTest;

TEST_F(CellContentsTest, FormulaCountsTheCellFromCopiesMultiplicityAndZ)
{
    CDiff42WizSheet sheet;
    sheet.m_generalMultiplicity = 4;
    sheet.m_moleculePage.m_molecules.Add(Pyridine(2));
    sheet.m_moleculePage.m_molecules.Add(Pyridine(3));
    CString text;
    float mass = sheet.GetCellContentsFormula(text);
    // (2 + 3) copies per asymmetric unit, four of those in the cell.
    EXPECT_STREQ(text, "20*(C6H6N1)");
    EXPECT_NEAR(mass, 20 * (6 * C + 6 * H + N), 0.01);

    CDiff42WizSheet atoms;
    atoms.m_atomsPage.m_formulaUnits = 2;
    atoms.m_atomsPage.m_composition.Add(Site(14, 4, 2));
    atoms.m_atomsPage.m_composition.Add(Site(8, -2, 4.7f));  // a fraction counts whole atoms only
    mass = atoms.GetCellContentsFormula(text);
    EXPECT_STREQ(text, " Si4 O8");
    EXPECT_NEAR(mass, 4 * Si + 8 * O, 0.01);

    sheet.m_atomsPage.m_formulaUnits = 2;
    sheet.m_atomsPage.m_composition.Copy(atoms.m_atomsPage.m_composition);
    sheet.m_atomsPage.m_composition.Add(Site(0, -999, 1));
    sheet.GetCellContentsFormula(text);
    EXPECT_STREQ(text, "20*(C6H6N1) ;  Si4 O8 ?2");
}

TEST_F(CellContentsTest, VolumeOfTheCellPage)
{
    CStructure salt;
    ReadSaltExample(salt);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(salt);
    // Monoclinic: a b c sin(beta).
    EXPECT_NEAR(sheet.GetCellVolume(), 7.23 * 8.06 * 9.34 * std::sin(104.5 * M_PI / 180), 0.01);
    const float cubic[6] = {5, 5, 5, 90, 90, 90};
    std::copy_n(cubic, 6, sheet.m_cellPage.m_cell);
    EXPECT_NEAR(sheet.GetCellVolume(), 125.0, 1e-3);
}

TEST_F(CellContentsTest, SpaceFillingByHeavyAtomsAndByRadii)
{
    CDiff42WizSheet sheet;
    const float cubic[6] = {10, 10, 10, 90, 90, 90};
    std::copy_n(cubic, 6, sheet.m_cellPage.m_cell);
    sheet.m_generalMultiplicity = 2;
    sheet.m_moleculePage.m_molecules.Add(Pyridine(1));
    sheet.m_atomsPage.m_formulaUnits = 3;
    sheet.m_atomsPage.m_composition.Add(Site(14, 4, 1));
    sheet.m_atomsPage.m_composition.Add(Site(1, 1, 2));
    sheet.m_atomsPage.m_composition.Add(Site(108, 1, 2));
    // Heavy atoms only: 7 per molecule twice, 1 Si three times.
    EXPECT_NEAR(sheet.GetSpaceFilling(1), (7 * 2 + 3) * 17.0 * 100 / 1000, 1e-3);

    // Radii from known types: a molecule atom takes its type's design radius, a single atom the
    // type's own radius; without a charged type the neutral one; without any, 2.0 and 1.2.
    theResources.AtomTypes.RemoveAll();
    theResources.AtomDesigns.RemoveAll();
    CAtomDesign design;
    design.ballRadius = 0.5f;
    theResources.AtomDesigns.Add(design);
    CAtomType carbon(6, 0);
    carbon.radius = 0.77f;
    carbon.designIndex = 0;
    theResources.AtomTypes.Add(carbon);
    CAtomType silicon(14, 0);
    silicon.radius = 1.1f;
    theResources.AtomTypes.Add(silicon);
    auto sphere = [](double r) { return 4.0 / 3.0 * M_PI * r * r * r; };
    const double molecule = 6 * sphere(0.5) + 7 * sphere(2.0);  // C by design; H and N by default
    const double singles = 3 * (sphere(1.1) + 2 * sphere(1.2) + 2 * sphere(1.2));
    EXPECT_NEAR(sheet.GetSpaceFilling(0), (2 * molecule + singles) * 100 / 1000, 1e-3);
}

TEST_F(CellContentsTest, OnlyUnchargedMolecules)
{
    struct Case {
        const char* name;
        bool molecule;
        float moleculeCharge;
        float atomCharge;
        BOOL expected;
    };
    const Case cases[] = {
        {"no molecule", false, 0, -999, FALSE},    {"neutral", true, 0, -999, TRUE},
        {"unset charges", true, -999, -999, TRUE}, {"charged molecule", true, 1, -999, FALSE},
        {"charged atom", true, 0, -2, FALSE},      {"neutral atom", true, 0, 0, TRUE},
    };
    for (const Case& c : cases) {
        CDiff42WizSheet sheet;
        if (c.molecule)
            sheet.m_moleculePage.m_molecules.Add(Molecule("m", 1, {RigidAtom(6, c.moleculeCharge)}));
        sheet.m_atomsPage.m_composition.Add(Site(8, c.atomCharge, 1));
        EXPECT_EQ(sheet.HasOnlyUnchargedMolecules(), c.expected) << c.name;
    }
}

TEST_F(CellContentsTest, ClassifyComposition)
{
    struct Case {
        const char* name;
        std::vector<CParm> composition;
        std::vector<CParm> placed;
        int expected;
    };
    const float u = -999.0f;
    const Case cases[] = {
        {"nothing", {}, {}, CompositionEmpty},
        {"nothing placed", {Site(11, 1, 1)}, {}, CompositionNothingPlaced},
        {"incomplete", {Site(11, 1, 1), Site(17, -1, 1)}, {Placed(11, 1, 4, 'a', 0, 0, 0)}, CompositionIncomplete},
        {"site without Wyckoff",
         {Site(11, 1, 1), Site(17, -1, 1)},
         {Placed(11, 1, 0, '?', 0, 0, 0)},
         CompositionSiteWithoutWyckoff},
        {"without coordinates",
         {Site(11, 1, 1), Site(17, -1, 1)},
         {Placed(11, 1, 4, 'a', 0, 0, 0), Placed(17, -1, 4, 'b', u, u, u, 0x10)},
         CompositionPlacedWithoutCoordinates},
        {"complete",
         {Site(11, 1, 1), Site(17, -1, 1)},
         {Placed(11, 1, 4, 'a', 0, 0, 0), Placed(17, -1, 4, 'b', 0.5f, 0.5f, 0.5f)},
         CompositionComplete},
        {"all fixed",
         {Site(11, 1, 1), Site(17, -1, 1)},
         {Placed(11, 1, 4, 'a', 0, 0, 0, 0xE0), Placed(17, -1, 4, 'b', 0.5f, 0.5f, 0.5f, 0xF0)},
         CompositionAllFixed},
    };
    for (const Case& c : cases) {
        CDiff42WizSheet sheet;
        sheet.m_atomsPage.m_formulaUnits = 4;
        for (const CParm& p : c.composition)
            sheet.m_atomsPage.m_composition.Add(p);
        for (const CParm& p : c.placed)
            sheet.m_atomsPage.m_placedAtoms.Add(p);
        EXPECT_EQ(sheet.ClassifyComposition(), c.expected) << c.name;
    }

    // A fixed molecule that may rotate counts one fixed atom, so its structure is never all fixed.
    CDiff42WizSheet sheet;
    CDiff42Rigid water = Molecule("water", 1, {RigidAtom(8), RigidAtom(1), RigidAtom(1)});
    water.anchorAtom = 0;
    water.placeFlags = 3;
    sheet.m_moleculePage.m_molecules.Add(water);
    sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    sheet.m_atomsPage.m_placedAtoms.Add(Placed(11, 1, 1, 'a', 0, 0, 0, 0xE0));
    EXPECT_EQ(sheet.ClassifyComposition(), CompositionComplete);
    sheet.m_moleculePage.m_molecules[0].placeFlags = 1;
    EXPECT_EQ(sheet.ClassifyComposition(), CompositionAllFixed);
}

}  // namespace
