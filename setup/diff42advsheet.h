// CDiff42AdvSheet: "Advanced Settings for Structure Solution", the expert engine parameters on
// four pages (molecules, single atoms, diffraction, optimisation), each a settings list under
// group headings with the description of the selected row below it. The caller gives the sheet a
// copy of the job's values (m_extraParams, the temperature factor and tinit of two pages) and
// takes them back only after OK. No value is range-checked: a text that is no number is not
// taken and leaves its value as it was.
#pragma once

#include "setup/editlistctrl.h"

#include "jobs/extraparams.h"

#include "platform/ui/propertysheet.h"

#include <memory>
#include <span>

constexpr UINT IDS_ADV_CAPTION = 984;
constexpr UINT IDD_ADV_MOLECULES = 328;
constexpr UINT IDD_ADV_ATOMS = 329;
constexpr UINT IDD_ADV_DIFFRACTION = 330;
constexpr UINT IDD_ADV_OPTIMISATION = 331;
constexpr UINT IDC_ADV_LIST = 1305;
constexpr UINT IDC_ADV_DESCRIPTION = 1276;
// Runs every 250 ms while a page is shown, to describe the selected row.
constexpr UINT_PTR AdvDescriptionTimer = 10;

// What a settings row shows and where its value lives.
enum class AdvRowKind { Heading, Long, Double, MergeFriedel, MergeSymmetry, PageValue };

struct AdvSettingRow {
    int key;
    int part;  // the row's text: this part of the page's strings
    AdvRowKind kind;
    LONG CDiff42ExtraParams::*longField;
    double CDiff42ExtraParams::*doubleField;
    UINT description;  // 0 none
};

// The strings a page's row texts are parts of, split at the separator.
struct AdvTextSource {
    UINT id;
    char separator;
};

class CDiff42AdvSheet;

class CDiff42AdvPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDiff42AdvPage)
public:
    CDiff42AdvPage(UINT templateId, std::span<const AdvSettingRow> rows, std::span<const AdvTextSource> texts);

    std::span<const AdvSettingRow> Rows() const { return m_rows; }
    CEditListCtrl& List() { return m_list; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR id);
    // The page's own value outside the expert parameters (B0, tinit), or none.
    double* m_pageValue = nullptr;
    // A negative value shows as empty, and an empty or unreadable text reads back as -999.
    bool m_pageValueMayBeEmpty = false;

    DECLARE_MESSAGE_MAP()

private:
    CDiff42ExtraParams& Params() const;
    void FillList();
    void ReadBack();

    std::span<const AdvSettingRow> m_rows;
    std::span<const AdvTextSource> m_texts;
    CEditListCtrl m_list;
};

class CDiff42AdvMolDlg : public CDiff42AdvPage {
public:
    CDiff42AdvMolDlg();
};

class CDiff42AdvAtomsDlg : public CDiff42AdvPage {
public:
    CDiff42AdvAtomsDlg();
};

class CDiff42AdvDiffDlg : public CDiff42AdvPage {
public:
    CDiff42AdvDiffDlg();
    // The overall temperature factor B0; -999 (an empty value) lets the engine determine it.
    double m_tempFactor = -999.0;
};

class CDiff42AdvOptDlg : public CDiff42AdvPage {
public:
    CDiff42AdvOptDlg();
    double m_tInit = 0.5;
};

class CDiff42AdvSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDiff42AdvSheet)
public:
    explicit CDiff42AdvSheet(UINT firstPage = 0);

    std::unique_ptr<CDiff42ExtraParams> m_extraParams;
    CDiff42AdvMolDlg m_moleculesPage;
    CDiff42AdvAtomsDlg m_atomsPage;
    CDiff42AdvDiffDlg m_diffractionPage;
    CDiff42AdvOptDlg m_optimisationPage;
};
