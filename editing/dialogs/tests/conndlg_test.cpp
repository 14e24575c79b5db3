// The connectivity dialog and its settings played by the user on rock salt: the pair list and the
// pair chosen, the bounds typed or dragged in the histogram, Evaluate, Reset and Connect (applied
// as the main frame applies WM_CONNECTATOMS, and undone), the restricted mode, the statistics
// switch and the table of mean bond lengths.
#include "buildingfixture.h"

#include "editing/dialogs/conndlg.h"
#include "editing/dialogs/connsettingsdlg.h"

#include "analysis/tests/diststatisticsfile.h"
#include "model/base/conf.h"
#include "model/resources.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/userinput.h"

#include <cmath>

using namespace buildingtest;

namespace {

constexpr int NaNa = 0, NaCl = 1, ClCl = 2;  // the rules of rock salt's two types

class ConnectivityTest : public BuildingDialogTest {
protected:
    void SetUp() override
    {
        BuildingDialogTest::SetUp();
        m_dialog.m_structure = &Structure();
        m_dialog.m_rules.Copy(Structure().bondTypes.bondTypes);
    }
    INT_PTR Run(const DialogScript& script)
    {
        HeadlessDialogs().Add(IDD_CONNECTIVITY, script);
        return m_dialog.DoModal();
    }
    static CListBox& Pairs(CDialog& d) { return *static_cast<CListBox*>(d.GetDlgItem(IDC_CONN_PAIRS)); }
    static CComboBox& Choice(CDialog& d) { return *static_cast<CComboBox*>(d.GetDlgItem(IDC_CONN_PAIR)); }
    // A click on a line, which toggles it.
    static void ClickLine(CDialog& d, int line)
    {
        RECT rect;
        ASSERT_NE(LB_ERR, Pairs(d).GetItemRect(line, &rect));
        SendMouseMessage(&Pairs(d), WM_LBUTTONDOWN, MK_LBUTTON, CPoint(rect.left + 2, rect.top + 2));
    }
    static std::vector<CString> ChoiceTexts(CDialog& d)
    {
        std::vector<CString> texts;
        for (int i = 0; i < Choice(d).GetCount(); ++i) {
            CString text;
            Choice(d).GetLBText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    // The visible bonds between site atoms, with their lengths.
    std::vector<float> SiteBondLengths()
    {
        std::vector<float> lengths;
        const CArray<CAtom>& atoms = Structure().atoms.atoms;
        const CArray<CBond>& bonds = Structure().bonds.bonds;
        for (INT_PTR i = 0; i < bonds.GetSize(); ++i) {
            const CAtom& a = atoms[bonds[i].atom1];
            const CAtom& b = atoms[bonds[i].atom2];
            if (a.kind != AtomKindSite || b.kind != AtomKindSite || bonds[i].IsHidden())
                continue;
            const float d[3] = {a.position[0] - b.position[0], a.position[1] - b.position[1],
                                a.position[2] - b.position[2]};
            lengths.push_back(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        }
        return lengths;
    }

    CConnDlg m_dialog;
};

// Only the Na-Cl pair of the two ions is connected: its line alone is selected and current, with
// the bounds and the distances of the pair in the histogram.
TEST_F(ConnectivityTest, OpensOnTheEnabledPairsWithTheCurrentPairsDistances)
{
    Run([&](CDialog& d) {
        ASSERT_EQ(3, Pairs(d).GetCount());
        EXPECT_EQ(0, Pairs(d).GetSel(NaNa));
        EXPECT_EQ(1, Pairs(d).GetSel(NaCl));
        EXPECT_EQ(0, Pairs(d).GetSel(ClCl));
        EXPECT_EQ(std::vector<CString>{"Na+1 - Cl-1"}, ChoiceTexts(d));
        EXPECT_EQ(0, Choice(d).GetCurSel());
        EXPECT_EQ(NaCl, m_dialog.m_current);
        CString minimum;
        minimum.Format("%5.3f", m_dialog.m_rules[NaCl].minDistance);
        EXPECT_EQ(minimum, Text(d, IDC_CONN_DMIN));
        // Each Na has six Cl at 2.82 Å, the next at 4.88 Å.
        ASSERT_GT(m_dialog.m_distances.GetSize(), 0);
        for (INT_PTR i = 0; i < m_dialog.m_distances.GetSize(); ++i)
            EXPECT_TRUE(std::fabs(m_dialog.m_distances[i] - 2.82f) < 0.01f ||
                        std::fabs(m_dialog.m_distances[i] - 4.885f) < 0.01f)
                << m_dialog.m_distances[i];
        EXPECT_EQ(m_dialog.m_histogram.CalculatedTotal(), int(m_dialog.m_distances.GetSize()));
        EXPECT_FALSE(d.GetDlgItem(IDC_CONN_STATISTICS)->IsWindowVisible()) << "no statistics file";
        ClickButton(d, IDCANCEL);
    });
}

TEST_F(ConnectivityTest, SelectingPairsFollowsInTheChoiceAndClearingTheLastEmptiesIt)
{
    Run([&](CDialog& d) {
        ClickLine(d, ClCl);
        EXPECT_EQ((std::vector<CString>{"Na+1 - Cl-1", "Cl-1 - Cl-1"}), ChoiceTexts(d));
        EXPECT_EQ(1, Choice(d).GetCurSel()) << "the caret line becomes current";
        EXPECT_EQ(ClCl, m_dialog.m_current);
        CString maximum;
        maximum.Format("%5.3f", m_dialog.m_rules[ClCl].maxDistance);
        EXPECT_EQ(maximum, Text(d, IDC_CONN_DMAX));
        ChooseItem(d, IDC_CONN_PAIR, 0);
        EXPECT_EQ(NaCl, m_dialog.m_current);

        ClickLine(d, ClCl);
        ClickLine(d, NaCl);
        EXPECT_TRUE(ChoiceTexts(d).empty());
        EXPECT_EQ(-1, m_dialog.m_current);
        EXPECT_FALSE(Enabled(d, IDC_CONN_DMIN));
        EXPECT_FALSE(Enabled(d, IDC_CONN_DMAX));
        EXPECT_EQ(CString(), Text(d, IDC_CONN_DMIN));
        EXPECT_EQ(nullptr, m_dialog.m_histogram.m_distances);
        ClickButton(d, IDOK);
    });
    for (int rule : {NaNa, NaCl, ClCl})
        EXPECT_EQ(0, m_dialog.m_rules[rule].enabled) << "OK takes the selection";
}

// DMin takes 0..5, DMax 0..15 as the user leaves the field; anything else is left as typed. A
// bound dragged in the histogram comes into the field and the rule.
TEST_F(ConnectivityTest, BoundsAreTypedWithinTheirLimitsOrDraggedInTheHistogram)
{
    struct Case {
        int field;
        const char* typed;
        float minimum, maximum;  // the rule afterwards
    };
    Run([&](CDialog& d) {
        const float maximum = m_dialog.m_rules[NaCl].maxDistance;
        const Case cases[] = {
            {IDC_CONN_DMIN, "5", 5.0f, maximum},   {IDC_CONN_DMIN, "5.001", 5.0f, maximum},
            {IDC_CONN_DMIN, "2.5", 2.5f, maximum}, {IDC_CONN_DMAX, "15", 2.5f, 15.0f},
            {IDC_CONN_DMAX, "15.01", 2.5f, 15.0f}, {IDC_CONN_DMAX, "3.1", 2.5f, 3.1f},
            {IDC_CONN_DMAX, "-1", 2.5f, 3.1f},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            TypeText(d, c.field, c.typed);
            FocusControl(d, IDC_CONN_PAIRS);
            EXPECT_FLOAT_EQ(c.minimum, m_dialog.m_rules[NaCl].minDistance);
            EXPECT_FLOAT_EQ(c.maximum, m_dialog.m_rules[NaCl].maxDistance);
            EXPECT_EQ(CString(c.typed), Text(d, c.field));
            EXPECT_FLOAT_EQ(c.minimum, m_dialog.m_histogram.m_range[0]);
        }
        CString line;
        Pairs(d).GetText(NaCl, line);
        EXPECT_EQ(CString("Na+1\tCl-1\t2.500\t3.100"), line);
        EXPECT_EQ(1, Pairs(d).GetSel(NaCl));

        // The maximum's marker dragged to 4 Å.
        CHistogram& h = m_dialog.m_histogram;
        h.SendMessage(WM_PAINT);
        const int left = h.PlotLeft(), x = left + int(h.m_scale * 3.1f) + 1;
        SendMouseMessage(&h, WM_MOUSEMOVE, 0, CPoint(x, 60));
        SendMouseMessage(&h, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(x, 60));
        SendMouseMessage(&h, WM_MOUSEMOVE, MK_LBUTTON, CPoint(left + int(h.m_scale * 4.0f), 60));
        SendMouseMessage(&h, WM_LBUTTONUP, 0, CPoint(left + int(h.m_scale * 4.0f), 60));
        EXPECT_EQ(CString("4.000"), Text(d, IDC_CONN_DMAX));
        EXPECT_FLOAT_EQ(4.0f, m_dialog.m_rules[NaCl].maxDistance);
        Pairs(d).GetText(NaCl, line);
        EXPECT_EQ(CString("Na+1\tCl-1\t2.500\t4.000"), line);
        ClickButton(d, IDOK);
    });
}

// Evaluate keeps exactly the pairs with an atom pair inside their recomputed range; Reset brings
// the default ranges back; Connect makes the Na-Cl bonds of 2.82 Å in the document at once, with
// its own undo step, and OK adds none.
TEST_F(ConnectivityTest, EvaluateResetAndConnectOnTheDocument)
{
    // A super cell without bonds first.
    float range[6];
    CFillSuperCellDlg::KindRange(5, 0.01f, range);
    ASSERT_GT(Structure().FillStructure(1, range, 1), 0);
    Structure().UpdateAfterChange(1);
    const size_t bondsBefore = SiteBondLengths().size();
    const int undoBefore = m_doc->GetUndoCount();
    for (INT_PTR i = 0; i < m_dialog.m_rules.GetSize(); ++i) {
        m_dialog.m_rules[i].enabled = 1;
        m_dialog.m_rules[i].minDistance = 0.5f;
        m_dialog.m_rules[i].maxDistance = 1.0f;
    }
    Run([&](CDialog& d) {
        EXPECT_EQ(3, Pairs(d).GetSelCount());
        ClickButton(d, IDC_CONN_EVALUATE);
        EXPECT_EQ(0, Pairs(d).GetSel(NaNa));
        EXPECT_EQ(1, Pairs(d).GetSel(NaCl));
        EXPECT_EQ(0, Pairs(d).GetSel(ClCl));
        for (INT_PTR i = 0; i < m_dialog.m_rules.GetSize(); ++i)
            m_dialog.m_rules[i].maxDistance = 1.0f;
        ClickButton(d, IDC_CONN_RESET);
        const CBondType& naCl = m_dialog.m_rules[NaCl];
        EXPECT_LT(naCl.minDistance, 2.82f);
        EXPECT_GT(naCl.maxDistance, 2.82f);
        EXPECT_LT(naCl.maxDistance, 3.98f) << "no Na-Na or Cl-Cl distance reached";
        EXPECT_FLOAT_EQ(theConf.Build.BondSphereFactors[1] / theConf.Build.BondSphereFactors[0],
                        naCl.maxDistance / naCl.minDistance);
        ClickButton(d, IDC_CONN_CONNECT);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(1u, m_building->m_requests.size());
    const Request& connect = m_building->m_requests[0];
    EXPECT_EQ(WM_CONNECTATOMS, connect.message);
    ASSERT_EQ(3u, connect.rules.size());
    EXPECT_EQ(1, connect.rules[NaCl].enabled);
    EXPECT_EQ(0, connect.rules[NaNa].enabled);
    EXPECT_GT(connect.result, 0);
    const std::vector<float> lengths = SiteBondLengths();
    EXPECT_EQ(bondsBefore + size_t(connect.result), lengths.size());
    for (float length : lengths)
        EXPECT_NEAR(2.82f, length, 0.005f);
    EXPECT_EQ(undoBefore + 1, m_doc->GetUndoCount());
    EXPECT_EQ(62, m_doc->LastUndoCode());

    Undo();
    EXPECT_EQ(bondsBefore, SiteBondLengths().size());
}

// Without sites the dialog is restricted: no Evaluate or Connect, statistics on and fixed; with a
// statistics file the pair's observed distances join the histogram, and switching them off
// takes them out.
TEST_F(ConnectivityTest, RestrictedModeAndTheStatisticsOfThePair)
{
    DistanceStatisticsFile file;
    int na = DistanceStatisticsElement("Na"), cl = DistanceStatisticsElement("Cl");
    int classes[2] = {DistanceStatisticsChargeClass(na, 1.0f), DistanceStatisticsChargeClass(cl, -1.0f)};
    if (na > cl)
        std::swap(classes[0], classes[1]);
    file.AddPair("Na", "Cl", {{classes[0], classes[1], {{141, 7}, {142, 3}}}});
    const std::string path = Path("stat.dst");
    ASSERT_TRUE(DistanceStatisticsFile::Write(path, file.Bytes()));
    theConf.DistanceStatistics.DistStatPath = path.c_str();
    m_dialog.m_restricted = 1;
    Run([&](CDialog& d) {
        EXPECT_FALSE(Enabled(d, IDC_CONN_EVALUATE));
        EXPECT_FALSE(Enabled(d, IDC_CONN_CONNECT));
        EXPECT_FALSE(Enabled(d, IDC_CONN_STATISTICS));
        EXPECT_TRUE(d.GetDlgItem(IDC_CONN_STATISTICS)->IsWindowVisible());
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_CONN_STATISTICS));
        EXPECT_EQ(10, m_dialog.m_histogram.StatisticsTotal());
        ClickButton(d, IDOK);
    });
    m_dialog.m_restricted = 0;
    m_dialog.m_statistics = 1;
    Run([&](CDialog& d) {
        EXPECT_EQ(10, m_dialog.m_histogram.StatisticsTotal());
        ClickButton(d, IDC_CONN_STATISTICS);
        EXPECT_EQ(0, m_dialog.m_statistics);
        EXPECT_EQ(0, m_dialog.m_histogram.StatisticsTotal());
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(0, m_dialog.m_statistics);
}

// The settings: factors and the histogram's limit (7.5 Å shows 10 Å at 50 pixels per Å), and
// the mean bond lengths: an existing pair in either order and any case is overwritten after a
// question, an unknown element stops OK.
TEST_F(ConnectivityTest, SettingsAndTheTableOfMeanBondLengths)
{
    theResources.SetBondLength(8, 17, 1.70f);  // O - Cl
    HeadlessPrompt().Answer({IDYES});
    HeadlessDialogs().Add(IDD_CONN_SETTINGS, [&](CDialog& s) {
        auto& rows = *static_cast<CListCtrl*>(s.GetDlgItem(IDC_BOND_LENGTHS));
        EXPECT_FALSE(Enabled(s, IDC_BOND_ADD));
        EXPECT_FALSE(Enabled(s, IDC_BOND_DELETE));
        const int count = rows.GetItemCount();
        TypeText(s, IDC_BOND_ELEMENT1, " cl ");
        TypeText(s, IDC_BOND_ELEMENT2, "O");
        TypeText(s, IDC_BOND_DISTANCE, "1.65");
        EXPECT_TRUE(Enabled(s, IDC_BOND_ADD));
        ClickButton(s, IDC_BOND_ADD);
        EXPECT_EQ(count, rows.GetItemCount());
        ASSERT_EQ(1u, MessageTexts().size());
        EXPECT_EQ(CString("Overwrite value for existing element combination cl - O ?"), MessageTexts()[0]);
        TypeText(s, IDC_BOND_ELEMENT1, "Xx");
        TypeText(s, IDC_BOND_ELEMENT2, "O");
        ClickButton(s, IDC_BOND_ADD);
        EXPECT_EQ(count + 1, rows.GetItemCount());
        TypeText(s, IDC_CONN_MAX_DISTANCE, "7.5");
        ClickButton(s, IDOK);
        EXPECT_EQ(CString("Error in bond length encountered!"), MessageTexts().back());
        EXPECT_EQ(count, rows.GetNextItem(-1, LVNI_SELECTED));
        EXPECT_TRUE(static_cast<CDialog&>(s).IsRunningModal());
        rows.ClickItem(count, 0, 0, CPoint(2, 2));
        EXPECT_EQ(CString("Xx"), Text(s, IDC_BOND_ELEMENT1));
        ClickButton(s, IDC_BOND_DELETE);
        ClickButton(s, IDOK);
    });
    Run([&](CDialog& d) {
        ClickButton(d, IDC_CONN_SETTINGS);
        EXPECT_EQ(10, m_dialog.m_histogram.m_axisRange);
        EXPECT_FLOAT_EQ(50.0f, m_dialog.m_histogram.m_scale);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_FLOAT_EQ(7.5f, theConf.Display.HistoMaxDist);
    const int row = theResources.FindBondLength(17, 8);
    ASSERT_GE(row, 0);
    EXPECT_FLOAT_EQ(1.65f, theResources.BondLengths[row].length);
}

}  // namespace
