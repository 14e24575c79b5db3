// The editing commands on a rock-salt document with every resource of the program installed:
// the commands run and their buttons are updated through the document's message map.
#pragma once

#include "recordedcmdui.h"
#include "rocksaltdocument.h"

#include "resources/programresources.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

namespace documenttest {

class EditingCommandTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        resources::InstallProgramResources();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        RockSaltDocumentTest::TearDown();
    }
    void Command(UINT id) { m_doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Whether the command's update handler enables it.
    bool Enabled(UINT id)
    {
        RecordedCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(m_doc, FALSE)) << id;
        return ui.enabled != FALSE;
    }
    CStructure& S() { return m_doc->m_structure; }
    void Select(LONG kind, std::initializer_list<int> indices)
    {
        for (int i : indices)
            S().SelectObject(CObjectInfo(kind, i), 1);
    }
    // The command posted to the main window, which it had not yet handled; 0 for none.
    static UINT PostedCommand()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND)
                return UINT(LOWORD(msg.wParam));
        return 0;
    }
};

}  // namespace documenttest
