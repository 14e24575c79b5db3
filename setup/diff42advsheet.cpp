/*
 * Builds the pages from constant tables, whose rows name a text, a kind, the parameter to edit and
 * a description. FillList turns a page's table into list rows when the page is created, and
 * ReadBack walks the same table to store the list's values, with the row key linking the two. Both
 * reach the parameters through the parent sheet, so m_extraParams must be set before a page is
 * shown. While a page is active, a timer polls the selection and shows the description of the
 * selected row.
 */
#include "setup/diff42advsheet.h"

#include "platform/ui/ddx.h"

#include <vector>

namespace {

using P = CDiff42ExtraParams;
using K = AdvRowKind;

// The builders leave a member pointer null where the kind doesn't use it, so row.kind must be
// checked before either pointer is dereferenced.
constexpr AdvSettingRow Heading(int key, int part, UINT description)
{
    return {key, part, K::Heading, nullptr, nullptr, description};
}

constexpr AdvSettingRow Whole(int key, int part, LONG P::*field, UINT description)
{
    return {key, part, K::Long, field, nullptr, description};
}

constexpr AdvSettingRow Real(int key, int part, double P::*field, UINT description)
{
    return {key, part, K::Double, nullptr, field, description};
}

// For values without a parameter member of their own: one bit of merge_reflections_Fhkl, or the
// page's own value behind m_pageValue.
constexpr AdvSettingRow Special(int key, int part, AdvRowKind kind, UINT description)
{
    return {key, part, kind, nullptr, nullptr, description};
}

// The rows of each page in display order; the parts number the texts of the page's strings.
const AdvSettingRow MoleculeRows[] = {
    Heading(80, 26, 0),
    Whole(81, 27, &P::allow_molecules_on_special_pos, 0),
    Heading(0, 0, 996),
    Whole(1, 1, &P::molecules_flexible, 997),
    Real(2, 2, &P::molecule_stiffness, 998),
    Real(3, 3, &P::molecule_distortion_weight, 999),
    Heading(16, 4, 1000),
    Real(17, 5, &P::mol_move_max_0, 1001),
    Real(18, 6, &P::mol_move_max_1, 1002),
    Real(19, 7, &P::mol_move_max_2, 1003),
    Real(20, 8, &P::mol_move_max_3, 1004),
    Heading(32, 9, 1005),
    Real(33, 10, &P::mol_rot_max_0, 1006),
    Real(34, 11, &P::mol_rot_max_1, 1007),
    Real(35, 12, &P::mol_rot_max_2, 1008),
    Real(36, 13, &P::mol_rot_max_3, 1009),
    Heading(48, 14, 1010),
    Real(49, 15, &P::mol_part_rot_max, 1011),
    Real(50, 16, &P::mol_move_max_quench, 1012),
    Real(51, 17, &P::mol_rot_max_quench, 1013),
    Real(52, 18, &P::mol_part_rot_max_quench, 1014),
    Heading(64, 19, 1015),
    Real(65, 20, &P::mol_move_max_ref_1, 1016),
    Real(66, 21, &P::mol_move_max_ref_2, 1017),
    Real(67, 22, &P::mol_rot_max_ref_1, 1018),
    Real(68, 23, &P::mol_rot_max_ref_2, 1019),
    Real(69, 24, &P::mol_part_rot_max_ref_1, 1020),
    Real(70, 25, &P::mol_part_rot_max_ref_2, 1021),
};

// Keys must be unique within a page, since a list row is matched to its table row by key alone. A
// heading takes a multiple of 16 and its rows the keys after it, here 16 and then 17 and 18.
const AdvSettingRow AtomRows[] = {
    Heading(0, 0, 1022),
    Real(1, 1, &P::atom_move_max_0, 1023),
    Real(2, 2, &P::atom_move_max_1, 1024),
    Real(3, 3, &P::atom_move_max_2, 1025),
    Real(4, 4, &P::atom_move_max_3, 1026),
    Heading(16, 5, 1027),
    Real(17, 6, &P::at_move_max_ref_1, 1028),
    Real(18, 7, &P::at_move_max_ref_2, 1029),
};

// Parts needn't follow the display order: the first heading here uses part 15, while the row with
// key 33 uses part 1.
const AdvSettingRow DiffractionRows[] = {
    Heading(0, 15, 1113),
    Special(1, 16, K::MergeFriedel, 1115),
    Special(2, 17, K::MergeSymmetry, 1116),
    Heading(16, 19, 1117),
    Whole(17, 20, &P::use_precession_geometry, 1118),
    Real(18, 21, &P::precession_angle_alpha, 1119),
    Heading(32, 0, 1030),
    Whole(33, 1, &P::smooth_rfactors, 1031),
    Real(34, 2, &P::smooth_parameter, 1032),
    Whole(35, 18, &P::smooth_Fhkl_comparison, 1114),
    Heading(48, 3, 1033),
    Special(49, 4, K::PageValue, 1033),
    Heading(64, 5, 1034),
    Whole(65, 6, &P::check_peak_positions, 1035),
    Real(66, 7, &P::max_average_peak_dev, 1036),
    Heading(80, 8, 1037),
    Whole(81, 9, &P::peak_triangles, 1038),
    Real(82, 10, &P::step_size, 1039),
    Real(83, 11, &P::triangle_base_width, 1040),
    Whole(84, 12, &P::increase_large_2theta_contribution, 1041),
    Real(85, 13, &P::point_of_inflection, 1042),
    Real(86, 14, &P::max_weight, 1043),
};

const AdvSettingRow OptimisationRows[] = {
    Heading(0, 0, 1044),
    Whole(1, 1, &P::find_tinit_automatically, 1045),
    Whole(2, 2, &P::min_start_acc_rate, 1046),
    Real(3, 3, &P::max_start_temperature, 1047),
    Heading(16, 4, 1048),
    Whole(17, 5, &P::intermediate_quenches, 1049),
    Whole(18, 6, &P::min_num_relaxsteps, 1050),
    Heading(32, 7, 1051),
    Real(33, 8, &P::t_ref_phase_1, 1052),
    Real(34, 9, &P::t_ref_phase_2, 1053),
    Heading(48, 10, 1054),
    Whole(49, 11, &P::min_num_tsteps_0, 1055),
    Whole(50, 12, &P::min_num_tsteps_1, 1056),
    Whole(51, 13, &P::min_num_tsteps_2, 1057),
    Whole(52, 14, &P::min_num_tsteps_3, 1058),
    Heading(64, 15, 1059),
    Special(65, 16, K::PageValue, 1060),
    Real(66, 17, &P::tparam, 1061),
    Real(67, 18, &P::tlimit, 1062),
    Whole(68, 19, &P::equilsteps, 1063),
};

// Part numbers run on across the strings of a page, so adding or removing a separator in one
// string shifts the parts of those after it.
const AdvTextSource MoleculeTexts[] = {{985, '|'}, {991, '|'}, {1158, '|'}};
const AdvTextSource AtomTexts[] = {{992, '|'}};
const AdvTextSource DiffractionTexts[] = {{993, '|'}, {1110, ';'}};
const AdvTextSource OptimisationTexts[] = {{994, '|'}, {995, '|'}};

// The parts of the sources in order, each string split at its separator.
std::vector<CString> LoadRowTexts(std::span<const AdvTextSource> sources)
{
    std::vector<CString> parts;
    for (const AdvTextSource& source : sources) {
        CString text;
        text.LoadString(source.id);
        int start = 0;
        // With "A|B|C" the separators are found at 1 and 3, which gives "A" and "B" and leaves
        // start at 4 for the tail.
        for (int end; (end = text.Find(source.separator, start)) >= 0; start = end + 1)
            parts.push_back(text.Mid(start, end - start));
        // The tail is added even when empty, so a string gives one part more than it has
        // separators and an empty string still takes up one number.
        parts.push_back(text.Mid(start));
    }
    return parts;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDiff42AdvPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDiff42AdvPage, CPropertyPage)
ON_WM_TIMER()
END_MESSAGE_MAP()

CDiff42AdvPage::CDiff42AdvPage(UINT templateId, std::span<const AdvSettingRow> rows,
                               std::span<const AdvTextSource> texts)
    : CPropertyPage(templateId), m_rows(rows), m_texts(texts)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CDiff42AdvMolDlg::CDiff42AdvMolDlg() : CDiff42AdvPage(IDD_ADV_MOLECULES, MoleculeRows, MoleculeTexts) {}

CDiff42AdvAtomsDlg::CDiff42AdvAtomsDlg() : CDiff42AdvPage(IDD_ADV_ATOMS, AtomRows, AtomTexts) {}

CDiff42AdvDiffDlg::CDiff42AdvDiffDlg() : CDiff42AdvPage(IDD_ADV_DIFFRACTION, DiffractionRows, DiffractionTexts)
{
    // Points into this object, so the page must not be copied or moved. A page whose table has a
    // PageValue row has to set this pointer, because FillList and ReadBack dereference it
    // unchecked.
    m_pageValue = &m_tempFactor;
    m_pageValueMayBeEmpty = true;
}

CDiff42AdvOptDlg::CDiff42AdvOptDlg() : CDiff42AdvPage(IDD_ADV_OPTIMISATION, OptimisationRows, OptimisationTexts)
{
    m_pageValue = &m_tInit;
}

// Valid only while the page window exists as a child of the sheet and m_extraParams is not null;
// neither is checked.
CDiff42ExtraParams& CDiff42AdvPage::Params() const
{
    auto* sheet = static_cast<CDiff42AdvSheet*>(GetParent());
    return *sheet->m_extraParams;
}

// The list is attached on the first exchange, during dialog creation, before any row exists.
// Values are therefore read back only when saving, and the list is filled by OnInitDialog instead.
void CDiff42AdvPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADV_LIST, m_list);
    if (pDX->m_bSaveAndValidate)
        ReadBack();
}

