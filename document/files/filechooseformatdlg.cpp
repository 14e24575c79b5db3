/*
 * Shows a list of candidate readings and hands back the format code of the chosen line. Candidates
 * and the preset go in before DoModal, because the list box is filled from them when the dialog
 * opens.
 */
#include "document/files/filechooseformatdlg.h"

#include "document/files/filekind.h"
#include "model/filehelpers.h"
#include "vezavod/convert.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CFileChooseFormatDlg, CDialog)

CFileChooseFormatDlg::CFileChooseFormatDlg() : CDialog(IDD_FILE_CHOOSE_FORMAT)
{
    for (int& format : m_formats)
        format = -1;
}

int CFileChooseFormatDlg::AddFormat(int format, const char* name)
{
    if (m_nCount >= MaxFormats)
        return -1;
    m_formats[m_nCount] = format;
    m_names[m_nCount] = name;
    return m_nCount++;
}

void CFileChooseFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT_LIST, m_list);
    if (pDX->m_bSaveAndValidate) {
        // Lines are added in the order of m_formats, so the list position serves directly as its
        // index.
        const int line = m_list.GetCurSel();
        m_nFormat = line >= 0 && line < m_nCount ? m_formats[line] : -1;
        return;
    }
    SetWindowTextFitted(GetDlgItem(IDC_FORMAT_FILE)->GetSafeHwnd(), m_strFileName);
    m_list.ResetContent();
    for (int i = 0; i < m_nCount; ++i) {
        m_list.AddString(m_names[i]);
        if (m_formats[i] == m_nFormat)
            m_list.SetCurSel(i);
    }
}

int ChooseCifReading(const char* path)
{
    CString names;
    names.LoadString(IDS_FORMAT_NAMES_CIF_CHOICE);
    CStringArray readings;
    SplitDelimitedText(names, readings, '|', FALSE);
    CFileChooseFormatDlg dialog;
    dialog.m_strFileName = path;
    dialog.m_nFormat = FormatCif;
    // A reading absent from the string table becomes an empty line, so the second line still means
    // FormatCifReflections.
    dialog.AddFormat(FormatCif, readings.GetSize() > 0 ? readings[0].GetString() : "");
    dialog.AddFormat(FormatCifReflections, readings.GetSize() > 1 ? readings[1].GetString() : "");
    return dialog.DoModal() == IDOK ? dialog.m_nFormat : -1;
}
