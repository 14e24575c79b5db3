/*
 * Lets the user set a new bond length either by typing it or by moving the marker in a histogram
 * of known distances. m_length is the shared value: OnCommand takes it from the text and moves the
 * marker, OnNotify takes it from the marker and rewrites the text. The histogram is filled once,
 * on opening, for the pair of symbols and charges, which must be set beforehand.
 */
#include "changebondlengthdlg.h"

#include "analysis/diststatistics.h"
#include "model/base/conf.h"
#include "model/base/valuetext.h"

#include "platform/ui/controlnotify.h"
#include "platform/ui/ddx.h"
#include "platform/ui/edit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

IMPLEMENT_DYNAMIC(CChangeBondlengthDlg, CDialog)

namespace {

CString ChargeText(float charge)
{
    // The sign is always written: 2 becomes "+2.0000" and -1.5 becomes "-1.5000" before the zeros
    // are trimmed.
    char text[32];
    std::snprintf(text, sizeof text, "%+6.4f", double(charge));
    return TrimTrailingZeros(text);
}

}  // namespace

CString FormatBondPair(const char* symbol1, float charge1, const char* symbol2, float charge2)
{
    return CString(symbol1) + ChargeText(charge1) + " .. " + symbol2 + ChargeText(charge2);
}

BOOL CChangeBondlengthDlg::OnInitDialog()
{
    // Must come first: its data exchange attaches m_histogram to the control that ShowLength
    // redraws below.
    CDialog::OnInitDialog();
    const CString path = DistanceStatisticsPath(theConf.DistanceStatistics.DistStatPath);
    m_statisticsPath = IsDistanceStatisticsFile(path) ? path : CString();
    // 5 Å at 50 pixels per Å.
    m_histogram.m_axisRange = 5;
    m_histogram.m_scale = 50.0f;
    m_histogram.m_plotWidth = 250;
    m_histogram.m_maxDistance = 5.0f;
    // Cleared first so that without a usable statistics file the histogram is empty and the dialog
    // still works.
    std::fill(std::begin(m_histogram.m_statistics), std::end(m_histogram.m_statistics), WORD(0));
    if (!m_statisticsPath.IsEmpty()) {
        SHORT bins[DistanceStatisticsBins] = {};
        ReadDistanceStatistics(m_statisticsPath, m_symbols[0], m_charges[0], m_symbols[1], m_charges[1], bins);
        for (int k = 0; k < DistanceStatisticsBins; ++k)
            m_histogram.m_statistics[k] = WORD(bins[k]);
    }
    ShowLength();
    SetDlgItemText(IDC_BOND_PAIR, FormatBondPair(m_symbols[0], m_charges[0], m_symbols[1], m_charges[1]));
    return TRUE;
}

void CChangeBondlengthDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HISTOGRAM, m_histogram);
    DDX_Text(pDX, IDC_BOND_NEW_LENGTH, m_length);
    DDV_MinMaxFloat(pDX, m_length, 0, 10);
}

void CChangeBondlengthDlg::ShowLength()
{
    // Only the lower marker: the range has no upper bound.
    const float range[2] = {m_length, -999.0f};
    m_histogram.SetDistances(&m_noDistances, range);
    m_histogram.Invalidate();
}

BOOL CChangeBondlengthDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_BOND_NEW_LENGTH && HIWORD(wParam) == EN_KILLFOCUS) {
        CString text;
        GetDlgItemText(IDC_BOND_NEW_LENGTH, text);
        float value = 0;
        // Text that does not start with a number leaves the length and marker as they were. The
        // limits 0 to 10 are not applied here but in DoDataExchange.
        if (std::sscanf(text.GetString(), "%f", &value) == 1) {
            m_length = value;
            ShowLength();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CChangeBondlengthDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_HISTOGRAM && header->code == HISTOGRAM_MINIMUM_CHANGED) {
        m_length = m_histogram.m_range[0];
        CString text;
        // OK reads the length back from this text, so a marker at 1.5432 ends up as 1.543. Setting
        // the text sends no EN_KILLFOCUS, so OnCommand does not move the marker again.
        text.Format("%5.3f", double(m_length));
        SetDlgItemText(IDC_BOND_NEW_LENGTH, text);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
