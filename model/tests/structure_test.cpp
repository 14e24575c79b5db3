/*
 * Checks how a CStructure holds its state over its life: the values it starts with, what resetting
 * and clearing throw away or keep, and how a new space group, cell and site list replace the old.
 * The larger tests fill a structure from the sample fixture, spoil or mark chosen fields, make one
 * call and then compare field by field. Two tests work on the picture alone, on its bond chains
 * and its screen positions. The auto-build switches come from the global theConf, so a test that
 * changes them has to put them back.
 */
#include "model/structure.h"

#include "model/base/conf.h"

#include "structurefixture.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Gives the local calendar date as a DateStamp. The C library counts years from 1900 and months
// from 0, so a tm_year of 124 with a tm_mon of 0 becomes year 2024, month 1; the day already
// starts at 1.
DateStamp Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateStamp{WORD(local.tm_year + 1900), BYTE(local.tm_mon + 1), BYTE(local.tm_mday)};
}

// A value of -999 marks a quantity as not set, and the three refresh flags start raised. The
// auto-build fields are compared with theConf rather than with constants, so the test holds
// whatever the configuration contains.
TEST(StructureTest, ConstructionStartsEmptyWithTheProgramsAutoBuildSwitches)
{
    CStructure s;
    EXPECT_EQ(s.cellValid, 1);
    EXPECT_EQ(s.cell.a, -999.0f);
    EXPECT_EQ(s.crystalData.volume, -999.0f);
    EXPECT_EQ(s.crystalData.z, -1);
    EXPECT_EQ(s.symmetry.code, 0);
    EXPECT_EQ(s.document, nullptr);
    // The bond types keep a pointer to the atom types of the same structure, so it must point into
    // this object and not into another one.
    EXPECT_EQ(s.bondTypes.atomTypes, &s.atomTypes);
    EXPECT_EQ(s.distanceListRefresh, 1);
    EXPECT_EQ(s.dataSheetRefresh, 1);
    EXPECT_EQ(s.powderRecalculation, 1);
    EXPECT_EQ(s.powder.rFactor, -999.0f);
    EXPECT_FALSE(s.diff42.extraParams);
    EXPECT_EQ(s.bestOrientation, 0);
    EXPECT_EQ(s.autoBuild.leading, 0);
    EXPECT_EQ(s.autoBuild.fill, theConf.AutoBuild.Fill);
    EXPECT_EQ(s.autoBuild.centering, theConf.AutoBuild.Centering);
    EXPECT_EQ(s.autoBuild.cellRange[5], theConf.AutoBuild.CellRange[5]);
    EXPECT_TRUE(s.title.IsEmpty());
    EXPECT_TRUE(s.selection.IsEmpty());
}

// The reset overwrites the switches from theConf, zeroes leading and both orientation fields, and
// leaves block alone: leading goes from 3 to 0 while block[0] stays 9.
TEST(StructureTest, ResetAutoBuildSettingsTakesTheStoreAndLeavesTheBlock)
{
    const auto saved = theConf.AutoBuild;
    theConf.AutoBuild.AddAll = 1;
    theConf.AutoBuild.Polyhedra = 1;
    theConf.AutoBuild.CellRange[0] = -0.5f;
    CStructure s;
    s.autoBuild.leading = 3;
    s.autoBuild.block[0] = 9;
    s.defaultOrientationRequest = 1;
    s.bestOrientation = -1;
    EXPECT_EQ(s.ResetAutoBuildSettings(), 1);
    // The global store is put back before the checks, which compare with literal values and no
    // longer need the changed settings. Later tests in the same process then see the configuration
    // they expect.
    theConf.AutoBuild = saved;
    EXPECT_EQ(s.autoBuild.leading, 0);
    EXPECT_EQ(s.autoBuild.addAll, 1);
    EXPECT_EQ(s.autoBuild.polyhedra, 1);
    EXPECT_EQ(s.autoBuild.cellRange[0], -0.5f);
    EXPECT_EQ(s.autoBuild.block[0], 9);
    EXPECT_EQ(s.defaultOrientationRequest, 0);
    EXPECT_EQ(s.bestOrientation, 0);
}

