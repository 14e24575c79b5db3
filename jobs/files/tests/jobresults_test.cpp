/*
 * Checks how engine output is brought back into a structure, and how finished runs are stored,
 * applied again and used for a title. The first three tests fill string arrays with configuration
 * lines and pass them to ReadJobResults under one of three modes, two of them adding a peak
 * comparison or molecule files on disk, and then look at sites, connections, bodies and peaks.
 * Refused input must return -1 and leave the structure as it was. The last two work on
 * s.diff42.results: an entry has to exist before it can be stored into, and applying or naming
 * starts from it.
 */
#include "jobs/files/jobresults.h"
#include "jobs/files/tests/jobfixture.h"

#include "platform/core/exceptions.h"

#include <cstdio>

using namespace jobtest;

namespace {

const char* const Header = "  2theta(min)   2theta(max)     I(calc)   I(exp)";

}  // namespace

TEST(ReadJobResultsTest, FullConfigurationAndPeakComparison)
{
    CStructure s;
    Define(s, {Entry(11, 1, 0.1f, 0.1f, 0.1f)});
    s.diff42.dataKind = 0;
    CPeak listed;
    // The listed peak stands at the same angle as the one comparison line below, and a single
    // assigned peak must come out, with the calculated intensity 1002.3 of that line.
    listed.twoThetaObs = listed.twoThetaCalc = 12.636f;
    listed.intensityObs = 1000;
    s.powder.peakList.Add(listed);
    CStringArray cfg, dff, epr;
    // The seventh number of the cell line, 1.30, is the temperature factor; it ends up both in the
    // job and as the isotropic displacement of the sites read.
    Fill(cfg, {"p21c", "1401 (P 1 21/c 1)", "  7.2300   8.0600   9.3400  90.000 104.500  90.000   1.30",
               "  sn    0.0    2d     0.50000    0.00000    0.50000 1.00000   0   0",
               "  cl    0.0    4e     0.28695    0.33780    0.38101 1.00000   2   0", "    1     2   0  0  1  -1.0"});
    Fill(dff, {Header, "     12.636         12.636      1002.3     1000.0"});
    EXPECT_EQ(ReadJobResults(s, ResultsFull, cfg, dff, epr, nullptr), 0);
    EXPECT_FLOAT_EQ(s.cell.beta, 104.5f);
    EXPECT_FLOAT_EQ(s.diff42.tempFactor, 1.3f);
    ASSERT_EQ(s.parms.sites.GetSize(), 2);
    EXPECT_EQ(s.parms.sites[0].element, 50);
    EXPECT_EQ(s.parms.sites[0].displacementKind, 5);
    EXPECT_FLOAT_EQ(s.parms.sites[0].isoDisplacement, 1.3f);
    // The column after the occupancy is kept in the upper four bits of engineFlags, so the 2 of
    // the chlorine line is stored as 0x20 and has to be shifted back.
    EXPECT_EQ(s.parms.sites[1].engineFlags >> 4, 2);
    EXPECT_FLOAT_EQ(s.parms.sites[1].xyz[2], 0.38101f);
    EXPECT_EQ(s.conns.conns.GetSize(), 1);
    ASSERT_EQ(s.powder.assignedPeaks.GetSize(), 1);
    EXPECT_FLOAT_EQ(s.powder.assignedPeaks[0].intensityCalc, 1002.3f);
    EXPECT_GT(s.atomSites.sites.GetSize(), 2);  // generated with the space group
}

TEST(ReadJobResultsTest, CoordinatesOnlyUpdateTheEntriesOfP1)
{
    CStructure s;
    Define(s, {Entry(11, 1, 0.1f, 0.1f, 0.1f), Entry(17, -1, 0.5f, 0.5f, 0.5f)}, "P 1");
    CConn conn;
    // Connections count sites from 0 and bond lines count atoms from 1, so this pair 0 and 1 is
    // the one that the line "1 2" below updates.
    conn.first.parmIndex = 0, conn.second.parmIndex = 1;
    s.conns.conns.Add(conn);
    CStringArray cfg, none;
    // The chlorine line stops after its coordinates, and its occupancy must then be 1. Both sites
    // take the 2.5 of the cell line, although the cell lengths beside it are ignored in this mode.
    Fill(cfg, {"p1", "100 (P 1)", "  5.0 5.0 5.0 90 90 90 2.5", "  na 1.0 1a 0.2 0.3 0.4 0.5 0",
               "  cl -1.0 1a 0.6 0.7 0.8", "    1     2   1  0  -1  -1.0"});
    EXPECT_EQ(ReadJobResults(s, ResultsCoordinates, cfg, none, none, nullptr), 0);
    EXPECT_FLOAT_EQ(s.parms.sites[0].xyz[1], 0.3f);
    EXPECT_FLOAT_EQ(s.parms.sites[0].occupancy, 0.5f);
    EXPECT_FLOAT_EQ(s.parms.sites[1].occupancy, 1.0f);
    EXPECT_FLOAT_EQ(s.parms.sites[1].isoDisplacement, 2.5f);
    EXPECT_EQ(s.conns.conns[0].second.translation[2], -1);
    EXPECT_FLOAT_EQ(s.cell.a, 7.23f);  // the cell stays

    // More atom lines than entries: nothing changes.
    Fill(cfg, {"p1", "100 (P 1)", "  5.0 5.0 5.0 90 90 90 2.5", "  na 1.0 1a 0.9 0.9 0.9", "  cl -1.0 1a 0.6 0.7 0.8",
               "  cl -1.0 1a 0.1 0.1 0.1"});
    EXPECT_EQ(ReadJobResults(s, ResultsCoordinates, cfg, none, none, nullptr), -1);
    EXPECT_FLOAT_EQ(s.parms.sites[0].xyz[1], 0.3f);
    // A full read needs the cell line too, so two lines are not enough.
    Fill(cfg, {"p1", "100 (P 1)"});
    EXPECT_EQ(ReadJobResults(s, ResultsFull, cfg, none, none, nullptr), -1);
    // The atom line is well formed and the bond line is not. The two old sites must still be there
    // afterwards, so an error late in the text may not leave a half-replaced list.
    Fill(cfg, {"p1", "100 (P 1)", "  5.0 5.0 5.0 90 90 90 2.5", "  na 1.0 1a 0.9 0.9 0.9", "  1 2 x"});
    EXPECT_EQ(ReadJobResults(s, ResultsFull, cfg, none, none, nullptr), -1);
    EXPECT_EQ(s.parms.sites.GetSize(), 2);
}

