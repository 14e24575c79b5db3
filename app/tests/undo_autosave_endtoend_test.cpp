// Pelorin headless from a turn of the picture to a recovered document: a rock-salt document is
// turned through the rotate dialog's message, undone and redone from the Edit menu, auto-saved by
// the frame's timer, and found again by a second start on the same profile after the first one
// never ended.
#include "appfixture.h"

#include "model/base/programmessages.h"
#include "document/tests/rocksalt.h"
#include "platform/os/tests/manualclock.h"
#include "platform/ui/commandids.h"

using namespace apptest;

namespace {

class UndoAutoSaveTest : public AppTest {
protected:
    std::vector<float> Orientation() const
    {
        const float* m = ActiveDoc()->m_structure.displayData.orientation;
        return {m, m + 16};
    }
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
};

TEST_F(UndoAutoSaveTest, ATurnIsUndoneRedoneAutoSavedAndRecovered)
{
    ManualClock clock;
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    m_app->SetRegistryKey("Ostrand");
    m_app->WriteProfileInt("Application", "Version", 384);
    m_app->WriteProfileInt("AutoSave", "AutoSave", 1);
    m_app->WriteProfileInt("AutoSave", "AutoSaveInterval", 1);
    // No update check when the splash closes: the test reaches no server.
    m_app->WriteProfileInt("Upwell", "Automatic", 0);
    ASSERT_TRUE(Start({file}));
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    const std::vector<BYTE> records = rocksalt::Records(doc->m_structure);
    const std::vector<float> upright = Orientation();

    float angles[3] = {0.0f, 30.0f, 0.0f};
    Frame()->SendMessage(WM_ROTATESTRUCTURE, 0, reinterpret_cast<LPARAM>(angles));
    EXPECT_EQ(1, doc->GetUndoCount());
    EXPECT_TRUE(doc->IsModified());
    const std::vector<float> turned = Orientation();
    EXPECT_NE(upright, turned);
    EXPECT_EQ(0, Frame()->m_wndStatusBar.GetPaneText(0).Find("Current angles of rotation are (deg): x: "));
    EXPECT_STREQ("&Undo: Rotate structure\tCtrl+Z", UndoItem());

    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(upright, Orientation());
    EXPECT_EQ(records, rocksalt::Records(doc->m_structure));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ("&Undo\tCtrl+Z", UndoItem());
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    EXPECT_EQ(turned, Orientation());
    EXPECT_TRUE(doc->IsModified());

    // A minute later the timer saves the modified document.
    clock.Advance(60000);
    Pump();
    EXPECT_STREQ("Auto Save completed.", Frame()->m_wndStatusBar.GetPaneText(0));
    const std::string autoSaved = doc->m_autoSavePath.GetString();
    ASSERT_TRUE(std::filesystem::exists(autoSaved));
    EXPECT_EQ(0u, std::filesystem::path(autoSaved).filename().string().rfind("~VS", 0)) << autoSaved;
    EXPECT_STREQ(file.c_str(), m_app->GetProfileString("AutoSaveFiles", autoSaved.c_str()));

    // The first program dies: the close that would remove its auto-save file and entry never runs.
    doc->m_autoSavePath.Empty();
    Frame()->DestroyWindow();
    m_app.reset();
    m_app = std::make_unique<CPelorinApp>();
    StoreSettingsWithoutFileNew();
    HeadlessPrompt().Clear();
    HeadlessPrompt().Answer({IDYES});
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    const CString question = HeadlessPrompt().Messages()[0].text;
    EXPECT_EQ(0, question.Find("1 temporary Pelorin document file(s)"));
    EXPECT_EQ(question.GetLength() - int(file.size()), question.Find(file.c_str())) << question;
    ASSERT_EQ(1, m_app->GetOpenDocumentCount());
    CPelorinDoc* restored = ActiveDoc();
    ASSERT_NE(nullptr, restored);
    EXPECT_STREQ(Path("salt-Restored.PLD").c_str(), restored->GetPathName());
    EXPECT_TRUE(restored->IsModified());
    EXPECT_EQ(turned, Orientation());
    EXPECT_FALSE(std::filesystem::exists(autoSaved));
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());

    // Its own auto-save goes when it closes.
    clock.Advance(60000);
    Pump();
    const CString again = restored->m_autoSavePath;
    ASSERT_TRUE(std::filesystem::exists(again.GetString()));
    EXPECT_STREQ(Path("salt-Restored.PLD").c_str(), m_app->GetProfileString("AutoSaveFiles", again));
    restored->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(again.GetString()));
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
}

TEST_F(UndoAutoSaveTest, TheToolsMessagesNeedAnActiveDocument)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    float angles[3] = {10.0f, 0.0f, 0.0f};
    EXPECT_EQ(0, Frame()->SendMessage(WM_ROTATESTRUCTURE, 0, reinterpret_cast<LPARAM>(angles)));
    // The request is the receiver's to delete, also without a document.
    EXPECT_EQ(0, Frame()->SendMessage(WM_ADDATOMS, 0, reinterpret_cast<LPARAM>(new AddAtomsRequest)));

    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    ASSERT_NE(nullptr, m_app->OpenDocumentFile(file.c_str()));
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    auto* request = new AddAtomsRequest;
    request->codeText = new char[4]{'x', 'y', 'z', '\0'};
    EXPECT_EQ(0, Frame()->SendMessage(WM_ADDATOMS, 0, reinterpret_cast<LPARAM>(request)));
    EXPECT_STREQ("Success. 0 atoms created.", Frame()->m_wndStatusBar.GetPaneText(0));
    EXPECT_EQ(1, doc->GetUndoCount());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(0, Frame()->SendMessage(WM_SETVIEWDIRECTION, 9, 0));
    EXPECT_EQ(1, doc->GetUndoCount());
    EXPECT_EQ(0, Frame()->SendMessage(WM_SETVIEWDIRECTION, 2, 1));
    EXPECT_EQ(2, doc->GetUndoCount());
    EXPECT_STREQ("&Undo: View\tCtrl+Z", UndoItem());
}

}  // namespace
