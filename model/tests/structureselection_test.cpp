/*
 * Checks how a CStructure selects objects, finds them under a point or in a rectangle, and draws
 * frames around them. The fixture does no real drawing: it places atoms and bonds and writes their
 * screen positions directly, which is what the selection and hit tests work from. The selection is
 * an ordered list of entries with kind, index and rectangle, and the tests compare its kinds and
 * indices in order. Lists that a test passes in stay its own, and it deletes their entries itself.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<LONG, LONG>>;

// Two molecules of a P 1 cell as drawn: atoms a0-a1 bonded (sites 0 and 1), atom a2 bonded to
// a3 (sites 2 and 2). Each atom is a disc of half size 5 at x = 20, 40, 60, 80, y = 20.
class SelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.1f, 0.1f, 0.1f), BuildSite(17, -1.0f, 0.3f, 0.1f, 0.1f),
                          BuildSite(8, -2.0f, 0.6f, 0.6f, 0.6f)});
        const SymmetryCode codes[4] = {MakeCode(0), MakeCode(1), MakeCode(2), MakeCode(2, 1)};
        for (int i = 0; i < 4; ++i) {
            // The returned indices are kept because the atom list also holds marker atoms, so the
            // first atom placed here is not number 0.
            a[i] = PlaceAtom(s, codes[i]);
            Draw(a[i], 20 + 20 * i, 20);
        }
        b[0] = s.bonds.InsertBond(CBond(a[0], a[1]), s.atoms);
        b[1] = s.bonds.InsertBond(CBond(a[2], a[3]), s.atoms);
        for (int i = 0; i < 2; ++i)
            s.bonds.bonds[b[i]].SetScreenLine(3, 20 + 40 * i, 20, 40 + 40 * i, 20);
        s.atoms.SortByDepth();
    }
    // A half size of 5 makes the disc at x = 40 reach from 35 to 45. A half size of 0 stands for
    // an atom that was not drawn.
    void Draw(int atom, int x, int y, int half = 5)
    {
        CAtom& target = s.atoms.atoms[atom];
        target.screenCentre[0] = x, target.screenCentre[1] = y;
        target.screenHalfSize[0] = target.screenHalfSize[1] = half;
    }
    static Entries Of(const CTypedPtrList<CPtrList, CObjectInfo*>& list)
    {
        Entries out;
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            const CObjectInfo* entry = list.GetNext(pos);
            out.emplace_back(entry->kind, entry->index);
        }
        return out;
    }
    Entries Selected() const { return Of(s.selection); }
    CStructure s;
    int a[4] = {};
    int b[2] = {};
};

// Mode -1 toggles and returns null when the entry was taken out, 1 adds, and 0 on an unselected
// entry adds nothing. Entries match by kind and index alone, so adding one again only replaces its
// rectangle.
TEST_F(SelectionTest, ToggleTwiceRestoresAndAddTwiceKeepsTheNewerRectangle)
{
    const CObjectInfo atom(ObjectAtom, a[1], CRect(1, 2, 3, 4));
    EXPECT_NE(s.SelectObject(atom, -1), nullptr);
    EXPECT_EQ(s.SelectObject(atom, -1), nullptr);
    EXPECT_TRUE(Selected().empty());
    s.SelectObject(atom, 1);
    s.SelectObject(CObjectInfo(ObjectAtom, a[1], CRect(5, 6, 7, 8)), 1);
    ASSERT_EQ(s.selection.GetCount(), 1);
    EXPECT_EQ(s.selection.GetHead()->rect.left, 5);
    EXPECT_EQ(s.SelectObject(CObjectInfo(ObjectBond, 9), 0), nullptr);
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectAtom, a[1])));
    EXPECT_FALSE(s.IsTypeSelected(ObjectBond));
}

TEST_F(SelectionTest, AddingIntoAnEmptySelectionCopiesDuplicatesToo)
{
    CTypedPtrList<CPtrList, CObjectInfo*> list{10};
    list.AddTail(new CObjectInfo(ObjectAtom, a[0]));
    list.AddTail(new CObjectInfo(ObjectAtom, a[0]));
    EXPECT_EQ(s.AddToSelection(list, 1), 2);
    EXPECT_EQ(Selected(), (Entries{{ObjectAtom, a[0]}, {ObjectAtom, a[0]}}));
    // Into a selection that is not empty each entry toggles on its own.
    EXPECT_EQ(s.AddToSelection(list, -1), 0);
    EXPECT_TRUE(Selected().empty());
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

TEST_F(SelectionTest, SelectAllTakesWhatWasDrawnAndInvertFlipsIt)
{
    s.atomLabels.labels.Add(CLabel());
    s.atomLabels.labels[0].rect = CRect(0, 0, 10, 10);
    s.userTexts.userTexts.Add(CUserText());
    s.atoms.atoms[a[3]].screenHalfSize[0] = s.atoms.atoms[a[3]].screenHalfSize[1] = 0;
    s.atoms.atoms[1].screenHalfSize[0] = 5;  // a marker is never selected
    // Six are left: three atoms, two bonds and the label. Atom a[3] has no size and the user text
    // has no rectangle, so both count as not drawn.
    EXPECT_EQ(s.SelectAll(), 6);
    EXPECT_EQ(Selected(), (Entries{{ObjectAtom, a[0]},
                                   {ObjectAtom, a[1]},
                                   {ObjectAtom, a[2]},
                                   {ObjectBond, b[0]},
                                   {ObjectBond, b[1]},
                                   {ObjectAtomLabel, 0}}));
    EXPECT_EQ(s.InvertSelection(), 0);
    EXPECT_EQ(s.InvertSelection(), 6);

    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectAtom, a[3]), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, a[0]), 1);
    // What is drawn and unselected comes in and a[0] goes out. The selected a[3] is not among the
    // drawn objects, so it is not flipped; it stays and moves to the end.
    s.InvertSelection();
    EXPECT_EQ(Selected(), (Entries{{ObjectAtom, a[1]},
                                   {ObjectAtom, a[2]},
                                   {ObjectBond, b[0]},
                                   {ObjectBond, b[1]},
                                   {ObjectAtomLabel, 0},
                                   {ObjectAtom, a[3]}}));
}

// A selected atom or bond grows to its whole molecule, atoms listed before bonds, and the other
// molecule stays out.
TEST_F(SelectionTest, MoleculesOfSelectedAtomsAndBonds)
{
    s.SelectObject(CObjectInfo(ObjectAtom, a[1]), 1);
    EXPECT_TRUE(s.SelectMolecules());
    EXPECT_EQ(Selected(), (Entries{{ObjectAtom, a[0]}, {ObjectAtom, a[1]}, {ObjectBond, b[0]}}));
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectBond, b[1]), 1);
    EXPECT_TRUE(s.SelectMolecules());
    EXPECT_EQ(Selected(), (Entries{{ObjectAtom, a[2]}, {ObjectAtom, a[3]}, {ObjectBond, b[1]}}));
}

TEST_F(SelectionTest, SelectionsBySiteTypeAndBondType)
{
    s.SelectObject(CObjectInfo(ObjectUserText, 0), 1);
    // One flag per site: only site 2 is asked for. Both a[2] and a[3] come from it, but a[3] is
    // hidden and left out. The selected text stays, as only the atoms are replaced.
    const BYTE sites[3] = {0, 0, 1};
    s.atoms.atoms[a[3]].flags |= AtomHidden;
    EXPECT_EQ(s.SelectAtomsOfParameter(3, sites), 1);
    EXPECT_EQ(Selected(), (Entries{{ObjectUserText, 0}, {ObjectAtom, a[2]}}));
    // Flags per atom type this time, and here the hidden a[3] is taken too.
    const BYTE types[3] = {1, 0, 1};
    s.SelectAtomsOfType(3, types);
    EXPECT_EQ(Selected(), (Entries{{ObjectUserText, 0}, {ObjectAtom, a[0]}, {ObjectAtom, a[2]}, {ObjectAtom, a[3]}}));
    int pairType = -1;
    // The bond type must be found, since its index is used directly to set the flag below.
    s.bondTypes.FindBondType(0, 1, nullptr, &pairType);
    std::vector<BYTE> bondFlags(size_t(s.bondTypes.bondTypes.GetSize()), 0);
    bondFlags[size_t(pairType)] = 1;
    s.SelectBondsOfType(int(bondFlags.size()), bondFlags.data());
    CArray<int> bonds;
    EXPECT_EQ(s.SelectedIndicesOfType(ObjectBond, bonds, TRUE), 1);
    EXPECT_EQ(bonds[0], b[0]);
    CArray<int> atoms;
    // The atoms are put in as a[2], a[0]. Asking with TRUE gives the indices sorted, so a[0] comes
    // first; FALSE keeps the order of selection.
    s.ReplaceSelectionOfKind(ObjectAtom, std::vector<int>{a[2], a[0]}.data(), 2);
    s.SelectedIndicesOfType(ObjectAtom, atoms, TRUE);
    EXPECT_EQ(atoms[0], a[0]);
    s.SelectedIndicesOfType(ObjectAtom, atoms, FALSE);
    EXPECT_EQ(atoms[0], a[2]);
}

// FALSE asks whether some selected atom is a centre, TRUE whether all are. With one centre among
// two atoms the answers differ, and an empty selection gives no.
TEST_F(SelectionTest, PolyhedronCentresAmongTheSelectedAtoms)
{
    EXPECT_FALSE(s.HasSelectedPolyhedronCenters(FALSE));
    s.atoms.atoms[a[0]].flags |= AtomPolyhedronCentre;
    s.SelectObject(CObjectInfo(ObjectAtom, a[0]), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, a[1]), 1);
    EXPECT_TRUE(s.HasSelectedPolyhedronCenters(FALSE));
    EXPECT_FALSE(s.HasSelectedPolyhedronCenters(TRUE));
}

TEST_F(SelectionTest, SnapshotsAndRemapping)
{
    s.SelectObject(CObjectInfo(ObjectAtom, a[0]), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, a[1]), 1);
    s.SelectObject(CObjectInfo(ObjectBond, b[1]), 1);
    CTypedPtrList<CPtrList, CObjectInfo*> saved{10};
    // FALSE copies the selection out into the list and TRUE, further down, puts the list back. The
    // two atoms appended next make 3 + 2 = 5 entries, and the restore keeps the duplicates.
    EXPECT_EQ(s.SetSelection(saved, FALSE), 3);
    EXPECT_EQ(s.CopySelectedOfType(ObjectAtom, saved), 2);

    CArray<int> map;
    map.SetSize(s.atoms.atoms.GetSize());
    // The map gives the new index for each old one, and -1 drops the entry. So a[0] goes, a[1]
    // moves down by one, and the bond keeps its index because no bond map is passed.
    for (INT_PTR i = 0; i < map.GetSize(); ++i)
        map[i] = int(i) - 1;
    map[a[0]] = -1;
    EXPECT_EQ(s.RemapSelection(&map, nullptr), 1);
    EXPECT_EQ(Selected(), (Entries{{ObjectAtom, a[1] - 1}, {ObjectBond, b[1]}}));

    EXPECT_EQ(s.SetSelection(saved, TRUE), 5);
    EXPECT_EQ(Selected().front(), (std::pair<LONG, LONG>{ObjectAtom, a[0]}));
    while (!saved.IsEmpty())
        delete saved.RemoveHead();
}

struct BondLineCase {
    LONG line[4];
    int tolerance;
    int x, y;
    BOOL hit;
};

class BondLineTest : public testing::TestWithParam<BondLineCase> {};

TEST_P(BondLineTest, WithinTheThicknessAlongTheSegment)
{
    EXPECT_EQ(CStructure::HitTestBondLine(GetParam().line, GetParam().tolerance, GetParam().x, GetParam().y),
              GetParam().hit);
}

// For the line of zero length, (11, 11) is 1.41 away and hits, while (12, 12) is 2.83 away and
// misses. On the horizontal line a distance equal to the tolerance still hits, and so does the end
// point. The tolerance does not reach past the ends: x = 21 and x = -1 miss. The point (6, 5) is
// 0.71 from the diagonal.
INSTANTIATE_TEST_SUITE_P(
    Lines, BondLineTest,
    testing::Values(BondLineCase{{10, 10, 10, 10}, 2, 11, 11, TRUE}, BondLineCase{{10, 10, 10, 10}, 2, 12, 12, FALSE},
                    BondLineCase{{0, 0, 20, 0}, 2, 10, 2, TRUE}, BondLineCase{{0, 0, 20, 0}, 2, 10, 3, FALSE},
                    BondLineCase{{0, 0, 20, 0}, 2, 20, 0, TRUE}, BondLineCase{{0, 0, 20, 0}, 2, 21, 0, FALSE},
                    BondLineCase{{0, 0, 20, 0}, 2, -1, 0, FALSE}, BondLineCase{{0, 0, 10, 10}, 1, 6, 5, TRUE}));

TEST_F(SelectionTest, LabelsComeBeforeAtomsAndAtomsBeforeTexts)
{
    CObjectInfo hit;
    EXPECT_TRUE(s.HitTest(POINT{42, 24}, hit));
    EXPECT_EQ(hit.kind, ObjectAtom);
    EXPECT_EQ(hit.index, a[1]);
    EXPECT_EQ(hit.rect.left, 35);
    // x = 30 lies between the discs, which end at 25 and begin at 35, and the point is 1 away from
    // the bond line.
    EXPECT_TRUE(s.HitTest(POINT{30, 21}, hit));
    EXPECT_EQ(hit.kind, ObjectBond);
    EXPECT_EQ(hit.index, b[0]);
    EXPECT_FALSE(s.HitTest(POINT{30, 30}, hit));

    s.atomLabels.labels.Add(CLabel());
    s.atomLabels.labels[0].rect = CRect(35, 15, 45, 25);
    s.atoms.atoms[a[1]].labelIndex = 0;
    s.userTexts.userTexts.Add(CUserText());
    s.userTexts.userTexts[0].rect = CRect(0, 0, 100, 100);
    // This point lies in the label, in the disc of a[1] and in the text, and the label wins.
    EXPECT_TRUE(s.HitTest(POINT{40, 22}, hit));
    EXPECT_EQ(hit.kind, ObjectAtomLabel);
    EXPECT_TRUE(s.HitTest(POINT{30, 30}, hit));
    EXPECT_EQ(hit.kind, ObjectUserText);
    // The legend now covers the point that hit the text just before, and it takes precedence.
    s.legend.screenRect = CRect(25, 25, 35, 35);
    EXPECT_TRUE(s.HitTest(POINT{30, 30}, hit));
    EXPECT_EQ(hit.kind, ObjectLegend);
    EXPECT_EQ(hit.index, 0);

    s.ClearScreenRects();
    // The corner (0, 0) belonged to the text's rectangle, so a hit here would mean that the
    // rectangle was not cleared.
    EXPECT_TRUE(s.HitTest(POINT{0, 0}, hit) == FALSE);
}

TEST_F(SelectionTest, RectangleSelectionTakesWhatLiesWhollyInside)
{
    s.SelectObject(CObjectInfo(ObjectAtom, a[0]), 1);
    CTypedPtrList<CPtrList, CObjectInfo*> out{10};
    // With FALSE the atom already selected, a[0], is passed over although it lies inside; the
    // calls with TRUE below report it.
    EXPECT_EQ(s.SelectInRect(CRect(10, 10, 46, 30), out, FALSE), 2);
    EXPECT_EQ(Of(out), (Entries{{ObjectAtom, a[1]}, {ObjectBond, b[0]}}));
    // The bond's end at x = 40 on the right edge is not inside.
    CTypedPtrList<CPtrList, CObjectInfo*> edge{10};
    s.SelectInRect(CRect(10, 10, 40, 30), edge, TRUE);
    s.SelectInRect(CRect(10, 10, 41, 30), edge, TRUE);
    // The second call appends to what the first one found, which is why a[0] stands here twice.
    EXPECT_EQ(Of(edge), (Entries{{ObjectAtom, a[0]}, {ObjectAtom, a[0]}, {ObjectBond, b[0]}}));
    while (!edge.IsEmpty())
        delete edge.RemoveHead();
    while (!out.IsEmpty())
        delete out.RemoveHead();
}

TEST_F(SelectionTest, AFrameDrawnTwiceCancelsAndLeavesTheContextAsItWas)
{
    CRecordingDC dc;
    const int rop = dc.GetROP2(), bk = dc.GetBkMode();
    CPen* pen = dc.GetCurrentPen();
    CBrush* brush = dc.GetCurrentBrush();
    const CObjectInfo entry(ObjectAtom, a[0], CRect(10, 20, 30, 40));
    const POINT offset{5, 5};
    EXPECT_EQ(s.DrawSelectionFrame(&dc, entry, &offset, TRUE), 1);
    EXPECT_EQ(s.DrawSelectionFrame(&dc, entry, &offset, TRUE), 1);
    const std::vector<DCCall> lines = dc.CallsNamed("Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args, lines[1].args);
    // The offset is subtracted, and right and bottom lie one pixel inside the rectangle: 30 - 1 -
    // 5 = 24 and 40 - 1 - 5 = 34. The fifth point repeats the first to close the frame.
    EXPECT_EQ(lines[0].args, (std::vector<LONG>{5, 15, 24, 15, 24, 34, 5, 34, 5, 15}));
    for (const DCCall& call : lines) {
        // Drawing with an XOR pen is what makes a second identical frame erase the first, so both
        // calls must use the same points and pen.
        EXPECT_EQ(call.state.rop2, R2_XORPEN);
        EXPECT_EQ(call.state.logPen.lopnStyle, UINT(PS_DOT));
        EXPECT_EQ(call.state.logPen.lopnColor, RGB(255, 255, 0));
        EXPECT_EQ(call.state.bkMode, TRANSPARENT);
    }
    EXPECT_EQ(dc.GetROP2(), rop);
    EXPECT_EQ(dc.GetBkMode(), bk);
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    EXPECT_EQ(dc.GetCurrentBrush(), brush);
    s.SelectObject(entry, 1);
    EXPECT_EQ(s.DrawSelectionFrames(&dc, nullptr, nullptr, FALSE), 1);
}

}  // namespace
