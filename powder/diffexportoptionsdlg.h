// CDiffExportOptionsDlg: the dialog "Export Diffraction Data" (327), the window over
// DiffExportOptions. Its three radio groups exchange the origin, data and intensity indices; on
// opening it checks and enables the buttons as the options compute them from the availability
// mask; after OK the choice is read back.
#pragma once

#include "diffexportoptions.h"

#include "platform/ui/dialog.h"

class CDiffExportOptionsDlg : public CDialog {
public:
    // origin 0 reflections, 1 peaks, -1 open; data and intensities -1 for none checked yet.
    CDiffExportOptionsDlg(int origin, int data, int intensities, int availability, CWnd* pParentWnd = nullptr);

    // After OK: calculated = data index 1, relative = intensities index 1.
    void TakeChoice(int& calculated, int& relative) const { m_options.TakeChoice(calculated, relative); }
    int GetOrigin() const { return m_options.origin; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    DiffExportOptions m_options;
};
