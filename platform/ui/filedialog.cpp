/*
 * Runs a modal file chooser whose state is split between the controls, m_folder and m_ofn.
 * OnInitDialog fills the controls from m_ofn. While the dialog is open, paths are worked out
 * afresh from the name field by TypedNames and ResolvedPath, so the getters and the CDM_ messages
 * follow what the user types. OnOK puts the names through Accepts and stores them in m_paths only
 * when they all pass; once the dialog has closed, GetPathName and the getters built on it read
 * m_paths instead.
 */
#include "filedialog.h"

#include "button.h"
#include "combobox.h"
#include "edit.h"
#include "static.h"
#include "platform/os/system.h"

#include <algorithm>
#include <climits>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

BEGIN_MESSAGE_MAP(CFileDialog, CCommonDialog)
ON_CBN_SELCHANGE(cmb1, &CFileDialog::OnTypeSelected)
ON_MESSAGE(CDM_GETSPEC, &CFileDialog::OnGetSpec)
ON_MESSAGE(CDM_GETFILEPATH, &CFileDialog::OnGetFilePath)
ON_MESSAGE(CDM_GETFOLDERPATH, &CFileDialog::OnGetFolderPath)
ON_MESSAGE(CDM_SETCONTROLTEXT, &CFileDialog::OnSetControlText)
ON_MESSAGE(CDM_HIDECONTROL, &CFileDialog::OnHideControl)
ON_MESSAGE(CDM_SETDEFEXT, &CFileDialog::OnSetDefExt)
END_MESSAGE_MAP()

namespace {

// Copies the text with its terminator when it fits; returns the size it needs.
LRESULT CopyOut(const CString& text, WPARAM size, LPARAM buffer)
{
    const size_t needed = size_t(text.GetLength()) + 1;
    // A buffer that is too small is left untouched rather than given a cut text: "a.cif" needs 6,
    // so size 5 copies nothing and returns 6.
    if (buffer && size >= needed)
        std::memcpy(reinterpret_cast<char*>(buffer), text.GetString(), needed);
    return LRESULT(needed);
}

CString NameOf(const CString& path)
{
    // Without a '/' ReverseFind gives -1, so Mid(0) returns the whole text.
    return path.Mid(path.ReverseFind('/') + 1);
}

bool HasInvalidCharacter(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        // Unsigned, so that bytes from 128 up, as in UTF-8 names, do not turn negative and fall
        // below 32.
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        // '/' is not in the set, so a name typed with its folder passes.
        if (ch < 32 || std::strchr("<>\"|*?", ch))
            return true;
    }
    return false;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt),
      m_strInitialName(lpszFileName)
{
    m_ofn.Flags = dwFlags;
    // Points into m_strDefExt rather than at the caller's text, so it must be taken again whenever
    // that string changes.
    m_ofn.lpstrDefExt = lpszDefExt ? m_strDefExt.GetString() : nullptr;
    const CString filter(lpszFilter);
    int start = 0;
    for (;;) {
        const int nameEnd = filter.Find('|', start);
        // Stops at a missing '|' or an empty name. In "CIF|*.cif|All|*.*||" the pairs start at 0
        // and 10; at 18 the closing '|' is found at once and ends the loop.
        if (nameEnd <= start)
            break;
        const int patternEnd = filter.Find('|', nameEnd + 1);
        const CString pattern =
            patternEnd < 0 ? filter.Mid(nameEnd + 1) : filter.Mid(nameEnd + 1, patternEnd - nameEnd - 1);
        if (pattern.IsEmpty())
            break;
        m_filters.emplace_back(filter.Mid(start, nameEnd - start), pattern);
        if (patternEnd < 0)
            break;
        start = patternEnd + 1;
    }
}

INT_PTR CFileDialog::DoModal()
{
    const CString caption = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpenFileDialog ? "Open" : "Save As");
    const bool open = m_bOpenFileDialog;
    // Cancel leaves the type as the caller set it.
    const DWORD filterIndex = m_ofn.nFilterIndex;
    const INT_PTR result = RunModal(CommonTemplate(
        caption, 280, 64,
        {
            {"STATIC", IDC_STATIC, "File &name:", WS_VISIBLE, 7, 10, 50, 8},
            {"EDIT", edt1, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 60, 8, 150, 14},
            {"STATIC", IDC_STATIC, open ? "Files of &type:" : "Save as &type:", WS_VISIBLE, 7, 28, 50, 8},
            {"COMBOBOX", cmb1, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 60, 26, 150, 100},
            {"BUTTON", chx1, "Open as &read-only", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 60, 44, 100, 10},
            {"BUTTON", IDOK, open ? "&Open" : "&Save", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 220, 8, 50, 14},
            {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 220, 26, 50, 14},
        }));
    // OnTypeSelected and OnOK write the index while the dialog is still open, so it has to be put
    // back here.
    if (result != IDOK)
        m_ofn.nFilterIndex = filterIndex;
    return result;
}

