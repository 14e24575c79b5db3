// CDiffImportSheet: the wizard that prepares an import of diffraction data: the file's layout
// (format page), the cell for reflection lists (cell page, left out when the caller knows a
// real cell), the radiation and wavelength (settings page), and what will be read (select page).
// It never reads into a document: after Finish the caller takes the choices from the pages.
#pragma once

#include "document/files/diffimportcelldlg.h"
#include "document/files/diffimportformatdlg.h"
#include "document/files/diffimportselectdlg.h"
#include "document/files/diffimportsettingsdlg.h"

#include "platform/ui/propertysheet.h"

class CDiffImportSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDiffImportSheet)
public:
    // format: the layout the file is given as, DiffFormatNone to detect it.
    CDiffImportSheet(const char* path, const int* format, BOOL leaveOutCell, CWnd* pParentWnd = nullptr);

    CDiffImportFormatDlg m_format;
    CDiffImportCellDlg m_cell;
    CDiffImportSettingsDlg m_settings;
    CDiffImportSelectDlg m_select;

    bool HasCellPage() const { return !m_leaveOutCell; }
    // The read options of the select page's choices.
    BYTE GetReadOptions() const;

    // Reads the file's lines as reflections with the cell page's cell and space group, to see
    // whether some are equivalent: the reader's result, -1 without a cell or space group.
    int TrialRead() const;
    // Reads the file's lines with every choice made so far, for the select page to show; skips
    // receives the lines the read left out.
    int DisplayRead(CArray<CRefl>& reflections, CArray<CPeakD2ThInt>& imported, DiffractionReadSkips& skips) const;

protected:
    BOOL OnInitDialog() override;

private:
    BOOL m_leaveOutCell;
};
