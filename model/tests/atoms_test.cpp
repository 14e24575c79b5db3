/*
 * Tests the atom record and the atom list: defaults and code text, adding and finding by symmetry
 * code, the view transformation, the depth order, the update from site parameters and the stored
 * form. Most list tests start with AddMarkers, because the first FirstRealAtom entries are
 * reserved and real atoms begin at index 4. Expected indices and counts therefore include that
 * offset. The depth tests leave the markers out and set view depths directly, so their entries
 * count from 0.
 */
#include "model/atoms.h"

#include "buildfixture.h"

#include "model/parms.h"

#include "platform/core/exceptions.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace recordbytes;

namespace {

// The depth goes to viewPosition[2], the value SortByDepth orders by, so a depth test needs no
// view transformation.
CAtom Atom(const SymmetryCode& code, float depth = 0, WORD flags = 0)
{
    CAtom atom;
    atom.code = code;
    atom.viewPosition[2] = depth;
    atom.flags = flags;
    return atom;
}

// The list as the structure keeps it: the four markers at the cell origin and axis ends.
void AddMarkers(CAtoms& list)
{
    for (int i = 0; i < FirstRealAtom; ++i) {
        CAtom marker;
        marker.kind = AtomKindMarker;
        // Marker 0 matches no axis and stays at the origin; marker 1 gets (1, 0, 0), marker 2 (0,
        // 1, 0) and marker 3 (0, 0, 1). The codes keep their defaults, so all four share one code.
        for (int k = 0; k < 3; ++k)
            marker.position[k] = i == k + 1 ? 1.0f : 0.0f;
        list.atoms.Add(marker);
    }
}

// A new atom names no site, and its coordinates hold -999 until they are computed. For a face
// centre the same record is filled differently: the first two constructor arguments land in
// bondCount and firstBond.
TEST(AtomTest, NewAtomAndFaceCentreDefaults)
{
    CAtom atom;
    EXPECT_EQ(atom.code.parmIndex, -1);
    EXPECT_TRUE(atom.code.IsIdentity());
    EXPECT_EQ(atom.position[1], -999.0f);
    EXPECT_EQ(atom.viewPosition[2], -999.0f);
    EXPECT_EQ(atom.bondCount, 0);
    EXPECT_EQ(atom.firstBond, -1);
    EXPECT_EQ(atom.typeIndex, -1);
    EXPECT_EQ(atom.designIndex, -1);
    EXPECT_EQ(atom.labelIndex, -1);
    EXPECT_EQ(atom.kind, 0);
    EXPECT_EQ(atom.flags, 0);

    const float point[3] = {1.5f, 2.5f, 3.5f};
    CAtom centre(7, 2, point);
    EXPECT_EQ(centre.kind, AtomKindFaceCentre);
    EXPECT_EQ(centre.bondCount, 7);
    EXPECT_EQ(centre.firstBond, 2);
    EXPECT_EQ(centre.position[2], 3.5f);
    EXPECT_EQ(centre.viewPosition[0], -999.0f);
    EXPECT_EQ(centre.code.parmIndex, -1);
}

TEST(AtomTest, ScreenRectAndCodeText)
{
    CAtom atom;
    atom.screenCentre[0] = 100;
    atom.screenCentre[1] = 50;
    atom.screenHalfSize[0] = 8;
    atom.screenHalfSize[1] = 6;
    // The rectangle is the centre minus and plus the half size: 100 - 8 = 92 on the left, 50 + 6 =
    // 56 at the bottom.
    const RECT r = atom.GetScreenRect();
    EXPECT_EQ(r.left, 92);
    EXPECT_EQ(r.top, 44);
    EXPECT_EQ(r.right, 108);
    EXPECT_EQ(r.bottom, 56);

    char text[AtomCodeTextSize];
    // The text is the site counted from 1, three translations raised by 5, then the operator in
    // two digits and the centring, both counted from 1. Here 3, then 4 5 9, then 12, then 2.
    atom.code = MakeCode(2, -1, 0, 4, 11, 1);
    EXPECT_STREQ(atom.FormatCode(text), "3459122");
    // A raised translation that is no single digit prints as a star: -6 gives -1 and 5 gives 10.
    // The operator 0 shows the padding, as 01.
    atom.code = MakeCode(0, -6, 5, 0, 0, 0);
    EXPECT_STREQ(atom.FormatCode(text), "1**5011");
    EXPECT_EQ(atom.FormatCode(nullptr), nullptr);
}

TEST(AtomTest, CompareCodeOrdersBySiteTranslationsOperatorCentring)
{
    struct Case {
        SymmetryCode a, b;
        int expected;
    };
    // Each pair is decided by the first field that differs. In the sixth the operators 5 and 3
    // decide, although the centrings 0 and 3 would order the pair the other way.
    const Case cases[] = {
        {MakeCode(1), MakeCode(2), -1},
        {MakeCode(2, -3), MakeCode(1, 4), 1},
        {MakeCode(1, -1), MakeCode(1, 1), -1},
        {MakeCode(1, 0, 2), MakeCode(1, 0, -2), 1},
        {MakeCode(1, 0, 0, -1), MakeCode(1, 0, 0, 0), -1},
        {MakeCode(1, 0, 0, 0, 5, 0), MakeCode(1, 0, 0, 0, 3, 3), 1},
        {MakeCode(1, 0, 0, 0, 3, 1), MakeCode(1, 0, 0, 0, 3, 2), -1},
        {MakeCode(1, 1, 1, 1, 3, 2), MakeCode(1, 1, 1, 1, 3, 2), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Atom(c.a).CompareCode(Atom(c.b)), c.expected);
        // Swapping the arguments must negate the result, or a sort by this comparison would be
        // inconsistent.
        EXPECT_EQ(Atom(c.b).CompareCode(Atom(c.a)), -c.expected);
    }
}

// The return value and the index differ on a refusal: -1 says nothing was added, while the index
// names the atom that already holds the code.
TEST(AtomsTest, AddAtomRefusesVisibleDuplicateAndRevivesHidden)
{
    CAtoms list;
    AddMarkers(list);
    int index = -5;
    EXPECT_EQ(list.AddAtom(Atom(MakeCode(0, 1)), &index), 4);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.AddAtom(Atom(MakeCode(1)), &index), 5);

