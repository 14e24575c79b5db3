// Texts in the rendered picture: OpenGL has none, so each text is drawn by the drawing layer into
// a 1-bit bitmap and put into the frame buffer at a raster position. Atom and bond labels, the
// user texts, both legends and the coordinate system with its letters.
#include "picturerenderer.h"
#include "picturegeometry.h"

#include "model/base/matrix.h"
#include "model/formattedtext.h"
#include "model/structure.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/rasterops.h"
#include "platform/gl/wgl.h"

#include <algorithm>
#include <cmath>
#include <vector>

// One row of a legend: its sphere and its text.
struct LegendRow {
    float radius;  // cm
    COLORREF colour;
    // From 0, invisible, to 255, opaque; it is passed straight to glColor4ub.
    BYTE alpha;
    float emission[3];
    float specular[3];
    float shininess;
    CString text;
};

namespace {

// Sets the current colour with full alpha, so a translucent colour left by an earlier sphere does
// not carry over.
void Colour(COLORREF colour)
{
    glColor3ub(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Rounds towards minus infinity, unlike a cast to int. Callers add 0.5 first to round to the
// nearest: -2.6 becomes -2.1 and then -3, where a cast would give -2.
int Floor(double v)
{
    return int(std::floor(v));
}

}  // namespace

// Runs the same text routine as the drawing, but with the measuring flag set and a rectangle to
// fill. The rectangle is relative to the text origin, so its left and top may differ from zero;
// DrawTextImage shifts by them.
CRect CPictureRenderer::MeasureText(const char* markup, int height, const char* face, int fontFlags,
                                    int escapement) const
{
    CRect extent;
    DrawEscapedText(targetDC, targetDC, 0, 0, markup, face, height, fontFlags, escapement, TRUE, &extent);
    return extent;
}

// Measures the text, draws it into a bitmap of that size, turns the rows over and hands them to
// glBitmap. The point is in the coordinates of the current matrices, and the image's lower left
// corner lands there. Empty text draws nothing.
void CPictureRenderer::DrawTextImage(const char* markup, COLORREF colour, int height, const char* face, int fontFlags,
                                     int escapement, const float* point)
{
    const CRect extent = MeasureText(markup, height, face, fontFlags, escapement);
    const int h = extent.Height();
    if (extent.Width() <= 0 || h <= 0)
        return;
    // Whole 32-bit words per row: OpenGL's default unpack alignment of 4 takes the rows as they are.
    const int w = (extent.Width() / 32 + 1) * 32;
    // One plane of one bit per pixel. The width rounds up past the text: 50 pixels become 64, and
    // exactly 32 also become 64.
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(w, h, 1, 1, nullptr))
        return;
    {
        CDC memory;
        memory.CreateCompatibleDC(targetDC);
        CBitmap* old = memory.SelectObject(&bitmap);
        // Black text on white leaves the text's bits 0 and the ground's bits 1. The DSTINVERT
        // below swaps them, because glBitmap paints the 1 bits and leaves the picture untouched
        // under the 0 bits.
        memory.PatBlt(0, 0, w, h, WHITENESS);
        memory.SetTextColor(RGB(0, 0, 0));
        // The negative offsets move the measured box to the bitmap's corner, so that turned text,
        // which may reach left of or above its origin, is not cut off.
        DrawEscapedText(&memory, targetDC, -extent.left, -extent.top, markup, face, height, fontFlags, escapement,
                        FALSE, nullptr);
        memory.PatBlt(0, 0, w, h, DSTINVERT);
        // The bitmap has to be out of the device context before its bits are read and before the
        // context is destroyed at the end of this block.
        memory.SelectObject(old);
    }
    // As w is a multiple of 32, this is a multiple of 4 and there are no padding bytes to allow
    // for: 64 pixels give 8 bytes a row.
    const size_t rowBytes = size_t(w / 8);
    std::vector<GLubyte> rows(rowBytes * size_t(h)), flipped(rows.size());
    bitmap.GetBitmapBits(DWORD(rows.size()), rows.data());
    // The bitmap runs from the top down, OpenGL's from the bottom up.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.data() + size_t(h - 1 - y) * rowBytes, rowBytes, flipped.data() + size_t(y) * rowBytes);
    // The colour must be set before the raster position, because glRasterPos stores the current
    // colour with the position and glBitmap paints with the stored one.
    Colour(colour);
    glRasterPos3f(point[0], point[1], point[2]);
    glBitmap(w, h, 0, 0, 0, 0, flipped.data());
}

int CPictureRenderer::DrawTextBitmap(const char* text, COLORREF colour, int height, const char* face, int fontFlags,
                                     const float* point)
{
    DrawTextImage(text, colour, height, face, fontFlags, 0, point);
    return 1;
}

// Projects a view point to whole pixels, with the picture's centre as origin of the projection. It
// writes two values, x and y, so DrawBondLabel can fill one array of four with two calls.
void CPictureRenderer::ScreenPoint(const float* view, LONG* out) const
{
    const int centre[2] = {width / 2, height / 2};
    const float scale[2] = {pixelsPerCmX, pixelsPerCmY};
    POINT p{centre[0], centre[1]};
    float e;
    ProjectViewPoint(*display, scale, centre, view, p, e);
    out[0] = p.x;
    out[1] = p.y;
}

// Moves the point by the label's offset, works out the text height in pixels, shifts the anchor
// for the alignment and draws. The screen argument holds x and y of both bond atoms in pixels, or
// is null for an atom label, which has no direction to run along. Returns 0 if the anchor is too
// near the eye.
int CPictureRenderer::DrawLabelText(const CLabel& label, const float* point, const char* text, const LONG* screen)
{
    const float enlargement = display->enlargement;
    const float view[3] = {point[0] + label.offset[0], point[1] + label.offset[1], point[2] + label.offset[2]};
    float anchor[3];
    ScenePosition(view, anchor);
    float m = 1;
    if (IsCentral()) {
        // An anchor at or behind the eye (0.01 cm or less before it) has no size to be drawn in.
        float e;
        if (!PerspectiveEnlargement(*display, view, std::nextafter(0.01f, 1.0f), e))
            return 0;
        // The size relative to a label without perspective: an enlargement of 3 at the anchor
        // against 2 for the picture makes the text 1.5 times as high.
        m = e / enlargement;
    }
    // A size of 0.5 at enlargement 2 and 40 pixels per cm gives 40 pixels. The limits keep at
    // least one pixel and stop a label close to the eye from growing beyond the picture's height.
    const int pixels = std::min(std::max(1, int(label.size * m * enlargement * pixelsPerCmY)), height);
    const int flags = int(label.fontAttributes) &
                      (FontFlagBold | FontFlagItalic | FontFlagUnderline | FontFlagStrikeOut | FontFlagSymbol);
    // Text is measured in pixels but the anchor is in scene units; these factors convert the one
    // to the other. At 40 pixels per cm, enlargement 2 and m = 1, a pixel is 0.0125 units.
    const float toAngstromX = m / (pixelsPerCmX * enlargement), toAngstromY = m / (pixelsPerCmY * enlargement);
    int escapement = 0;
    if (label.alignment == LabelParallel && screen) {
        // P is the left end (the second atom's on a tie), Q the other; screen y grows downwards.
        const bool secondLeft = screen[2] <= screen[0];
        const LONG* p = secondLeft ? screen + 2 : screen;
        const LONG* q = secondLeft ? screen : screen + 2;
        double a = 0;
        // Two atoms on the same pixel give no direction, so the text stays level.
        if (p[0] != q[0] || p[1] != q[1]) {
            // The y difference is reversed to make upward angles positive. From P (100, 200) to Q
            // (300, 100) it is atan2(100, 200), or 26.57 degrees, and the escapement below, in
            // tenths of a degree, becomes 266.
            a = std::atan2(double(p[1] - q[1]), double(q[0] - p[0])) * RadToDeg;
            if (a < 0)
                a += 360;
        }
        escapement = Floor(a * 10 + 0.5);
        const double radians = a / RadToDeg;
        const CRect upright = MeasureText(text, pixels, label.fontName, flags, 0);
        // Half the upright width, negative, so the anchor moves back along the line and the text
        // is centred on it: a width of 41 gives -20.
        const int f = Floor(0.5 - upright.Width() / 2.0);
        // Along the text's direction: (cos a, -sin a) on the screen, (cos a, sin a) in the scene.
        anchor[0] += float(f * std::cos(radians)) * toAngstromX;
        anchor[1] += float(f * std::sin(radians)) * toAngstromY;
        // The turned box differs in size and position from the upright one, so it is measured
        // again for the vertical shift below.
        const CRect turned = MeasureText(text, pixels, label.fontName, flags, escapement);
        // Since P is the left end, angles lie in 0 to 90 or 270 to 360; this picks bonds that are
        // level or rise to the right.
        if (a < 180)
            anchor[0] -= float(std::sin(radians)) * label.size;
        anchor[1] += float(turned.top) * toAngstromY;
    } else if (label.alignment >= LabelCentred && label.alignment <= LabelLeft) {
        const CRect extent = MeasureText(text, pixels, label.fontName, flags, 0);
        const float w = float(extent.Width()) * toAngstromX, h = float(extent.Height()) * toAngstromY;
        // LabelLeft puts the whole text to the left of the anchor, LabelCentred half of it, and
        // the remaining alignment starts the text at the anchor. In each case the text is centred
        // vertically.
        anchor[0] -= label.alignment == LabelCentred ? w / 2 : label.alignment == LabelLeft ? w : 0.0f;
        anchor[1] -= h / 2;
    }
    DrawTextImage(text, ResolveColor(COLORREF(label.colour)), pixels, label.fontName, flags, escapement, anchor);
    return 1;
}

// Returns 0 if there is no label, no site or no text. The parmIndex test must come before the
// lookup in sites, which uses it as an index.
int CPictureRenderer::DrawAtomLabel(int index)
{
    const CAtom& atom = structure->atoms.atoms[index];
    if (atom.labelIndex < 0 || atom.code.parmIndex < 0)
        return 0;
    const CLabel& label = structure->atomLabels.labels[atom.labelIndex];
    CString text;
    if (!label.GetAtomText(text, index, atom, structure->parms.sites[atom.code.parmIndex]) || text.IsEmpty())
        return 0;
    return DrawLabelText(label, atom.viewPosition, text, nullptr);
}

// Builds the text, takes the middle of the two atoms as the anchor and passes their screen
// positions on for labels that run along the bond.
int CPictureRenderer::DrawBondLabel(int index)
{
    const CBond& bond = structure->bonds.bonds[index];
    if (bond.labelIndex < 0)
        return 0;
    const CLabel& label = structure->bondLabels.labels[bond.labelIndex];
    const CAtom& a1 = structure->atoms.atoms[bond.atom1];
    const CAtom& a2 = structure->atoms.atoms[bond.atom2];
    // These placeholders reach GetBondText unchanged unless the label shows a length; the distance
    // is not worked out for other labels.
    float length = -999, uncertainty = -999;
    if (label.IsBondLengthLabel())
        structure->CalcDistance(a1.code, a2.code, length, uncertainty);
    CString text;
    if (!label.GetBondText(text, index, length, uncertainty) || text.IsEmpty())
        return 0;
    const float middle[3] = {(a1.viewPosition[0] + a2.viewPosition[0]) / 2,
                             (a1.viewPosition[1] + a2.viewPosition[1]) / 2,
                             (a1.viewPosition[2] + a2.viewPosition[2]) / 2};
    // Laid out as x1, y1, x2, y2, the order in which DrawLabelText reads it.
    LONG screen[4];
    ScreenPoint(a1.viewPosition, screen);
    ScreenPoint(a2.viewPosition, screen + 2);
    return DrawLabelText(label, middle, text, screen);
}

// Draws the texts at page positions given in cm. The coordinates go out in pixels, so the matrices
// must already be set to a frame measured in pixels. Lighting is off meanwhile, so that the raster
// colour is the text's own, and is turned on again only if it was on.
int CPictureRenderer::DrawUserTexts()
{
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    for (INT_PTR i = 0; i < structure->userTexts.userTexts.GetSize(); ++i) {
        CUserText& userText = structure->userTexts.userTexts[i];
        CString expanded, markup;
        // Fields are filled in first, so Greek escapes that come from a field's value are
        // converted too.
        structure->ExpandTextFields(expanded, userText.text);
        GreekEscapes(markup, expanded);
        const float x = userText.position[0] * pixelsPerCmX;
        float y = userText.position[1] * pixelsPerCmY;
        const int pixels = std::max(1, int(userText.size * pixelsPerCmY));
        // This is a reference into the structure: the height and width set below stay in the
        // stored font after drawing.
        LOGFONTA& font = userText.font;
        font.lfHeight = pixels;
        font.lfWidth = 0;
        // Weights above 500 count as bold, so 700 is bold and 400 is not.
        const int flags = (font.lfWeight > 500 ? FontFlagBold : 0) | (font.lfItalic ? FontFlagItalic : 0) |
                          (font.lfUnderline ? FontFlagUnderline : 0) | (font.lfStrikeOut ? FontFlagStrikeOut : 0) |
                          (font.lfCharSet == SYMBOL_CHARSET ? FontFlagSymbol : 0);
        {
            // The font is selected just to read its descent. Lowering the image by that amount
            // lets descenders hang below the given position. The old font goes back before this
            // one is destroyed at the end of the block.
            CFont selected;
            selected.CreateFontIndirect(&font);
            CFont* old = targetDC->SelectObject(&selected);
            TEXTMETRICA metrics{};
            targetDC->GetTextMetrics(&metrics);
            targetDC->SelectObject(old);
            y -= float(metrics.tmDescent);
        }
        const float point[3] = {x, y, 0};
        DrawTextImage(markup, ResolveColor(COLORREF(userText.colour)), pixels, font.lfFaceName, flags, 0, point);
    }
    if (lit)
        glEnable(GL_LIGHTING);
    return 1;
}

// Takes the legend's width and height in pixels. In a picture of 800 by 600, a box placed at left
// 10, top 20, right 110, bottom 70 becomes -390, 280, -290, 230. The top is therefore larger than
// the bottom.
RECT CPictureRenderer::LegendBox(int u, int v) const
{
    // Placed as the painter places it, in pixels from the top left corner (so that both round
    // alike), then taken into the overlay's frame: origin at the centre, y upward.
    const float scale[2] = {pixelsPerCmX, pixelsPerCmY};
    RECT placed;
    structure->legend.GetPlacementRect(&placed, SIZE{u, v}, RECT{0, 0, width, height}, scale);
    return RECT{placed.left - width / 2, height / 2 - placed.top, placed.right - width / 2, height / 2 - placed.bottom};
}

// Draws in the overlay's pixel frame; a thickness of zero or less means no frame. The thickness in
// cm becomes a line width in pixels, and the former width is put back afterwards.
void CPictureRenderer::DrawLegendFrame(const RECT& box, COLORREF colour) const
{
    const float thickness = structure->legend.thickness;
    if (thickness <= 0)
        return;
    GLfloat oldWidth = 1;
    glGetFloatv(GL_LINE_WIDTH, &oldWidth);
    glLineWidth(pixelsPerCm * thickness);
    Colour(colour);
    glBegin(GL_LINE_LOOP);
    glVertex2i(box.left, box.top);
    glVertex2i(box.right, box.top);
    glVertex2i(box.right, box.bottom);
    glVertex2i(box.left, box.bottom);
    glEnd();
    glLineWidth(oldWidth);
}

// Collects one row per atom type and leaves the layout to DrawLegendRows. Returns the number of
// rows, or 0 if none is left.
int CPictureRenderer::DrawAtomTypeLegend()
{
    const CLegend& legend = structure->legend;
    const CArray<CAtomType>& types = structure->atomTypes.types;
    CArray<int> listed;
    // Bit 1 takes the list the structure puts together; without it, the types not marked as left
    // out are listed.
    if (legend.type & 1) {
        structure->GetLegendAtomTypes(listed);
    } else {
        for (INT_PTR t = 0; t < types.GetSize(); ++t)
            if (!(types[t].options & AtomTypeNotInLegend))
                listed.Add(int(t));
    }
    const CArray<CAtomDesign>& designs = structure->atomDesigns.atomDesigns;
    std::vector<LegendRow> rows;
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
        const CAtomType& type = types[listed[i]];
        // A type without a design has no symbol to show.
        if (type.designIndex < 0 || type.designIndex >= designs.GetSize())
            continue;
        const CAtomDesign& design = designs[type.designIndex];
        LegendRow row;
        // With bit 2 the spheres are as large as the balls of the picture; otherwise they share
        // one fixed size from the legend.
        row.radius =
            (legend.type & 2) ? display->radiusFactor * display->enlargement * design.ballRadius : legend.size[0];
        row.colour = ResolveColor(COLORREF(design.interiorColour));
        // An opacity of 1 gives 255 and 0.5 gives 127.
        row.alpha = GLubyte(int(design.opacity * 255) & 0xFF);
        std::copy_n(design.emissive, 3, row.emission);
        std::copy_n(design.specular, 3, row.specular);
        row.shininess = design.shininess;
        // The bits above the lowest four choose the form of the name.
        GreekEscapes(row.text, type.GetMarkedName(legend.type >> 4));
        rows.push_back(row);
    }
    // DrawLegendRows reads the first row without a test, so an empty list has to stop here.
    if (rows.empty())
        return 0;
    DrawLegendRows(rows, ResolveColor(legend.colour));
    return int(rows.size());
}