BOOL CDiff42AdvPage::OnInitDialog()
{
    // The base call runs the exchange that attaches m_list, so the columns and rows can only be
    // made after it.
    CPropertyPage::OnInitDialog();
    m_list.InsertSettingColumns();
    FillList();
    return TRUE;
}

void CDiff42AdvPage::FillList()
{
    const std::vector<CString> texts = LoadRowTexts(m_texts);
    const CDiff42ExtraParams& params = Params();
    for (const AdvSettingRow& row : m_rows) {
        // A part number beyond the loaded texts gives a row with an empty text instead of an
        // access out of range.
        const CString text = row.part < int(texts.size()) ? texts[size_t(row.part)] : CString();
        switch (row.kind) {
        case K::Heading: {
            const int index = m_list.InsertItem(m_list.GetItemCount(), text);
            m_list.SetItemData(index, DWORD_PTR(row.key));
            break;
        }
        case K::Long:
            m_list.AddIntSetting(text, params.*row.longField, DWORD_PTR(row.key));
            break;
        case K::Double:
            m_list.AddDoubleSetting(params.*row.doubleField, text, DWORD_PTR(row.key));
            break;
        case K::MergeFriedel:
        case K::MergeSymmetry: {
            // Two rows share one parameter, Friedel as bit 1 and symmetry as bit 2: a value of 2
            // shows 0 in the first row and 1 in the second.
            const LONG bit = row.kind == K::MergeFriedel ? 1 : 2;
            m_list.AddIntSetting(text, (params.merge_reflections_Fhkl & bit) ? 1 : 0, DWORD_PTR(row.key));
            break;
        }
        case K::PageValue:
            // B0 is empty while the engine determines it; tinit is always shown.
            if (m_pageValueMayBeEmpty && *m_pageValue < 0) {
                const int index = m_list.InsertItem(m_list.GetItemCount(), text);
                m_list.SetItemData(index, DWORD_PTR(row.key));
            } else {
                m_list.AddDoubleSetting(*m_pageValue, text, DWORD_PTR(row.key));
            }
            break;
        }
    }
}