    CAtom duplicate = Atom(MakeCode(0, 1));
    duplicate.designIndex = 9;
    EXPECT_EQ(list.AddAtom(duplicate, &index), -1);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.atoms.GetSize(), 6);
    // The refused atom must not overwrite the stored one, so the design stays -1 and not 9.
    EXPECT_EQ(list.atoms[4].designIndex, -1);

    // Hidden atoms keep their place in the list, so a code that comes again is revived at the same
    // index. Flags and design come from the new atom, which drops AtomShellComplete too, but the
    // bond count and first bond stay because they describe bonds already stored for that index.
    list.atoms[5].flags = AtomHidden | AtomShellComplete;
    list.atoms[5].bondCount = 2;
    list.atoms[5].firstBond = 7;
    CAtom revived = Atom(MakeCode(1), 0, AtomHasEllipsoid);
    revived.designIndex = 3;
    EXPECT_EQ(list.AddAtom(revived, &index), 5);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(list.atoms.GetSize(), 6);
    EXPECT_EQ(list.atoms[5].flags, AtomHasEllipsoid);
    EXPECT_EQ(list.atoms[5].designIndex, 3);
    EXPECT_EQ(list.atoms[5].bondCount, 2);
    EXPECT_EQ(list.atoms[5].firstBond, 7);
}

// The two searches start at different places. FindByCode looks from index 0 and meets the first
// marker; AddAtom passes over the markers, so the same code is appended as a real atom at index 4.
TEST(AtomsTest, MarkersAreFoundByCodeButNotByAddAtom)
{
    CAtoms list;
    AddMarkers(list);
    SymmetryCode origin;
    origin.parmIndex = -1;
    EXPECT_EQ(list.FindByCode(origin), 0);
    int index = 0;
    EXPECT_EQ(list.AddAtom(Atom(origin), &index), 4);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.FindByCode(MakeCode(3, 1)), -1);
}

