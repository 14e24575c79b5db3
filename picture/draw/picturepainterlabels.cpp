// The texts of the picture: atom and bond labels at their atoms, scaled and depth-cued with the
// structure, bond labels optionally turned along their bond, and the user's texts, which stay
// fixed on the paper whatever the zoom.
#include "picturepainter.h"

#include "model/formattedtext.h"
#include "model/structure.h"

#include <cmath>
#include <numbers>

namespace {

// The text's width and height as drawn unturned.
CSize MeasureEscapedText(CDC* dc, const char* markup, const char* face, int height, int flags)
{
    // The TRUE argument asks for the bounds alone, so nothing is painted here. The text is
    // measured at (0, 0) with no escapement; callers that turn it have to turn this size
    // themselves.
    CRect bounds;
    DrawEscapedText(dc, dc, 0, 0, markup, face, height, flags, 0, TRUE, &bounds);
    return bounds.Size();
}

// Fills the box of a text of that size whose top left lies at (x, y), turned counter-clockwise
// by angle degrees, in the context's background colour: what an opaque text cell covers.
void FillTextBackground(CDC* dc, int x, int y, CSize size, double angle)
{
    // Device y grows downwards, so a counter-clockwise turn takes the corner (dx, dy) to (dx * c +
    // dy * s, dy * c - dx * s). For a text 40 wide turned by 90 degrees the top right corner (40,
    // 0) lands at (0, -40), straight above the start.
    const double t = angle * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    const double corners[4][2] = {
        {0, 0}, {double(size.cx), 0}, {double(size.cx), double(size.cy)}, {0, double(size.cy)}};
    POINT box[4];
    for (int i = 0; i < 4; ++i)
        box[i] = {LONG(x + std::floor(corners[i][0] * c + corners[i][1] * s + 0.5)),
                  LONG(y + std::floor(corners[i][1] * c - corners[i][0] * s + 0.5))};
    CBrush brush(dc->GetBkColor());
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Without the null pen, Polygon would also trace the box in whatever pen the context holds.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(box, 4);
    // Both old objects go back before the brush leaves its scope, because GDI cannot delete an
    // object that is still selected.
    dc->SelectObject(static_cast<CPen*>(oldPen));
    dc->SelectObject(oldBrush);
}

}  // namespace

// Finds the label's text and its anchor on the device, then leaves placing and painting to
// DrawLabel. An atom without a valid label or site, a label that gives no text and a position that
// cannot be projected all return FALSE, and the label's rectangle then stays untouched.
BOOL CPicturePainter::DrawAtomLabel(int index)
{
    const CAtom& atom = structure->atoms.atoms[index];
    CArray<CLabel>& labels = structure->atomLabels.labels;
    const CArray<CParm>& sites = structure->parms.sites;
    if (atom.labelIndex < 0 || atom.labelIndex >= labels.GetSize() || atom.code.parmIndex < 0 ||
        atom.code.parmIndex >= sites.GetSize())
        return FALSE;
    CLabel& label = labels[atom.labelIndex];
    CString text;
    if (!label.GetAtomText(text, index, atom, sites[atom.code.parmIndex]))
        return FALSE;
    POINT p;
    if (!ProjectPoint(atom.viewPosition, p))
        return FALSE;
    const float e = pointScale;
    // The offset grows with pointScale like the text height in DrawLabel, so both keep their
    // proportion. It counts upwards in y, hence the minus: at pointScale 0.5 and scale 40 an
    // offset of (0.2, 0.2) moves the anchor 4 pixels right and 4 up.
    const POINT anchor{LONG(label.offset[0] * e * scale[0] + float(p.x)),
                       LONG(float(p.y) - label.offset[1] * e * scale[1])};
    return DrawLabel(label, text, anchor, 0, atom.viewPosition[2]);
}

