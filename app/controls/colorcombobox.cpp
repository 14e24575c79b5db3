/*
 * Runs the colour list's contents as a row of colour items with the item for a new colour kept
 * last, each item carrying its colour as item data. Filling and selecting both look a colour up
 * before inserting it, so neither adds a second copy. Drawing, selecting and remembering all work
 * from that item data, not from the item's text. Choosing the last item opens the colour dialog,
 * and an accepted answer goes through the same selecting path before the parent is told. New
 * colours reach the settings only when the owner asks for them to be remembered, so fill the box
 * first and remember last.
 */
#include "colorcombobox.h"

#include "model/base/conf.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/colordialog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CColorComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CColorComboBox, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CColorComboBox::OnSelChange)
END_MESSAGE_MAP()

namespace {

struct NamedColor {
    COLORREF colour;
    UINT name;
};

// COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr NamedColor kNamedColors[] = {
    {kAutoColor, IDS_COLOR_AUTO},    {0x000000, IDS_COLOR_BLACK},       {0xFFFFFF, IDS_COLOR_WHITE},
    {0x0000FF, IDS_COLOR_RED},       {0xFF0000, IDS_COLOR_BLUE},        {0x00FF00, IDS_COLOR_GREEN},
    {0x00FFFF, IDS_COLOR_YELLOW},    {0xFFFF00, IDS_COLOR_CYAN},        {0xFF00FF, IDS_COLOR_PURPLE},
    {0x404040, IDS_COLOR_DARK_GREY}, {0x808080, IDS_COLOR_MEDIUM_GREY}, {0xC0C0C0, IDS_COLOR_LIGHT_GREY},
};

constexpr int kItemHeight = 12;
// The colour box within an item, from its left edge, and where the text starts.
constexpr int kBoxLeft = 2;
constexpr int kBoxRight = 18;
constexpr int kTextLeft = 20;
constexpr int kInset = 2;

// Navy: 0x80 stands in the blue byte.
constexpr COLORREF kSelectedBack = 0x800000;
constexpr COLORREF kSelectedText = 0xFFFFFF;
constexpr COLORREF kBack = 0xFFFFFF;
constexpr COLORREF kText = 0x000000;
constexpr COLORREF kDisabledBack = 0xC0C0C0;
constexpr COLORREF kDisabledText = 0x808080;

}  // namespace

int ColorName(CString& text, COLORREF colour)
{
    text.Empty();
    // The table is searched before the range check because kAutoColor, 0xFFFFFFFF, is above
    // 0xFFFFFF and would otherwise be refused.
    for (const NamedColor& named : kNamedColors)
        if (named.colour == colour) {
            text.LoadString(named.name);
            return 1;
        }
    if (colour > 0xFFFFFF)
        return 0;
    // The values come out in decimal, red first: 0x123456 gives (86,52,18).
    text.Format("(%u,%u,%u)", unsigned(GetRValue(colour)), unsigned(GetGValue(colour)), unsigned(GetBValue(colour)));
    return 1;
}

BOOL CColorComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_nID = id;
    return CComboBox::Create(style, rect, parent, id);
}

int CColorComboBox::InsertColor(int index, COLORREF colour)
{
    // The colour is the item's data; a box that keeps strings also keeps the colour's name, for
    // a display that shows the texts rather than drawing the items.
    CString name;
    if (colour == kNoColorChoice)
        name.LoadString(IDS_NEW_COLOR);
    else
        ColorName(name, colour);
    // InsertString puts the item exactly at the index, without sorting, which the fixed place of
    // "New color" depends on.
    const int at = InsertString(index, name);
    if (at != CB_ERR)
        SetItemData(at, colour);
    return at;
}

// Asking for kNoColorChoice gives CB_ERR even though "New color" carries that value, so that item
// is never taken for a colour.
int CColorComboBox::FindColor(COLORREF colour) const
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (COLORREF(GetItemData(i)) == colour && colour != kNoColorChoice)
            return i;
    return CB_ERR;
}

void CColorComboBox::FillColors(int count, const COLORREF* colours)
{
    ResetContent();
    // "New color" goes in first, so GetCount() - 1 is its index from here on. Each colour inserted
    // there pushes it down by one, which keeps the colours in the order given.
    InsertColor(0, kNoColorChoice);
    // A null array counts as empty, and a negative count becomes 0.
    count = colours ? std::clamp(count, 0, int(CConf::kCustomColors)) : 0;
    for (int i = 0; i < count; ++i)
        if (colours[i] != kNoColorChoice && FindColor(colours[i]) == CB_ERR)
            InsertColor(GetCount() - 1, colours[i]);
}

