#include "filechooser.h"

#include "mirror.h"
#include "toolkittext.h"

#include "platform/core/exceptions.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include <wx/filedlg.h>
#include <wx/wx.h>

namespace {

}  // namespace

bool ChooseFile(CDialog& shown)
{
    auto* file = dynamic_cast<CFileDialog*>(&shown);
    if (!file)
        return false;
    CFileDialog& dialog = *file;
    wxString wildcard;
    for (const auto& [name, pattern] : dialog.GetFilters())
        wildcard += (wildcard.IsEmpty() ? "" : "|") + ToolkitText(name) + "|" + ToolkitText(pattern);
    CString title, name;
    dialog.GetWindowText(title);
    dialog.GetDlgItemText(edt1, name);
    const long style = dialog.IsOpenFileDialog() ? wxFD_OPEN : wxFD_SAVE;
    while (dialog.IsRunningModal()) {
        wxFileDialog chooser(ActiveToolkitWindow(), ToolkitText(title), ToolkitText(dialog.GetFolderPath()),
                             ToolkitText(name),
                             wildcard.IsEmpty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard, style);
        chooser.SetFilterIndex(int(dialog.m_ofn.nFilterIndex) - 1);
        try {
            if (chooser.ShowModal() != wxID_OK) {
                ClickButton(dialog, IDCANCEL);
                break;
            }
            name = TreeText(chooser.GetPath());
            TypeText(dialog, edt1, name);
            if (chooser.GetFilterIndex() + 1 != int(dialog.m_ofn.nFilterIndex) && !dialog.GetFilters().empty())
                ChooseItem(dialog, cmb1, chooser.GetFilterIndex());
            dialog.GetDlgItemText(edt1, name);
            // OK applies the dialog's rules; one it refused told the user why, who chooses again.
            ClickButton(dialog, IDOK);
        } catch (const CException&) {
            dialog.EndDialog(IDCANCEL);
        }
    }
    return true;
}