// Shows one sphere per colour of the current criterion, with criterion 0 meaning there is nothing
// to explain. Returns 1 if a legend was drawn.
int CPictureRenderer::DrawColorLegend()
{
    if (display->colourCriterion == 0)
        return 0;
    const CLegend& legend = structure->legend;
    int entries[48];
    LONG colours[48];
    CString texts[48];
    // The arrays have 48 places, so the count is held to that before the loop reads them.
    const int count = std::min(structure->GetColorDifferentiationLegend(entries, colours, texts), 48);
    if (count <= 0)
        return 0;
    std::vector<LegendRow> rows;
    // The rows have no atom design behind them, so they get fixed values: opaque, no emission,
    // white highlights and the largest shininess OpenGL accepts.
    for (int i = 0; i < count; ++i)
        rows.push_back(
            LegendRow{legend.size[0], ResolveColor(COLORREF(colours[i])), 255, {0, 0, 0}, {1, 1, 1}, 128, texts[i]});
    DrawLegendRows(rows, ResolveColor(ContrastColour));
    return 1;
}

// Goes over the rows twice: first to find the box's size, then to draw spheres and names from the
// top down. Expects at least one row and a frame measured in pixels.
void CPictureRenderer::DrawLegendRows(const std::vector<LegendRow>& rows, COLORREF textColour)
{
    const CLegend& legend = structure->legend;
    float largest = 0, sum = 0;
    int textWidth = 0;
    const int fontPixels = Floor(legend.size[1] * pixelsPerCmY + 0.5);
    for (const LegendRow& row : rows) {
        largest = std::max(largest, row.radius);
        sum += row.radius;
        textWidth =
            std::max(textWidth, MeasureText(row.text, fontPixels, legend.fontFace, legend.fontAttributes, 0).Width());
    }
    // Right of the names the room the spheres have left of them, and the frame's line inside.
    const int margin = int(std::ceil((0.1f * largest + legend.thickness) * pixelsPerCmX));
    // The 2.2 is the sphere column, the largest diameter plus a tenth; textX below uses the same
    // width, so the two must change together.
    const int u = int(largest * 2.2f * pixelsPerCmX) + textWidth + margin;
    // Each row takes its diameter and 0.1 cm. Radii of 0.5 and 0.3 give 2 * 0.8 + 0.1 * 2 = 1.8
    // cm.
    const int v = int((2 * sum + 0.1f * float(rows.size())) * pixelsPerCmY);
    const RECT box = LegendBox(u, v);
    const COLORREF frame = ResolveColor(legend.colour);
    DrawLegendFrame(box, frame);

    const int x = int(largest * 1.1f * pixelsPerCmX) + box.left;
    const int textX = int(largest * 2 * 1.1f * pixelsPerCmX) + box.left;
    // A little under half the text height, which puts the name about level with the sphere's
    // centre.
    const int textDrop = Floor(legend.size[1] * 0.45 * pixelsPerCmY + 0.5);
    // Half of a row's 0.1 cm gap lies above the first sphere; the other half is left below the
    // last one.
    int y = int(float(box.top) - (rows.front().radius + 0.05f) * pixelsPerCmY);
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LegendRow& row = rows[i];
        glColor4ub(GetRValue(row.colour), GetGValue(row.colour), GetBValue(row.colour), row.alpha);
        const GLfloat emission[4] = {row.emission[0], row.emission[1], row.emission[2], 1};
        const GLfloat specular[4] = {row.specular[0], row.specular[1], row.specular[2], 1};
        glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, row.shininess);
        glPushMatrix();
        glTranslatef(float(x), float(y), 0);
        gluSphere(quadric, pixelsPerCm * row.radius, 20, 20);
        glPopMatrix();
        // A lit raster position would colour the text by the light.
        const GLboolean lit = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
        const float at[3] = {float(textX), float(y - textDrop), 0};
        DrawTextImage(row.text, textColour, fontPixels, legend.fontFace, legend.fontAttributes, 0, at);
        if (lit)
            glEnable(GL_LIGHTING);
        // From centre to centre it is both radii and the gap. The last row has no successor to
        // read.
        if (i + 1 < rows.size())
            y -= Floor((row.radius + rows[i + 1].radius + 0.1f) * pixelsPerCmY + 0.5);
    }
    gluDeleteQuadric(quadric);
}

