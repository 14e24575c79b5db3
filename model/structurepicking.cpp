/*
 * Finds which part of the structure lies under a screen point or inside a screen rectangle, draws
 * frames around selected parts, and resets the stored screen geometry. The tests read the
 * rectangles, lines and half sizes kept in the atoms, bonds, labels and texts, so these must match
 * the current picture before a pick is made. HitTest runs the point tests in a fixed order of
 * preference, and those for atoms, bonds and their labels share WalkPickableAtoms. SelectInRect
 * goes through the arrays directly and takes no account of depth. The frames are drawn by
 * inverting pixels, so drawing them again removes them.
 */
#include "structure.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

LONG RoundHalfUp(double value)
{
    // Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut toward
    // zero.
    return LONG(std::floor(value + 0.5));
}

bool Contains(const RECT& rect, LONG x, LONG y)
{
    // The right and bottom edges are outside, as usual for a Windows RECT, so an empty rectangle
    // contains no point.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

bool Contains(const RECT& rect, const POINT& p)
{
    return Contains(rect, p.x, p.y);
}

// Drawn (not empty) and lying wholly inside the rectangle.
bool LiesInside(const RECT& object, const RECT& rect)
{
    // Without the emptiness test a cleared rectangle 0,0,0,0 would count as inside 0,0,100,100 and
    // select something that is not on screen.
    return !CRect(object).IsRectEmpty() && object.left >= rect.left && object.right <= rect.right &&
           object.top >= rect.top && object.bottom <= rect.bottom;
}

}  // namespace

// Turns the point into the line's own frame and compares whole pixels there; line holds x1, y1,
// x2, y2. For a line from 0,0 to 10,0 and a tolerance of 3, the point 4,3 gives along 4 and across
// 3 and hits. The point 11,0 gives along 11 and misses, because the tolerance widens the line but
// does not lengthen it.
BOOL CStructure::HitTestBondLine(const LONG* line, int tolerance, int x, int y)
{
    const double dx = line[2] - line[0], dy = line[3] - line[1];
    const double px = x - line[0], py = y - line[1];
    // A line whose ends share a pixel, such as a bond seen end on, has no direction, so the
    // distance to that pixel decides.
    if (dx == 0 && dy == 0)
        return RoundHalfUp(std::sqrt(px * px + py * py)) <= tolerance;
    const double angle = std::atan2(dy, dx);
    const LONG along = RoundHalfUp(px * std::cos(angle) + py * std::sin(angle));
    const LONG across = RoundHalfUp(py * std::cos(angle) - px * std::sin(angle));
    return along >= 0 && along <= RoundHalfUp(std::sqrt(dx * dx + dy * dy)) && std::labs(across) <= tolerance;
}

// Calls visit for each pickable atom, from the last entry of depthOrder to the first, with the
// indices of its bonds. A result of 0 or more stops the walk and is returned; a negative one goes
// on to the next atom. Where objects overlap, the first visited therefore wins, and all callers
// depend on that order.
template <class Visit>
int CStructure::WalkPickableAtoms(Visit visit) const
{
    std::vector<int> chain;
    for (auto it = atoms.depthOrder.rbegin(); it != atoms.depthOrder.rend(); ++it) {
        // Face centres share this list with the atoms and are marked by a flag bit, so the entry
        // must be tested before it is used as an atom index.
        if (*it & DepthOrderFaceCentre)
            continue;
        const int index = int(*it);
        // The list can outlast a change to the atom array, so an entry past its end is passed
        // over.
        if (index >= atoms.atoms.GetSize())
            continue;
        const CAtom& atom = atoms.atoms[index];
        // Points without a site, such as the cell corners, have a negative parmIndex and cannot be
        // picked.
        if (atom.IsHidden() || atom.code.parmIndex < 0)
            continue;
        bonds.GetAtomBondIndices(index, atom, chain);
        const int hit = visit(index, atom, chain);
        if (hit >= 0)
            return hit;
    }
    return -1;
}

