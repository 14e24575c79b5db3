// Documents auto-saved by a run that did not end: the question at start-up and its answers, and
// the auto-save timer that makes them.
#include "appfixture.h"

#include "document/tests/rocksalt.h"
#include "platform/os/ownerlock.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/recentfiles.h"

using namespace apptest;

namespace {

// Leaves behind what an ended run would: two auto-saved documents and, for each, a profile entry
// from the temporary path to the document's own name. The first had a full path, the second only
// the title Pelorin3. Each test queues its answer before Start, because the question is asked
// during start-up.
class RecoveryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StoreSettingsWithoutFileNew();
        for (const char* name : {"~VS0001.TMP", "~VS0002.TMP"})
            rocksalt::WriteDocument(Path(name));
        m_app->WriteProfileString("AutoSaveFiles", Path("~VS0001.TMP").c_str(), "/data/salt.pld");
        m_app->WriteProfileString("AutoSaveFiles", Path("~VS0002.TMP").c_str(), "Pelorin3");
    }
    bool Exists(const char* name) const { return std::filesystem::exists(Path(name)); }
    // Uses at, so a test in which no question was asked fails with an exception instead of reading
    // past the end.
    const CString& Question() const { return HeadlessPrompt().Messages().at(0).text; }
};

TEST_F(RecoveryTest, TheQuestionListsTheDocumentsAndYesRestoresThem)
{
    HeadlessPrompt().Answer({IDYES});
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    // Find gives the position of the match, so 0 means that the question begins with this text.
    EXPECT_EQ(0, Question().Find("2 temporary Pelorin document file(s)"));
    EXPECT_NE(-1, Question().Find("Document(s):\n/data/salt.pld\nPelorin3"));
    EXPECT_EQ(UINT(MB_YESNOCANCEL | MB_ICONINFORMATION), HeadlessPrompt().Messages()[0].type);
    EXPECT_EQ(RecoveryRestored, m_app->m_recoveryState);
    ASSERT_EQ(2, m_app->GetOpenDocumentCount());
    std::vector<std::string> names;
    POSITION t = m_app->GetFirstDocTemplatePosition();
    CDocTemplate* docTemplate = m_app->GetNextDocTemplate(t);
    // GetNextDoc moves pos on and sets it to null after the last document, which ends the loop.
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) {
        auto* doc = dynamic_cast<CPelorinDoc*>(docTemplate->GetNextDoc(pos));
        names.push_back(doc->GetPathName().GetString());
        // The temporary files are deleted after restoring, so the content exists only in memory
        // until it is saved; the modified flag keeps that visible.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(33, doc->m_origin.formatCode);
        EXPECT_EQ(2, doc->m_structure.parms.sites.GetSize());
    }
    // The suffix goes before the extension: /data/salt.pld becomes /data/salt-Restored.PLD.
    // Pelorin3 has no folder or extension, so its path lies in the current directory and gets no
    // extension.
    EXPECT_EQ("/data/salt-Restored.PLD", names[0]);
    EXPECT_EQ(std::filesystem::current_path() / "Pelorin3-Restored", std::filesystem::path(names[1]));
    EXPECT_FALSE(Exists("~VS0001.TMP"));
    EXPECT_FALSE(Exists("~VS0002.TMP"));
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
    // Restoring opens the temporary files, but they must not enter the recent file list, as they
    // no longer exist.
    for (int i = 0; i < m_app->m_pRecentFileList->GetCount(); ++i)
        EXPECT_EQ(-1, (*m_app->m_pRecentFileList)[i].Find("~VS"));
}

TEST_F(RecoveryTest, NoDeletesTheFilesAndTheirEntries)
{
    m_app->WriteProfileString("AutoSaveFiles", Path("~VS0003.TMP").c_str(), "");
    // This file holds a single letter and is no document, yet answering No has to remove it and
    // its entry like the others.
    std::ofstream(Path("~VS0003.TMP")) << "x";
    HeadlessPrompt().Answer({IDNO});
    ASSERT_TRUE(Start());
    // No line follows Pelorin3, so the third entry adds none to the list.
    EXPECT_EQ(-1, Question().Find("Pelorin3\n"));
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    EXPECT_EQ(RecoveryNone, m_app->m_recoveryState);
    for (const char* name : {"~VS0001.TMP", "~VS0002.TMP", "~VS0003.TMP"})
        EXPECT_FALSE(Exists(name)) << name;
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
}