// Clear is given something to remove in nearly every list, because an empty list would pass
// whether or not it was cleared.
TEST(StructureTest, ClearEmptiesTheModelAndKeepsWhatItShould)
{
    CStructure s;
    FillSampleStructure(s);
    s.symmetry.operatorFilter[0] = 1;
    s.symmetry.centringFilter[0] = 1;
    s.selection.AddTail(new CObjectInfo(ObjectAtom, 4));
    s.unknownRecords.AddTail(new UnknownRecord{700, 1, {0x42}});
    s.build.centralTypes.Add(1);
    s.distanceAtoms.Add(4);
    s.jobStates[1] = 2;
    // Lowered here because a new structure already has them raised; only then do the checks below
    // show that Clear raises them again.
    s.distanceListRefresh = s.dataSheetRefresh = s.powderRecalculation = 0;

    s.Clear();

    // Both dates are set to the current day rather than blanked; one is checked by its year, the
    // other by its day.
    EXPECT_EQ(s.firstDate.year, Today().year);
    EXPECT_EQ(s.secondDate.day, Today().day);
    EXPECT_TRUE(s.biblio.authors.IsEmpty());
    EXPECT_EQ(s.biblio.database, DatabaseNone);
    EXPECT_EQ(s.cell.a, -999.0f);
    EXPECT_EQ(s.symmetry.operatorFilter[0], 0);
    EXPECT_EQ(s.symmetry.centringFilter[0], 0);
    EXPECT_EQ(s.parms.sites.GetSize(), 0);
    EXPECT_EQ(s.conns.conns.GetSize(), 0);
    EXPECT_EQ(s.geomInfos.distances.GetSize(), 0);
    EXPECT_EQ(s.atomTypes.types.GetSize(), 0);
    EXPECT_EQ(s.bondTypes.bondTypes.GetSize(), 0);
    EXPECT_EQ(s.atomDesigns.atomDesigns.GetSize(), 0);
    EXPECT_EQ(s.bondDesigns.bondDesigns.GetSize(), 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), 0);
    EXPECT_EQ(s.bonds.bonds.GetSize(), 0);
    EXPECT_EQ(s.unknownRecords.GetCount(), 0);
    EXPECT_TRUE(s.selection.IsEmpty());
    EXPECT_EQ(s.build.centralTypes.GetSize(), 0);
    EXPECT_EQ(s.distanceAtoms.GetSize(), 0);
    EXPECT_EQ(s.jobStates[1], 0);
    EXPECT_EQ(s.distanceListRefresh, 1);
    EXPECT_EQ(s.dataSheetRefresh, 1);
    EXPECT_EQ(s.powderRecalculation, 1);
    EXPECT_EQ(s.autoBuild.block[3], 0);

    // Kept.
    EXPECT_EQ(s.title, "Rock salt");
    EXPECT_EQ(s.crystalData.volume, 179.4f);
    // The space group code outlives the clearing although the cell and the operator and centring
    // filters do not.
    EXPECT_EQ(s.symmetry.code, 100);
    EXPECT_EQ(s.atomLabels.labels.GetSize(), 1);
    EXPECT_EQ(s.userTexts.userTexts.GetSize(), 1);
    EXPECT_EQ(s.displayData.orientation[1], 0.5f);
    EXPECT_EQ(s.diff42.restartText, "restart\r\n");
    EXPECT_EQ(s.powder.rFactor, 12.5f);
}

// The symbol has to be resolved before anything is touched. A failed call therefore returns false
// and leaves even the cell's standard deviation of 0.01 and the old atoms in place, although a
// valid cell and a site were passed with it.
TEST(StructureTest, DefineStructureWithAnUnknownSymbolChangesNothing)
{
    CStructure s;
    FillSampleStructure(s);
    CArray<CParm> sites;
    sites.Add(CParm());
    const float cell[6] = {3, 3, 3, 90, 90, 90};
    EXPECT_FALSE(s.DefineStructure("Q 9 9 9", cell, sites));
    EXPECT_EQ(s.symmetry.code, 100);
    EXPECT_EQ(s.cell.a, 5.64f);
    EXPECT_EQ(s.cell.esdA, 0.01f);
    EXPECT_EQ(s.parms.sites.GetSize(), 2);
    EXPECT_EQ(s.atoms.atoms.GetSize(), 6);
    EXPECT_EQ(s.conns.conns.GetSize(), 1);
}

// A successful call drops what depended on the old sites: connections, distances, rigid bodies and
// the selection.
TEST(StructureTest, DefineStructureReplacesSpaceGroupCellAndSites)
{
    CStructure s;
    FillSampleStructure(s);
    s.diff42.rigidBodies.Add(CDiff42Rigid());
    s.selection.AddTail(new CObjectInfo(ObjectBond, 3));
    CArray<CParm> sites;
    CParm fe;
    fe.element = 26;
    fe.xyz[0] = 0.25f;
    fe.xyz[1] = fe.xyz[2] = 0.0f;
    // Set on the incoming site to show that the flag is not carried over: the stored copy must
    // have it at 0.
    fe.filterExcluded = 1;
    sites.Add(fe);
    const float cell[6] = {2.87f, 2.87f, 2.87f, 90, 90, 90};

    ASSERT_TRUE(s.DefineStructure("I m -3 m", cell, sites));
    // The code is the space group number times 100 plus a remainder, so the integer division gives
    // 229 for codes 22900 to 22999.
    EXPECT_EQ(s.symmetry.code / 100, 229);
    EXPECT_EQ(s.symmetry.number, 229);
    EXPECT_GT(s.symmetry.operatorCount, 1);
    EXPECT_EQ(s.cell.c, 2.87f);
    // The call passes six cell constants and no deviations, so the old ones return to -999 instead
    // of staying beside a cell they do not describe.
    EXPECT_EQ(s.cell.esdA, -999.0f);
    EXPECT_EQ(s.cell.esdGamma, -999.0f);
    ASSERT_EQ(s.parms.sites.GetSize(), 1);
    EXPECT_EQ(s.parms.sites[0].element, 26);
    EXPECT_EQ(s.parms.sites[0].xyz[0], 0.25f);
    EXPECT_EQ(s.parms.sites[0].filterExcluded, 0);
    EXPECT_EQ(s.conns.conns.GetSize(), 0);
    EXPECT_EQ(s.geomInfos.distances.GetSize(), 0);
    EXPECT_EQ(s.diff42.rigidBodies.GetSize(), 0);
    EXPECT_TRUE(s.selection.IsEmpty());
    // The update derives the sites: Fe at x,0,0 of I m -3 m is position 12e.
    EXPECT_EQ(s.atomSites.sites.GetSize(), 12);
    // Four is the number of markers, which are in the list besides any atoms built.
    EXPECT_GE(s.atoms.atoms.GetSize(), 4);

    // With no sites the space group and cell still change and the picture keeps its markers.
    CArray<CParm> none;
    // This runs on the result of the first call, so the twelve derived positions of the iron site
    // have to disappear as well.
    ASSERT_TRUE(s.DefineStructure("P 1", cell, none));
    EXPECT_EQ(s.symmetry.number, 1);
    EXPECT_EQ(s.parms.sites.GetSize(), 0);
    EXPECT_EQ(s.atomSites.sites.GetSize(), 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), 4);
    EXPECT_EQ(s.bonds.bonds.GetSize(), 3);
}