TEST(ReadJobResultsTest, RigidBodiesFromTheMoleculeFiles)
{
    // A second molecule file left by an earlier run would be read along with the first and turn
    // the first call into a failure, as the end of this test shows.
    std::remove("endjob_mol2.pmo");
    CStructure s;
    Define(s, {}, "P 1");
    CDiff42Rigid old;
    // This name differs from the one in the molecule file in case alone. The body read must carry
    // the file's spelling and still keep the placeFlags of 2 set here.
    old.SetName("WATER");
    old.placeFlags = 2;
    s.diff42.rigidBodies.Add(old);
    // Atom positions come out relative to the anchor atom: with the oxygen at x = 1.00 and the
    // hydrogen at 1.96, the body holds 0 and 0.96.
    WriteFile("endjob_mol1.pmo",
              "water\n   o    0.0     1.00000    2.00000    3.00000\n"
              "   h    0.0     1.96000    2.00000    3.00000\n   1     2   1.0\n   1     9   1.0\n");
    CStringArray cfg, none;
    // The last column is the body number counted from 1, with 0 for an atom of no body. The
    // hydrogen stands 0.192 of the 5 A edge from the oxygen, which is the same 0.96 A as in the
    // molecule file.
    Fill(cfg, {"p1", "100 (P 1)", "  5.0 5.0 5.0 90 90 90", "  o 0.0 1a 0.2 0.4 0.6 1.0 0 1",
               "  h 0.0 1a 0.392 0.4 0.6 1.0 0 1", "  na 0.0 1a 0.5 0.5 0.5 1.0 0 0"});
    EXPECT_EQ(ReadJobResults(s, ResultsWithRigidBodies, cfg, none, none, "endjob"), 0);
    ASSERT_EQ(s.diff42.rigidBodies.GetSize(), 1);
    const CDiff42Rigid& body = s.diff42.rigidBodies[0];
    EXPECT_STREQ(body.name, "water");
    EXPECT_EQ(body.placeFlags, 2);
    EXPECT_EQ(body.anchorAtom, 0);
    EXPECT_EQ(body.copies, 1);
    EXPECT_FLOAT_EQ(body.position[1], 0.4f);
    ASSERT_EQ(body.atoms.GetSize(), 2);
    EXPECT_FLOAT_EQ(body.atoms[0].x, 0.0f);
    EXPECT_NEAR(body.atoms[1].x, 0.96f, 1e-5f);
    EXPECT_EQ(body.atoms[1].number, 1);
    EXPECT_EQ(body.bonds.GetSize(), 1);  // the bond to atom 9 is dropped
    EXPECT_EQ(s.parms.sites[0].rigidBodyIndex, 0);

    // A second molecule file without an entry of its body: nothing changes.
    WriteFile("endjob_mol2.pmo", "other\n   o    0.0     1.00000    2.00000    3.00000\n");
    EXPECT_EQ(ReadJobResults(s, ResultsWithRigidBodies, cfg, none, none, "endjob"), -1);
    EXPECT_EQ(s.parms.sites.GetSize(), 3);
    EXPECT_STREQ(s.diff42.rigidBodies[0].name, "water");
    std::remove("endjob_mol2.pmo");
}