// The list becomes markers at 0 to 3, a visible atom at 4, a hidden one at 5, a visible cell point
// at 6 and a hidden one at 7.
TEST(AtomsTest, CountsAndSearchesSkipMarkersAndHiddenAtoms)
{
    CAtoms list;
    AddMarkers(list);
    list.atoms[0].labelIndex = 2;
    list.AddAtom(Atom(MakeCode(0)));
    list.AddAtom(Atom(MakeCode(1), 0, AtomHidden));
    CAtom corner;
    corner.kind = AtomKindCellPoint;
    list.atoms.Add(corner);
    corner.flags = AtomHidden;
    list.atoms.Add(corner);
    list.atoms[6].labelIndex = 2;

    EXPECT_EQ(list.CountVisibleAtoms(), 1);
    EXPECT_EQ(list.CountCellPoints(), 1);
    EXPECT_TRUE(list.HasVisibleAtoms());
    EXPECT_TRUE(list.HasUnbondedAtoms());
    list.atoms[4].bondCount = 1;
    // Atom 5 and the cell points still have no bonds, but being hidden or a cell point they do not
    // count as unbonded.
    EXPECT_FALSE(list.HasUnbondedAtoms());
    list.atoms[4].flags = AtomHidden;
    EXPECT_FALSE(list.HasVisibleAtoms());
    // Marker 0 carries label 2 as well, yet the cell point at 6 is found: this search skips
    // markers but not cell points.
    EXPECT_EQ(list.FindByLabel(2), 6);
    EXPECT_EQ(list.FindByLabel(5), -1);

    list.atoms[1].flags = AtomShellComplete | AtomMixedHead;
    list.atoms[6].flags = AtomShellComplete;
    // The result is the length of the list, not the number of flags cleared, which is two. Markers
    // and cell points are cleared as well, and the other flags stay.
    EXPECT_EQ(list.ClearShellCompleteFlags(), 8);
    EXPECT_EQ(list.atoms[1].flags, AtomMixedHead);
    EXPECT_EQ(list.atoms[6].flags, 0);
}

// Marker 2 is moved to (3, 4, 0), 5 away from the origin. Index 4 is one past the end, and like a
// negative index it gives the undefined value -999.
TEST(AtomsTest, DistanceRefusesIndicesOutsideTheList)
{
    CAtoms list;
    AddMarkers(list);
    list.atoms[2].position[0] = 3.0f;
    list.atoms[2].position[1] = 4.0f;
    EXPECT_FLOAT_EQ(list.GetDistance(0, 2), 5.0f);
    EXPECT_EQ(list.GetDistance(0, 4), -999.0f);
    EXPECT_EQ(list.GetDistance(-1, 0), -999.0f);
}

TEST(AtomsTest, TransformViewTurnsAboutTheCentre)
{
    CAtoms list;
    CAtom atom;
    atom.position[0] = 2;
    atom.position[1] = 1;
    atom.position[2] = 1;
    list.atoms.Add(atom);
    const float point[3] = {1, 1, 3};
    list.faceCentres.Add(CAtom(0, 0, point));

    // A quarter turn about z (x -> y, y -> -x) followed by a shift of 10 along z.
    float m[16] = {};
    // The matrix acts on row vectors: m[1] carries x into y, and the shift stands in the last row,
    // m[12] to m[14].
    m[1] = 1;
    m[4] = -1;
    m[10] = 1;
    m[15] = 1;
    m[14] = 10;
    const float centre[3] = {1, 1, 1};
    // The count covers atoms and face centres. The atom lies (1, 0, 0) from the centre, turns to
    // (0, 1, 0), and with the centre and the shift added back ends at (1, 2, 11). The face centre
    // lies on the turning axis, so only its z changes, from 3 to 13.
    EXPECT_EQ(list.TransformView(m, centre), 2);
    EXPECT_FLOAT_EQ(list.atoms[0].viewPosition[0], 1);
    EXPECT_FLOAT_EQ(list.atoms[0].viewPosition[1], 2);
    EXPECT_FLOAT_EQ(list.atoms[0].viewPosition[2], 11);
    EXPECT_FLOAT_EQ(list.faceCentres[0].viewPosition[0], 1);
    EXPECT_FLOAT_EQ(list.faceCentres[0].viewPosition[1], 1);
    EXPECT_FLOAT_EQ(list.faceCentres[0].viewPosition[2], 13);
}