// The chains that RebuildBondLinks threads are those InsertBond made one bond at a time.
TEST(StructureTest, RebuiltBondChainsMatchInsertedOnes)
{
    CStructure s;
    for (int i = 0; i < 8; ++i)
        s.atoms.atoms.Add(CAtom());
    // Atom 4 takes part in bonds 0, 2 and 4. Its count is therefore 3 and its chain starts at bond
    // 0, the first one inserted, which the last check of the test states outright.
    const int pairs[][2] = {{4, 5}, {5, 6}, {4, 6}, {6, 7}, {4, 7}};
    for (const auto& p : pairs)
        s.bonds.InsertBond(CBond(p[0], p[1]), s.atoms);
    std::vector<std::pair<LONG, LONG>> links, heads;
    for (INT_PTR i = 0; i < s.bonds.bonds.GetSize(); ++i)
        links.emplace_back(s.bonds.bonds[i].nextBond1, s.bonds.bonds[i].nextBond2);
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
        heads.emplace_back(s.atoms.atoms[i].firstBond, s.atoms.atoms[i].bondCount);

    // The bonds are numbered 0 to 4, so 99 and 42 cannot be right links or heads. Anything the
    // rebuild fails to write shows up, including the heads of atoms that have no bond.
    for (INT_PTR i = 0; i < s.bonds.bonds.GetSize(); ++i)
        s.bonds.bonds[i].nextBond1 = s.bonds.bonds[i].nextBond2 = 99;
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
        s.atoms.atoms[i].firstBond = s.atoms.atoms[i].bondCount = 42;
    s.RebuildBondLinks();

    for (INT_PTR i = 0; i < s.bonds.bonds.GetSize(); ++i)
        EXPECT_EQ(std::make_pair(s.bonds.bonds[i].nextBond1, s.bonds.bonds[i].nextBond2), links[size_t(i)]) << i;
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
        EXPECT_EQ(std::make_pair(s.atoms.atoms[i].firstBond, s.atoms.atoms[i].bondCount), heads[size_t(i)]) << i;
    EXPECT_EQ(heads[4], std::make_pair(LONG(0), LONG(3)));
}

TEST(StructureTest, ClearScreenRectsForgetsWhereAtomsAndBondsWereDrawn)
{
    CStructure s;
    // Leaves the markers in the picture, which gives the test an atom 1 and a bond 0 to work on.
    s.DestroyPicture();
    ASSERT_GE(s.bonds.bonds.GetSize(), 1);
    CAtom& atom = s.atoms.atoms[1];
    atom.screenCentre[0] = 10, atom.screenCentre[1] = 20;
    atom.screenHalfSize[0] = 3, atom.screenHalfSize[1] = 4;
    CBond& bond = s.bonds.bonds[0];
    bond.SetScreenLine(5, 1, 2, 30, 40);
    s.ClearScreenRects();
    const RECT r = s.atoms.atoms[1].GetScreenRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    // The hit rectangle and thickness are compared with those of a new bond, since their cleared
    // state is whatever the constructor sets and need not be zero.
    const CBond fresh;
    EXPECT_EQ(bond.screenLine[2], 0);
    EXPECT_EQ(bond.hitRect.right, fresh.hitRect.right);
    EXPECT_EQ(bond.hitThickness, fresh.hitThickness);
}

// The return value is the number of entries removed, whatever kind of object they name, so a
// second call on the emptied list gives 0.
TEST(StructureTest, ClearSelectionCountsTheEntries)
{
    CStructure s;
    s.selection.AddTail(new CObjectInfo(ObjectAtom, 4));
    s.selection.AddTail(new CObjectInfo(ObjectLegend, 0));
    EXPECT_EQ(s.ClearSelection(), 2);
    EXPECT_EQ(s.ClearSelection(), 0);
}

}  // namespace
