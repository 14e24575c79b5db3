/*
 * Holds one run's step records and state and turns them into a list entry: a title, one or two
 * diagrams and a row of buttons. Layout hands out the rectangles, Draw paints the parts that have
 * one and fills in the button rectangles, and HitTest and SetHotButton read those, so the order is
 * Layout, Draw, then mouse queries. An empty rectangle stands for a part that is not shown. One
 * set of button codes serves glyphs, hit tests and enabling alike.
 */
#include "progressgraph.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/document.h"
#include "platform/ui/guifonts.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The status texts of a run.
constexpr UINT IDS_PREPARING = 2450;
constexpr UINT IDS_FINISHING = 2451;
constexpr UINT IDS_STOPPED = 2452;
constexpr UINT IDS_FINISHED = 2453;
constexpr UINT IDS_FAILED = 2454;
constexpr INT_PTR StepGrowth = 32;
constexpr COLORREF GlyphEnabled = RGB(192, 192, 192);
constexpr COLORREF GlyphDisabled = RGB(128, 128, 128);

// Computes in double, so that the product cannot overflow an int, and rounds halves away from
// zero. It scales lengths given for 96 dpi: 4 at 144 dpi becomes 6. A zero denominator gives -1.
int MulDiv(int number, int numerator, int denominator)
{
    return denominator == 0 ? -1 : int(std::lround(double(number) * numerator / denominator));
}

int LogicalDpi(CDC* dc)
{
    // A context that reports no resolution counts as 96 dpi, which keeps the scaled margins from
    // collapsing to 0.
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    return dpi > 0 ? dpi : 96;
}

int Round(double value)
{
    // Halves go up, also below zero: -2.5 gives -2, where lround would give -3.
    return int(std::floor(value + 0.5));
}

