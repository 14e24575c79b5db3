// The automatic build's settings played by the user: what the choices enable, the central
// elements taken from the selected types (at most 20, each once), message 744, the restricted
// connectivity run on the dialog's own rules, and the values handed back.
#include "buildingfixture.h"

#include "editing/dialogs/autobuilddlg.h"
#include "editing/dialogs/conndlg.h"

#include "platform/ui/button.h"
#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

using namespace buildingtest;

namespace {

class AutoBuildTest : public BuildingDialogTest {
protected:
    void SetUp() override
    {
        BuildingDialogTest::SetUp();
        m_dialog.m_structure = &Structure();
        m_dialog.m_atomTypes.Copy(Structure().atomTypes.types);
        m_dialog.m_bondTypes.Copy(Structure().bondTypes.bondTypes);
    }
    INT_PTR Run(const DialogScript& script)
    {
        HeadlessDialogs().Add(IDD_AUTO_BUILD, script);
        return m_dialog.DoModal();
    }
    static CListBox& Central(CDialog& d) { return *static_cast<CListBox*>(d.GetDlgItem(IDC_AUTO_CENTRAL)); }

    CAutoBuildDlg m_dialog;
};

TEST_F(AutoBuildTest, TheChoicesEnableTheirFields)
{
    AutoBuildSettings settings;
    settings.addAll = 1;
    settings.connect = 1;
    const float range[6] = {-0.5f, 0, 0, 1.5f, 1, 1};
    std::copy_n(range, 6, settings.cellRange);
    m_dialog.SetSettings(settings);
    const INT_PTR result = Run([&](CDialog& d) {
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_AUTO_ADD_ALL));
        EXPECT_EQ(CString("-0.5"), Text(d, IDC_AUTO_RANGE));
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(Enabled(d, IDC_AUTO_RANGE + i));
        EXPECT_FALSE(Enabled(d, IDC_AUTO_CENTRAL));
        EXPECT_FALSE(Enabled(d, IDC_AUTO_POLYHEDRA));
        ClickButton(d, IDC_AUTO_FILL);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(Enabled(d, IDC_AUTO_RANGE + i));
        ClickButton(d, IDC_AUTO_ADD_ALL);
        EXPECT_FALSE(Enabled(d, IDC_AUTO_RANGE + 5));
        ClickButton(d, IDC_AUTO_FILL);
        TypeText(d, IDC_AUTO_RANGE + 3, "2");
        ClickButton(d, IDC_AUTO_SPHERES);
        EXPECT_TRUE(Enabled(d, IDC_AUTO_CENTRAL));
        EXPECT_TRUE(Enabled(d, IDC_AUTO_POLYHEDRA));
        ChooseItem(d, IDC_AUTO_CENTRAL, 1);
        ClickButton(d, IDC_AUTO_SPHERES);
        EXPECT_FALSE(Enabled(d, IDC_AUTO_CENTRAL));
        EXPECT_EQ(1, Central(d).GetSel(1)) << "the choice is kept";
        ClickButton(d, IDC_AUTO_CELL_EDGES);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    AutoBuildSettings back;
    m_dialog.GetSettings(back);
    EXPECT_EQ(0, back.addAll);
    EXPECT_EQ(1, back.fill);
    EXPECT_EQ(1, back.connect);
    EXPECT_EQ(0, back.spheres);
    EXPECT_FLOAT_EQ(2.0f, back.cellRange[3]);
    EXPECT_EQ(17, back.block[0]) << "Cl";
    EXPECT_EQ(0, back.block[1]);
    EXPECT_EQ(1, m_dialog.m_cellEdges);
}

// Types of one element share a place; no more than 20 elements are kept, and a central element
// selects every type of it.
TEST_F(AutoBuildTest, CentralElementsComeFromTheSelectedTypesAtMostTwentyEachOnce)
{
    m_dialog.m_atomTypes.RemoveAll();
    m_dialog.m_atomTypes.Add(CAtomType(1, 0.0f));
    m_dialog.m_atomTypes.Add(CAtomType(1, 1.0f));
    for (int element = 2; element <= 24; ++element)
        m_dialog.m_atomTypes.Add(CAtomType(element, 0.0f));
    m_dialog.m_spheres = 1;
    m_dialog.m_centralElements[0] = 2;
    Run([&](CDialog& d) {
        EXPECT_EQ(1, Central(d).GetSelCount());
        EXPECT_EQ(1, Central(d).GetSel(2)) << "He";
        // Every line, as a drag over the list selects them.
        Central(d).SetSel(-1, TRUE);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUTO_CENTRAL, LBN_SELCHANGE), LPARAM(&Central(d)));
        ClickButton(d, IDOK);
    });
    std::vector<int> expected;
    for (int element = 1; element <= 20; ++element)
        expected.push_back(element);
    EXPECT_EQ(expected, std::vector<int>(m_dialog.m_centralElements, m_dialog.m_centralElements + 20));

    m_dialog.m_centralElements[0] = 0;  // H left out: both of its types unselected
    Run([&](CDialog& d) {
        EXPECT_EQ(0, Central(d).GetSel(0));
        EXPECT_EQ(0, Central(d).GetSel(1));
        EXPECT_EQ(19, Central(d).GetSelCount());
        ClickButton(d, IDCANCEL);
    });
    m_dialog.m_centralElements[5] = 1;
    Run([&](CDialog& d) {
        EXPECT_EQ(1, Central(d).GetSel(0));
        EXPECT_EQ(1, Central(d).GetSel(1));
        ClickButton(d, IDCANCEL);
    });
}

