// CFileDialog: the system's dialog that asks for a file to open or to save. The filter text
// lists the file types as "name|pattern|name|pattern||"; the type shown is m_ofn.nFilterIndex,
// counted from 1, and after OK the index of the type the user chose. The file-name field is edt1
// (cmb13 addresses it too), the type list cmb1, the read-only box chx1.
//
// OK checks the name: unless OFN_NOVALIDATE it must hold none of the characters no file name
// may hold; a name without a folder lies in the initial folder (the current one when none is
// set) and gets the default extension when it has none; its folder must exist; then the flags
// ask: OFN_FILEMUSTEXIST refuses a missing file, OFN_CREATEPROMPT asks before a new file,
// OFN_OVERWRITEPROMPT before an existing one is replaced. Without OFN_NOCHANGEDIR the process's
// current folder becomes the chosen file's folder, as the system's dialog leaves it.
//
// With OFN_ALLOWMULTISELECT the name field may name several files, each in double quotes
// ("a.cif" "b.cif"); OK checks every one of them as above, and GetPathNames gives them all.
#pragma once

#include "commondialog.h"

#include <utility>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// Messages a file dialog answers while it is open.
constexpr UINT CDM_FIRST = WM_USER + 100;
constexpr UINT CDM_GETSPEC = CDM_FIRST + 0;  // the name field: wParam buffer size, lParam buffer
constexpr UINT CDM_GETFILEPATH = CDM_FIRST + 1;  // the name field's full path, likewise
constexpr UINT CDM_GETFOLDERPATH = CDM_FIRST + 2;  // the folder shown, likewise
constexpr UINT CDM_SETCONTROLTEXT = CDM_FIRST + 4;  // wParam the control, lParam the text
constexpr UINT CDM_HIDECONTROL = CDM_FIRST + 5;  // wParam the control
constexpr UINT CDM_SETDEFEXT = CDM_FIRST + 6;  // lParam the extension without the dot

// The dialog's settings and, after OK, its results (the type chosen, OFN_READONLY).
struct OPENFILENAMEA {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;
    LPCSTR lpstrTitle = nullptr;  // null: "Open" or "Save As"
    LPCSTR lpstrInitialDir = nullptr;  // null: the current folder
    LPCSTR lpstrDefExt = nullptr;  // without the dot; null: none
};
using OPENFILENAME = OPENFILENAMEA;

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    OPENFILENAME m_ofn;

    // IDOK or IDCANCEL; Cancel leaves m_ofn as it was.
    INT_PTR DoModal() override;

    // The chosen file (while the dialog is open, the one the name field names): its full path,
    // its name, the name's extension after the last '.' (empty when none), its name without it.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // After OK: every file chosen, in the order named; one for a dialog without
    // OFN_ALLOWMULTISELECT. GetPathName gives the first.
    const std::vector<CString>& GetPathNames() const { return m_paths; }
    // The folder shown while the dialog is open: the initial one, or the current one when none is
    // set, until the user opens another by naming it.
    CString GetFolderPath() const;

    // While the dialog is open: a control's text and visibility (CDM_SETCONTROLTEXT,
    // CDM_HIDECONTROL).
    void SetControlText(int nID, LPCSTR lpsz);
    void HideControl(int nID);

    // Whether it asks for a file to open (else to save).
    BOOL IsOpenFileDialog() const { return m_bOpenFileDialog; }
    // The types of the filter text, name and pattern each; a name without a pattern is left out.
    const std::vector<std::pair<CString, CString>>& GetFilters() const { return m_filters; }

protected:
    // The user chose another file type; m_ofn.nFilterIndex is the new one. Nothing to do here.
    virtual void OnTypeChange();
    // OK, once the names passed the checks above (m_ofn.nFilterIndex the type chosen): nonzero
    // keeps the dialog open. Nothing to refuse here.
    virtual BOOL OnFileNameOK();

    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnTypeSelected();
    LRESULT OnGetSpec(WPARAM size, LPARAM buffer);
    LRESULT OnGetFilePath(WPARAM size, LPARAM buffer);
    LRESULT OnGetFolderPath(WPARAM size, LPARAM buffer);
    LRESULT OnSetControlText(WPARAM id, LPARAM text);
    LRESULT OnHideControl(WPARAM id, LPARAM);
    LRESULT OnSetDefExt(WPARAM, LPARAM extension);

    // The folder a name without one lies in.
    // The full path of a name typed into the field, the default extension added.
    CString ResolvedPath(const CString& name) const;
    // The names the field holds: several quoted ones when the dialog allows them, else the
    // field's text as one name.
    std::vector<CString> TypedNames() const;
    CString CurrentPath() const;
    // false, with the user told why, when the dialog may not end with the path.
    bool Accepts(const CString& name, const CString& path);

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strInitialName;
    std::vector<CString> m_paths;
    CString m_folder;
    std::vector<std::pair<CString, CString>> m_filters;
};