// Works like DrawAtomLabel, but anchors the label at the middle of the projected bond and, for
// parallel alignment, also works out the bond's angle on the device.
BOOL CPicturePainter::DrawBondLabel(int index)
{
    const CBond& bond = structure->bonds.bonds[index];
    CArray<CLabel>& labels = structure->bondLabels.labels;
    if (bond.labelIndex < 0 || bond.labelIndex >= labels.GetSize())
        return FALSE;
    CLabel& label = labels[bond.labelIndex];
    const CAtom& a1 = structure->atoms.atoms[bond.atom1];
    const CAtom& a2 = structure->atoms.atoms[bond.atom2];
    // A length of -999 tells GetBondText that there is none. The distance is computed just for
    // labels that ask for it, and a failed calculation puts the marker back in case the call has
    // written to length.
    float length = -999.0f, uncertainty = 0;
    if (label.IsBondLengthLabel() && !structure->CalcDistance(a1.code, a2.code, length, uncertainty))
        length = -999.0f;
    CString text;
    if (!label.GetBondText(text, index, length, uncertainty))
        return FALSE;
    POINT p1, p2;
    if (!ProjectPoint(a1.viewPosition, p1) || !ProjectPoint(a2.viewPosition, p2))
        return FALSE;
    const float e = pointScale;
    POINT anchor{(p1.x + p2.x) / 2 + LONG(std::floor(label.offset[0] * e * scale[0] + 0.5f)),
                 (p1.y + p2.y) / 2 - LONG(std::floor(label.offset[1] * e * scale[1] + 0.5f))};
    double angle = 0;
    if (label.alignment == LabelParallel) {
        // Measuring from the left end to the right one keeps the angle between -90 and 90 degrees,
        // so the text never stands upside down, whichever atom the bond names first. Ends at (200,
        // 100) and (100, 200) give l = (100, 200), r = (200, 100) and an angle of 45.
        const POINT& l = p2.x < p1.x ? p2 : p1;
        const POINT& r = p2.x < p1.x ? p1 : p2;
        // Both atoms can fall on one pixel when the bond points at the viewer; there is no
        // direction then and the text stays level.
        if (l.x != r.x || l.y != r.y)
            angle = std::atan2(double(l.y - r.y), double(r.x - l.x)) * 180 / std::numbers::pi;
        // Brings the angle into 0 to 360, so -30 becomes 330 and the escapement is not negative.
        if (angle < 0)
            angle += 360;
    }
    return DrawLabel(label, text, anchor, angle, (a1.viewPosition[2] + a2.viewPosition[2]) / 2);
}

// Measures the text, turns the anchor into the text's top left corner according to the alignment,
// and stores the rectangle. Painting follows only when the painter is painting, so a pass without
// it still refreshes the rectangles.
BOOL CPicturePainter::DrawLabel(CLabel& label, const CString& text, POINT anchor, double angle, float depth)
{
    // GDI takes a font height of 0 as a request for its default size, so a tiny label is held at
    // 1.
    const int height = std::max(1, int(label.size * pointScale * scale[1]));
    // Other bits of the font attributes are dropped here and do not reach the text drawing.
    const int flags =
        int(label.fontAttributes) & (FontFlagBold | FontFlagItalic | FontFlagUnderline | FontFlagStrikeOut);
    const CSize size = MeasureEscapedText(dc, text, label.fontName, height, flags);
    const LONG w = size.cx, h = size.cy;
    int escapement = 0;
    switch (label.alignment) {
    case LabelCentred:
        anchor.x -= w / 2;
        anchor.y -= h / 2;
        break;
    case LabelRight:
        anchor.y -= h / 2;
        break;
    case LabelLeft:
        anchor.x -= w;
        anchor.y -= h / 2;
        break;
    case LabelParallel: {
        // A label of another kind has no bond to follow: it keeps the anchor as its top left
        // corner and is not turned.
        if (label.kind != BondLabelKind)
            break;
        // GDI counts escapement in tenths of a degree: 45 degrees become 450.
        escapement = int(std::floor(angle * 10 + 0.5));
        // Along the bond, centred on its middle, one text height off the line.
        const double theta = -angle * std::numbers::pi / 180;
        // p runs back along the text by half its width, q off the line by its height, both then
        // turned with the bond. With w = 40 and h = 10, p is -20 and q is 10: at 0 degrees the
        // start moves 20 left and 10 up, at 90 degrees 10 left and 20 down, from where the text
        // climbs.
        const double p = std::floor(0.5 - double(w) / 2), q = std::floor(double(h) + 0.5);
        anchor.x += LONG(std::floor(p * std::cos(theta) + q * std::sin(theta) + 0.5));
        anchor.y -= LONG(std::floor(q * std::cos(theta) - p * std::sin(theta) + 0.5));
        break;
    }
    default:
        break;
    }
    label.rect = CRect(anchor.x, anchor.y, anchor.x + w, anchor.y + h);
    if (!painting)
        return TRUE;
    const COLORREF oldColour = dc->SetTextColor(DepthCuedColor(depth, COLORREF(label.colour)));
    // The background must come before the text. Its angle is taken back from the rounded
    // escapement, so box and letters turn by exactly the same amount.
    if (label.flags & LabelOpaque)
        FillTextBackground(dc, anchor.x, anchor.y, size, escapement / 10.0);
    DrawEscapedText(dc, dc, anchor.x, anchor.y, text, label.fontName, height, flags, escapement, FALSE, nullptr);
    dc->SetTextColor(oldColour);
    return TRUE;
}

