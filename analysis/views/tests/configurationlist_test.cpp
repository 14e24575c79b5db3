// The configuration list: row pictures, the R-factor's colours, the automatic selection on the
// view's timer (the program's clock is a manual one here), and selecting, adding, deleting,
// commenting and ranking configurations with their undo steps.
#include "listpanefixture.h"

#include "jobs/files/jobresults.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/syscolor.h"
#include "resources/resourceids.h"
#include "setup/cfgcommentdlg.h"

namespace panetest {
namespace {

class ConfigurationList : public ListPaneTest {
protected:
    void SetUp() override
    {
        ListPaneTest::SetUp();
        m_clock = SetTickSource([this] { return m_now; });
        CStructure& s = doc->m_structure;
        // Three runs whose results are the rock salt as it is.
        for (int run = 1; run <= 3; ++run) {
            s.diff42.results.SetSize(run);
            StoreResultConfiguration(s, run - 1);
            CDiff42ResultsInfo& r = s.diff42.results[run - 1];
            r.runNumber = SHORT(run);
            r.rFactor = float(40 - 10 * run);
            r.comment.Format("run %d", run);
        }
        s.diff42.shownConfiguration = 1;
        theConf.ListView.ConfigurationListFormat[9] = 80;
        m_view = OpenPane<CDataView>(RUNTIME_CLASS(CDiff42CfgView));
    }
    void TearDown() override
    {
        // The clocks go back in the reverse order of their setting.
        SetTickSource(m_clock);
        ListPaneTest::TearDown();
    }
    // The clock moves on and what became due is handled.
    void Wait(DWORD ms)
    {
        m_now += ms;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    int RowOfRun(int run) const { return m_view->FindRowByIndex(run - 1); }

    DWORD m_now = 5000;
    TickSource m_clock;
    CDataView* m_view = nullptr;
};

TEST_F(ConfigurationList, RowPicturesAndRFactorColours)
{
    ASSERT_NE(nullptr, m_view);
    EXPECT_EQ(ListConfigurations, m_view->m_nListKind);
    CListCtrl& list = m_view->GetListCtrl();
    ASSERT_EQ(3, list.GetItemCount());
    for (int row = 0; row < 3; ++row) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        list.GetItem(&item);
        EXPECT_EQ(row == RowOfRun(1) ? 1 : 0, item.iImage);
    }
    struct Case {
        float r;
        COLORREF colour;
    };
    for (const Case& c :
         {Case{0.0f, RGB(160, 240, 160)}, Case{15.4f, RGB(240, 240, 160)}, Case{30.0f, RGB(240, 160, 160)},
          Case{50.0f, RGB(240, 160, 240)}, Case{120.0f, RGB(160, 160, 160)}, Case{-999.0f, RGB(208, 240, 160)}})
        EXPECT_EQ(c.colour, RFactorBackground(c.r)) << c.r;

    // The list paints the R-factor cell in its colour and the others in the window's colour.
    doc->m_structure.diff42.results[0].rFactor = 15.4f;
    CBitmap bitmap;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(900, 200, 1, 32, nullptr);
    CBitmap* before = memory.SelectObject(&bitmap);
    list.DrawItems(memory);
    const int row = RowOfRun(1);
    CRect cell;
    list.GetSubItemRect(row, ColumnOfSlot(m_view, 6), LVIR_BOUNDS, cell);
    EXPECT_EQ(RGB(240, 240, 160), memory.GetPixel(cell.left + 2, cell.top + 2));
    list.GetSubItemRect(row, ColumnOfSlot(m_view, 5), LVIR_BOUNDS, cell);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), memory.GetPixel(cell.left + 2, cell.top + 2));
    memory.SelectObject(before);
}

