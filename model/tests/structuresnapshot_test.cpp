/*
 * Sends a filled structure through the byte form that SerializeBackup writes and reads that form
 * back into a second structure. One member function serves both directions: the archive handed
 * over by Store or Load decides whether it writes or reads. The restored structure is compared as
 * bytes first and then by chosen members, and a snapshot cut short has to end in an archive
 * exception.
 */
#include "model/structure.h"

#include "model/base/tests/recordbytes.h"
#include "structurefixture.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

Bytes Snapshot(CStructure& s)
{
    return Store([&](CArchive& ar) { s.SerializeBackup(ar); });
}

Bytes Stream(CStructure& s)
{
    return Store([&](CArchive& ar) { s.StoreToArchive(ar); });
}

// A snapshot restores into a structure that holds something else, as undo does.
TEST(StructureSnapshotTest, RestoresEveryMemberOverOtherContent)
{
    CStructure original;
    FillSampleStructure(original);
    original.cellValid = 0;
    original.atomSites.sites.Add(CAtomSite());
    CAtom centre;
    centre.kind = AtomKindFaceCentre;
    centre.position[2] = 1.5f;
    original.atoms.faceCentres.Add(centre);
    original.atomTypes.previousTypes.Add(CAtomType(8, -2.0f));
    original.bonds.bonds[3].hitThickness = 5;

    CStructure restored;
    restored.title = "something else";
    // Nine atoms and two connections stand against six and one in the snapshot, so a load that
    // appended instead of replacing would show up in the sizes below.
    for (int i = 0; i < 9; ++i)
        restored.atoms.atoms.Add(CAtom());
    restored.conns.conns.Add(CConn());
    restored.conns.conns.Add(CConn());
    // The depth order built here belongs to the nine atoms being replaced; the restore has to drop
    // it, and it is expected empty afterwards.
    restored.atoms.SortByDepth();
    restored.diff42.moleculeFiles.Add("other.pmo");

    const Bytes snapshot = Snapshot(original);
    Load(snapshot, [&](CArchive& ar) { restored.SerializeBackup(ar); });

    // Writing the restored structure again covers the serialized members that have no check of
    // their own below.
    EXPECT_EQ(Snapshot(restored), snapshot);
    EXPECT_EQ(Stream(restored), Stream(original));
    EXPECT_EQ(restored.title, "Rock salt");
    EXPECT_EQ(restored.cellValid, 0);
    EXPECT_EQ(restored.secondDate.month, 11);
    EXPECT_EQ(restored.conns.conns.GetSize(), 1);
    EXPECT_EQ(restored.atomSites.sites.GetSize(), 1);
    ASSERT_EQ(restored.atoms.atoms.GetSize(), 6);
    EXPECT_EQ(restored.atoms.atoms[5].position[0], 2.82f);
    EXPECT_EQ(restored.atoms.atoms[5].screenCentre[0], 101);
    EXPECT_EQ(restored.atoms.atoms[5].typeIndex, 1);
    EXPECT_EQ(restored.atoms.atoms[5].firstBond, 3);
    EXPECT_TRUE(restored.atoms.depthOrder.empty());
    ASSERT_EQ(restored.atoms.faceCentres.GetSize(), 1);
    EXPECT_EQ(restored.atoms.faceCentres[0].position[2], 1.5f);
    EXPECT_EQ(restored.bonds.bonds[3].hitRect.bottom, 4);
    EXPECT_EQ(restored.bonds.bonds[3].hitThickness, 5);
    EXPECT_EQ(restored.atomTypes.previousTypes.GetSize(), 1);
    EXPECT_EQ(restored.displayData.orientation[1], 0.5f);
    EXPECT_EQ(restored.powder.rFactor, 12.5f);
    EXPECT_EQ(restored.diff42.moleculeFiles.GetSize(), 1);
    EXPECT_EQ(restored.autoBuild.block[3], 7);
}

TEST(StructureSnapshotTest, TruncatedSnapshotRaisesEndOfFile)
{
    CStructure original;
    FillSampleStructure(original);
    Bytes snapshot = Snapshot(original);
    // One missing byte is enough: the last read runs past the end, whatever was restored before
    // it.
    snapshot.resize(snapshot.size() - 1);
    CStructure restored;
    try {
        Load(snapshot, [&](CArchive& ar) { restored.SerializeBackup(ar); });
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

}  // namespace
