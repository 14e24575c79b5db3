// What lies on top of the picture: the grid, the coordinate system and the two legends (atom
// types, colour differentiation). Each overlay keeps its device rectangle for the view's hit
// tests and dragging, moved by the offset of the view's memory context when there is one.
#include "picturepainter.h"

#include "model/formattedtext.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr COLORREF GridLineColour = RGB(192, 192, 192);
constexpr COLORREF GridTextColour = RGB(128, 128, 128);

// LineTo leaves out its end pixel, so a line drawn to the target's right or bottom stays inside
// it.
void GridLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Relies on the alignment DrawGrid has set: (x, y) is the left end of the number's baseline.
void GridLabel(CDC* dc, int x, int y, int value)
{
    CString text;
    text.Format("%d", value);
    dc->TextOut(x, y, text);
}

// Moves a stored rectangle from the memory context to the view; a null offset leaves it as it is.
void MoveRect(RECT& rect, const POINT* offset)
{
    if (offset)
        rect = {rect.left + offset->x, rect.top + offset->y, rect.right + offset->x, rect.bottom + offset->y};
}

}  // namespace

// The order is the stacking order: the grid lies lowest and a legend covers the coordinate system
// where they meet. The colour criterion decides which legend is drawn, never both.
void CPicturePainter::DrawOverlays(const POINT* offset)
{
    // A rendered picture draws its own grid.
    if (gridShown && !display->rendered)
        DrawGrid();
    if (display->coordSystemShown)
        DrawCoordSystem(offset);
    if (display->legendShown) {
        if (display->colourCriterion == 0)
            DrawLegend(offset);
        else
            DrawColorDiffLegend(offset);
    }
}

