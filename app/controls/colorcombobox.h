// CColorComboBox: the owner-drawn drop-down list with which dialogs let the user choose a colour.
// Each item's data is a colour (0x00BBGGRR), drawn as a colour box beside the colour's name or
// its red, green and blue values; the last item, "New color", opens the colour dialog and adds
// the colour chosen. Dialogs fill the box from the program-wide list of the settings
// (theConf.Colors: twelve standard colours, then up to eight of the user's, newest first) and,
// when they accept their values, put the user's new colours back into it. A box with
// CBS_HASSTRINGS keeps each colour's name as its item's text as well.
#pragma once

#include "platform/ui/combobox.h"

// The "Auto" colour: the object's default one.
constexpr COLORREF kAutoColor = 0xFFFFFFFF;
// No colour: the data of the "New color" item, and the answer when no colour is chosen.
constexpr COLORREF kNoColorChoice = 0x80000000;
// The standard colours come first; the user's colours are inserted after them.
constexpr int kStandardColors = 12;

// The colours' names in the string table.
constexpr UINT IDS_COLOR_CYAN = 119;
constexpr UINT IDS_NEW_COLOR = 120;
constexpr UINT IDS_COLOR_AUTO = 121;
constexpr UINT IDS_COLOR_BLACK = 122;
constexpr UINT IDS_COLOR_WHITE = 123;
constexpr UINT IDS_COLOR_RED = 124;
constexpr UINT IDS_COLOR_BLUE = 125;
constexpr UINT IDS_COLOR_GREEN = 126;
constexpr UINT IDS_COLOR_YELLOW = 127;
constexpr UINT IDS_COLOR_PURPLE = 131;
constexpr UINT IDS_COLOR_DARK_GREY = 132;
constexpr UINT IDS_COLOR_MEDIUM_GREY = 133;
constexpr UINT IDS_COLOR_LIGHT_GREY = 134;

// The text of a colour: "Auto" for kAutoColor, the name of a standard colour, else
// "(red,green,blue)". 1 when a text was made; 0, with the text emptied, for a value above
// 0xFFFFFF that is no colour.
int ColorName(CString& text, COLORREF colour);

class CColorComboBox : public CComboBox {
    DECLARE_DYNAMIC(CColorComboBox)
public:
    // Records the id for the notification the box sends itself after "New color".
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Empties the box and adds the colours (at most CConf::kCustomColors), each once, and
    // "New color" last.
    void FillColors(int count, const COLORREF* colours);
    // Selects the colour, inserting it after the standard colours when it is not there; the
    // index selected. kNoColorChoice selects nothing and returns CB_ERR.
    int SelectColor(COLORREF colour);
    // The selected colour; kNoColorChoice when nothing or "New color" is selected.
    COLORREF GetSelectedColor() const;
    // Puts the colours the box holds after the standard ones and the program-wide list lacks
    // among its user's colours at the front of those (the oldest fall off at the end), keeping
    // the box's order; the number added. A list without its standard colours takes nothing.
    int RememberCustomColors() const;

    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

protected:
    // "New color" chosen: the colour dialog; ordinary choices go on to the parent as well.
    BOOL OnSelChange();

    DECLARE_MESSAGE_MAP()

private:
    int InsertColor(int index, COLORREF colour);
    // The index of the colour among the colour items, searched from the last one; CB_ERR when
    // absent.
    int FindColor(COLORREF colour) const;

    UINT m_nID = 0;  // the id given to Create; 0 for a box attached to a dialog's control
};
