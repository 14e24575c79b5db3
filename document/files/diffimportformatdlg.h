// CDiffImportFormatDlg: the first page of the diffraction-data import (336): the file's lines in
// a preview, and the list of layouts to read them as, the likely ones first and the detected or
// given one chosen.
#pragma once

#include "platform/core/array.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/listbox.h"
#include "platform/ui/propertypage.h"

constexpr UINT IDD_DIFF_IMPORT_FORMAT = 336;
constexpr UINT IDC_DIFF_FORMAT_NOTE = 1276;
constexpr UINT IDC_DIFF_FORMAT_LIST = 1642;
constexpr UINT IDC_DIFF_FORMAT_PREVIEW = 1643;

// Format codes without a layout: none chosen, and a file without lines.
constexpr int DiffFormatNone = -1;
constexpr int DiffFormatUnreadable = -2;

class CDiffImportFormatDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CDiffImportFormatDlg)
public:
    CDiffImportFormatDlg();

    CString m_path;
    // Given before the page opens (DiffFormatNone: detect it); afterwards the chosen one.
    int m_format = DiffFormatNone;
    CStringArray m_lines;  // the file's, read when the page opens
    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void AddFormat(int code);
    void UpdateButtons();

    CFont m_previewFont;
};