// Returns a bond index or an atom index, and bondHit tells which. At each atom its bonds are tried
// before the atom itself.
int CStructure::HitTestAtomsAndBonds(POINT point, BOOL& bondHit) const
{
    bondHit = FALSE;
    return WalkPickableAtoms([&](int index, const CAtom& atom, const std::vector<int>& chain) {
        for (const int b : chain) {
            const CBond& bond = bonds.bonds[b];
            if (bond.IsHidden() || bond.kind != BondKindOrdinary)
                continue;
            // Each bond is tried from its end nearer the viewer's back.
            const int other = bond.atom1 == index ? bond.atom2 : bond.atom1;
            // At equal depth neither end is skipped, so the bond is tried from both; the second
            // try does no harm.
            if (atom.viewPosition[2] > atoms.atoms[other].viewPosition[2])
                continue;
            // The rectangle is a cheap first test that spares most bonds the trigonometry.
            if (Contains(bond.hitRect, point) &&
                HitTestBondLine(bond.screenLine, bond.hitThickness, point.x, point.y)) {
                bondHit = TRUE;
                return b;
            }
        }
        // The offset must fit the half sizes and also a circle whose squared radius is their
        // product. With both half sizes 10, an offset of 6,8 gives 100 and hits, while 8,8 gives
        // 128 and misses. The 64-bit type keeps the squares from overflowing.
        const long long dx = std::llabs(point.x - atom.screenCentre[0]);
        const long long dy = std::llabs(point.y - atom.screenCentre[1]);
        const long long hx = atom.screenHalfSize[0], hy = atom.screenHalfSize[1];
        // An atom without screen data was not drawn.
        if ((hx != 0 || hy != 0) && dx <= hx && dy <= hy && dx * dx + dy * dy <= hx * hy)
            return index;
        return -1;
    });
}

int CStructure::HitTestAtomLabels(POINT point) const
{
    // Labels are reached through their atoms, so the label of a hidden atom cannot be picked. A
    // negative labelIndex means no label.
    return WalkPickableAtoms([&](int, const CAtom& atom, const std::vector<int>&) {
        const LONG label = atom.labelIndex;
        return label >= 0 && Contains(atomLabels.labels[label].rect, point) ? int(label) : -1;
    });
}

int CStructure::HitTestBondLabels(POINT point) const
{
    // No depth test is needed here, since finding the same label from either end of the bond gives
    // the same answer.
    return WalkPickableAtoms([&](int, const CAtom&, const std::vector<int>& chain) {
        for (const int b : chain) {
            const CBond& bond = bonds.bonds[b];
            if (!bond.IsHidden() && bond.kind == BondKindOrdinary && bond.labelIndex >= 0 &&
                Contains(bondLabels.labels[bond.labelIndex].rect, point))
                return int(bond.labelIndex);
        }
        return -1;
    });
}

// User texts belong to no atom, so the first match in list order wins.
int CStructure::HitTestUserTexts(POINT point) const
{
    for (INT_PTR i = 0; i < userTexts.userTexts.GetSize(); ++i)
        if (Contains(userTexts.userTexts[i].rect, point))
            return int(i);
    return -1;
}

// The first test that hits decides, so the legend and coordinate system cover everything else and
// user texts come last. On a miss out keeps its old value.
BOOL CStructure::HitTest(POINT point, CObjectInfo& out) const
{
    BOOL bondHit = FALSE;
    if (Contains(legend.screenRect, point))
        out = CObjectInfo(ObjectLegend, 0);
    else if (Contains(coordSystem.screenRect, point))
        out = CObjectInfo(ObjectCoordinateSystem, 0);
    else if (const int bondLabel = HitTestBondLabels(point); bondLabel >= 0)
        out = CObjectInfo(ObjectBondLabel, bondLabel);
    else if (const int atomLabel = HitTestAtomLabels(point); atomLabel >= 0)
        out = CObjectInfo(ObjectAtomLabel, atomLabel);
    else if (const int object = HitTestAtomsAndBonds(point, bondHit); object >= 0)
        out = CObjectInfo(bondHit ? ObjectBond : ObjectAtom, object);
    else if (const int userText = HitTestUserTexts(point); userText >= 0)
        out = CObjectInfo(ObjectUserText, userText);
    else
        return FALSE;
    // The rectangle is looked up by kind and index, so this must follow the choice above.
    GetObjectScreenRect(out);
    return TRUE;
}