TEST(AtomsTest, SortByDepthOrdersAtomsAndFaceCentres)
{
    CAtoms list;
    list.atoms.Add(Atom(MakeCode(0), 3.0f));
    list.atoms.Add(Atom(MakeCode(1), -2.0f));
    list.atoms.Add(Atom(MakeCode(2), 7.0f));
    const float point[3] = {};
    list.faceCentres.Add(CAtom(0, 0, point));
    list.faceCentres.Add(CAtom(0, 1, point));
    list.faceCentres[0].viewPosition[2] = 5.0f;
    list.faceCentres[1].viewPosition[2] = -4.0f;

    float range[2] = {};
    EXPECT_EQ(list.SortByDepth(range), 5);
    // Atoms and face centres share one order from the smallest depth up: -4, -2, 3, 5, 7. An entry
    // is an index into its own list, and the DepthOrderFaceCentre bit tells which list that is.
    const std::vector<DWORD> expected = {1 | DepthOrderFaceCentre, 1, 0, 0 | DepthOrderFaceCentre, 2};
    EXPECT_EQ(list.depthOrder, expected);
    EXPECT_EQ(range[0], -4.0f);
    EXPECT_EQ(range[1], 7.0f);
    EXPECT_EQ(list.depthMin, -4.0f);
    EXPECT_EQ(list.depthMax, 7.0f);
}

// Atoms of equal depth (layers of a crystal) keep the order a sort of the entries by their
// depths gives, so that the picture draws them as before.
TEST(AtomsTest, SortByDepthKeepsTheOrderOfEqualDepths)
{
    CAtoms list;
    // The 300 atoms take only eleven depths, 0 to 5 in steps of 0.5, so each depth has many ties.
    for (int i = 0; i < 300; ++i)
        list.atoms.Add(Atom(MakeCode(i % 100, i / 100), float((i * 37) % 11) * 0.5f));
    list.SortByDepth();
    std::vector<DWORD> expected(300);
    for (DWORD i = 0; i < 300; ++i)
        expected[i] = i;
    // std::sort does not promise an order for ties, so the expected order comes from the same
    // algorithm, started from the list order and comparing depths alone. A different algorithm or
    // comparison in SortByDepth could reorder the ties and fail here.
    std::sort(expected.begin(), expected.end(), [&](DWORD a, DWORD b) {
        return list.atoms[INT_PTR(a)].viewPosition[2] < list.atoms[INT_PTR(b)].viewPosition[2];
    });
    EXPECT_EQ(list.depthOrder, expected);
}

// A sort made again (a picture placed, then drawn) follows every change since the last one: a
// moved atom, one more atom, a face centre, an order cleared by hand.
TEST(AtomsTest, SortByDepthAgainFollowsWhatChanged)
{
    CAtoms list;
    for (int i = 0; i < 5; ++i)
        list.atoms.Add(Atom(MakeCode(i), float(i)));
    list.SortByDepth();
    list.SortByDepth();
    EXPECT_EQ(list.depthOrder, (std::vector<DWORD>{0, 1, 2, 3, 4}));

    // Only a depth changes here, not the size of the list, so a check of sizes alone would miss
    // it.
    list.atoms[3].viewPosition[2] = -1.0f;
    float range[2] = {};
    list.SortByDepth(range);
    EXPECT_EQ(list.depthOrder, (std::vector<DWORD>{3, 0, 1, 2, 4}));
    EXPECT_EQ(range[0], -1.0f);

    list.atoms.Add(Atom(MakeCode(5), 0.5f));
    list.SortByDepth();
    EXPECT_EQ(list.depthOrder, (std::vector<DWORD>{3, 0, 5, 1, 2, 4}));

    const float point[3] = {};
    list.faceCentres.Add(CAtom(0, 0, point));
    list.faceCentres[0].viewPosition[2] = 9.0f;
    list.SortByDepth(range);
    EXPECT_EQ(list.depthOrder, (std::vector<DWORD>{3, 0, 5, 1, 2, 4, 0 | DepthOrderFaceCentre}));
    EXPECT_EQ(range[1], 9.0f);

    // Six atoms and one face centre must be listed again although no depth changed since the last
    // sort.
    list.depthOrder.clear();
    list.SortByDepth();
    EXPECT_EQ(list.depthOrder.size(), 7u);
}