// Draws dotted lines with their values, measured either on the paper or in the structure's units.
// Returns 0 without touching the context when the lines would be too dense, otherwise 1.
int CPicturePainter::DrawGrid()
{
    float step[2];
    int increment;
    if (gridUnit != 0) {
        step[0] = scale[0] * gridStepCm;
        step[1] = scale[1] * gridStepCm;
        increment = int(gridStepCm);
    } else {
        // A grid in the structure's units grows with the enlargement: at scale 40, enlargement 0.5
        // and step 1 the lines are 20 pixels apart, while the paper grid above ignores the zoom.
        step[0] = scale[0] * display->enlargement * gridStepAngstrom;
        step[1] = scale[1] * display->enlargement * gridStepAngstrom;
        increment = int(gridStepAngstrom);
    }
    // Besides keeping the grid legible, this guards the loops below: with a step of 0 their
    // position would never reach the target's edge and they would not end.
    if (step[0] < 6 || step[1] < 6)
        return 0;

    CPen pen(PS_DOT, 0, GridLineColour);
    CPen* oldPen = dc->SelectObject(&pen);
    const int perInch = dc->GetDeviceCaps(LOGPIXELSY);
    // A device without a resolution counts as 1 dot per cm instead of giving a height of 0. At 96
    // dots per inch, 0.4 cm makes a font 15 pixels high.
    const float perCm = perInch > 0 ? float(perInch) / 2.54f : 1.0f;
    LOGFONTA lf;
    SetupLogFont(lf, "Arial", int(std::floor(perCm * 0.4f + 0.5f)), 0);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    const COLORREF oldColour = dc->SetTextColor(GridTextColour);

    const RECT& t = target;
    // Each position is computed from the origin and not from the line before, so rounding errors
    // do not add up: with a step of 10.4 the fifth line lies at 52, where adding a rounded 10
    // would reach just 50.
    const auto at = [](float origin, int k, float s) { return int(std::floor(origin + float(k) * s + 0.5f)); };
    // Counting starts in the target's bottom left corner. k begins at 1 because the edges
    // themselves need no line; the values stand along the bottom and the left edge.
    if (gridOrigin == 0) {
        for (int k = 1, x; (x = at(float(t.left), k, step[0])) < t.right; ++k) {
            GridLine(dc, x, t.top, x, t.bottom);
            GridLabel(dc, x, t.bottom, k * increment);
        }
        for (int k = 1, y; (y = at(float(t.bottom), k, -step[1])) > t.top; ++k) {
            GridLine(dc, t.left, y, t.right, y);
            GridLabel(dc, t.left, y, k * increment);
        }
    } else {
        int ox = centre[0], oy = centre[1];
        // The origin follows the picture when it is shifted. The second shift component counts
        // downwards, hence the plus in device y.
        if (gridOrigin == 2) {
            ox += int(display->shift[0] * scale[0]);
            oy += int(display->shift[1] * scale[1]);
        }
        // From the origin outward; lines outside the target are left out.
        const auto vertical = [&](int x, int value) {
            if (x >= t.left && x < t.right) {
                GridLine(dc, x, t.top, x, t.bottom);
                // The values stand along the two lines through the origin: those of vertical lines
                // at oy, those of horizontal lines at ox.
                GridLabel(dc, x, oy, value);
            }
        };
        const auto horizontal = [&](int y, int value) {
            if (y > t.top && y < t.bottom) {
                GridLine(dc, t.left, y, t.right, y);
                GridLabel(dc, ox, y, value);
            }
        };
        // This loop takes the origin's own line with k = 0, and the opposite one starts at 1 so
        // that the line is not drawn twice. If the origin lies left of the target, this loop steps
        // through skipped positions until it reaches the target, and the other ends at once.
        for (int k = 0, x; (x = at(float(ox), k, step[0])) < t.right; ++k)
            vertical(x, k * increment);
        for (int k = 1, x; (x = at(float(ox), k, -step[0])) > t.left; ++k)
            vertical(x, -k * increment);
        for (int k = 0, y; (y = at(float(oy), k, -step[1])) > t.top; ++k)
            horizontal(y, k * increment);
        // Device y grows downwards, so these lines lie below the origin and get negative values.
        for (int k = 1, y; (y = at(float(oy), k, step[1])) < t.bottom; ++k)
            horizontal(y, -k * increment);
    }
    if (dc->IsPrinting()) {
        CGdiObject* framePen = dc->SelectStockObject(BLACK_PEN);
        // The empty brush keeps the frame from painting over the grid just drawn.
        CGdiObject* frameBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(t.left, t.top, t.right - 1, t.bottom - 1);
        dc->SelectObject(static_cast<CPen*>(framePen));
        dc->SelectObject(static_cast<CBrush*>(frameBrush));
    }
    dc->SetTextColor(oldColour);
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
    // Font and pen must be out of the context before their local objects are destroyed on return.
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    return 1;
}