TEST_F(ConfigurationList, ARowThatStaysSelectedIsTakenOver)
{
    ASSERT_NE(nullptr, m_view);
    CListCtrl& list = m_view->GetListCtrl();
    m_main->TakePostedCommands();
    // Quick clicks: only the last row counts.
    list.ClickItem(RowOfRun(2), 0, 0, CPoint(0, 0));
    Wait(100);
    list.ClickItem(RowOfRun(3), 0, 0, CPoint(0, 0));
    Wait(250);
    EXPECT_TRUE(m_main->TakePostedCommands().empty());
    Wait(60);
    EXPECT_EQ(std::vector<UINT>{ID_CFG_SELECT}, m_main->TakePostedCommands());
    EXPECT_EQ(-1, m_view->m_nAutoSelectRow);

    // The current configuration's row, and two rows, post nothing.
    list.ClickItem(RowOfRun(1), 0, 0, CPoint(0, 0));
    Wait(400);
    EXPECT_TRUE(m_main->TakePostedCommands().empty());
    list.ClickItem(RowOfRun(2), 0, 0, CPoint(0, 0));
    list.SetItemState(RowOfRun(3), LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(0, CommandEnabled(m_view, ID_CFG_SELECT));
    Wait(400);
    EXPECT_TRUE(m_main->TakePostedCommands().empty());

    // Switched off, written at once.
    int checked = -1;
    CommandEnabled(m_view, ID_CFG_AUTO_SELECTION, &checked);
    EXPECT_EQ(1, checked);
    m_view->SendMessage(WM_COMMAND, ID_CFG_AUTO_SELECTION);
    EXPECT_EQ(0u, AfxGetApp()->GetProfileInt("ListView", "AutoSelection", 1));
    list.ClickItem(RowOfRun(2), 0, 0, CPoint(0, 0));
    Wait(400);
    EXPECT_TRUE(m_main->TakePostedCommands().empty());
}

TEST_F(ConfigurationList, SelectAddDeleteCommentAndUpdate)
{
    ASSERT_NE(nullptr, m_view);
    CListCtrl& list = m_view->GetListCtrl();
    CStructure& s = doc->m_structure;

    list.ClickItem(RowOfRun(3), 0, 0, CPoint(0, 0));
    m_view->SendMessage(WM_COMMAND, ID_CFG_SELECT);
    EXPECT_EQ(3, s.diff42.shownConfiguration);
    EXPECT_TRUE(doc->IsModified());
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = RowOfRun(3);
    list.GetItem(&item);
    EXPECT_EQ(1, item.iImage);
    EXPECT_TRUE(list.GetItemState(RowOfRun(3), LVIS_SELECTED));

    EXPECT_EQ(1, CommandEnabled(m_view, ID_CFG_ADD));
    m_view->SendMessage(WM_COMMAND, ID_CFG_ADD);
    EXPECT_EQ(std::vector<int>{3}, m_main->costRequests);
    EXPECT_EQ(4, list.GetItemCount());

    // Deleting the current configuration asks first and keeps it on No; the others go.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int run : {1, 3})
        list.SetItemState(RowOfRun(run), LVIS_SELECTED, LVIS_SELECTED);
    HeadlessPrompt().Answer({IDNO});
    m_view->SendMessage(WM_COMMAND, ID_CFG_DELETE);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("corresponds to the current set"));
    ASSERT_EQ(3, s.diff42.results.GetSize());
    EXPECT_EQ(2, s.diff42.results[0].runNumber);
    EXPECT_EQ(3, s.diff42.results[1].runNumber);
    EXPECT_EQ(3, list.GetItemCount());

    HeadlessDialogs().Add([](CDialog& d) {
        TypeText(d, IDC_CFG_COMMENT, "best so far");
        ClickButton(d, IDOK);
    });
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(m_view->FindRowByIndex(1), LVIS_SELECTED, LVIS_SELECTED);
    m_view->SendMessage(WM_COMMAND, ID_CFG_EDIT_COMMENT);
    EXPECT_EQ("best so far", std::string(s.diff42.results[1].comment));
    EXPECT_EQ("best so far", RowTexts(m_view, m_view->FindRowByIndex(1)).back());

    m_view->SendMessage(WM_COMMAND, ID_PANE_UPDATE);
    EXPECT_EQ(0, s.diff42.results[1].rank) << "run 3's 10 % before the added run's 12.5 %";
    EXPECT_EQ(1, s.diff42.results[2].rank);

    // Each step was one undo step: the comment, the deletion, the addition, the selection.
    for (INT_PTR expected : {3, 4, 3, 3}) {
        doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(expected, doc->m_structure.diff42.results.GetSize());
    }
    EXPECT_EQ(1, doc->m_structure.diff42.shownConfiguration);
    EXPECT_EQ("run 3", std::string(doc->m_structure.diff42.results[2].comment));
}

// A double-click on a row and Enter on the selected one take that configuration in at once, each
// with its undo step; Enter on no row or on two does nothing.
TEST_F(ConfigurationList, DoubleClickAndEnterTakeTheRowIn)
{
    ASSERT_NE(nullptr, m_view);
    CListCtrl& list = m_view->GetListCtrl();
    CStructure& s = doc->m_structure;
    const int undo = doc->GetUndoCount();

    list.ClickItem(RowOfRun(2), 0, 0, CPoint(0, 0));
    list.DoubleClickItem(RowOfRun(2), 0, 0, CPoint(0, 0));
    EXPECT_EQ(2, s.diff42.shownConfiguration);
    EXPECT_EQ(undo + 1, doc->GetUndoCount());

    list.ClickItem(RowOfRun(3), 0, 0, CPoint(0, 0));
    list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(3, s.diff42.shownConfiguration);
    EXPECT_EQ(undo + 2, doc->GetUndoCount());

    list.SetItemState(RowOfRun(1), LVIS_SELECTED, LVIS_SELECTED);
    list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(3, s.diff42.shownConfiguration);
    EXPECT_EQ(undo + 2, doc->GetUndoCount());

    doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(2, doc->m_structure.diff42.shownConfiguration);
}

TEST_F(ConfigurationList, NothingToAddWithoutSites)
{
    ASSERT_NE(nullptr, m_view);
    doc->m_structure.parms.sites.RemoveAll();
    EXPECT_EQ(0, CommandEnabled(m_view, ID_CFG_ADD));
}

}  // namespace
}  // namespace panetest