TEST(AtomsTest, SortByDepthOfOneAtomAndOfNone)
{
    CAtoms list;
    float range[2] = {};
    // With nothing to sort the range keeps its starting values, a minimum above the maximum, by
    // which a caller can recognise an empty list.
    EXPECT_EQ(list.SortByDepth(range), 0);
    EXPECT_TRUE(list.depthOrder.empty());
    EXPECT_EQ(range[0], 9999.0f);
    EXPECT_EQ(range[1], -9999.0f);

    list.atoms.Add(Atom(MakeCode(0), 2.5f));
    EXPECT_EQ(list.SortByDepth(range), 1);
    EXPECT_EQ(range[0], 2.5f);
    EXPECT_EQ(range[1], 2.5f);
    EXPECT_EQ(list.SortByDepth(), 1);

    // RemoveAll must also drop the order, whose entries would otherwise index atoms that are gone,
    // and it puts the stored depth limits back to 0.
    list.RemoveAll();
    EXPECT_TRUE(list.depthOrder.empty());
    EXPECT_EQ(list.depthMin, 0.0f);
    EXPECT_EQ(list.depthMax, 0.0f);
}

// The mixed flags are taken over from the site, so old ones are cleared, while a flag the site
// knows nothing of, AtomShellComplete, stays. SiteDuplicate has no counterpart among the atom's
// flags.
TEST(AtomsTest, UpdateFromParametersTakesTypeAndMixedFlags)
{
    CParms parms;
    parms.sites.SetSize(2);
    parms.sites[0].typeIndex = 3;
    parms.sites[0].siteFlags = SiteMixedHead | SiteDuplicate;
    parms.sites[1].typeIndex = 1;
    parms.sites[1].siteFlags = 0;

    CAtoms list;
    AddMarkers(list);
    list.AddAtom(Atom(MakeCode(0), 0, AtomMixedMember | AtomShellComplete));
    list.AddAtom(Atom(MakeCode(1), 0, AtomMixedHead));
    list.AddAtom(Atom(MakeCode(1, 1), 0, AtomHidden));
    list.AddAtom(Atom(MakeCode(2)));

    // Two atoms are updated. The hidden atom at 6 is skipped, the one at 7 names site 2 of a list
    // of two, and the markers name no site; these keep type -1.
    EXPECT_EQ(list.UpdateFromParameters(parms), 2);
    EXPECT_EQ(list.atoms[4].typeIndex, 3);
    EXPECT_EQ(list.atoms[4].flags, AtomMixedHead | AtomShellComplete);
    EXPECT_EQ(list.atoms[5].typeIndex, 1);
    EXPECT_EQ(list.atoms[5].flags, 0);
    EXPECT_EQ(list.atoms[6].typeIndex, -1);
    EXPECT_EQ(list.atoms[7].typeIndex, -1);
    EXPECT_EQ(list.atoms[0].typeIndex, -1);
}

// Writes one atom as the archive holds it, 20 bytes: site 4, translations 3, operator with
// centring 1, design and label 4 each, kind and flags 2 each. Positions and bonds are not part of
// it.
void PutAtom(Bytes& out, const SymmetryCode& code, int design, int label, int kind, int flags)
{
    Put32(out, code.parmIndex);
    for (signed char t : code.translation)
        Put8(out, t);
    Put8(out, code.opCentring);
    Put32(out, design);
    Put32(out, label);
    Put16(out, kind);
    Put16(out, flags);
}

