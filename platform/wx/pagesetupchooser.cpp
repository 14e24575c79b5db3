/*
 * Opens the desktop's page set-up dialog on the paper and orientation the program's dialog shows,
 * and plays an accepted choice back into those controls as user input. The data is rebuilt from
 * the controls on each run of the callback.
 */
#include "pagesetupchooser.h"

#include "desktopdialogs.h"
#include "mirror.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/userinput.h"

#include <wx/cmndata.h>
#include <wx/printdlg.h>
#include <wx/wx.h>

namespace {

// The set-up dialog's paper list: A4, then Letter.
constexpr int kA4 = 0;
constexpr int kLetter = 1;

}  // namespace

void ChoosePageSetup(CPrintDialog& dialog)
{
    ChooseUntilEnded(dialog, [&] {
        wxPageSetupDialogData data;
        const int paper = static_cast<CComboBox*>(dialog.GetDlgItem(cmb2))->GetCurSel();
        // Any index but 1, also -1 for no selection, starts the chooser on A4.
        data.GetPrintData().SetPaperId(paper == kLetter ? wxPAPER_LETTER : wxPAPER_A4);
        data.GetPrintData().SetOrientation(dialog.IsDlgButtonChecked(rad2) == BST_CHECKED ? wxLANDSCAPE : wxPORTRAIT);
        data.EnableMargins(false);
        data.EnablePrinter(false);
        wxPageSetupDialog chooser(ActiveToolkitWindow(), &data);
        if (chooser.ShowModal() != wxID_OK)
            return false;
        const wxPrintData& chosen = chooser.GetPageSetupDialogData().GetPrintData();
        // Another paper, such as A5, matches neither branch; the orientation is still entered.
        if (chosen.GetPaperId() == wxPAPER_A4)
            ChooseItem(dialog, cmb2, kA4);
        else if (chosen.GetPaperId() == wxPAPER_LETTER)
            ChooseItem(dialog, cmb2, kLetter);
        ClickButton(dialog, chosen.GetOrientation() == wxLANDSCAPE ? rad2 : rad1);
        return true;
    });
}
