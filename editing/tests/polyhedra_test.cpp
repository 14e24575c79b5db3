/*
 * Checks polyhedron objects: their defaults, the bytes they store, how damaged input fails, and
 * how designs are merged, applied and restyled. Sample() builds one polyhedron, while SampleBody()
 * and SampleRecord() spell out its values by hand as little-endian bytes, so the three must change
 * together. Store, Load and LoadFailure run a serializing lambda over a byte vector. A stored
 * record is a tag, a length and a version before the body; a snapshot is a count before bare
 * bodies. Tests that change theConf rely on the fixture to reset it.
 */
#include "editing/polyhedra.h"

#include "model/base/conf.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace recordbytes;

namespace {

// Takes at most eight corners, the slots of a stored face. Slots not given keep the -1 of a new
// CPolygon, which is what ends the corner list when a face is read back.
CPolygon Face(std::initializer_list<LONG> corners, float nx = 0, float ny = 0, float nz = 1)
{
    CPolygon face;
    int k = 0;
    for (LONG atom : corners)
        face.Vertices[k++] = atom;
    face.VertexCount = k;
    face.Normal[0] = nx;
    face.Normal[1] = ny;
    face.Normal[2] = nz;
    return face;
}

// Many expected values below come from here. The faces share atoms 5 and 6, which the vertex-atom
// test needs, and the second one fills all eight slots, so it has no -1 to end it.
CPolyhedron Sample()
{
    CPolyhedron p;
    p.CentralAtom = 17;
    p.LigandCount = 4;
    p.Style = 1;
    p.Fill = 5;
    p.Edge = 3;
    p.EdgeThick = 0.25f;
    p.HatchWhat = 2;
    p.HatchPen = 4;
    p.HatchDist = 0.75f;
    p.EdgeColor = 0x010203;
    p.HatchColor = 0x040506;
    p.FillColor = -1;
    p.HatchVector[0] = 1.5f;
    p.HatchVector[1] = -2.5f;
    p.HatchVector[2] = 3.5f;
    p.FrontAngle = 45.0f;
    p.HatchThick = 0.125f;
    p.HatchLambda = 0.5f;
    p.SpecularReflectivity[0] = 0.1f;
    p.SpecularReflectivity[1] = 0.2f;
    p.SpecularReflectivity[2] = 0.3f;
    p.EmissiveReflectivity[0] = 0.4f;
    p.EmissiveReflectivity[1] = 0.5f;
    p.EmissiveReflectivity[2] = 0.6f;
    p.Transparency = 0.875f;
    p.Shininess = 77;
    p.Faces.Add(Face({4, 5, 6}, 0.0f, 0.6f, 0.8f));
    p.Faces.Add(Face({5, 6, 7, 8, 9, 10, 11, 12}, -1.0f, 0.0f, 0.0f));
    return p;
}

// The payload of Sample() after the version word, by the offsets of the layout table.
Bytes SampleBody()
{
    Bytes b;
    Put32(b, 17);
    Put16(b, 4);
    // The face count, taken from Faces when storing. It sits at body offset 6, or 10 once the
    // version word stands in front.
    Put16(b, 2);
    Put16(b, 1);
    Put8(b, 5);
    Put8(b, 3);
    PutFloat(b, 0.25f);
    Put8(b, 2);
    Put8(b, 4);
    PutFloat(b, 0.75f);
    Put32(b, 0x010203);
    Put32(b, 0x040506);
    Put32(b, -1);
    // Thirteen floats, 52 bytes from offset 34 to 86: hatch vector, front angle, hatch thickness,
    // lambda, the specular and emissive triples, and transparency.
    for (float v : {1.5f, -2.5f, 3.5f, 45.0f, 0.125f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.875f})
        PutFloat(b, v);
    Put8(b, 77);
    // The reserved byte, at body offset 87; it is written as 0.
    Put8(b, 0);
    // An EXPECT is needed here, because the ASSERT macros can't be used in a function that returns
    // a value.
    EXPECT_EQ(b.size(), 88u);
    // A face takes 32 bytes of corners and 12 of normal, 44 together. Neither its corner count nor
    // its FaceCentre is stored, so a reader has to count the corners again.
    for (int v : {4, 5, 6, -1, -1, -1, -1, -1})
        Put32(b, v);
    for (float v : {0.0f, 0.6f, 0.8f})
        PutFloat(b, v);
    for (int v : {5, 6, 7, 8, 9, 10, 11, 12})
        Put32(b, v);
    for (float v : {-1.0f, 0.0f, 0.0f})
        PutFloat(b, v);
    return b;
}

Bytes SampleRecord()
{
    Bytes b;
    // The length covers the version word and the body but not the tag and itself: 92 + 2 * 44 =
    // 180, so the record has 188 bytes.
    for (int v : {308, 92 + 2 * 44, 1})
        Put32(b, v);
    const Bytes body = SampleBody();
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Works on its own copy, so the caller's bytes stay whole. The tests drop 8 bytes, tag and length,
// because CPolyhedra::Serialize starts reading at the version word although it writes the full
// record. The count must not exceed the size.
Bytes Without(Bytes b, size_t leading)
{
    b.erase(b.begin(), b.begin() + leading);
    return b;
}

class PolyhedraTest : public testing::Test {
protected:
    // theConf is global, so a design saved by one test would otherwise become the default of the
    // next.
    void TearDown() override { theConf.SetDefaults(); }
};

TEST_F(PolyhedraTest, NewObjectsTakeTheirDefaultsAndTheStoreDesign)
{
    CPolygon face;
    EXPECT_EQ(face.VertexCount, 0);
    EXPECT_EQ(face.FaceCentre, -1);
    for (LONG v : face.Vertices)
        EXPECT_EQ(v, -1);
    for (float v : face.Normal)
        EXPECT_EQ(v, -999.0f);

    CPolyhedron p;
    EXPECT_EQ(p.CentralAtom, 0);
    EXPECT_EQ(p.LigandCount, 0);
    EXPECT_EQ(p.Faces.GetSize(), 0);
    EXPECT_EQ(p.Style, 2);
    EXPECT_EQ(p.Edge, 1);
    EXPECT_EQ(p.Fill, 1);
    EXPECT_EQ(p.FillColor, -1);
    EXPECT_EQ(p.EdgeColor, -1);
    EXPECT_EQ(p.HatchColor, -1);
    EXPECT_EQ(p.FrontAngle, 60.0f);
    EXPECT_EQ(p.HatchPen, 1);
    EXPECT_EQ(p.HatchDist, 0.5f);
    EXPECT_EQ(p.HatchLambda, 1.0f);
    EXPECT_EQ(p.SpecularReflectivity[2], 1.0f);
    EXPECT_EQ(p.EmissiveReflectivity[0], 0.0f);
    EXPECT_EQ(p.Transparency, 1.0f);
    EXPECT_EQ(p.Shininess, 128);
    for (float v : p.HatchVector)
        EXPECT_EQ(v, 0.0f);

    // A change to the stored design reaches an existing polyhedron when LoadDefaultDesign is
    // called.
    theConf.Polyhedra.Style = 0;
    theConf.Polyhedra.FillColor = 0x00FF00;
    theConf.Polyhedra.Shininess = 12;
    p.LoadDefaultDesign();
    EXPECT_EQ(p.Style, 0);
    EXPECT_EQ(p.FillColor, 0x00FF00);
    EXPECT_EQ(p.Shininess, 12);
}

TEST_F(PolyhedraTest, RecordAndBareBodyMatchTheLayout)
{
    CPolyhedron p = Sample();
    // Mode 0 writes the full record; mode 1 leaves out tag, length and version.
    EXPECT_EQ(Store([&](CArchive& ar) { p.SerializeRecord(ar, 0); }), SampleRecord());
    EXPECT_EQ(Store([&](CArchive& ar) { p.SerializeRecord(ar, 1); }), SampleBody());

    CPolyhedron empty;
    const Bytes record = Store([&](CArchive& ar) { empty.SerializeRecord(ar, 0); });
    // Without faces the record is 8 bytes of tag and length plus 92 of version and body. Byte 4 is
    // the low byte of the length.
    ASSERT_EQ(record.size(), 100u);
    EXPECT_EQ(record[4], 92);
}

TEST_F(PolyhedraTest, ReadingRecountsCornersAndIgnoresVersionAndReservedByte)
{
    // Offsets now count from the version word: the body starts at 4, the reserved byte is at 91
    // and the faces begin at 92.
    Bytes stored = Without(SampleRecord(), 8);
    stored[0] = 3;  // version
    stored[91] = 9;  // reserved
    stored[92 + 44 + 8] = 0xFF;  // the second face's third corner becomes negative
    stored[92 + 44 + 9] = 0xFF;
    stored[92 + 44 + 10] = 0xFF;
    stored[92 + 44 + 11] = 0xFF;
    CPolyhedra list;
    Load(stored, [&](CArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(list.polyhedra.GetSize(), 1);
    const CPolyhedron& p = list.polyhedra[0];
    EXPECT_EQ(p.CentralAtom, 17);
    EXPECT_EQ(p.Shininess, 77);
    ASSERT_EQ(p.Faces.GetSize(), 2);
    EXPECT_EQ(p.Faces[0].VertexCount, 3);
    // Counting stops at the first negative corner, so 5 and 6 count and the five valid atoms after
    // the gap do not.
    EXPECT_EQ(p.Faces[1].VertexCount, 2);
    EXPECT_EQ(p.Faces[1].FaceCentre, -1);
    EXPECT_EQ(p.Faces[0].Normal[1], 0.6f);

    Bytes firstEmpty = Without(SampleRecord(), 8);
    // Atom 4 becomes -1, which leaves the first face with no corners at all.
    for (int i = 0; i < 4; ++i)
        firstEmpty[92 + i] = 0xFF;
    Load(firstEmpty, [&](CArchive& ar) { list.Serialize(ar); });
    // Loading appends: the list still holds the polyhedron from the first read.
    ASSERT_EQ(list.polyhedra.GetSize(), 2);
    EXPECT_EQ(list.polyhedra[1].Faces[0].VertexCount, 0);
}

TEST_F(PolyhedraTest, ANegativeFaceCountIsADamagedStreamAndAShortRecordRaisesEndOfFile)
{
    Bytes stored = Without(SampleRecord(), 8);
    stored.resize(92);
    // The count is a signed 16-bit value, low byte first, so FE FF reads as -2. The faces are cut
    // off to show that the count alone causes the error.
    stored[10] = 0xFE;
    stored[11] = 0xFF;  // -2 faces
    CPolyhedra list;
    EXPECT_EQ(LoadFailure(stored, [&](CArchive& ar) { list.Serialize(ar); }), CArchiveException::genericException);

    Bytes huge = Without(SampleRecord(), 8);
    huge[10] = 0xFF;
    huge[11] = 0x7F;  // 32767 faces, two present
    // A large positive count passes the sign check, so reading goes on past the two faces present
    // and fails when the data runs out.
    EXPECT_EQ(LoadFailure(huge, [&](CArchive& ar) { list.Serialize(ar); }), CArchiveException::endOfFile);
}

TEST_F(PolyhedraTest, StoringWritesOneRecordPerPolyhedronAndNothingForAnEmptyList)
{
    CPolyhedra list;
    EXPECT_TRUE(Store([&](CArchive& ar) { list.Serialize(ar); }).empty());
    list.polyhedra.Add(Sample());
    list.polyhedra.Add(CPolyhedron());
    const Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
    const Bytes first = SampleRecord();
    // The second polyhedron has no faces and adds the minimum record of 100 bytes.
    ASSERT_EQ(stored.size(), first.size() + 100);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + first.size()), first);
    // 308 is 0x134, so its low byte 0x34 comes first and marks the start of the second record.
    EXPECT_EQ(stored[first.size()], 0x34);  // 308
}

TEST_F(PolyhedraTest, SnapshotFormRoundTripsAndReplacesTheList)
{
    CPolyhedra list;
    list.polyhedra.Add(Sample());
    list.polyhedra.Add(CPolyhedron());
    const Bytes snapshot = Store([&](CArchive& ar) { list.SerializeRecords(ar); });
    Bytes expected;
    // The 32-bit count comes first; the bodies follow without tag, length or version, so their
    // face counts alone tell where the next one starts.
    Put32(expected, 2);
    const Bytes body = SampleBody();
    expected.insert(expected.end(), body.begin(), body.end());
    CPolyhedron empty;
    const Bytes emptyBody = Store([&](CArchive& ar) { empty.SerializeRecord(ar, 1); });
    expected.insert(expected.end(), emptyBody.begin(), emptyBody.end());
    EXPECT_EQ(snapshot, expected);

    CPolyhedra read;
    // Three entries are put in beforehand, so a read that appended would end with five instead of
    // two.
    read.polyhedra.Add(CPolyhedron());
    read.polyhedra.Add(CPolyhedron());
    read.polyhedra.Add(CPolyhedron());
    Load(snapshot, [&](CArchive& ar) { read.SerializeRecords(ar); });
    ASSERT_EQ(read.polyhedra.GetSize(), 2);
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeRecords(ar); }), snapshot);

    // A count of zero is valid and empties the list.
    Load(Bytes{0, 0, 0, 0}, [&](CArchive& ar) { read.SerializeRecords(ar); });
    EXPECT_EQ(read.polyhedra.GetSize(), 0);
}