BOOL CFileDialog::OnInitDialog()
{
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) {
        m_folder = m_ofn.lpstrInitialDir;
    } else {
        char current[PATH_MAX];
        m_folder = GetCurrentDirectory(sizeof current, current) ? current : ".";
    }
    CComboBox* types = static_cast<CComboBox*>(GetDlgItem(cmb1));
    for (const auto& [name, pattern] : m_filters)
        types->AddString(name);
    const int index = int(m_ofn.nFilterIndex);
    // The index counts from 1 and the list from 0; an index of 0 or past the last type falls back
    // to the first.
    types->SetCurSel(index >= 1 && index <= types->GetCount() ? index - 1 : 0);
    SetDlgItemText(edt1, m_strInitialName);
    if (!m_bOpenFileDialog || (m_ofn.Flags & OFN_HIDEREADONLY))
        GetDlgItem(chx1)->ShowWindow(SW_HIDE);
    // Set even when the box is hidden, because OnOK reads it back: an open dialog thus keeps the
    // caller's OFN_READONLY.
    CheckDlgButton(chx1, (m_ofn.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    return CCommonDialog::OnInitDialog();
}

void CFileDialog::OnTypeSelected()
{
    m_ofn.nFilterIndex = DWORD(static_cast<CComboBox*>(GetDlgItem(cmb1))->GetCurSel() + 1);
    OnTypeChange();
}

void CFileDialog::OnTypeChange() {}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

CString CFileDialog::ResolvedPath(const CString& name) const
{
    // An empty name stays empty and an absolute one ignores m_folder; a folder ending in '/', such
    // as the root, gets no second one.
    CString path = name.IsEmpty() || name[0] == '/' ? name
                   : m_folder.Right(1) == "/"       ? m_folder + name
                                                    : m_folder + "/" + name;
    // Only the last component is searched for a dot, so model in the folder /v1.2 becomes
    // /v1.2/model.cif when the extension is cif. An existing folder gets no extension, or Accepts
    // could not recognise it and open it.
    if (!m_strDefExt.IsEmpty() && !name.IsEmpty() && NameOf(path).Find('.') < 0 &&
        GetFileAttributes(path) != FILE_ATTRIBUTE_DIRECTORY)
        path += "." + m_strDefExt;
    return path;
}

std::vector<CString> CFileDialog::TypedNames() const
{
    CString text;
    GetDlgItemText(edt1, text);
    text.Trim();
    // The whole field counts as one name here, even when it is empty, so the result then holds one
    // empty entry, which Accepts turns down.
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || text.Find('"') < 0)
        return {text};
    std::vector<CString> names;
    // Text outside the quotes is dropped and an unpaired quote ends the list, so the result may be
    // empty.
    for (int start = text.Find('"'); start >= 0; start = text.Find('"', start)) {
        const int end = text.Find('"', start + 1);
        if (end < 0)
            break;
        CString name = text.Mid(start + 1, end - start - 1);
        name.Trim();
        if (!name.IsEmpty())
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

CString CFileDialog::CurrentPath() const
{
    const std::vector<CString> names = TypedNames();
    // A field that names several files is represented by its first one.
    return ResolvedPath(names.empty() ? CString() : names.front());
}

CString CFileDialog::GetPathName() const
{
    return IsRunningModal() ? CurrentPath() : m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const
{
    return NameOf(GetPathName());
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Only the last extension goes: a.tar.gz gives a.tar, and GetFileExt gives gz.
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    return m_folder;
}

void CFileDialog::SetControlText(int nID, LPCSTR lpsz)
{
    // SendMessage returns after the handler has run, so lpsz need only last for this call.
    SendMessage(CDM_SETCONTROLTEXT, WPARAM(nID), LPARAM(lpsz));
}

void CFileDialog::HideControl(int nID)
{
    SendMessage(CDM_HIDECONTROL, WPARAM(nID), 0);
}

LRESULT CFileDialog::OnGetSpec(WPARAM size, LPARAM buffer)
{
    CString name;
    GetDlgItemText(edt1, name);
    // Gives the field as typed: not trimmed, quotes kept and no default extension added.
    return CopyOut(name, size, buffer);
}

LRESULT CFileDialog::OnGetFilePath(WPARAM size, LPARAM buffer)
{
    return CopyOut(CurrentPath(), size, buffer);
}

LRESULT CFileDialog::OnGetFolderPath(WPARAM size, LPARAM buffer)
{
    return CopyOut(m_folder, size, buffer);
}

LRESULT CFileDialog::OnSetControlText(WPARAM id, LPARAM text)
{
    SetDlgItemText(int(id) == cmb13 ? edt1 : int(id), reinterpret_cast<LPCSTR>(text));
    return 0;
}

LRESULT CFileDialog::OnHideControl(WPARAM id, LPARAM)
{
    if (CWnd* control = GetDlgItem(int(id) == cmb13 ? edt1 : int(id)))
        control->ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CFileDialog::OnSetDefExt(WPARAM, LPARAM extension)
{
    m_strDefExt = reinterpret_cast<LPCSTR>(extension);
    // The assignment may move the string's buffer, so the pointer is taken again.
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
    return 0;
}

bool CFileDialog::Accepts(const CString& name, const CString& path)
{
    if (name.IsEmpty())
        return false;
    if (!(m_ofn.Flags & OFN_NOVALIDATE) && HasInvalidCharacter(name)) {
        Prompt(name + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const DWORD attributes = GetFileAttributes(path);
    if (attributes == FILE_ATTRIBUTE_DIRECTORY) {
        // Naming a folder opens it.
        m_folder = path;
        // No message is shown: the emptied field is ready for a name in the new folder, and
        // returning false keeps the dialog open.
        SetDlgItemText(edt1, "");
        return false;
    }
    // At least one character is kept, so /a.cif gives the folder / while /work/a.cif gives /work.
    const CString folder = path.Left(std::max(path.ReverseFind('/'), 1));
    if (GetFileAttributes(folder) != FILE_ATTRIBUTE_DIRECTORY) {
        Prompt(path + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // OFN_CREATEPROMPT takes precedence over OFN_FILEMUSTEXIST: a missing file then leads to the
    // question below instead of a refusal.
    if (m_bOpenFileDialog && !exists && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !(m_ofn.Flags & OFN_CREATEPROMPT)) {
        Prompt(path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!exists && (m_ofn.Flags & OFN_CREATEPROMPT) &&
        Prompt(path + "\nThis file does not exist.\nDo you want to create it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    if (!m_bOpenFileDialog && exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        Prompt(path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    return true;
}

void CFileDialog::OnOK()
{
    const std::vector<CString> names = TypedNames();
    // Collected apart from m_paths, so one refused name leaves the stored result as it was.
    std::vector<CString> paths;
    for (const CString& name : names) {
        const CString path = ResolvedPath(name);
        // Among several names a folder is no file to choose, and is not opened either.
        const bool folderAmongFiles = names.size() > 1 && GetFileAttributes(path) == FILE_ATTRIBUTE_DIRECTORY;
        if (folderAmongFiles)
            Prompt(path + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        if (folderAmongFiles || !Accepts(name, path)) {
            GotoDlgCtrl(GetDlgItem(edt1));
            return;
        }
        paths.push_back(path);
    }
    // No name at all is left when a multiple selection holds only empty quotes; the loop above
    // then checked nothing.
    if (paths.empty()) {
        GotoDlgCtrl(GetDlgItem(edt1));
        return;
    }
    // The paths and the type index are stored before OnFileNameOK, so an override can read both.
    m_paths = paths;
    const CString& path = m_paths.front();
    m_ofn.nFilterIndex = DWORD(static_cast<CComboBox*>(GetDlgItem(cmb1))->GetCurSel() + 1);
    if (OnFileNameOK()) {
        GotoDlgCtrl(GetDlgItem(edt1));
        return;
    }
    // A save dialog clears the flag whatever the box says.
    if (m_bOpenFileDialog && IsDlgButtonChecked(chx1) == BST_CHECKED)
        m_ofn.Flags |= OFN_READONLY;
    else
        m_ofn.Flags &= ~OFN_READONLY;
    if (!(m_ofn.Flags & OFN_NOCHANGEDIR))
        SetCurrentDirectory(path.Left(std::max(path.ReverseFind('/'), 1)));
    EndDialog(IDOK);
}
