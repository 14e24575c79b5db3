// CFileChooseFormatDlg: asks which of several readings a file is meant in, when its content fits
// more than one (a CIF that holds both structure parameters and reflection data).
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/listbox.h"

constexpr UINT IDD_FILE_CHOOSE_FORMAT = 324;
constexpr UINT IDC_FORMAT_LIST = 1305;
constexpr UINT IDC_FORMAT_FILE = 1487;

class CFileChooseFormatDlg : public CDialog {
    DECLARE_DYNAMIC(CFileChooseFormatDlg)
public:
    static constexpr int MaxFormats = 32;

    CFileChooseFormatDlg();

    // Appends a candidate; its index, or -1 with nothing added when MaxFormats are held.
    int AddFormat(int format, const char* name);

    CListBox m_list;
    CString m_strFileName;
    // The caller's preset; after OK the chosen line's code, -1 when no line is chosen.
    int m_nFormat = -1;
    int m_formats[MaxFormats];
    CString m_names[MaxFormats];
    int m_nCount = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The two readings of a CIF of both kinds, the structure preselected: FormatCif, the reflection
// reading, or -1 when the user cancelled or chose nothing.
int ChooseCifReading(const char* path);