// With spheres on and no central type OK asks 744: Yes goes back to the list, No ends with OK.
TEST_F(AutoBuildTest, SpheresWithoutCentralTypesAsk)
{
    m_dialog.m_spheres = 1;
    HeadlessPrompt().Answer({IDYES, IDNO});
    const INT_PTR result = Run([&](CDialog& d) {
        ClickButton(d, IDOK);
        EXPECT_TRUE(static_cast<CDialog&>(d).IsRunningModal());
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(2u, MessageTexts().size());
    EXPECT_EQ(0, MessageTexts()[0].Find("Warning!\nThe \"Fill Coordination Spheres\" option is active"));
}

// "Connectivity..." runs the restricted connectivity dialog on the dialog's own rules, starting
// at the first central element's pair; its OK replaces them, the structure's stay.
TEST_F(AutoBuildTest, TheRestrictedConnectivityEditsTheDialogsOwnRules)
{
    m_dialog.m_centralElements[0] = 17;
    const float structureMaximum = Structure().bondTypes.bondTypes[1].maxDistance;
    HeadlessDialogs().Add(IDD_CONNECTIVITY, [&](CDialog& c) {
        EXPECT_FALSE(Enabled(c, IDC_CONN_EVALUATE));
        EXPECT_FALSE(Enabled(c, IDC_CONN_CONNECT));
        // Statistics on and fixed, but without a statistics file unchecked and hidden all the same.
        EXPECT_FALSE(Enabled(c, IDC_CONN_STATISTICS));
        EXPECT_FALSE(c.GetDlgItem(IDC_CONN_STATISTICS)->IsWindowVisible());
        auto& pairs = *static_cast<CListBox*>(c.GetDlgItem(IDC_CONN_PAIRS));
        EXPECT_EQ(1, pairs.GetSel(1)) << "Na-Cl, the enabled pair with Cl";
        TypeText(c, IDC_CONN_DMAX, "3.25");
        FocusControl(c, IDC_CONN_PAIRS);
        ClickButton(c, IDOK);
    });
    Run([&](CDialog& d) {
        ClickButton(d, IDC_AUTO_CONNECTIVITY);
        ClickButton(d, IDOK);
    });
    EXPECT_FLOAT_EQ(3.25f, m_dialog.m_bondTypes[1].maxDistance);
    EXPECT_FLOAT_EQ(structureMaximum, Structure().bondTypes.bondTypes[1].maxDistance);
    EXPECT_TRUE(m_building->m_requests.empty());
}

}  // namespace