TEST_F(PolyhedraTest, DamagedSnapshotCountsRaiseTheArchiveError)
{
    CPolyhedra list;
    // Four FF bytes read as -1 and are refused as a bad count. With 7F as the high byte the count
    // is 2147483647, which is positive, so the failure comes from the missing first body.
    EXPECT_EQ(LoadFailure(Bytes{0xFF, 0xFF, 0xFF, 0xFF}, [&](CArchive& ar) { list.SerializeRecords(ar); }),
              CArchiveException::genericException);
    EXPECT_EQ(LoadFailure(Bytes{0xFF, 0xFF, 0xFF, 0x7F}, [&](CArchive& ar) { list.SerializeRecords(ar); }),
              CArchiveException::endOfFile);
}

TEST_F(PolyhedraTest, CopiesAreDeepAndLookupsFindFacesAndCorners)
{
    const CPolyhedron original = Sample();
    CPolyhedron copy = original;
    // Changing the copy must leave the original's corner at 4, which fails if the two share one
    // face array.
    copy.Faces[0].Vertices[0] = 99;
    EXPECT_EQ(original.Faces[0].Vertices[0], 4);
    EXPECT_EQ(copy.Transparency, 0.875f);
    CPolyhedron assigned;
    assigned = original;
    EXPECT_EQ(assigned.Faces.GetSize(), 2);
    EXPECT_EQ(assigned.CentralAtom, 17);

    // The three atoms may come in any order, but one face has to hold them all: 4 is only in the
    // first face and 7 only in the second, hence -1 for 4, 5, 7.
    EXPECT_EQ(original.FindFace(6, 4, 5), 0);
    EXPECT_EQ(original.FindFace(12, 5, 9), 1);
    EXPECT_EQ(original.FindFace(4, 5, 7), -1);
    CPolyhedron small;
    small.Faces.Add(Face({1, 2}));
    small.Faces.Add(Face({1, 2, 3}));
    // The two-cornered face holds atoms 1 and 2 as well, yet the search passes over it and returns
    // the triangle. The repeated 2 is matched by a single corner.
    EXPECT_EQ(small.FindFace(1, 2, 2), 1);

    int atoms[128];
    // The faces have 3 + 8 = 11 corners; 5 and 6 are listed once, which leaves 9 atoms in order of
    // first appearance.
    ASSERT_EQ(original.GetVertexAtoms(atoms), 9);
    const int expected[9] = {4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(atoms[i], expected[i]);
}

TEST_F(PolyhedraTest, RemappingRenumbersAndDropsPolyhedraThatLoseAnAtom)
{
    CPolyhedra list;
    CPolyhedron keep;
    keep.CentralAtom = 4;
    keep.LigandCount = 3;
    keep.Faces.Add(Face({5, 6, 7}));
    CPolyhedron lose;
    lose.CentralAtom = 5;
    lose.Faces.Add(Face({4, 6, 8}));
    // The polyhedron to be dropped stands first, so the removal shifts the other one down while
    // the list is being worked through.
    list.polyhedra.Add(lose);
    list.polyhedra.Add(keep);
    EXPECT_EQ(list.FindByCentralAtom(4), 1);
    EXPECT_EQ(list.FindByCentralAtom(9), -1);

    CArray<int> table;
    // The table maps an old index to a new one: 4 and 7 change places, and 8 becomes -1, a lost
    // atom. The swap needs a single lookup per atom, as replacing 4 by 7 and then 7 by 4 would
    // merge the two.
    for (int v : {0, 1, 2, 3, 4, 5, 6, 7, -1})
        table.Add(v == 4 ? 7 : v == 7 ? 4 : v);
    EXPECT_EQ(list.RemapAtoms(table), 1);
    ASSERT_EQ(list.polyhedra.GetSize(), 1);
    EXPECT_EQ(list.polyhedra[0].CentralAtom, 7);
    EXPECT_EQ(list.polyhedra[0].Faces[0].Vertices[2], 4);
    // An unfilled slot stays -1 and is not taken for a lost atom, or the triangle would have been
    // dropped.
    EXPECT_EQ(list.polyhedra[0].Faces[0].Vertices[3], -1);
    EXPECT_EQ(list.polyhedra[0].LigandCount, 3);

    list.RemoveAll();
    EXPECT_EQ(list.polyhedra.GetSize(), 0);
}

TEST_F(PolyhedraTest, TheDefaultDesignIsSavedFromAPolyhedronAndLoadedIntoTheNext)
{
    CPolyhedron p = Sample();
    p.SaveAsDefaultDesign();
    EXPECT_EQ(theConf.Polyhedra.Style, 1);
    // The stored design keeps colours as COLORREF, so the -1 has to be cast before comparing.
    EXPECT_EQ(theConf.Polyhedra.FillColor, COLORREF(-1));
    EXPECT_EQ(theConf.Polyhedra.Shininess, 77);
    EXPECT_EQ(theConf.Polyhedra.EmissiveReflectivity[2], 0.6f);

    CPolyhedron q;
    q.Faces.Add(Face({1, 2, 3}));
    q.LoadDefaultDesign();
    CPolyhedron expected = Sample();
    // Central atom, ligand count and faces are not part of the design, so the expected object
    // takes them from q. The hatch vector isn't carried over either and stays at zero.
    expected.CentralAtom = q.CentralAtom;
    expected.LigandCount = q.LigandCount;
    expected.Faces.Copy(q.Faces);
    std::fill(std::begin(expected.HatchVector), std::end(expected.HatchVector), 0.0f);
    EXPECT_EQ(Store([&](CArchive& ar) { q.SerializeRecord(ar, 1); }),
              Store([&](CArchive& ar) { expected.SerializeRecord(ar, 1); }));
}

// Each row changes one design field of the second polyhedron, and says which marker the merge
// leaves there and whether the merged design still counts as defined.
struct MergeCase {
    // The name goes into the failure trace. The lambdas capture nothing and so convert to these
    // plain function pointers.
    const char* field;
    void (*change)(CPolyhedron&);
    bool (*marked)(const CPolyhedron&);
    bool stillDefined;
};

// Differing fields are marked with -1 for Style, 255 for bytes, 0x80000000 for colours and -999
// for floats. Colours need their own marker because -1 is an ordinary colour value, as in
// Sample(). Style, HatchWhat, HatchPen and HatchVector may be marked without making the design
// undefined, and the vector is marked component by component.
const MergeCase MergeCases[] = {
    {"Style", [](CPolyhedron& p) { p.Style = 0; }, [](const CPolyhedron& p) { return p.Style == -1; }, true},
    {"Edge", [](CPolyhedron& p) { p.Edge = 1; }, [](const CPolyhedron& p) { return p.Edge == 255; }, false},
    {"Fill", [](CPolyhedron& p) { p.Fill = 1; }, [](const CPolyhedron& p) { return p.Fill == 255; }, false},
    {"HatchWhat", [](CPolyhedron& p) { p.HatchWhat = 3; }, [](const CPolyhedron& p) { return p.HatchWhat == 255; },
     true},
    {"HatchPen", [](CPolyhedron& p) { p.HatchPen = 1; }, [](const CPolyhedron& p) { return p.HatchPen == 255; }, true},
    {"FillColor", [](CPolyhedron& p) { p.FillColor = 0xFF; },
     [](const CPolyhedron& p) { return p.FillColor == LONG(0x80000000); }, false},
    {"EdgeColor", [](CPolyhedron& p) { p.EdgeColor = 0xFF; },
     [](const CPolyhedron& p) { return p.EdgeColor == LONG(0x80000000); }, false},
    {"HatchColor", [](CPolyhedron& p) { p.HatchColor = 0xFF; },
     [](const CPolyhedron& p) { return p.HatchColor == LONG(0x80000000); }, false},
    {"EdgeThick", [](CPolyhedron& p) { p.EdgeThick = 1; }, [](const CPolyhedron& p) { return p.EdgeThick == -999.0f; },
     false},
    {"FrontAngle", [](CPolyhedron& p) { p.FrontAngle = 1; },
     [](const CPolyhedron& p) { return p.FrontAngle == -999.0f; }, false},
    {"HatchDist", [](CPolyhedron& p) { p.HatchDist = 1; }, [](const CPolyhedron& p) { return p.HatchDist == -999.0f; },
     false},
    {"HatchVector", [](CPolyhedron& p) { p.HatchVector[1] = 0; },
     [](const CPolyhedron& p) { return p.HatchVector[1] == -999.0f && p.HatchVector[0] == 1.5f; }, true},
    {"HatchThick", [](CPolyhedron& p) { p.HatchThick = 1; },
     [](const CPolyhedron& p) { return p.HatchThick == -999.0f; }, false},
    {"HatchLambda", [](CPolyhedron& p) { p.HatchLambda = 1; },
     [](const CPolyhedron& p) { return p.HatchLambda == -999.0f; }, false},
    {"Specular", [](CPolyhedron& p) { p.SpecularReflectivity[2] = 1; },
     [](const CPolyhedron& p) { return p.SpecularReflectivity[2] == -999.0f; }, false},
    {"Emissive", [](CPolyhedron& p) { p.EmissiveReflectivity[0] = 1; },
     [](const CPolyhedron& p) { return p.EmissiveReflectivity[0] == -999.0f; }, false},
    {"Transparency", [](CPolyhedron& p) { p.Transparency = 1; },
     [](const CPolyhedron& p) { return p.Transparency == -999.0f; }, false},
    {"Shininess", [](CPolyhedron& p) { p.Shininess = 1; }, [](const CPolyhedron& p) { return p.Shininess == 255; },
     false},
};

TEST_F(PolyhedraTest, MergingMarksExactlyTheDifferingFieldAndApplyingSkipsIt)
{
    for (const MergeCase& c : MergeCases) {
        SCOPED_TRACE(c.field);
        CPolyhedron merged = Sample();
        CPolyhedron other = Sample();
        // Atom, ligand count and faces are made to differ too, to show that merging leaves those
        // of the first polyhedron alone.
        other.CentralAtom = 3;
        other.LigandCount = 9;
        other.Faces.RemoveAll();
        c.change(other);
        merged.Intersect(other);
        EXPECT_TRUE(c.marked(merged));
        EXPECT_EQ(merged.IsDesignDefined(), c.stillDefined);
        EXPECT_EQ(merged.CentralAtom, 17);
        EXPECT_EQ(merged.LigandCount, 4);
        EXPECT_EQ(merged.Faces.GetSize(), 2);

        // Every other field came through: applying the merged design onto the changed one
        // gives back the changed one, fill colour kept by the marker argument.
        CPolyhedron target = other;
        // The target starts equal to the changed polyhedron, so a marker copied into it would show
        // up in the stored bytes.
        target.ApplyDefined(merged, LONG(0x80000000));
        EXPECT_EQ(Store([&](CArchive& ar) { target.SerializeRecord(ar, 1); }),
                  Store([&](CArchive& ar) { other.SerializeRecord(ar, 1); }));
    }
}

TEST_F(PolyhedraTest, ApplyingTakesDefinedFieldsAndTheFillColourArgument)
{
    CPolyhedron design = Sample();
    design.CentralAtom = 99;
    design.Faces.RemoveAll();
    // Style is undefined both as 255 here and as -1 further down; the other settings use the
    // markers that merging leaves.
    design.Style = 255;
    design.HatchWhat = 255;
    design.HatchPen = 255;
    design.Edge = 255;
    design.EdgeColor = LONG(0x80000000);
    design.HatchDist = -999.0f;
    design.HatchVector[2] = -999.0f;

    CPolyhedron target;
    target.CentralAtom = 5;
    target.Faces.Add(Face({1, 2, 3}));
    target.EdgeColor = 0x123456;
    // The fill colour comes from the argument, not from the design, whose own FillColor is -1.
    target.ApplyDefined(design, 0x00AA00);
    EXPECT_EQ(target.CentralAtom, 5);
    EXPECT_EQ(target.Faces.GetSize(), 1);
    // Skipped fields keep what a new polyhedron has: Style 2, HatchPen 1, Edge 1 and HatchDist
    // 0.5.
    EXPECT_EQ(target.Style, 2);
    EXPECT_EQ(target.HatchWhat, 0);
    EXPECT_EQ(target.HatchPen, 1);
    EXPECT_EQ(target.Edge, 1);
    EXPECT_EQ(target.EdgeColor, 0x123456);
    EXPECT_EQ(target.HatchDist, 0.5f);
    EXPECT_EQ(target.HatchVector[0], 1.5f);
    // Components are applied one by one: the first takes 1.5 while the marked third stays 0.
    EXPECT_EQ(target.HatchVector[2], 0.0f);
    EXPECT_EQ(target.Fill, 5);
    EXPECT_EQ(target.HatchColor, 0x040506);
    EXPECT_EQ(target.FillColor, 0x00AA00);
    EXPECT_EQ(target.Shininess, 77);

    design.Style = -1;
    target.Style = 1;
    // Passing the colour marker as the argument keeps the target's fill colour.
    target.ApplyDefined(design, LONG(0x80000000));
    EXPECT_EQ(target.Style, 1);
    EXPECT_EQ(target.FillColor, 0x00AA00);
    design.Style = 0;
    // Zero is a real value for both: Style becomes 0 and the fill colour black.
    target.ApplyDefined(design, 0);
    EXPECT_EQ(target.Style, 0);
    EXPECT_EQ(target.FillColor, 0);
}

TEST_F(PolyhedraTest, TheDrawStyleCarriesTheFaceFields)
{
    CPolyhedron p = Sample();
    p.HatchDist = 0.123f;
    PolyhedronDrawStyle s{};
    p.GetDrawStyle(s);
    EXPECT_EQ(s.Style, 1);
    EXPECT_EQ(s.Fill, 5);
    EXPECT_EQ(s.Edge, 3);
    EXPECT_EQ(s.HatchWhat, 2);
    // The distance is scaled by 100 and rounded to a whole number: 0.123 gives 12.3 and so 12.
    EXPECT_EQ(s.HatchDist, 12.0f);
    EXPECT_EQ(s.EdgeColor, 0x010203u);
    EXPECT_EQ(s.HatchColor, 0x040506u);
    // The -1 passes through as the unsigned value with all bits set.
    EXPECT_EQ(s.FillColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.HatchVector[0], 1.5f);
    EXPECT_EQ(s.HatchVector[1], -2.5f);
    EXPECT_EQ(s.HatchVector[2], 3.5f);
    EXPECT_EQ(s.FrontAngle, 45.0f);
    p.HatchDist = 0.125f;
    p.GetDrawStyle(s);
    // 0.125 gives exactly 12.5, which must round up to 13; truncation or rounding half to even
    // would give 12.
    EXPECT_EQ(s.HatchDist, 13.0f);
}

// The fields before result are the input, those from wantEdge on the state afterwards. Result is
// the expected return value, 1 when the style is applied and 0 when nothing changes.
struct AutoFormatCase {
    int style;
    BYTE edge;
    LONG fill, edgeColor, hatchColor;
    int result;
    BYTE wantEdge;
    LONG wantFill, wantEdgeColor, wantHatchColor;
};

TEST_F(PolyhedraTest, AutoFormatStylesRecolourAndFixTheEdge)
{
    // Style 3 keeps the fill and turns an edge colour of -1 or white to black, but leaves
    // 0x0000FF. Style 4 averages the fill's channels: (0x20 + 0x40 + 0x80) / 3 = 74 = 0x4A, and -1
    // becomes white. Style 5 makes the fill white. Under these three, edges 0 and 2 become 1 while
    // 3 and 4 stay. Styles 0, 1, 2 and 6 change nothing.
    const AutoFormatCase cases[] = {
        {3, 0, 0x204080, -1, 0x777777, 1, 1, 0x204080, 0, 0x777777},
        {3, 2, 0x204080, 0xFFFFFF, 5, 1, 1, 0x204080, 0, 5},
        {3, 4, 0x204080, 0x0000FF, 5, 1, 4, 0x204080, 0x0000FF, 5},
        {4, 3, 0x204080, 0x0000FF, 5, 1, 3, 0x4A4A4A, 0, 0},
        {4, 0, -1, 0x0000FF, 5, 1, 1, 0xFFFFFF, 0, 0},
        {5, 2, 0x204080, 0x0000FF, 5, 1, 1, 0xFFFFFF, 0, 0},
        {0, 0, 0x204080, -1, 5, 0, 0, 0x204080, -1, 5},
        {1, 2, 0x204080, -1, 5, 0, 2, 0x204080, -1, 5},
        {2, 0, 0x204080, -1, 5, 0, 0, 0x204080, -1, 5},
        {6, 0, 0x204080, -1, 5, 0, 0, 0x204080, -1, 5},
    };
    for (const AutoFormatCase& c : cases) {
        // The edge is a BYTE and would print as a character without the cast.
        SCOPED_TRACE(testing::Message() << "style " << c.style << " edge " << int(c.edge));
        CPolyhedron p;
        p.Edge = c.edge;
        p.FillColor = c.fill;
        p.EdgeColor = c.edgeColor;
        p.HatchColor = c.hatchColor;
        EXPECT_EQ(p.ApplyAutoFormat(c.style), c.result);
        EXPECT_EQ(p.Edge, c.wantEdge);
        EXPECT_EQ(p.FillColor, c.wantFill);
        EXPECT_EQ(p.EdgeColor, c.wantEdgeColor);
        EXPECT_EQ(p.HatchColor, c.wantHatchColor);
    }
}

}  // namespace
