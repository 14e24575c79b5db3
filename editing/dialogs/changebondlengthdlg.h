// CChangeBondlengthDlg: "Change Bond Length", the new length of the selected bond. Beside the
// field the distance histogram shows, on a 5 Å axis, the distances known structures give the
// pair of the bond's atom types (from the distance-statistics file, when there is one) and a
// marker at the length, which the user may drag there.
#pragma once

#include "analysis/dialogs/histogram.h"

#include "platform/core/cstring.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_CHANGE_BOND_LENGTH = 347;
constexpr UINT IDC_BOND_PAIR = 1525;
constexpr UINT IDC_BOND_NEW_LENGTH = 1396;

// The pair as "Na+1 .. Cl-1": each charge written with "%+6.4f" without its trailing zeros and
// point.
CString FormatBondPair(const char* symbol1, float charge1, const char* symbol2, float charge2);

class CChangeBondlengthDlg : public CDialog {
    DECLARE_DYNAMIC(CChangeBondlengthDlg)
public:
    CChangeBondlengthDlg() : CDialog(IDD_CHANGE_BOND_LENGTH) {}

    float m_length = 0;
    // The two atoms' types: element symbols and charges.
    CString m_symbols[2];
    float m_charges[2] = {};
    // The statistics file read, empty when none was usable.
    CString m_statisticsPath;
    CHistogram m_histogram;
    // The structure's own distances the histogram shows: none, so that it shows the statistics
    // and the marker alone.
    CArray<float> m_noDistances;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // The histogram's marker at the length.
    void ShowLength();
};