TEST(AtomsTest, RecordOfTheFourMarkers)
{
    CAtoms list;
    AddMarkers(list);
    for (int i = 0; i < FirstRealAtom; ++i)
        list.atoms[i].kind = AtomKindMarker;
    const float point[3] = {};
    list.faceCentres.Add(CAtom(0, 0, point));

    Bytes expected;
    Put32(expected, 306);
    // The length counts what follows it: two values of 4 bytes and four atoms of 20, 8 + 80 = 88.
    // The face centre added above leaves no trace in the record.
    Put32(expected, 88);
    Put32(expected, 1);
    Put32(expected, 4);
    for (int i = 0; i < 4; ++i)
        PutAtom(expected, list.atoms[i].code, -1, -1, 128, 0);
    ASSERT_EQ(expected.size(), 8u + 88u);
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), expected);

    // An empty list writes no record at all, not one with a count of 0.
    CAtoms empty;
    EXPECT_TRUE(Store([&](CArchive& ar) { empty.Serialize(ar); }).empty());
}

// Loading starts after the 8 bytes that open a stored record, so the payload holds neither the 306
// nor the length. The four markers present before are replaced by the two stored atoms, not
// extended by them.
TEST(AtomsTest, RecordRoundTripSetsTheListToTheStoredCount)
{
    Bytes payload;
    Put32(payload, 1);
    Put32(payload, 2);
    PutAtom(payload, MakeCode(4, -2, 3, -1, 17, 3), 6, 2, 0, AtomHidden | AtomMixedMember);
    PutAtom(payload, MakeCode(-1), -1, 0, 129, 0);

    CAtoms list;
    AddMarkers(list);
    list.atoms[0].position[0] = 0.25f;
    Load(payload, [&](CArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(list.atoms.GetSize(), 2);
    EXPECT_EQ(list.atoms[0].code, MakeCode(4, -2, 3, -1, 17, 3));
    EXPECT_EQ(list.atoms[0].designIndex, 6);
    EXPECT_EQ(list.atoms[0].labelIndex, 2);
    EXPECT_EQ(list.atoms[0].flags, AtomHidden | AtomMixedMember);
    EXPECT_EQ(list.atoms[1].kind, AtomKindCellPoint);
    EXPECT_EQ(list.atoms[1].labelIndex, 0);

    Bytes record;
    Put32(record, 306);
    Put32(record, 48);
    record.insert(record.end(), payload.begin(), payload.end());
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), record);

    // Five bytes fewer cut into the label of the last atom, so the count promises more than the
    // data holds and reading must throw.
    Bytes truncated(payload.begin(), payload.end() - 5);
    CAtoms damaged;
    EXPECT_THROW(Load(truncated, [&](CArchive& ar) { damaged.Serialize(ar); }), CArchiveException);
}

TEST(AtomsTest, ValidateIndicesClearsReferencesOutsideTheirLists)
{
    CAtoms list;
    AddMarkers(list);
    list.atoms[0].designIndex = 2;
    list.atoms[1].designIndex = 3;
    list.atoms[2].labelIndex = -7;
    list.atoms[3].labelIndex = 1;
    list.atoms[3].designIndex = 0;
    // With three designs and one label the valid indices are 0 to 2 and 0. Design 3 and the labels
    // -7 and 1 are cleared, which makes the result 3; a second call finds nothing left, since -1
    // itself is not counted.
    EXPECT_EQ(list.ValidateIndices(3, 1), 3);
    EXPECT_EQ(list.atoms[0].designIndex, 2);
    EXPECT_EQ(list.atoms[1].designIndex, -1);
    EXPECT_EQ(list.atoms[2].labelIndex, -1);
    EXPECT_EQ(list.atoms[3].labelIndex, -1);
    EXPECT_EQ(list.atoms[3].designIndex, 0);
    EXPECT_EQ(list.ValidateIndices(3, 1), 0);
}

}  // namespace