// Runs for a page only once its window exists, so the parameters of a page that was never opened
// stay as they were.
void CDiff42AdvPage::ReadBack()
{
    CDiff42ExtraParams& params = Params();
    for (const AdvSettingRow& row : m_rows) {
        const DWORD_PTR key = DWORD_PTR(row.key);
        switch (row.kind) {
        case K::Heading:
            break;
        case K::Long: {
            // Starts from the current value, so that a text which is not taken writes the same
            // number back.
            long value = params.*row.longField;
            m_list.GetIntSetting(key, value);
            params.*row.longField = LONG(value);
            break;
        }
        case K::Double:
            m_list.GetDoubleSetting(key, params.*row.doubleField);
            break;
        case K::MergeFriedel:
        case K::MergeSymmetry: {
            const LONG bit = row.kind == K::MergeFriedel ? 1 : 2;
            long value = (params.merge_reflections_Fhkl & bit) ? 1 : 0;
            // Any value other than 0 sets the bit, and the other row's bit is kept: from 3, a 0 in
            // the Friedel row leaves 2.
            m_list.GetIntSetting(key, value);
            params.merge_reflections_Fhkl =
                value != 0 ? (params.merge_reflections_Fhkl | bit) : (params.merge_reflections_Fhkl & ~bit);
            break;
        }
        case K::PageValue:
            if (m_pageValueMayBeEmpty)
                *m_pageValue = -999.0;  // an empty or unreadable B0 leaves it to the engine
            m_list.GetDoubleSetting(key, *m_pageValue);
            break;
        }
    }
}