int TextHeight(CDC* dc)
{
    // Measured in the interface font that titles and buttons are drawn in, whatever font the
    // caller has selected. The old font goes back before the local one is destroyed.
    CFont font;
    CreateGuiFont(font, GuiFontStyle::Regular);
    CFont* before = dc->SelectObject(&font);
    const int height = dc->GetTextExtent("XXgp").cy;
    dc->SelectObject(before);
    return height;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The text in lines no wider than width, broken between words; a word wider than a line keeps
// a line of its own.
std::vector<CString> WrapWords(CDC* dc, const CString& text, int width)
{
    std::vector<CString> lines;
    CString line;
    int start = 0;
    while (start < text.GetLength()) {
        // Each word ends at the next space or at the end of the text. Several spaces in a row
        // yield empty words, which are skipped, so they shrink to one space.
        int end = text.Find(' ', start);
        if (end < 0)
            end = text.GetLength();
        const CString word = text.Mid(start, end - start);
        start = end + 1;
        if (word.IsEmpty())
            continue;
        const CString longer = line.IsEmpty() ? word : line + " " + word;
        // With room for four equally wide characters "a bb ccc" becomes "a bb" and "ccc": "a bb"
        // just fits, and adding "ccc" does not. The first word of a line is taken without
        // measuring, so the loop gets on even when the width is tiny.
        if (!line.IsEmpty() && dc->GetTextExtent(longer).cx > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.IsEmpty())
        lines.push_back(line);
    return lines;
}

}  // namespace

UINT RunStatusText(int state, float percent, bool quietStart)
{
    // A running optimisation has a text just at its very start, below 0.01 percent, and none then
    // if quietStart is set. The result 0 means no text; states below RUN_RUNNING get it too.
    if (state == RUN_RUNNING)
        return percent < 0.01f && !quietStart ? IDS_PREPARING : 0;
    if (state == RUN_FINISH_REQUESTED)
        return IDS_FINISHING;
    if (state == RUN_STOPPED)
        return IDS_STOPPED;
    if (state == RUN_ENDED)
        return IDS_FINISHED;
    return state >= RUN_FAILED ? IDS_FAILED : 0;
}

// The kind is a button's code, as DrawButtons and DrawTitle pass it; an unknown kind draws no
// symbol. The glyph keeps a margin of 2 pixels at 96 dpi, while the frame of a hot button uses the
// full rectangle.
void DrawProgressGlyph(CDC* dc, int kind, bool enabled, bool hot, const CRect& rect)
{
    const int m2 = MulDiv(2, LogicalDpi(dc), 96);
    const CRect r(rect.left + m2, rect.top + m2, rect.right - m2, rect.bottom - m2);
    const COLORREF color = enabled ? GlyphEnabled : GlyphDisabled;
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    switch (kind) {
    case 1: {
        const POINT down[] = {{r.left, r.top}, {r.right, r.top}, {(r.left + r.right) / 2, r.bottom - 1}};
        dc->Polygon(down, 3);
        break;
    }
    case 2: {
        const POINT up[] = {{r.left, r.bottom - 1}, {r.right, r.bottom - 1}, {(r.left + r.right) / 2, r.top}};
        dc->Polygon(up, 3);
        break;
    }
    case 3:
        dc->Rectangle(&r);
        break;
    case 4: {
        const POINT right[] = {{r.left, r.top}, {r.left, r.bottom - 1}, {r.right, (r.top + r.bottom) / 2}};
        dc->Polygon(right, 3);
        break;
    }
    case 5:
        // Thickens the cross by drawing each diagonal m2 times, one pixel further right each time:
        // twice at 96 dpi, four times at 192.
        for (int i = 0; i < m2; ++i) {
            dc->MoveTo(r.left + i, r.top + 1);
            dc->LineTo(r.right - m2 + i, r.bottom);
            dc->MoveTo(r.left + i, r.bottom - 1);
            dc->LineTo(r.right - m2 + i, r.top);
        }
        break;
    default:
        break;
    }
    if (hot && enabled) {
        CPen frame(PS_SOLID, 1, GlyphEnabled);
        dc->SelectObject(&frame);
        // Without the null brush the frame's rectangle would be filled and hide the glyph.
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&rect);
        // The frame pen ends with this block, so it must not stay selected.
        dc->SelectObject(&pen);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

CDiff42ProgressGraph::CDiff42ProgressGraph(CDocument* document, int seed, int local)
    : m_document(document), m_seed(seed), m_local(local)
{
    SetSize(0, StepGrowth);
}

// The base array is built empty and filled by CopyMembers, because CArray itself cannot be
// copy-constructed.
CDiff42ProgressGraph::CDiff42ProgressGraph(const CDiff42ProgressGraph& other) : CArray<tagDIFF42STEPINFO>()
{
    SetSize(0, StepGrowth);
    CopyMembers(other);
}

CDiff42ProgressGraph& CDiff42ProgressGraph::operator=(const CDiff42ProgressGraph& other)
{
    if (this != &other)
        CopyMembers(other);
    return *this;
}

// Both ways of copying an entry come through here, so a new member must be added to this list or
// copies lose it. The list window's entries are copied when they are added or moved. Rectangles
// and hot button are copied as well, so a copy can be painted and hit without a new Layout. The
// document is copied as a pointer.
void CDiff42ProgressGraph::CopyMembers(const CDiff42ProgressGraph& other)
{
    Copy(other);
    m_document = other.m_document;
    m_seed = other.m_seed;
    m_local = other.m_local;
    m_state = other.m_state;
    m_cause = other.m_cause;
    m_expanded = other.m_expanded;
    m_showDocument = other.m_showDocument;
    m_showCloseButton = other.m_showCloseButton;
    m_twoDiagrams = other.m_twoDiagrams;
    m_roomForTwo = other.m_roomForTwo;
    m_preferredDiagramHeight = other.m_preferredDiagramHeight;
    m_minimumDiagramHeight = other.m_minimumDiagramHeight;
    m_valueRange = other.m_valueRange;
    m_entryRect = other.m_entryRect;
    m_titleRect = other.m_titleRect;
    m_diagram1Rect = other.m_diagram1Rect;
    m_diagram2Rect = other.m_diagram2Rect;
    m_buttonRowRect = other.m_buttonRowRect;
    m_button1Rect = other.m_button1Rect;
    m_button2Rect = other.m_button2Rect;
    m_button3Rect = other.m_button3Rect;
    m_closeButtonRect = other.m_closeButtonRect;
    m_backgroundColor = other.m_backgroundColor;
    m_separatorColor = other.m_separatorColor;
    m_textColor = other.m_textColor;
    m_disabledTextColor = other.m_disabledTextColor;
    m_rFactorColor = other.m_rFactorColor;
    m_costColor = other.m_costColor;
    m_gridColor = other.m_gridColor;
    m_progressColor = other.m_progressColor;
    m_progressEdgeColor = other.m_progressEdgeColor;
    m_hotButton = other.m_hotButton;
}

// Empties all rectangles, so that parts of an earlier layout can neither be painted nor hit.
void CDiff42ProgressGraph::ClearLayout()
{
    for (CRect* r : {&m_entryRect, &m_titleRect, &m_diagram1Rect, &m_diagram2Rect, &m_buttonRowRect, &m_button1Rect,
                     &m_button2Rect, &m_button3Rect, &m_closeButtonRect})
        r->SetRectEmpty();
}

float CDiff42ProgressGraph::LastPercent() const
{
    return GetSize() > 0 ? GetAt(GetSize() - 1).percentFinished : 0.0f;
}

// Places the entry at the top of rect and moves rect.top to the entry's end, where a following
// entry can start. Without share the diagrams may use the height left in rect; with it, their
// height is derived from share->cy. Returns false, with all rectangles empty and rect unchanged,
// when not even the title fits: with t = 13 at 96 dpi it needs 21 pixels.
bool CDiff42ProgressGraph::Layout(CDC* dc, CRect& rect, bool expanded, const CSize* share)
{
    ClearLayout();
    const int d = LogicalDpi(dc);
    const int m2 = MulDiv(2, d, 96), m4 = MulDiv(4, d, 96);
    const int t = TextHeight(dc);
    const int L = rect.left, R = rect.right, B = rect.bottom;
    int T = rect.top;
    if (t + 2 * m4 > B - T)
        return false;
    m_expanded = expanded;
    m_entryRect = CRect(L, T, R, T + t + 2 * m4);
    m_titleRect = CRect(L + m2, T + m4, R - m2, T + m4 + t);
    T = m_titleRect.bottom + m4;
    // Height held back from the diagrams: at 96 dpi with t = 13 it is 4 for an expanded entry and
    // 21 for any other.
    const int q = expanded ? m4 : t + 2 * m4;
    m_roomForTwo = false;
    const int p = MulDiv(m_preferredDiagramHeight, d, 96);
    const int minimum = MulDiv(m_minimumDiagramHeight, d, 96);
    if (!share) {
        const int space = B - T - q;
        // Noted even when two diagrams are switched off, because IsButtonEnabled allows Expand by
        // it.
        m_roomForTwo = 2 * (m4 + p) <= space;
        const bool two = m_twoDiagrams && m_roomForTwo;
        // Tries the preferred height first, then whatever space exceeds the minimum. With p = 100
        // and a minimum of 50, a space of 150 gives h = 100, a space of 80 gives 80, and a space
        // of 50 gives no diagram, as the minimum must be exceeded.
        int h = -1;
        if (two || p <= space)
            h = p;
        else if (minimum < space)
            h = space;
        if (h >= 0) {
            m_diagram1Rect = CRect(L + m2, T, R - m2, T + h);
            T = m_diagram1Rect.bottom + m4;
            if (two) {
                m_diagram2Rect = CRect(L + m2, T, R - m2, T + h);
                T = m_diagram2Rect.bottom + m4;
            }
        }
        if (expanded && B - T >= q) {
            m_buttonRowRect = CRect(L + m2, T, R - m2, T + t);
            T = m_buttonRowRect.bottom + m4;
        }
    } else if (minimum + 2 * m4 + q + t <= share->cy) {
        // At most one diagram here, and m_roomForTwo stays false. For a share of 120 in an entry
        // that is not expanded, with t = 13 at 96 dpi, 120 - 8 - 21 - 13 leaves 78, unless p is
        // smaller.
        const int h = std::min(int(share->cy) - 2 * m4 - q - t, p);
        m_diagram1Rect = CRect(L + m2, T, R - m2, T + h);
        T = m_diagram1Rect.bottom + m4;
        if (expanded) {
            m_buttonRowRect = CRect(L + m2, T, R - m2, T + t);
            T = m_buttonRowRect.bottom + m4;
        }
    }
    m_entryRect.bottom = T;
    rect.top = T;
    return true;
}

bool CDiff42ProgressGraph::Draw(CDC* dc)
{
    // An entry that Layout could not place, or has not placed yet, is not painted.
    if (m_entryRect.IsRectEmpty())
        return false;
    const int saved = dc->SaveDC();
    // The grid's labels are measured and drawn in the interface font, as the title leaves it.
    CFont font;
    CreateGuiFont(font, GuiFontStyle::Regular);
    CFont* oldFont = dc->SelectObject(&font);
    dc->FillSolidRect(&m_entryRect, m_backgroundColor);
    // The flag is tested again because it may have been switched off since Layout; the first
    // diagram then shows both curves.
    const bool two = !m_diagram2Rect.IsRectEmpty() && m_twoDiagrams;
    // The last values appear in the title exactly when the single diagram carries no labels, so
    // that they are not shown twice.
    if (!m_titleRect.IsRectEmpty())
        DrawTitle(dc, !two && !m_showDocument && !m_expanded);
    if (two) {
        DrawDiagram(dc, 1, true, m_diagram1Rect);
        DrawDiagram(dc, 2, true, m_diagram2Rect);
    } else if (!m_diagram1Rect.IsRectEmpty()) {
        // The number is a set of bits: 1 for the R-factor, 2 for the cost function, 3 for both in
        // one diagram.
        DrawDiagram(dc, 3, m_showDocument || m_expanded, m_diagram1Rect);
    }
    if (!m_buttonRowRect.IsRectEmpty())
        DrawButtons(dc);
    CPen separator(PS_SOLID, 1, m_separatorColor);
    CPen* before = dc->SelectObject(&separator);
    dc->MoveTo(m_entryRect.left, m_entryRect.bottom - 1);
    dc->LineTo(m_entryRect.right - 1, m_entryRect.bottom - 1);
    dc->SelectObject(before);
    dc->SelectObject(oldFont);
    dc->RestoreDC(saved);
    return true;
}

void CDiff42ProgressGraph::DrawTitle(CDC* dc, bool withValues)
{
    // The title is built from the last record, so nothing is drawn before the first one arrives.
    // The close button's rectangle then also stays as Layout left it, empty.
    if (GetSize() == 0)
        return;
    const tagDIFF42STEPINFO& last = GetAt(GetSize() - 1);
    CRect text = m_titleRect;
    if (m_showCloseButton) {
        // A square as high as the title at its right end. It is set while drawing, and HitTest
        // relies on it; the text has to stop at its left edge.
        m_closeButtonRect =
            CRect(m_titleRect.right - m_titleRect.Height(), m_titleRect.top, m_titleRect.right, m_titleRect.bottom);
        text.right = m_closeButtonRect.left;
    } else {
        m_closeButtonRect.SetRectEmpty();
    }
    CString start;
    if (m_showDocument && m_document)
        start.Format("%s: ", m_document->GetTitle().GetString());
    start += m_local ? "Local opt.  " : "Global opt.  ";
    if (m_seed > 0) {
        CString seed;
        seed.Format("Seed=%d  ", m_seed);
        start += seed;
    }
    const int percent = int(std::floor(last.percentFinished + 0.5));
    CString longSteps, shortSteps;
    longSteps.Format("Steps=%ld  %d%% finished ", long(last.stepNumber), percent);
    shortSteps.Format("Steps=%ld  %d%% ", long(last.stepNumber), percent);
    CFont font;
    CreateGuiFont(font, GuiFontStyle::Regular);
    CFont* before = dc->SelectObject(&font);
    CString longText = start + longSteps;
    if (withValues) {
        CString values;
        values.Format(" R-factor=%g%%  Cost f.=%g", double(last.rFactor), double(last.cost));
        longText += values;
    }
    // The long wording is measured whole, with the values if they are wanted, and if it does not
    // fit, both the steps and the values switch to their short forms.
    const bool shortForm = dc->GetTextExtent(longText).cx >= text.Width();
    const CString plain = start + (shortForm ? shortSteps : longSteps);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_textColor);
    CRect piece = text;
    // DT_NOPREFIX keeps an ampersand in a document title visible instead of making it an
    // underline.
    dc->DrawText(plain, &piece, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS);
    if (withValues) {
        CString rFactor, cost;
        rFactor.Format(shortForm ? " R=%g " : " R-factor=%g%% ", double(last.rFactor));
        cost.Format(shortForm ? " CF=%g" : " Cost f.=%g", double(last.cost));
        // Each value has its own colour and so is drawn separately, starting where the previous
        // piece ended. Once the text's right edge is reached, the rest is left out.
        int x = text.left + dc->GetTextExtent(plain).cx;
        for (const auto& [value, color] : {std::pair{rFactor, m_rFactorColor}, std::pair{cost, m_costColor}}) {
            if (x >= text.right)
                break;
            CRect box(x, text.top, text.right, text.bottom);
            dc->SetTextColor(color);
            dc->DrawText(value, &box, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS);
            x += dc->GetTextExtent(value).cx;
        }
    }
    dc->SelectObject(before);
    if (m_showCloseButton)
        DrawProgressGlyph(dc, HIT_REMOVE, true, false, m_closeButtonRect);
}

void CDiff42ProgressGraph::DrawDiagram(CDC* dc, int curves, bool labels, const CRect& rect)
{
    // Pixels per percent across and per unit of value upwards; the value range spans the full
    // height.
    const float sx = float(rect.Width()) / 100.0f;
    const float sy = float(rect.Height()) / m_valueRange;
    const float p = LastPercent();
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;

    CPen grid(PS_SOLID, 1, m_gridColor);
    CBrush background(m_backgroundColor);
    CPen* oldPen = dc->SelectObject(&grid);
    CBrush* oldBrush = dc->SelectObject(&background);
    dc->Rectangle(&rect);
    if (GetSize() > 0) {
        // The finished part is tinted inside the frame. With a width of 200 and 25 percent, w is
        // 50: the tint covers L + 1 to L + 49 and the edge line stands at L + 50.
        const int w = Round(p * sx);
        if (w > 1)
            dc->FillSolidRect(L + 1, T + 1, w - 1, B - T - 2, m_progressColor);
        CPen edge(PS_SOLID, 1, m_progressEdgeColor);
        dc->SelectObject(&edge);
        dc->MoveTo(L + w, T + 1);
        dc->LineTo(L + w, B - 2);
        // The edge pen is about to be destroyed, and the grid lines that follow need the grid pen.
        dc->SelectObject(&grid);
    }
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int a = metrics.tmAveCharWidth, ascent = metrics.tmAscent;
    // Widens the grid until neighbouring lines are two average characters apart, or the step is
    // 20. With a character width of 6 the limit is 12: a diagram 200 wide gets step 10 (20
    // pixels), one 100 wide gets step 20.
    int xStep = 5;
    if (Round(5 * sx) < 2 * a)
        xStep = 10;
    if (xStep == 10 && Round(float(xStep) * sx) < 2 * a)
        xStep = 20;
    for (int k = xStep; k < 100; k += xStep) {
        const int x = L + Round(float(k) * sx);
        dc->MoveTo(x, T);
        dc->LineTo(x, B - 1);
    }
    // The same for the horizontal lines, with the font's ascent as limit. For an ascent of 11 and
    // a range of 100, a height of 100 gives step 20 and a height of 50 gives step 50.
    int yStep = 10;
    if (Round(10 * sy) < ascent)
        yStep = 20;
    if (yStep == 20 && Round(float(yStep) * sy) < ascent)
        yStep = 50;
    dc->SetTextColor(m_gridColor);
    dc->SetBkMode(OPAQUE);
    // The labels stand at the right edge, which the tint reaches only near the end of a run, so
    // their background changes at 99 percent.
    dc->SetBkColor(p >= 99.0f ? m_progressColor : m_backgroundColor);
    for (int v = yStep; float(v) < m_valueRange; v += yStep) {
        const int y = B - Round(float(v) * sy) - 1;
        dc->MoveTo(L, y);
        dc->LineTo(R - 1, y);
        // These two lines are drawn double and labelled. A step of 20 passes over 50, and 100
        // appears only if the range is greater than 100.
        if (v == 50 || v == 100) {
            dc->MoveTo(L, y - 1);
            dc->LineTo(R - 1, y - 1);
            CString label;
            label.Format("%d", v);
            // Right-aligned on the baseline and lowered by about half the ascent, so that the
            // digits straddle their line. The old alignment is put back because later texts are
            // placed by their left edge.
            const UINT align = dc->SetTextAlign(TA_RIGHT | TA_BASELINE);
            dc->TextOut(R - 2, y + ascent / 2 - 2, label);
            dc->SetTextAlign(align);
        }
    }
    if (GetSize() >= 2) {
        const auto curve = [&](bool cost, COLORREF color) {
            std::vector<POINT> points;
            for (INT_PTR i = 0; i < GetSize(); ++i) {
                const tagDIFF42STEPINFO& step = GetAt(i);
                // Values outside the range run along the frame instead of leaving the diagram.
                const float value = std::clamp(cost ? step.cost : step.rFactor, 0.0f, m_valueRange);
                points.push_back({L + Round(step.percentFinished * sx), B - Round(value * sy) - 1});
            }
            CPen pen(PS_SOLID, 2, color);
            CPen* before = dc->SelectObject(&pen);
            if (!dc->Polyline(points.data(), int(points.size())))
                for (size_t i = 1; i < points.size(); ++i) {
                    dc->MoveTo(points[i - 1]);
                    dc->LineTo(points[i]);
                }
            dc->SelectObject(before);
        };
        // The cost goes first, so that the R-factor curve lies on top where they cross.
        if (curves & 2)
            curve(true, m_costColor);
        if (curves & 1)
            curve(false, m_rFactorColor);
    }
    CFont font;
    CreateGuiFont(font, GuiFontStyle::Regular);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(0, 0, 0));
    const tagDIFF42STEPINFO* last = GetSize() > 0 ? &GetAt(GetSize() - 1) : nullptr;
    if (labels) {
        // Labels are set from the right: the cost takes the corner and the R-factor stands to its
        // left, or in the corner itself when the cost is not drawn here. Until the first record a
        // question mark replaces the number.
        int right = R - 2;
        if (curves & 2) {
            CString cost = " Cost f.=? ";
            if (last)
                cost.Format(" Cost f.=%g ", double(last->cost));
            dc->SetTextColor(m_costColor);
            const int width = dc->GetTextExtent(cost).cx;
            dc->TextOut(right - width, T + 2, cost);
            right -= width;
        }
        if (curves & 1) {
            CString rFactor = " R-factor=? ";
            if (last)
                rFactor.Format(" R-factor=%g%% ", double(last->rFactor));
            dc->SetTextColor(m_rFactorColor);
            dc->TextOut(right - dc->GetTextExtent(rFactor).cx, T + 2, rFactor);
        }
    }
    // A local optimisation shows no preparation text. In a diagram with a single curve the status
    // takes that curve's colour.
    if (const UINT status = RunStatusText(m_state, p, m_local != 0)) {
        dc->SetTextColor(curves == 1 ? m_rFactorColor : curves == 2 ? m_costColor : m_textColor);
        dc->TextOut(L + 1, T + 2, LoadText(status));
    }
    // Why a run broke off, on the background so that the curves do not hide it.
    if (!m_cause.IsEmpty() && (curves & 1)) {
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(m_backgroundColor);
        dc->SetTextColor(m_textColor);
        int y = T + 2 + metrics.tmHeight;
        for (const CString& line : WrapWords(dc, m_cause, R - L - 4)) {
            // Lines that would touch the lower frame are dropped. With T = 0, B = 60 and a text
            // height of 13, lines start at 15, 28 and 41; a fourth at 54 would end at 67.
            if (y + metrics.tmHeight > B - 1)
                break;
            dc->TextOut(L + 2, y, line);
            y += metrics.tmHeight;
        }
    }
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CDiff42ProgressGraph::DrawButtons(CDC* dc)
{
    const int m4 = MulDiv(4, LogicalDpi(dc), 96);
    const CRect& row = m_buttonRowRect;
    const int h = row.Height();
    CFont regular, underlined;
    CreateGuiFont(regular, GuiFontStyle::Regular);
    CreateGuiFont(underlined, GuiFontStyle::Underlined);
    CFont* before = dc->SelectObject(&regular);
    // Room is reserved for one fixed word per button, so the buttons keep their places when a
    // label changes, as between Expand and Collapse.
    const int wc = dc->GetTextExtent("Collapse").cx;
    const int wm = dc->GetTextExtent("Continue").cx;
    const int wr = dc->GetTextExtent("Remove").cx;
    const int width = row.Width();
    // Labels give way from the right as the row narrows: Remove first, then Stop, then Expand.
    // With h = 13, m4 = 4, wc = wm = 45 and wr = 40 the limits are 213, 169 and 120, so a width of
    // 180 shows the first two labels. The glyphs are drawn at any width.
    bool showRemove = width >= 3 * h + 11 * m4 + wr + wm + wc;
    bool showStop = showRemove || width >= 3 * h + 10 * m4 + wm + wc;
    bool showFirst = showStop || width >= 3 * h + 9 * m4 + wc;
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(m_backgroundColor);

    // Draws one button, stores its clickable area, which includes the label if shown, and returns
    // its right edge, from which the next button is placed.
    const auto button = [&](int left, int glyph, bool enabled, bool hot, bool showLabel, const char* label,
                            int labelWidth, COLORREF color, bool underline, CRect& buttonRect) {
        const CRect symbol(left, row.top, left + h, row.bottom);
        DrawProgressGlyph(dc, glyph, enabled, hot, symbol);
        buttonRect = symbol;
        if (!showLabel)
            return symbol.right;
        CRect box(symbol.right + m4, row.top, symbol.right + m4 + labelWidth, row.bottom);
        dc->SelectObject(underline ? &underlined : &regular);
        dc->SetTextColor(color);
        dc->DrawText(label, &box, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
        buttonRect.right = box.right;
        return box.right;
    };
    // A second diagram on show means that the button collapses; HitTest and SetHotButton decide by
    // the same rectangle.
    const int first = m_diagram2Rect.IsRectEmpty() ? HIT_EXPAND : HIT_COLLAPSE;
    const bool enabled1 = IsButtonEnabled(first);
    // Either code counts as hot, since the button can change its meaning while the mouse rests on
    // it.
    const bool hot1 = m_hotButton == HIT_EXPAND || m_hotButton == HIT_COLLAPSE;
    int x = button(row.left + m4, first, enabled1, hot1, showFirst, first == HIT_COLLAPSE ? "Collapse" : "Expand", wc,
                   enabled1 ? m_textColor : m_disabledTextColor, hot1 && enabled1, m_button1Rect);
    const int second = m_state == RUN_STOPPED ? HIT_RESUME : HIT_STOP;
    const bool enabled2 = IsButtonEnabled(second);
    const bool hot2 = m_hotButton == HIT_STOP || m_hotButton == HIT_RESUME;
    x = button(x + 3 * m4, second, enabled2, hot2, showStop, second == HIT_RESUME ? "Resume" : "Stop", wm,
               enabled2 ? m_textColor : m_disabledTextColor, hot2 && enabled2, m_button2Rect);
    const bool enabled3 = IsButtonEnabled(HIT_REMOVE);
    const bool hot3 = m_hotButton == HIT_REMOVE;
    button(x + 3 * m4, HIT_REMOVE, enabled3, hot3, showRemove, "Remove", wr,
           enabled3 ? m_textColor : m_disabledTextColor, hot3 && enabled3, m_button3Rect);
    dc->SelectObject(before);
}

// Works on the rectangles of the last drawing. A disabled button is reported too; IsButtonEnabled
// tells whether it may act.
int CDiff42ProgressGraph::HitTest(const CPoint& point) const
{
    if (!m_button1Rect.IsRectEmpty() && m_button1Rect.PtInRect(point))
        return m_diagram2Rect.IsRectEmpty() ? HIT_EXPAND : HIT_COLLAPSE;
    if (!m_button2Rect.IsRectEmpty() && m_button2Rect.PtInRect(point))
        return m_state == RUN_STOPPED ? HIT_RESUME : HIT_STOP;
    if (!m_button3Rect.IsRectEmpty() && m_button3Rect.PtInRect(point))
        return HIT_REMOVE;
    if (!m_closeButtonRect.IsRectEmpty() && m_closeButtonRect.PtInRect(point))
        return HIT_CLOSE;
    return HIT_NONE;
}

bool CDiff42ProgressGraph::IsButtonEnabled(int hit) const
{
    switch (hit) {
    case HIT_EXPAND:
        // Set by Layout, so the answer belongs to the latest layout.
        return m_roomForTwo;
    case HIT_COLLAPSE:
        return true;
    case HIT_STOP:
        return m_state == RUN_RUNNING;
    case HIT_RESUME:
        return m_state == RUN_STOPPED;
    case HIT_REMOVE:
    case HIT_CLOSE:
        // Removal is barred just while the state is RUN_RUNNING; a stopped run may be removed.
        return m_state != RUN_RUNNING;
    default:
        return false;
    }
}

bool CDiff42ProgressGraph::SetHotButton(int code, CRect& changedRect)
{
    const auto rectOf = [this](int hot) {
        switch (hot) {
        case HIT_EXPAND:
        case HIT_COLLAPSE:
            return m_button1Rect;
        case HIT_STOP:
        case HIT_RESUME:
            return m_button2Rect;
        case HIT_REMOVE:
            return m_button3Rect;
        default:
            return CRect();
        }
    };
    int hot = HIT_NONE;
    // A code is accepted only if its button is on show, and for Expand and Collapse only in the
    // form it has now. Anything else, the close button included, counts as no hot button.
    if ((code == HIT_EXPAND && !m_button1Rect.IsRectEmpty() && m_diagram2Rect.IsRectEmpty()) ||
        (code == HIT_COLLAPSE && !m_button1Rect.IsRectEmpty() && !m_diagram2Rect.IsRectEmpty()) ||
        ((code == HIT_STOP || code == HIT_RESUME) && !m_button2Rect.IsRectEmpty()) ||
        (code == HIT_REMOVE && !m_button3Rect.IsRectEmpty()))
        hot = code;
    changedRect.SetRectEmpty();
    // The same button as before needs no repainting: false, with changedRect empty.
    if (hot == m_hotButton)
        return false;
    const CRect before = rectOf(m_hotButton);
    m_hotButton = hot;
    const CRect after = rectOf(hot);
    // The area to repaint covers the button that loses the highlight and the one that gains it.
    // Going from Stop to Remove gives the union of both; entering from outside gives just the new
    // one.
    if (before.IsRectEmpty())
        changedRect = after;
    else if (after.IsRectEmpty())
        changedRect = before;
    else
        changedRect.UnionRect(before, after);
    return true;
}

int CDiff42ProgressGraph::AppendNewSteps(const CArray<tagDIFF42STEPINFO>& source)
{
    int appended = 0;
    // The source must be the run's whole record list from its start, because the entry's own count
    // serves as the index of the first new record. With 5 records here and 8 in the source, those
    // at 5, 6 and 7 are added and 3 is returned; a source that is no longer adds nothing.
    for (INT_PTR i = GetSize(); i < source.GetSize(); ++i, ++appended)
        Add(source.GetAt(i));
    return appended;
}
