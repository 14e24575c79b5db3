// Pelorin from its start to its end, headless: a rock-salt document named on the command line
// opens with its counts in the status panes, is changed and saved with Ctrl+S, and File > Exit
// ends the program, which leaves its placement and version in the profile.
#include "appfixture.h"

#include "document/tests/rocksalt.h"
#include "platform/ui/view.h"

using namespace apptest;

namespace {

void CtrlKey(CWnd* focus, WPARAM key)
{
    ::PostMessage(focus, WM_KEYDOWN, VK_CONTROL, 0);
    ::PostMessage(focus, WM_KEYDOWN, key, 0);
    ::PostMessage(focus, WM_KEYUP, key, 0);
    ::PostMessage(focus, WM_KEYUP, VK_CONTROL, 0);
}

CString PaneText(CMainFrame* frame, UINT id)
{
    return frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(id));
}

}  // namespace

TEST_F(AppTest, OpensSavesAndEndsWithARockSaltDocument)
{
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    ASSERT_TRUE(Start({file}));
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    EXPECT_STREQ("salt.pld", doc->GetTitle());
    EXPECT_STREQ(file.c_str(), doc->GetPathName());

    m_app->OnIdle(0);
    CMainFrame* frame = Frame();
    const int atoms = doc->m_structure.atoms.CountVisibleAtoms();
    const int bonds = doc->m_structure.bonds.CountVisibleBonds();
    ASSERT_GT(atoms, 0);
    EXPECT_STREQ("2 parms", PaneText(frame, ID_INDICATOR_PARMS));
    EXPECT_EQ(std::to_string(atoms) + " atoms", PaneText(frame, ID_INDICATOR_ATOMS).GetString());
    EXPECT_EQ(std::to_string(bonds) + " bonds", PaneText(frame, ID_INDICATOR_BONDS).GetString());
    EXPECT_STREQ("0 polyhedra", PaneText(frame, ID_INDICATOR_POLYHEDRA));
    EXPECT_STREQ("No R-factor", PaneText(frame, ID_INDICATOR_RFACTOR));

    // A change, saved with Ctrl+S through the program's accelerators.
    doc->m_structure.title = "Rock salt";
    doc->SetModifiedFlag();
    CtrlKey(frame->MDIGetActive()->GetActiveView(), 'S');
    for (int i = 0; i < 4; ++i)
        m_app->PumpMessage();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    {
        CPelorinDoc reloaded;
        ASSERT_TRUE(reloaded.OnOpenDocument(file.c_str()));
        EXPECT_STREQ("Rock salt", reloaded.m_structure.title);
        // What the window's diagram derives as it draws, which loading sets anew: the pattern's
        // R-factor and, without diffraction data, the start of its 2Theta range.
        reloaded.m_structure.powder.rFactor = doc->m_structure.powder.rFactor;
        reloaded.m_structure.powder.twoThetaMin = doc->m_structure.powder.twoThetaMin;
        EXPECT_EQ(rocksalt::Records(doc->m_structure), rocksalt::Records(reloaded.m_structure));
    }

    // File > Exit ends the run loop with exit code 0.
    frame->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(0, m_app->Run());
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    CString placement;
    ASSERT_TRUE(Profile().ReadText("Application", "MainWindow", placement));
    EXPECT_STREQ("0,1,-1,-1,-1,-1,0,0,1900,1016", placement);
    EXPECT_EQ(384u, StoredNumber("Application", "Version"));
    m_app->m_pMainWnd = nullptr;
}