// Projects the three axes as if they started at the rotation centre, then moves the result on the
// device to the placement point. The screen rectangle is stored whether or not the painter is
// painting.
void CPicturePainter::DrawCoordSystem(const POINT* offset)
{
    CCoordSystem& cs = structure->coordSystem;
    const RECT& t = target;
    POINT place;
    switch (cs.alignment) {
    case 0:
        place = {centre[0], centre[1]};
        break;
    case 1:
        place = {t.left, t.top};
        break;
    case 2:
        place = {t.right, t.top};
        break;
    case 3:
        place = {t.left, t.bottom};
        break;
    case 4:
        place = {t.right, t.bottom};
        break;
    default:
        // No placement point: nothing is drawn.
        cs.screenRect = RECT();
        return;
    }
    // The position counts right and up from whichever point was chosen, so a system in the right
    // corners needs a negative x to come inside: from 800, a position of -2 at scale 40 gives 720.
    place.x += LONG(cs.position[0] * scale[0]);
    place.y -= LONG(cs.position[1] * scale[1]);

    // The low seven bits select the axes, 0 for those of the cell and anything else for x, y and
    // z; bit 0x80 separately asks for arrow heads.
    const bool crystal = (cs.type & 0x7F) == 0;
    // Converts the length on paper to the structure's units, so that zooming does not resize the
    // axes: a size of 2 at enlargement 0.5 becomes 4 units.
    const float length = cs.size[0] / display->enlargement;
    const float* o = display->orientation;
    const float* c = display->rotationCentre;
    POINT origin;
    if (!ProjectPoint(c, origin))
        return;
    POINT ends[3], letters[3];
    bool projected[3];
    for (int axis = 0; axis < 3; ++axis) {
        float v[3] = {0, 0, 0};
        // The cell's axes are stored four floats apart, with three used: the third axis starts at
        // element 8.
        if (crystal)
            std::copy_n(structure->cell.matrix + 4 * axis, 3, v);
        else
            v[axis] = 1;
        const float norm = float(VecLength(v));
        // The length is a divisor below. A degenerate cell axis is marked as not projected, which
        // keeps it out of both the box and the drawing.
        if (norm < ZeroLength) {
            projected[axis] = false;
            continue;
        }
        float end[3], letter[3];
        for (int k = 0; k < 3; ++k) {
            // Turns the axis by the orientation and divides by its length, so that long and short
            // cell axes come out equally long before projection.
            const float turned = (o[k] * v[0] + o[4 + k] * v[1] + o[8 + k] * v[2]) / norm;
            end[k] = c[k] + turned * length;
            letter[k] = c[k] + turned * length * 1.2f;
        }
        // Both points are needed: an axis whose letter cannot be projected is left out as a whole.
        projected[axis] = ProjectPoint(end, ends[axis]) && ProjectPoint(letter, letters[axis]);
    }
    // The view origin lands on the placement point.
    const LONG dx = place.x - origin.x, dy = place.y - origin.y;
    // Starting from the placement point keeps the origin inside the box even if no axis could be
    // projected. The letters are not counted in.
    RECT box{place.x, place.y, place.x, place.y};
    for (int axis = 0; axis < 3; ++axis) {
        if (!projected[axis])
            continue;
        ends[axis].x += dx, ends[axis].y += dy;
        letters[axis].x += dx, letters[axis].y += dy;
        box = {std::min(box.left, ends[axis].x), std::min(box.top, ends[axis].y), std::max(box.right, ends[axis].x),
               std::max(box.bottom, ends[axis].y)};
    }
    cs.screenRect = box;
    // Just the stored rectangle is moved; painting below goes on in the context's own coordinates.
    MoveRect(cs.screenRect, offset);
    if (!painting)
        return;

    const COLORREF colour = ResolveColor(cs.colour);
    LOGFONTA lf;
    SetupLogFont(lf, cs.fontFace, int(std::floor(cs.size[1] * scale[1] + 0.5f)), 0);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    const UINT oldAlign = dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    // A thickness of 0.5 at a mean scale of 40 gives a pen 2 pixels wide. If the width rounds to
    // 0, GDI still draws a line of one pixel.
    CPen pen(PS_SOLID, int(std::floor(cs.thickness * 0.1f * meanScale + 0.5f)), colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    static const char names[2][3] = {{'a', 'b', 'c'}, {'x', 'y', 'z'}};
    for (int axis = 0; axis < 3; ++axis) {
        // An axis pointing at the viewer has no length on the device.
        if (!projected[axis] || (ends[axis].x == place.x && ends[axis].y == place.y))
            continue;
        dc->MoveTo(place);
        dc->LineTo(ends[axis]);
        if (cs.type & 0x80) {
            POINT arrow[4];
            BuildArrowHead(arrow, 0.35f, cs.size[0] * meanScale, place, ends[axis]);
            dc->Polygon(arrow, 4);
        }
        const LONG ax = ends[axis].x - place.x, ay = ends[axis].y - place.y;
        // Lets the letter grow away from the origin. An axis running left (ax = -30) gets a
        // right-aligned letter; one running almost straight down (ax = 2, ay = 25) gets a centred
        // letter hanging below its point.
        const UINT horizontal = ax <= -4 ? TA_RIGHT : std::abs(ax) < 4 ? TA_CENTER : TA_LEFT;
        const UINT vertical = ay > 0 && std::abs(ax) <= 4 ? TA_TOP : TA_BASELINE;
        dc->SetTextAlign(horizontal | vertical);
        // The rows of names have no terminating zero, so the length of 1 has to be given.
        dc->TextOut(letters[axis].x, letters[axis].y, &names[crystal ? 0 : 1][axis], 1);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SelectObject(oldFont);
}

// Collects an entry for each atom type to be listed and passes them to DrawLegendEntries. The
// legend's type is a set of bits: 0x01 takes the list from the structure, 0x02 uses the atoms'
// drawn sizes, and bits 4 and 5 choose the form of the name.
void CPicturePainter::DrawLegend(const POINT* offset)
{
    CLegend& legend = structure->legend;
    CArray<int> types;
    if (legend.type & 0x01) {
        structure->GetLegendAtomTypes(types);
    } else {
        for (INT_PTR t = 0; t < structure->atomTypes.types.GetSize(); ++t)
            if (!(structure->atomTypes.types[t].options & AtomTypeNotInLegend))
                types.Add(int(t));
    }
    const CArray<CAtomDesign>& designs = structure->atomDesigns.atomDesigns;
    std::vector<LegendEntry> entries;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        const CAtomType& type = structure->atomTypes.types[types[i]];
        // A type without a valid design has nothing to show and is passed over, so an entry's
        // index need not match its place in types.
        if (type.designIndex < 0 || type.designIndex >= designs.GetSize())
            continue;
        const CAtomDesign& design = designs[type.designIndex];
        LegendEntry entry;
        // With bit 0x02 the symbol follows the zoom like the picture: enlargement 0.5, radius
        // factor 0.4 and ball radius 1.5 give 0.3. Otherwise every symbol has the legend's fixed
        // size.
        entry.size =
            (legend.type & 0x02) ? display->enlargement * display->radiusFactor * design.ballRadius : legend.size[0];
        entry.colours[AtomFill] = ResolveColor(COLORREF(design.interiorColour));
        entry.colours[AtomOutline] = ResolveColor(COLORREF(design.edgeColour));
        entry.colours[AtomPattern] = ResolveColor(COLORREF(design.patternColour));
        entry.widths[0] = int(std::floor(design.edgeThickness * meanScale * 0.1f + 0.5f));
        entry.widths[1] = int(std::floor(design.patternThickness * meanScale * 0.1f + 0.5f));
        entry.style = design.style;
        entry.outline = design.pen;
        entry.fill = design.brush;
        // A type of 0x20 passes 2 here; the mask keeps the choice between 0 and 3.
        GreekEscapes(entry.text, type.GetMarkedName((legend.type >> 4) & 0x03));
        entries.push_back(entry);
    }
    DrawLegendEntries(legend, entries, offset);
}

// Builds entries of equal size from the structure's colour list, differing in fill and text, and
// shares the layout with DrawLegend.
void CPicturePainter::DrawColorDiffLegend(const POINT* offset)
{
    int slots[48];
    LONG colours[48];
    CString texts[48];
    // The call is not told how long the arrays are, so its list must stay within 48 entries; a
    // longer one needs larger arrays here.
    const int count = structure->GetColorDifferentiationLegend(slots, colours, texts);
    CLegend& legend = structure->legend;
    const COLORREF contrast = ResolveColor(0xFFFFFFFF);
    // A negative count is taken as 0, and DrawLegendEntries returns at once for the empty list.
    std::vector<LegendEntry> entries(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        LegendEntry& entry = entries[size_t(i)];
        entry.size = legend.size[0];
        entry.colours[AtomFill] = ResolveColor(COLORREF(colours[i]));
        entry.colours[AtomOutline] = entry.colours[AtomPattern] = contrast;
        entry.widths[0] = 1;
        entry.widths[1] = 0;
        entry.style = entry.outline = entry.fill = 1;
        entry.text = texts[i];
    }
    DrawLegendEntries(legend, entries, offset);
}

// Measures all entries first to size the box, then draws symbols and texts from top to bottom. An
// entry's size is the radius of its symbol on paper.
void CPicturePainter::DrawLegendEntries(CLegend& legend, const std::vector<LegendEntry>& entries, const POINT* offset)
{
    // The layout below reads entries[0] and so needs at least one entry.
    if (entries.empty())
        return;
    const int n = int(entries.size());
    float total = 0, largest = 0;
    for (const LegendEntry& entry : entries) {
        total += entry.size;
        largest = std::max(largest, entry.size);
    }
    const int height = int(std::floor(legend.size[1] * scale[1] + 0.5f));
    const int flags = int(legend.fontAttributes);
    int widest = 0;
    for (const LegendEntry& entry : entries) {
        CRect bounds;
        DrawEscapedText(dc, dc, 0, 0, entry.text, legend.fontFace, height, flags, 0, TRUE, &bounds);
        widest = std::max(widest, bounds.Width());
    }
    // The width is the largest diameter with a tenth added, plus the widest text; the height is
    // the sum of the diameters plus 0.1 per entry. Radii of 0.5 and 0.3 at scale 40 with a text 60
    // wide give 44 + 60 = 104 by (1.6 + 0.2) * 40 = 72.
    const SIZE extent{LONG(largest * 2.2f * scale[0] + float(widest)), LONG((2 * total + 0.1f * float(n)) * scale[1])};
    RECT box;
    legend.GetPlacementRect(&box, extent, target, scale);
    legend.screenRect = box;
    MoveRect(legend.screenRect, offset);
    // The rectangle has been stored by now, so a pass that does not paint can stop here.
    if (!painting || CRect(box).IsRectEmpty())
        return;

    const COLORREF colour = ResolveColor(legend.colour);
    CBrush background(backgroundColour);
    CBrush* oldBrush = dc->SelectObject(&background);
    CPen frame;
    const int frameWidth = int(meanScale * legend.thickness);
    // Without a thickness the box has no frame at all. A positive thickness that truncates to a
    // width of 0 still gives a line of one pixel.
    if (legend.thickness > 0)
        frame.CreatePen(PS_SOLID, frameWidth, colour);
    else
        frame.CreatePen(PS_NULL, 0, colour);
    CPen* oldPen = dc->SelectObject(&frame);
    // Also fills the box with the background colour, which hides the picture beneath the legend.
    dc->Rectangle(&box);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    const COLORREF oldColour = dc->SetTextColor(colour);
    const UINT oldAlign = dc->SetTextAlign(TA_TOP | TA_LEFT);
    // Symbols are centred in a column 2.2 times the largest radius wide, and the texts begin where
    // it ends, so they line up whatever each symbol's size.
    const int x = int(largest * 1.1f * scale[0] + float(box.left));
    const int textX = int(largest * 2 * 1.1f * scale[0] + float(box.left));
    const int textRaise = int(std::floor(legend.size[1] * 0.45f * scale[1] + 0.5f));
    // y is the centre of the current symbol; the first one lies its radius plus half a gap below
    // the top.
    int y = int((entries[0].size + 0.05f) * scale[1] + float(box.top));
    for (int i = 0; i < n; ++i) {
        const LegendEntry& entry = entries[size_t(i)];
        DrawAtomShape(dc, entry.colours, entry.widths, entry.style, entry.outline, entry.fill, x, y,
                      int(entry.size * scale[0]), int(entry.size * scale[1]));
        DrawEscapedText(dc, dc, textX, y - textRaise, entry.text, legend.fontFace, height, flags, 0, FALSE, nullptr);
        // From centre to centre it is both radii plus the gap. With radii 0.5 and 0.3 at scale 40
        // the centres lie 22 and 22 + 36 = 58 below the top; radius and half gap of the last one,
        // 14, end at the box's height of 72.
        if (i + 1 < n)
            y += int(std::floor((entry.size + entries[size_t(i + 1)].size + 0.1f) * scale[1] + 0.5f));
    }
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColour);
}