int CColorComboBox::SelectColor(COLORREF colour)
{
    if (colour == kNoColorChoice) {
        SetCurSel(-1);
        return CB_ERR;
    }
    int index = FindColor(colour);
    if (index == CB_ERR) {
        // After the standard colours, and always before "New color".
        const int newColor = GetCount() - 1;
        // A box with twelve colours has newColor 12 and inserts at 12; one with two colours has
        // newColor 2 and inserts at 2. In an empty box newColor is -1, and the max keeps the upper
        // bound from falling below the lower one, which std::clamp requires.
        index = InsertColor(std::clamp(kStandardColors, 0, std::max(newColor, 0)), colour);
    }
    SetCurSel(index);
    return index;
}

COLORREF CColorComboBox::GetSelectedColor() const
{
    const int selected = GetCurSel();
    return selected == CB_ERR ? kNoColorChoice : COLORREF(GetItemData(selected));
}

int CColorComboBox::RememberCustomColors() const
{
    auto& list = theConf.Colors;
    // With fewer entries than this, the search in known would start beyond its own end.
    if (list.CustomColorCount < kStandardColors)
        return 0;
    // Only the user's part of the list is searched. The end is worked out at each call because the
    // count grows during the loop.
    const auto known = [](COLORREF colour) {
        COLORREF* end = list.CustomColor + list.CustomColorCount;
        return std::find(list.CustomColor + kStandardColors, end, colour) != end;
    };
    int added = 0;
    // The box holds the user's colours newest first; the oldest goes in first so that the
    // list keeps that order.
    for (int i = GetCount() - 1; i >= kStandardColors; --i) {
        const COLORREF colour = COLORREF(GetItemData(i));
        if (colour == kNoColorChoice || known(colour))
            continue;
        // Moves the user's colours one place up to free the first place; the last place is
        // overwritten. The ranges overlap towards the end, so the copy has to run backwards.
        std::copy_backward(list.CustomColor + kStandardColors, list.CustomColor + CConf::kCustomColors - 1,
                           list.CustomColor + CConf::kCustomColors);
        list.CustomColor[kStandardColors] = colour;
        list.CustomColorCount = std::min(list.CustomColorCount + 1, int(CConf::kCustomColors));
        ++added;
    }
    return added;
}

void CColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    measureItem->itemHeight = kItemHeight;
}

void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    // A change of focus alone draws nothing.
    if (!(drawItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect item(drawItem->rcItem);
    const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
    const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
    CBrush box;  // selected until the state is restored
    const int saved = dc->SaveDC();
    dc->FillSolidRect(&item, selected ? kSelectedBack : disabled ? kDisabledBack : kBack);
    const int index = int(drawItem->itemID);
    // An empty field comes with the item number -1 and gets its background only.
    if (index >= 0 && index < GetCount()) {
        const COLORREF colour = COLORREF(GetItemData(index));
        CString text;
        if (colour == kNoColorChoice)
            text.LoadString(IDS_NEW_COLOR);
        else
            ColorName(text, colour);
        dc->SetTextColor(selected ? kSelectedText : disabled ? kDisabledText : kText);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(item.left + kTextLeft, item.top + kInset, text);
        if (colour != kNoColorChoice) {
            box.CreateSolidBrush(colour);
            dc->SelectObject(&box);
            dc->SelectStockObject(BLACK_PEN);
            dc->Rectangle(item.left + kBoxLeft, item.top + kInset, item.left + kBoxRight, item.bottom - kInset);
        }
    }
    dc->RestoreDC(saved);
}

BOOL CColorComboBox::OnSelChange()
{
    const int selected = GetCurSel();
    // The empty box is ruled out first: there GetCount() - 1 is -1, the same as CB_ERR, and the
    // item data would be asked for at no item.
    if (GetCount() == 0 || selected != GetCount() - 1 || COLORREF(GetItemData(selected)) != kNoColorChoice)
        return FALSE;
    CColorDialog dialog(0, 0, GetParent());
    if (dialog.DoModal() == IDOK) {
        // After a cancelled dialog this is skipped: "New color" stays selected and
        // GetSelectedColor answers kNoColorChoice.
        SelectColor(dialog.GetColor());
        // A box attached to a dialog's control has no id of its own recorded: its control id serves.
        const UINT id = m_nID ? m_nID : UINT(GetDlgCtrlID());
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), WORD(CBN_SELCHANGE)), reinterpret_cast<LPARAM>(this));
    }
    // TRUE keeps the choice of "New color" itself from the parent, which hears only of an accepted
    // colour, through the message sent above.
    return TRUE;
}