// Appends a new CObjectInfo for each object found. The list holds plain pointers, so the caller
// has to delete them.
int CStructure::SelectInRect(const RECT& rect, CTypedPtrList<CPtrList, CObjectInfo*>& out, BOOL includeSelected) const
{
    std::set<std::pair<LONG, LONG>> selected;
    // Objects are matched by kind and index, not by pointer, because the entries made below are
    // new objects. The set stays empty when selected objects are wanted too.
    if (!includeSelected) {
        POSITION pos = selection.GetHeadPosition();
        while (pos != nullptr) {
            const CObjectInfo* entry = selection.GetNext(pos);
            selected.emplace(entry->kind, entry->index);
        }
    }
    auto take = [&](LONG kind, INT_PTR index, const RECT& objectRect) {
        if (selected.count({kind, LONG(index)}) == 0)
            out.AddTail(new CObjectInfo(kind, LONG(index), objectRect));
    };
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        if (atom.code.parmIndex >= 0 && !atom.IsHidden() && LiesInside(atom.GetScreenRect(), rect))
            take(ObjectAtom, i, atom.GetScreenRect());
    }
    for (INT_PTR i = FirstRealBond; i < bonds.bonds.GetSize(); ++i) {
        const CBond& bond = bonds.bonds[i];
        // Both ends of the drawn line must be inside, but the hit rectangle may stick out. Its
        // emptiness marks a bond that was not drawn.
        if (bond.kind == BondKindOrdinary && !bond.IsHidden() && !CRect(bond.hitRect).IsRectEmpty() &&
            Contains(rect, bond.screenLine[0], bond.screenLine[1]) &&
            Contains(rect, bond.screenLine[2], bond.screenLine[3]))
            take(ObjectBond, i, bond.hitRect);
    }
    for (INT_PTR i = 0; i < atomLabels.labels.GetSize(); ++i)
        if (LiesInside(atomLabels.labels[i].rect, rect))
            take(ObjectAtomLabel, i, atomLabels.labels[i].rect);
    for (INT_PTR i = 0; i < bondLabels.labels.GetSize(); ++i)
        if (LiesInside(bondLabels.labels[i].rect, rect))
            take(ObjectBondLabel, i, bondLabels.labels[i].rect);
    for (INT_PTR i = 0; i < userTexts.userTexts.GetSize(); ++i)
        if (LiesInside(userTexts.userTexts[i].rect, rect))
            take(ObjectUserText, i, userTexts.userTexts[i].rect);
    if (LiesInside(coordSystem.screenRect, rect))
        take(ObjectCoordinateSystem, 0, coordSystem.screenRect);
    if (LiesInside(legend.screenRect, rect))
        take(ObjectLegend, 0, legend.screenRect);
    // Entries that were in the list before the call are counted as well.
    return int(out.GetCount());
}

// Draws with XOR, so a second call with the same arguments restores the picture. On black the
// frame is yellow, on white it is blue.
int CStructure::DrawSelectionFrame(CDC* dc, const CObjectInfo& entry, const POINT* offset, BOOL dotted) const
{
    CRect r = entry.rect;
    if (offset != nullptr)
        r.OffsetRect(-offset->x, -offset->y);
    // Right and bottom are exclusive, hence the -1. The first corner is repeated to close the
    // outline.
    const POINT frame[5] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    // The pen is a local object, and RestoreDC must take it out of the device context before it is
    // destroyed.
    const int saved = dc->SaveDC();
    CPen pen(dotted ? PS_DOT : PS_SOLID, 0, RGB(255, 255, 0));
    dc->SelectObject(&pen);
    dc->SelectStockObject(HOLLOW_BRUSH);
    dc->SetROP2(R2_XORPEN);
    // Otherwise the gaps of a dotted pen would be drawn in the background colour and change those
    // pixels too.
    dc->SetBkMode(TRANSPARENT);
    dc->Polyline(frame, 5);
    dc->RestoreDC(saved);
    return 1;
}

// A null list stands for the structure's own selection. To erase frames, pass the same entries,
// offset and style as when they were drawn.
int CStructure::DrawSelectionFrames(CDC* dc, const CTypedPtrList<CPtrList, CObjectInfo*>* list, const POINT* offset,
                                    BOOL dotted) const
{
    const CTypedPtrList<CPtrList, CObjectInfo*>& entries = list != nullptr ? *list : selection;
    int drawn = 0;
    POSITION pos = entries.GetHeadPosition();
    while (pos != nullptr)
        drawn += DrawSelectionFrame(dc, *entries.GetNext(pos), offset, dotted);
    return drawn;
}

// Zero half sizes and empty rectangles are what the tests above take as not drawn, so old geometry
// cannot be hit.
void CStructure::ClearScreenRects()
{
    for (CArray<CAtom>* list : {&atoms.atoms, &atoms.faceCentres})
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            CAtom& atom = (*list)[i];
            atom.screenCentre[0] = atom.screenCentre[1] = 0;
            atom.screenHalfSize[0] = atom.screenHalfSize[1] = 0;
        }
    // The reset values are taken from a default bond, so they follow its constructor.
    const CBond empty;
    for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i) {
        CBond& bond = bonds.bonds[i];
        std::copy_n(empty.screenLine, 4, bond.screenLine);
        bond.hitRect = empty.hitRect;
        bond.hitThickness = empty.hitThickness;
    }
    for (CLabels* labels : {&atomLabels, &bondLabels})
        for (INT_PTR i = 0; i < labels->labels.GetSize(); ++i)
            labels->labels[i].rect.SetRectEmpty();
    for (INT_PTR i = 0; i < userTexts.userTexts.GetSize(); ++i)
        userTexts.userTexts[i].rect.SetRectEmpty();
    legend.screenRect = RECT();
    coordSystem.screenRect = RECT();
}