BOOL CDiff42AdvPage::OnSetActive()
{
    SetTimer(AdvDescriptionTimer, 250);
    return CPropertyPage::OnSetActive();
}

BOOL CDiff42AdvPage::OnKillActive()
{
    // Has to come before the base call, which runs the data exchange and with it ReadBack.
    m_list.EditRow(m_list.GetNextItem(-1, LVNI_SELECTED), FALSE);
    KillTimer(AdvDescriptionTimer);
    return CPropertyPage::OnKillActive();
}

// Polls the selection instead of handling list notifications. No selection, a row whose
// description is 0 or a string that can't be loaded leaves the field empty.
void CDiff42AdvPage::OnTimer(UINT_PTR id)
{
    if (id != AdvDescriptionTimer)
        return;
    CString description;
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0) {
        const DWORD_PTR key = m_list.GetItemData(selected);
        for (const AdvSettingRow& row : m_rows)
            if (DWORD_PTR(row.key) == key && row.description != 0 && !description.LoadString(row.description))
                description.Empty();
    }
    CString shown;
    GetDlgItemText(IDC_ADV_DESCRIPTION, shown);
    // Writes the text only when it differs, which avoids redrawing the field four times a second.
    if (shown != description)
        SetDlgItemText(IDC_ADV_DESCRIPTION, description);
}

IMPLEMENT_DYNAMIC(CDiff42AdvSheet, CPropertySheet)

CDiff42AdvSheet::CDiff42AdvSheet(UINT firstPage) : CPropertySheet(IDS_ADV_CAPTION, nullptr, firstPage)
{
    // Removes the Apply button, so the values can only be taken or dropped as a whole with OK or
    // Cancel.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    // The order fixes the page numbers that firstPage counts from 0: 2 opens the diffraction page.
    // The sheet keeps pointers to the pages, which as its members live as long as it does.
    AddPage(&m_moleculesPage);
    AddPage(&m_atomsPage);
    AddPage(&m_diffractionPage);
    AddPage(&m_optimisationPage);
}