// A copy of the program that still runs holds its auto-save files: they are its own, not leftovers
// of a copy that ended, so they are neither offered nor deleted.
TEST_F(RecoveryTest, TheFilesOfACopyThatStillRunsAreLeftToIt)
{
    rocksalt::WriteDocument(Path("~VS0005.TMP"));
    m_app->WriteProfileString("AutoSaveFiles", Path("~VS0005.TMP").c_str(), "/data/open.pld");
    COwnerLock running;
    // The lock is taken before Start and held by this object until the test ends, playing the part
    // of the other running copy. Three files are present, but the question may count only two.
    ASSERT_TRUE(running.Take(Path("~VS0005.TMP").c_str(), false));
    HeadlessPrompt().Answer({IDNO});
    ASSERT_TRUE(Start());
    EXPECT_EQ(0, Question().Find("2 temporary Pelorin document file(s)")) << Question();
    EXPECT_EQ(-1, Question().Find("/data/open.pld")) << Question();
    EXPECT_TRUE(Exists("~VS0005.TMP"));
    EXPECT_FALSE(Exists("~VS0001.TMP"));
    EXPECT_STREQ("/data/open.pld", m_app->GetProfileString("AutoSaveFiles", Path("~VS0005.TMP").c_str()));
    EXPECT_EQ(1u, m_app->EnumProfileValues("AutoSaveFiles").size());
}

// Reading the entry only up to its first equals sign would give the path of the file a, which is
// created here so that a wrong deletion shows.
TEST_F(RecoveryTest, AnEqualsSignInTheFolderNamesNoOtherFile)
{
    std::filesystem::create_directory(Path("a=b"));
    rocksalt::WriteDocument(Path("a=b/~VS0004.TMP"));
    std::ofstream(Path("a")) << "not an auto-save file";
    m_app->WriteProfileString("AutoSaveFiles", Path("a=b/~VS0004.TMP").c_str(), "/data/other.pld");
    HeadlessPrompt().Answer({IDNO});
    ASSERT_TRUE(Start());
    // The leading line break makes the match cover whole lines, so the full name after the equals
    // sign must have been read.
    EXPECT_NE(-1, Question().Find("\nPelorin3\n/data/other.pld")) << Question();
    EXPECT_TRUE(Exists("a"));
    EXPECT_FALSE(Exists("a=b/~VS0004.TMP"));
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
}

// Start reports failure, and both files and entries remain, so a later start can ask again.
TEST_F(RecoveryTest, CancelEndsTheProgramAndKeepsEverything)
{
    HeadlessPrompt().Answer({IDCANCEL});
    EXPECT_FALSE(Start());
    EXPECT_TRUE(Exists("~VS0001.TMP"));
    EXPECT_TRUE(Exists("~VS0002.TMP"));
    EXPECT_EQ(2u, m_app->EnumProfileValues("AutoSaveFiles").size());
}

TEST_F(RecoveryTest, TheAutoSaveTimerSavesModifiedDocuments)
{
    // Clears the fixture's leftovers first, so that only files made by the timer matter below.
    HeadlessPrompt().Answer({IDNO});
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    // The timer message is sent directly, so the test does not wait for the interval. The new
    // document is unmodified and nothing is saved.
    frame->SendMessage(WM_TIMER, IDT_AUTOSAVE, 0);
    EXPECT_STREQ("Auto Save: No files presently modified.", frame->m_wndStatusBar.GetPaneText(0));
    CPelorinDoc* doc = ActiveDoc();
    doc->SetModifiedFlag();
    frame->SendMessage(WM_TIMER, IDT_AUTOSAVE, 0);
    EXPECT_STREQ("Auto Save completed.", frame->m_wndStatusBar.GetPaneText(0));
    // A copy of the path, since the document is closed before the last check needs it.
    const CString file = doc->m_autoSavePath;
    EXPECT_TRUE(std::filesystem::exists(file.GetString()));
    // The document has never been saved, so its entry holds the title, the same form as Pelorin3
    // in the fixture.
    EXPECT_STREQ("Pelorin1", m_app->GetProfileString("AutoSaveFiles", file));
    // Marked as this running program's, also once a later save has replaced it.
    EXPECT_TRUE(IsOwnedByOther(file));
    // A second tick must keep the same path, or each save would leave another file and entry
    // behind.
    frame->SendMessage(WM_TIMER, IDT_AUTOSAVE, 0);
    EXPECT_STREQ(file, doc->m_autoSavePath);
    EXPECT_TRUE(IsOwnedByOther(file));
    // Closing removes the auto-save file, so a normal end leaves nothing to recover for this
    // document.
    doc->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(file.GetString()));
}

}  // namespace
