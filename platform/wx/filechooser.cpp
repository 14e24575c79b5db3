#include "filechooser.h"

#include "desktopdialogs.h"
#include "mirror.h"
#include "toolkittext.h"

#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/wx.h>

#include <cctype>
#include <string_view>

namespace {

// The pattern with each letter matched in either case ("*.cif" as "*.[cC][iI][fF]"): a file type's
// patterns name the files to open whatever the case of their names, where the desktop's chooser
// would compare it.
wxString EitherCase(const CString& pattern)
{
    CString matched;
    for (const char c : std::string_view(pattern.GetString(), size_t(pattern.GetLength()))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalpha(byte)) {
            matched += '[';
            matched += char(std::tolower(byte));
            matched += char(std::toupper(byte));
            matched += ']';
        } else {
            matched += c;
        }
    }
    return ToolkitText(matched);
}

// The file name of a path: what follows its last separator.
CString NameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('/') + 1);
}

}  // namespace

void TakeChosenFile(CFileDialog& dialog, const CString& offered, const CString& chosen, int type)
{
    const bool typeChanged = type + 1 != int(dialog.m_ofn.nFilterIndex) && !dialog.GetFilters().empty();
    const bool ownName = NameOf(chosen) != NameOf(offered);
    if (typeChanged && ownName)
        ChooseItem(dialog, cmb1, type);
    TypeText(dialog, edt1, chosen);
    if (typeChanged && !ownName)
        ChooseItem(dialog, cmb1, type);
}

void ChooseFile(CFileDialog& dialog)
{
    wxString wildcard;
    // A save chooser keeps the plain patterns: it takes the extension it gives a name from them.
    for (const auto& [name, pattern] : dialog.GetFilters())
        wildcard += (wildcard.IsEmpty() ? "" : "|") + ToolkitText(name) + "|" +
                    (dialog.IsOpenFileDialog() ? EitherCase(pattern) : ToolkitText(pattern));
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
        // A chooser of several files gives them only as a list, even one typed into its field.
        wxArrayString paths;
        if (several)
            chooser.GetPaths(paths);
        else
            paths.Add(chooser.GetPath());
        const CString offered = name;
        name.Empty();
        if (paths.size() == 1)
            name = TreeText(paths[0]);
        else  // each in quotes, as the dialog's name field takes several files
            for (const wxString& path : paths)
                name += CString(name.IsEmpty() ? "\"" : " \"") + TreeText(path) + "\"";
        TakeChosenFile(dialog, offered, name, chooser.GetFilterIndex());
        // OK applies the dialog's rules; when it refuses, the chooser starts from the name as it
        // then stands.
        dialog.GetDlgItemText(edt1, name);
        return true;
    });
}
