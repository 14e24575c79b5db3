// Step 6 of the wizard: the two-body potential and whether it may use charges. Every atom-type
// pair needs parameters for the potential chosen; while some lack them, Next stays disabled and
// the parameter sheets supply them.
#include "setup/diff42wizsheet.h"
#include "setup/hofmannpairs.h"
#include "setup/potparmsljsheet.h"

#include "document/files/noteicon.h"
#include "model/base/conf.h"
#include "model/base/elements.h"
#include "resources/resourceareas.h"

#include "platform/ui/ddx.h"

namespace {

// Marks a Lennard-Jones parameter that was not given; 0 is a value in its own right.
constexpr double UnsetParameter = -999.0;
constexpr UINT IDS_POT_REPULSION_COMPLETE = 855;
constexpr UINT IDS_POT_LJ_COMPLETE = 856;
constexpr UINT IDS_POT_REPULSION_MISSING = 857;
constexpr UINT IDS_POT_LJ_MISSING = 858;
constexpr UINT IDS_POT_HOFMANN_BUILT_IN = 976;
constexpr UINT IDS_POT_HOFMANN_MISSING = 977;
constexpr UINT IDS_POT_NONE = 880;
// The position in this array is the potential index used throughout the page: 0 repulsion, 1
// Lennard-Jones, 2 Hofmann, 3 none. The status texts and LacksParameters follow the same order.
constexpr UINT PotentialButtons[] = {IDC_POT_REPULSION, IDC_POT_LENNARD_JONES, IDC_POT_HOFMANN, IDC_POT_NONE};

bool OppositeCharges(const CDiff42AtomTypePair& pair)
{
    // A charge of 0 on either side makes the pair not opposite.
    return (pair.charge1 > 0 && pair.charge2 < 0) || (pair.charge1 < 0 && pair.charge2 > 0);
}

bool LacksParameters(const CDiff42AtomTypePair& pair, int potentialIndex)
{
    switch (potentialIndex) {
    case 0:
        // A distance of 0 counts as given; a negative one is missing.
        return pair.repulsionDistance < 0;
    // With A at 0, a pair charged +1 and -1 is lacking, whereas +1 and +1 is complete as long as C
    // is given.
    case 1:
        // A pair of opposite charges attracts without end unless A holds it off.
        return pair.ljA == UnsetParameter || pair.ljC == UnsetParameter ||
               ((pair.ljA == 0 || float(pair.ljA) == float(UnsetParameter)) && OppositeCharges(pair));
    case 2:
        return !IsHofmannPair(pair.element1, pair.element2);
    default:
        return false;
    }
}

CString PairLabel(const CDiff42AtomTypePair& pair, int potentialIndex)
{
    CString first, second;
    // Hofmann parameters go by element, so the label shows bare symbols, and element numbers from
    // 110 on give an empty one. The buffer can be used twice because each CString keeps its own
    // copy.
    if (potentialIndex == 2) {
        char symbol[3];
        first = pair.element1 < 110 ? ElementNumberToSymbol(symbol, pair.element1) : "";
        second = pair.element2 < 110 ? ElementNumberToSymbol(symbol, pair.element2) : "";
    } else {
        pair.FormatAtomType(0, first);
        pair.FormatAtomType(1, second);
    }
    return first + "-" + second;
}

}  // namespace

