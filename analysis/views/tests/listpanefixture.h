// The list pane over rock salt, with a main window that answers the engine requests the pane
// sends (the R-factor run and the cost-function run, which adds a configuration) and keeps the
// commands posted to it.
#pragma once

#include "panefixture.h"

#include "analysis/views/dataview.h"

#include "model/base/programmessages.h"

#include <algorithm>

namespace panetest {

class RecordingMainFrame : public CMDIFrameWnd {
public:
    LRESULT OnCalcRFactor(WPARAM, LPARAM lParam)
    {
        rFactorRuns.push_back(reinterpret_cast<CDocument*>(lParam));
        return 0;
    }
    // As the engine's cost run does: the present structure becomes a new configuration.
    LRESULT OnCalcCostFunction(WPARAM wParam, LPARAM)
    {
        costRequests.push_back(int(wParam));
        if (structure) {
            CDiff42ResultsInfo run;
            run.runNumber = SHORT(structure->diff42.results.GetSize() + 1);
            run.rFactor = 12.5f;
            structure->diff42.results.Add(run);
        }
        return 0;
    }
    // The commands posted to this window so far, those still queued and those handled.
    std::vector<UINT> TakePostedCommands()
    {
        MSG msg;
        while (PeekMessage(&msg, GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
            DispatchMessage(&msg);
        std::vector<UINT> ids;
        ids.swap(commands);
        return ids;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(wParam & 0xFFFF));
        return TRUE;
    }

    std::vector<UINT> commands;
    std::vector<CDocument*> rFactorRuns;
    std::vector<int> costRequests;
    CStructure* structure = nullptr;

    DECLARE_MESSAGE_MAP()
};

class ListPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        m_main = new RecordingMainFrame;
        ASSERT_TRUE(m_main->Create(nullptr, "Pelorin"));
        m_main->structure = &doc->m_structure;
        m_app->m_pMainWnd = m_main;
    }
    void TearDown() override
    {
        m_app->m_pMainWnd = m_frame;
        if (IsWindow(m_main))
            m_main->DestroyWindow();
        PaneTest::TearDown();
    }
    // A list pane showing the kind, in a frame of its own.
    CDataView* OpenList(int kind, int width = 900, int height = 500)
    {
        theConf.ListView.Type = kind;
        return OpenPane<CDataView>(RUNTIME_CLASS(CDataView), width, height);
    }
    // The texts of a row's shown columns.
    static std::vector<std::string> RowTexts(CDataView* view, int row)
    {
        std::vector<std::string> texts;
        for (int c = 0; c < view->m_nColumnCount; ++c)
            texts.push_back(std::string(view->GetListCtrl().GetItemText(row, c)));
        return texts;
    }
    // The width of a column sized on its sample text, or wider where its header needs it: the
    // list's padding of 16 pixels around the header.
    static int AutomaticWidth(CListCtrl& list, const char* sample, const char* header)
    {
        return std::max(list.GetStringWidth(sample), list.GetStringWidth(header) + 16);
    }
    // The column of a shown slot; -1 when hidden.
    static int ColumnOfSlot(CDataView* view, int slot)
    {
        for (int c = 0; c < view->m_nColumnCount; ++c)
            if (view->SlotOfColumn(c) == slot)
                return c;
        return -1;
    }
    static std::vector<int> SelectedRows(CDataView* view) { return SelectedListRows(view->GetListCtrl()); }
    // Whether the view enables the command (-1: it does not handle it), and whether it checks it.
    static int CommandEnabled(CDataView* view, UINT id, int* checked = nullptr)
    {
        struct Probe : CCmdUI {
            int enabled = -1;
            int check = -1;
            void Enable(BOOL on) override { enabled = on != 0; }
            void SetCheck(int state) override { check = state; }
        } probe;
        probe.m_nID = id;
        if (!view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr))
            return -1;
        if (checked)
            *checked = probe.check;
        return probe.enabled;
    }
    // Selects exactly these rows, as the user's clicks would.
    static void SelectRows(CDataView* view, std::initializer_list<int> rows)
    {
        CListCtrl& list = view->GetListCtrl();
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    RecordingMainFrame* m_main = nullptr;
};

}  // namespace panetest
