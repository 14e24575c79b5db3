/*
 * Shows a CMFCToolBar as a wxWindow and turns mouse clicks into clicks on that bar. Mirror copies
 * the bar's ids and styles into m_tools and lays the buttons out from left to right; painting and
 * hit testing then read only that copy. An index in m_tools is also the button's index in the bar,
 * which the click at the end of OnMouse relies on. OnMouse keeps the hovered and the held button
 * in m_hot and m_pressed, with -1 for none, and OnPaint draws from both.
 */
#include "toolbarwindow.h"

#include "codepage.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/commandids.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/resources.h"

#include <wx/artprov.h>
#include <wx/dcbuffer.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The bar's margin and the row's top, as the tree lays its buttons out.
constexpr int kMargin = 2;
constexpr int kTop = 3;

// The button's text from the string table: the tip after the prompt, else the command number.
wxString ToolTip(UINT id)
{
    CString prompt;
    if (prompt.LoadString(id)) {
        // "Open a file\nOpen" gives "Open"; without a line break Find returns -1 and the whole
        // prompt is used.
        const int tip = prompt.Find('\n');
        return wxString::FromUTF8(Utf8FromAnsi(tip >= 0 ? prompt.Mid(tip + 1) : prompt));
    }
    return wxString::Format("%u", id);
}

// The command's picture from the bar's bitmap (toolbar.h); not OK when it has none.
wxBitmap ResourcePicture(UINT resource, UINT id)
{
    const std::vector<UINT>* buttons = FindToolBarResource(resource);
    const BitmapResource* strip = FindBitmap(resource);
    if (!buttons || !strip || !id)
        return wxBitmap();
    std::vector<UINT> commands;
    // Separators are zeros in the list and take no room in the bitmap. Without them a command's
    // position is its picture's: in {7, 0, 9} command 9 has the second picture.
    for (const UINT command : *buttons)
        if (command)
            commands.push_back(command);
    const auto found = std::find(commands.begin(), commands.end(), id);
    // The pictures share the strip evenly: 96 pixels for 6 commands make 16 each. An empty list
    // must not reach the division.
    const int width = commands.empty() ? 0 : strip->width / int(commands.size());
    if (found == commands.end() || width <= 0 || strip->height <= 0)
        return wxBitmap();
    const int left = int(found - commands.begin()) * width;
    wxImage picture(width, strip->height);
    picture.InitAlpha();
    for (int y = 0; y < strip->height; ++y)
        for (int x = 0; x < width; ++x) {
            // A row in pixels is as long as the whole strip, not one picture.
            const COLORREF pixel = strip->pixels[size_t(y) * size_t(strip->width) + size_t(left + x)];
            picture.SetRGB(x, y, GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
            // This exact light grey counts as background, so the bar's face shows through it.
            picture.SetAlpha(x, y, pixel == RGB(192, 192, 192) ? wxIMAGE_ALPHA_TRANSPARENT : wxIMAGE_ALPHA_OPAQUE);
        }
    return wxBitmap(picture);
}

// The picture of a button: the bar's own, else the desktop's for the framework's file commands,
// else the first letter of its tip.
wxBitmap ToolPicture(UINT resource, UINT id, const wxString& tip)
{
    if (const wxBitmap own = ResourcePicture(resource, id); own.IsOk())
        return own;
    static const std::map<UINT, wxArtID> art = {
        {ID_FILE_NEW, wxART_NEW},        {ID_FILE_OPEN, wxART_FILE_OPEN},
        {ID_FILE_SAVE, wxART_FILE_SAVE}, {ID_FILE_SAVE_AS, wxART_FILE_SAVE_AS},
        {ID_FILE_PRINT, wxART_PRINT},    {ID_FILE_PRINT_DIRECT, wxART_PRINT},
        {ID_APP_EXIT, wxART_QUIT},
    };
    const wxSize size(16, 16);
    if (const auto it = art.find(id); it != art.end()) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(it->second, wxART_TOOLBAR, size);
        // The art provider may have no such picture; the letter below then stands in.
        if (bitmap.IsOk())
            return bitmap;
    }
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(70, 110, 170)));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(9).Bold());
    const wxString letter = tip.Left(1).Upper();
    const wxSize extent = dc.GetTextExtent(letter);
    dc.DrawText(letter, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    // The bitmap has to leave the device context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

ToolBarWindow::ToolBarWindow(wxWindow* parent, CMFCToolBar* bar) : wxWindow(parent, wxID_ANY), m_bar(bar)
{
    // wxAutoBufferedPaintDC needs this style; OnPaint fills the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ToolBarWindow::OnPaint, this);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW})
        Bind(type, &ToolBarWindow::OnMouse, this);
}

void ToolBarWindow::Mirror(CMFCToolBar& bar)
{
    // Another count rebuilds every entry; with the same count, pictures and tips are kept for ids
    // that stay.
    bool changed = int(m_tools.size()) != bar.GetCount();
    if (changed)
        m_tools.clear();
    int x = kMargin;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const UINT id = bar.GetItemID(i), style = bar.GetButtonStyle(i);
        const int width = (style & TBBS_SEPARATOR) ? CMFCToolBar::SeparatorWidth : CMFCToolBar::ButtonWidth;
        if (size_t(i) == m_tools.size())
            m_tools.push_back({id, style, {}, {}, {}});
        Tool& tool = m_tools[size_t(i)];
        // A new entry already has its id, so the missing picture is what gets it filled in.
        if (tool.id != id || !tool.picture.IsOk()) {
            tool.id = id;
            tool.tip = id ? ToolTip(id) : wxString();
            // A separator gets a tiny valid bitmap, otherwise the test above would rebuild and
            // repaint it on each call.
            tool.picture = id ? ToolPicture(bar.GetResourceID(), id, tool.tip) : wxBitmap(1, 1);
            changed = true;
        }
        // Compared before the style is overwritten. Places need no test of their own, as they
        // follow from the styles and the count.
        changed = changed || tool.style != style;
        tool.style = style;
        tool.rect = wxRect(x, kTop, width, CMFCToolBar::ButtonHeight);
        x += width;
    }
    if (changed)
        Refresh(false);
}

