/*
 * Carries a colour between a program's colour dialog and the toolkit's chooser, using the dialog's
 * own controls. Each round reads the red, green and blue fields into the chooser's data, shows the
 * chooser and types the result back. ChooseUntilEnded drives the rounds and presses OK or Cancel
 * according to what the callback returns.
 */
#include "colorchooser.h"

#include "desktopdialogs.h"
#include "mirror.h"

#include "platform/ui/colordialog.h"
#include "platform/ui/userinput.h"

#include <wx/colordlg.h>
#include <wx/wx.h>

#include <algorithm>
#include <string>

namespace {

// The colour as the dialog's fields hold it.
wxColour FieldColor(const CColorDialog& dialog)
{
    unsigned char parts[3] = {};
    const int fields[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
    for (int i = 0; i < 3; ++i) {
        BOOL translated = FALSE;
        // A field that does not read as a number counts as 0, and a larger value is cut to the
        // byte's range, so 300 becomes 255.
        const UINT value = dialog.GetDlgItemInt(fields[i], &translated, FALSE);
        parts[i] = static_cast<unsigned char>(translated ? std::min(value, 255u) : 0);
    }
    return wxColour(parts[0], parts[1], parts[2]);
}

void TypeColor(CColorDialog& dialog, const wxColour& colour)
{
    TypeText(dialog, COLOR_RED, std::to_string(colour.Red()).c_str());
    TypeText(dialog, COLOR_GREEN, std::to_string(colour.Green()).c_str());
    TypeText(dialog, COLOR_BLUE, std::to_string(colour.Blue()).c_str());
}

wxColour ToolkitColor(COLORREF colour)
{
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

void ChooseColor(CColorDialog& dialog)
{
    const int customs = std::min(CUSTOM_COLOR_COUNT, int(wxColourData::NUM_CUSTOM));
    ChooseUntilEnded(dialog, [&] {
        // Built anew each round, so after a refused OK the chooser starts from what the fields
        // hold by then.
        wxColourData data;
        data.SetChooseFull((dialog.m_cc.Flags & CC_PREVENTFULLOPEN) == 0);
        data.SetColour(FieldColor(dialog));
        for (int i = 0; i < customs && dialog.m_cc.lpCustColors; ++i)
            data.SetCustomColour(i, ToolkitColor(dialog.m_cc.lpCustColors[i]));
        wxColourDialog chooser(ActiveToolkitWindow(), &data);
        if (chooser.ShowModal() != wxID_OK)
            return false;
        const wxColourData& chosen = chooser.GetColourData();
        // A custom colour changed: its box is picked, and the colour added into it.
        for (int i = 0; i < customs; ++i)
            if (chosen.GetCustomColour(i).IsOk() && chosen.GetCustomColour(i) != data.GetCustomColour(i)) {
                ClickButton(dialog, COLOR_CUSTOM1 + i);
                TypeColor(dialog, chosen.GetCustomColour(i));
                ClickButton(dialog, COLOR_ADD);
            }
        // This comes last because adding custom colours types into the same three fields, which
        // would otherwise be left holding a custom colour when OK is pressed.
        TypeColor(dialog, chosen.GetColour());
        return true;
    });
}
