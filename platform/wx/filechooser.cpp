#include "filechooser.h"

#include "desktopdialogs.h"
#include "mirror.h"
#include "toolkittext.h"

#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/wx.h>

void ChooseFile(CFileDialog& dialog)
{
    wxString wildcard;
    for (const auto& [name, pattern] : dialog.GetFilters())
        wildcard += (wildcard.IsEmpty() ? "" : "|") + ToolkitText(name) + "|" + ToolkitText(pattern);
    CString title, name;
    dialog.GetWindowText(title);
    dialog.GetDlgItemText(edt1, name);
    const bool several = dialog.IsOpenFileDialog() && (dialog.m_ofn.Flags & OFN_ALLOWMULTISELECT);
    const long style = dialog.IsOpenFileDialog() ? wxFD_OPEN | (several ? wxFD_MULTIPLE : 0) : wxFD_SAVE;
    ChooseUntilEnded(dialog, [&] {
        // The chooser takes the folder and the file's name apart: a name with a folder in it
        // would start it with an assertion.
        wxFileName start(ToolkitText(name));
        if (!start.IsAbsolute())
            start.MakeAbsolute(ToolkitText(dialog.GetFolderPath()));
        wxFileDialog chooser(ActiveToolkitWindow(), ToolkitText(title), start.GetPath(), start.GetFullName(),
                             wildcard.IsEmpty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard, style);
        chooser.SetFilterIndex(int(dialog.m_ofn.nFilterIndex) - 1);
        if (chooser.ShowModal() != wxID_OK)
            return false;
        wxArrayString paths;
        if (several)
            chooser.GetPaths(paths);
        if (paths.size() > 1) {
            // Each in quotes, as the dialog's name field takes several files.
            name.Empty();
            for (const wxString& path : paths)
                name += CString(name.IsEmpty() ? "\"" : " \"") + TreeText(path) + "\"";
        } else {
            name = TreeText(chooser.GetPath());
        }
        TypeText(dialog, edt1, name);
        if (chooser.GetFilterIndex() + 1 != int(dialog.m_ofn.nFilterIndex) && !dialog.GetFilters().empty())
            ChooseItem(dialog, cmb1, chooser.GetFilterIndex());
        // OK applies the dialog's rules; when it refuses, the chooser starts from the name as it
        // then stands.
        dialog.GetDlgItemText(edt1, name);
        return true;
    });
}