int ToolBarWindow::ToolAt(const wxPoint& point) const
{
    // Separators have id 0 and are never hit.
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].id && m_tools[i].rect.Contains(point))
            return int(i);
    return -1;
}

void ToolBarWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    for (size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& tool = m_tools[i];
        if (!tool.id) {
            const int middle = tool.rect.x + tool.rect.width / 2;
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
            dc.DrawLine(middle, tool.rect.y + 2, middle, tool.rect.GetBottom() - 2);
            continue;
        }
        const bool disabled = (tool.style & TBBS_DISABLED) != 0;
        // A held button looks pressed only while the mouse is over it; dragging off raises it
        // again.
        const bool sunken = (tool.style & TBBS_CHECKED) || (int(i) == m_pressed && int(i) == m_hot);
        if (!disabled && (sunken || int(i) == m_hot)) {
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
            dc.SetBrush(sunken ? wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT))
                               : *wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(tool.rect);
        }
        const wxBitmap picture = disabled ? tool.picture.ConvertToDisabled() : tool.picture;
        // Centred, and one pixel right and down when sunken: 16 pixels in a width of 24 start at
        // 4, or at 5.
        dc.DrawBitmap(picture, tool.rect.x + (tool.rect.width - picture.GetWidth()) / 2 + (sunken ? 1 : 0),
                      tool.rect.y + (tool.rect.height - picture.GetHeight()) / 2 + (sunken ? 1 : 0), true);
    }
}

void ToolBarWindow::OnMouse(wxMouseEvent& event)
{
    const int hot = event.Leaving() ? -1 : ToolAt(event.GetPosition());
    if (hot != m_hot) {
        m_hot = hot;
        SetToolTip(hot >= 0 ? m_tools[size_t(hot)].tip : wxString());
        Refresh(false);
    }
    if (event.LeftDown()) {
        m_pressed = hot;
        Refresh(false);
    } else if (event.LeftUp()) {
        // The press ends before the command runs. Pressing button 2 and releasing over button 3,
        // or outside, clicks nothing.
        const int pressed = m_pressed;
        m_pressed = -1;
        Refresh(false);
        // The tree's button as a click presses it: a disabled one does nothing.
        if (pressed >= 0 && pressed == hot && IsWindow(m_bar))
            m_bar->ClickButton(pressed);
    }
}