// Draws the three axes as cylinders of fixed length on the page, with optional arrowheads and
// letters. It replaces the viewport and both matrices and does not put them back, so whatever is
// drawn next must set its own.
int CPictureRenderer::DrawCoordSystem()
{
    const CCoordSystem& system = structure->coordSystem;
    int a = 0, b = 0;
    // Chooses the point from which the position is measured: the centre, the right corners or the
    // lower left one, and by default the upper left. For centre alignment in 800 by 600, a
    // position of (2, 1) at 40 pixels per cm gives sx 480 and sy 260.
    switch (system.alignment) {
    case 0:
        a = width / 2, b = height / 2;
        break;
    case 2:
        a = width;
        break;
    case 3:
        b = height;
        break;
    case 4:
        a = width, b = height;
        break;
    default:
        break;
    }
    const int sx = int(float(a) + system.position[0] * pixelsPerCmX);
    const int sy = int(float(b) - system.position[1] * pixelsPerCmY);

    glViewport(0, -viewportOffset, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The shift comes before the projection is multiplied in, so it acts on the projected image:
    // the axes look as they would in the middle of the picture. The point (480, 260) becomes 0.2
    // and about 0.13.
    glTranslatef(2.0f * float(sx) / float(width) - 1, 1 - 2.0f * float(sy) / float(height), 0);
    MultiplyProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -EyeDistance());

    // Dividing by the enlargement cancels the scaling of the scene, so zooming leaves the axes'
    // size on the page unchanged.
    const float length = system.size[0] / display->enlargement;
    // The low seven bits choose between x, y, z and the cell's a, b, c; bit 0x80 asks for
    // arrowheads.
    const bool cartesian = (system.type & 0x7F) != 0;
    const COLORREF colour = ResolveColor(system.colour);
    const int letterPixels = Floor(system.size[1] * pixelsPerCmY + 0.5);
    const float origin[3] = {0, 0, 0};
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    for (int axis = 0; axis < 3; ++axis) {
        float direction[3] = {0, 0, 0};
        if (cartesian)
            direction[axis] = 1;
        else
            std::copy_n(structure->cell.matrix + 4 * axis, 3, direction);
        const float d = float(VecLength(direction));
        float end[3], letter[3];
        for (int i = 0; i < 3; ++i) {
            // The axis is brought to the wanted length whatever the cell edge measures, and the
            // letter sits a fifth further out: length 2 gives 2 and 2.4. A direction of almost no
            // length is taken as it is, to avoid dividing by zero.
            end[i] = d >= 0.000001f ? direction[i] * length / d : direction[i];
            letter[i] = d >= 0.000001f ? direction[i] * 1.2f * length / d : direction[i];
        }
        TransformPoint(display->orientation, end, end);
        TransformPoint(display->orientation, letter, letter);
        Colour(colour);
        // An axis pointing at the viewer is left out.
        if (std::fabs(end[0]) >= 0.01f || std::fabs(end[1]) >= 0.01f) {
            DrawCylinder(origin, end, system.thickness >= 0.1f ? system.thickness * 0.05f : 0.0f,
                         display->resolutions[3]);
            if (system.type & 0x80) {
                glPushMatrix();
                // The frame starts at the axis end and looks back to the origin. The cylinder's
                // radius grows from 0 there, which makes a cone with its tip at the end. If no
                // frame can be made, the cone is left out.
                if (MultiplyLineFrame(end, origin))
                    gluCylinder(quadric, 0, length * 0.1f, length * 0.3f, 20, 2);
                glPopMatrix();
            }
        }
        if (std::fabs(letter[0]) < 0.01f && std::fabs(letter[1]) < 0.01f)
            continue;
        const char name[2] = {char((cartesian ? 'x' : 'a') + axis), 0};
        const CRect extent = MeasureText(name, letterPixels, system.fontFace, 0, 0);
        const float w = float(extent.Width()), h = float(extent.Height());
        // Places the letter away from the axis: wholly left of the point on the left side,
        // starting at it on the right, centred in between. A letter below the origin and near the
        // vertical is lowered by its whole height instead of a third.
        const float dx = letter[0] <= -0.2f ? -w : letter[0] >= 0.2f ? 0.0f : -w / 2;
        const float dy = letter[1] < 0 && std::fabs(letter[0]) <= 0.2f ? -h : -h / 3;
        const float at[3] = {letter[0] + dx / pixelsPerCmX, letter[1] + dy / pixelsPerCmY, letter[2]};
        DrawTextImage(name, colour, letterPixels, system.fontFace, 0, 0, at);
    }
    gluDeleteQuadric(quadric);
    return 1;
}