TEST(ResultEntriesTest, StoreApplyAndName)
{
    CStructure s;
    CParm c = Entry(6, 0, 0.1f, 0.2f, 0.3f, 0.75f);
    c.engineFlags = 0x20;
    c.rigidBodyIndex = 0;
    Define(s, {c, Entry(8, -2, 0.4f, 0.5f, 0.6f)});
    CConn conn;
    // The two ends get different translations and operations, so that an exchange of the ends on
    // the way through the stored entry would show.
    conn.first.parmIndex = 0, conn.first.translation[1] = 1, conn.first.opCentring = 3;
    conn.second.parmIndex = 1, conn.second.translation[2] = -1, conn.second.opCentring = 2;
    s.conns.conns.Add(conn);
    s.diff42.rigidBodies.Add(Body("m", 1, {RigidAtom(6, 0, 0, 0)}));
    // Storing writes into an existing entry and does not append one; with a size of 1, index 1
    // throws.
    s.diff42.results.SetSize(1);
    EXPECT_EQ(StoreResultConfiguration(s, 0), 0);
    EXPECT_THROW(StoreResultConfiguration(s, 1), CInvalidArgException);

    CDiff42ResultsInfo& entry = s.diff42.results[0];
    EXPECT_EQ(entry.spaceGroupCode, s.symmetry.code);
    EXPECT_STREQ(entry.spaceGroupSymbol, "P 1 21/c 1");
    ASSERT_EQ(entry.atoms.GetSize(), 2);
    EXPECT_EQ(entry.atoms[0].siteFlags, 0x20);
    EXPECT_EQ(entry.occupancies[0], 0.75f);
    EXPECT_EQ(entry.connectivity[0].secondAtom, 1);
    // These values are set by hand to be followed through ApplyResult: the run number becomes the
    // shown configuration, startRun the start configuration, and bestTempFactor the displacement
    // of the sites.
    entry.runNumber = 3, entry.seed = 17, entry.bestTempFactor = 2.0f, entry.rFactor = 12.5f, entry.startRun = 2;
    CRefl block;
    // The observed angle returns in the peak list with its sign reversed, as -20.3.
    block.twoThetaObs = 20.3, block.twoThetaCalc = 20.0;
    entry.reflections.Add(block);
    entry.reflectionListKind = 0;

    // Change the structure, then apply the stored entry; a symbol-only entry finds its code.
    Define(s, {Entry(11, 1, 0, 0, 0)}, "P 1");
    entry.spaceGroupCode = 0;
    EXPECT_EQ(ApplyResult(s, 0), 1);
    EXPECT_EQ(s.symmetry.number, 14);
    EXPECT_FLOAT_EQ(s.cell.beta, 104.5f);
    ASSERT_EQ(s.parms.sites.GetSize(), 2);
    EXPECT_STREQ(s.parms.sites[0].label, "C1");
    EXPECT_EQ(s.parms.sites[0].occupancy, 0.75f);
    EXPECT_EQ(s.parms.sites[0].isoDisplacement, 2.0f);
    EXPECT_EQ(s.parms.sites[0].rigidBodyIndex, 0);
    const CConn& back = s.conns.conns[0];
    EXPECT_EQ(back.first.translation[1], 1);
    EXPECT_EQ(back.first.opCentring, 3);
    EXPECT_EQ(back.second.translation[2], -1);
    EXPECT_EQ(back.second.opCentring, 2);
    EXPECT_EQ(s.diff42.rigidBodies.GetSize(), 1);
    EXPECT_EQ(s.diff42.shownConfiguration, 3);
    EXPECT_EQ(s.diff42.startConfiguration, 2);
    EXPECT_EQ(s.powder.rFactor, 12.5f);
    EXPECT_FLOAT_EQ(s.powder.peakList[0].twoThetaObs, -20.3f);
    // A reverse search limited to position 0 succeeds only if the title begins with C.
    EXPECT_EQ(std::string(s.title.GetString()).rfind('C', 0), 0u);
    EXPECT_THROW(ApplyResult(s, -1), CInvalidArgException);
}

TEST(ResultEntriesTest, NameAfterTheShownResult)
{
    CStructure s;
    CArray<CParm> list;
    // P 1 has no symmetry copies, so the six carbon and six hydrogen entries give the formula C6H6
    // directly.
    for (int i = 0; i < 6; ++i) {
        list.Add(Entry(6, 0, 0.1f * i, 0, 0));
        list.Add(Entry(1, 0, 0.1f * i, 0.5f, 0));
    }
    const float cell[6] = {10, 10, 10, 90, 90, 90};
    ASSERT_TRUE(s.DefineStructure("P 1", cell, list));
    s.title = "kept";
    EXPECT_STREQ(NameAfterResult(s).GetString(), "kept");
    s.diff42.results.SetSize(1);
    s.diff42.results[0].runNumber = 3;
    s.diff42.results[0].seed = 17;
    std::strcpy(s.diff42.results[0].spaceGroupSymbol, "P 21/c");
    // The shown configuration is matched with the run number, not the index: the entry is at index
    // 0 and its run is 3.
    s.diff42.shownConfiguration = 3;
    // The blank inside the space group symbol is dropped in the name, and the call also stores the
    // name as the title.
    EXPECT_STREQ(NameAfterResult(s).GetString(), "C6H6_cfg-3_seed-17_P21/c");
    EXPECT_STREQ(s.title.GetString(), "C6H6_cfg-3_seed-17_P21/c");
}
