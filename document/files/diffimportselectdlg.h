// CDiffImportSelectDlg: the last page of the diffraction-data import (339): the reflections or
// peaks the file gives with the choices made, which of them are invalid, whether invalid ones and
// zero intensities are left out, and a zero-point shift estimated from the peaks on request.
#pragma once

#include "document/files/noteicon.h"
#include "powder/diffractiondata.h"

#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"

constexpr UINT IDD_DIFF_IMPORT_SELECT = 339;
constexpr UINT IDC_DIFF_SELECT_LIST = 1305;
constexpr UINT IDC_DIFF_SELECT_SUMMARY = 1648;
constexpr UINT IDC_DIFF_SKIP_INVALID = 1649;
constexpr UINT IDC_DIFF_NO_ZERO_INTENSITIES = 1650;
constexpr UINT IDC_DIFF_ZERO_POINT = 1651;
constexpr UINT IDC_DIFF_INVALID_NOTE = 1652;
constexpr UINT IDC_DIFF_ZERO_NOTE = 1653;
constexpr UINT IDC_DIFF_SHIFT_NOTE = 1654;
constexpr UINT IDC_DIFF_NOTE_MARK = 1655;
constexpr UINT IDC_DIFF_SKIPPED_NOTE = 1656;

// "3 line(s) of the file skipped: ..." with the count of each reason; empty when none was.
CString SkippedLinesText(const DiffractionReadSkips& skips);

class CDiffImportSelectDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CDiffImportSelectDlg)
public:
    // With the stored choices.
    CDiffImportSelectDlg();
    // Stores the choices, whether the import was finished or not.
    ~CDiffImportSelectDlg() override;

    int m_skipInvalid = 1;
    int m_noZeroIntensities = 0;
    int m_zeroPointCorrection = 1;
    int m_zeroPointState = -1;  // -1 the shift not estimated yet, 0 estimated

    // What the file gives with the choices made: reflections (hkl layouts) or peaks.
    CArray<CRefl> m_reflections;
    CArray<CPeakD2ThInt> m_imported;
    DiffractionReadSkips m_skips;  // the lines of the file the read left out
    CListCtrl m_list;
    CNoteIcon m_noteIcon;  // the exclamation icon while something was not read right

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    void OnZeroPointClicked();
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool IsReflectionData() const;
    void CountProblems();
    void ShowSummary();
    void FillList();
    void UpdateControls();
    // The zero-point shift estimated from the peaks and applied to them; returns 1 when shifted.
    int ShiftZeroPoint(float& shift);

    int m_invalid = 0;
    int m_wrong = 0;
    bool m_redRows = false;  // some peak lacks a position or an intensity
};