// One range entry sends the radio buttons to OnPotential together with their id. A button whose id
// lies outside the two bounds would not reach it.
BEGIN_MESSAGE_MAP(CDiff42WizPotDlg, CPropertyPage){WM_COMMAND, UINT(BN_CLICKED), IDC_POT_REPULSION, IDC_POT_HOFMANN,
                                                   &msgmap::CommandRange<ThisClass, &CDiff42WizPotDlg::OnPotential>},
    ON_BN_CLICKED(IDC_POT_EDIT, &CDiff42WizPotDlg::OnEditParameters) END_MESSAGE_MAP()

        void CDiff42WizPotDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POT_PICTURE, m_picture);
    DDX_Check(pDX, IDC_POT_USE_CHARGES, m_useCharges);
    // The radio buttons are written here but not read back; m_potentialIndex changes in
    // OnPotential.
    if (!pDX->m_bSaveAndValidate)
        for (int i = 0; i < 4; ++i)
            CheckDlgButton(int(PotentialButtons[i]), i == m_potentialIndex ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CDiff42WizPotDlg::OnInitDialog()
{
    CDiff42WizPage::OnInitDialog();
    // Calling this again does no harm, since the sheet returns at once when its extra button
    // exists.
    Sheet().SetupWizardButtons();
    return TRUE;
}

BOOL CDiff42WizPotDlg::OnSetActive()
{
    CDiff42WizSheet& sheet = Sheet();
    // The pairs are usually completed on leaving the molecule page; this covers an arrival here
    // with none.
    if (sheet.m_atomTypePairs.GetSize() == 0)
        sheet.CompleteAtomTypePairs();
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Without diffraction data the potential is what remains to be optimised, so "none" cannot be
    // picked then.
    GetDlgItem(IDC_POT_NONE)->EnableWindow(!sheet.m_noDiffraction);
    GetDlgItem(IDC_POT_EDIT)->EnableWindow(m_potentialIndex == 0 || m_potentialIndex == 1);
    GetDlgItem(IDC_POT_USE_CHARGES)->EnableWindow(m_potentialIndex == 0);
    const int missing = UpdateParameterStatus();
    ShowWizardButtons(missing);
    // While parameters are missing, Enter opens the parameter sheet instead of going on.
    if (missing > 0)
        sheet.SetDefID(IDC_POT_EDIT);
    return TRUE;
}

void CDiff42WizPotDlg::ShowWizardButtons(int missing)
{
    // The call sets the whole group of buttons, so Back has to be named each time.
    Sheet().SetWizardButtons(PSWIZB_BACK | (missing > 0 ? 0 : PSWIZB_NEXT));
}

int CDiff42WizPotDlg::FormatParameterStatus(const CArray<CDiff42AtomTypePair>& pairs, int potentialIndex, CString& text)
{
    static const UINT complete[] = {IDS_POT_REPULSION_COMPLETE, IDS_POT_LJ_COMPLETE, IDS_POT_HOFMANN_BUILT_IN,
                                    IDS_POT_NONE};
    static const UINT lacking[] = {IDS_POT_REPULSION_MISSING, IDS_POT_LJ_MISSING, IDS_POT_HOFMANN_MISSING,
                                   IDS_POT_NONE};
    // An index outside 0 to 3 is treated as "none", for which no pair lacks anything.
    const int index = potentialIndex >= 0 && potentialIndex < 4 ? potentialIndex : 3;
    int missing = 0;
    CString list;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        if (!LacksParameters(pairs[i], index))
            continue;
        // The count is tested before it is raised, so the separator stands between labels but not
        // before the first.
        if (missing++ > 0)
            list += "; ";
        list += PairLabel(pairs[i], index);
    }
    CString format;
    format.LoadString(missing > 0 ? lacking[index] : complete[index]);
    // The number is that of the lacking pairs, or of all pairs if none lacks: 2 of 6 lacking gives
    // 2. The labels are appended after formatting, so they are not read as part of the format.
    text.Format(format, missing > 0 ? missing : int(pairs.GetSize()));
    if (missing > 0)
        text += list;
    return missing;
}

int CDiff42WizPotDlg::UpdateParameterStatus()
{
    CString text;
    const int missing = FormatParameterStatus(Sheet().m_atomTypePairs, m_potentialIndex, text);
    SetDlgItemText(IDC_POT_STATUS, text);
    m_picture.SetIcon(missing > 0 ? resources::IDB_POTENTIAL_MISSING : resources::IDB_POTENTIAL_COMPLETE);
    return missing;
}

void CDiff42WizPotDlg::OnPotential(UINT id)
{
    CDiff42WizSheet& sheet = Sheet();
    // An id that is not in the table leaves the index unchanged.
    for (int i = 0; i < 4; ++i)
        if (PotentialButtons[i] == id)
            m_potentialIndex = i;
    // The optimisation page reads this flag to decide whether a balance can be set.
    sheet.m_noPotential = m_potentialIndex == 3;
    GetDlgItem(IDC_POT_EDIT)->EnableWindow(m_potentialIndex == 0 || m_potentialIndex == 1);
    GetDlgItem(IDC_POT_USE_CHARGES)->EnableWindow(m_potentialIndex == 0);
    const int missing = UpdateParameterStatus();
    ShowWizardButtons(m_potentialIndex == 3 ? 0 : missing);
}

void CDiff42WizPotDlg::OnEditParameters()
{
    CDiff42WizSheet& sheet = Sheet();
    // The edit button is enabled for indices 0 and 1 alone, so the other branch serves the
    // repulsion potential.
    if (m_potentialIndex == 1) {
        CPotParmsLJSheet parameters(this);
        // The parameter sheet edits a copy; the wizard's pairs change on OK alone.
        parameters.m_pairs.Copy(sheet.m_atomTypePairs);
        if (parameters.DoModal() == IDOK)
            sheet.m_atomTypePairs.Copy(parameters.m_pairs);
    } else {
        CPotParmsRepSheet parameters(this);
        parameters.m_pairs.Copy(sheet.m_atomTypePairs);
        // The choice to save to the registry starts from the configuration and, like the pairs, is
        // taken back only on OK.
        parameters.m_parametersPage.m_saveToRegistry = theConf.ParameterFit.SaveRepReg;
        if (parameters.DoModal() == IDOK) {
            theConf.ParameterFit.SaveRepReg = parameters.m_parametersPage.m_saveToRegistry;
            sheet.m_atomTypePairs.Copy(parameters.m_pairs);
        }
    }
    // The status is counted again after every closing, because the new parameters may have
    // completed the pairs and freed Next.
    ShowWizardButtons(UpdateParameterStatus());
}