// Expands, places and draws the user's texts, or just measures them when the painter is not
// painting; their rectangles are renewed in both cases. Returns the number of texts.
int CPicturePainter::DrawUserTexts()
{
    CArray<CUserText>& texts = structure->userTexts.userTexts;
    const COLORREF oldColour = dc->GetTextColor();
    const int oldMode = dc->GetBkMode();
    const bool metafile = dc->GetDeviceCaps(TECHNOLOGY) == DT_METAFILE;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        CUserText& userText = texts[i];
        CString expanded, markup;
        // Fields are expanded first, so Greek escapes that come in with a field's value are
        // converted as well.
        structure->ExpandTextFields(expanded, userText.text);
        GreekEscapes(markup, expanded);
        const LOGFONTA& font = userText.font;
        // The weight is reduced to bold or not: 400 gives no flag, 700 gives bold.
        const int flags = (font.lfWeight > 500 ? FontFlagBold : 0) | (font.lfItalic ? FontFlagItalic : 0) |
                          (font.lfUnderline ? FontFlagUnderline : 0) | (font.lfStrikeOut ? FontFlagStrikeOut : 0) |
                          (font.lfCharSet == SYMBOL_CHARSET ? FontFlagSymbol : 0);
        const int height = std::max(1, int(userText.size * scale[1]));
        // Positions count from the picture's centre, to the right and upwards: with the centre at
        // 300 and a scale of 40, a position of 2.5 gives x = 400.
        const int x = int(float(centre[0]) + userText.position[0] * scale[0]);
        const int y = int(float(centre[1]) - userText.position[1] * scale[1]);

        // The position is the first line's baseline.
        TEXTMETRICA tm;
        {
            // The CFont owns the attached handle and deletes it at the end of this block, so the
            // old font has to be selected again before that.
            CFont measured;
            measured.Attach(CreateEscapedTextFont(font.lfFaceName, height, flags, 0));
            CFont* oldFont = dc->SelectObject(&measured);
            dc->GetTextMetrics(&tm);
            dc->SelectObject(oldFont);
        }
        int ascent = tm.tmAscent;
        if (metafile) {
            // A metafile measures at its reference device's resolution.
            const float referencePerCm = float(dc->GetDeviceCaps(LOGPIXELSY)) / 2.54f;
            // At 96 dots per inch the reference has about 37.8 per cm; an ascent of 30 at scale
            // 100 becomes 79. A device that reports no resolution keeps the measured ascent.
            if (referencePerCm > 0)
                ascent = int(float(ascent) * scale[1] / referencePerCm);
        }
        dc->SetTextColor(ResolveColor(COLORREF(userText.colour)));
        CRect bounds;
        // The text drawing wants the top of the line, so the ascent is taken off the baseline.
        DrawEscapedText(dc, dc, x, y - ascent, markup, font.lfFaceName, height, flags, 0, !painting, &bounds);
        userText.rect = bounds;
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    return int(texts.GetSize());
}
