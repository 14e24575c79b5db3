/*
 * Checks what the application does with documents, from a command down to the bytes on disk. The
 * file tests share a pattern: write a file, open it through the application, change it with
 * OnMark, send a save command, then compare the file, the modified flag and the recorded prompts.
 * Answers to prompts and file dialogs are queued before the command that needs them, because a
 * command returns when its dialogs are done. A file holds a length byte and the text, so one mark
 * turns "\x03old" into "\x04old*". The later tests cover titles, view updates, recent files, the
 * command line, cursors and the template's string.
 */
#include "docapp.h"

#include "platform/ui/commandline.h"
#include "platform/ui/cursor.h"
#include "platform/ui/recentfiles.h"

#include "platform/core/tests/filesizelimit.h"

#include <sys/stat.h>

#include <fstream>

using namespace docapp;

namespace {

// Replaces what the path held. The stream closes on return, so the bytes are in the file before
// the next step opens it. Binary mode keeps them as given.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A missing file reads as an empty string, which differs from all the contents compared here.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Covers both ways an opening can fail: no file at all, and a file that opens but does not parse.
// The messages add up in the recorder, so the second failure is number 1 of two.
TEST_F(DocAppTest, AFileThatCannotBeReadIsReportedAndOpensNoDocument)
{
    const std::string missing = Path("missing.tst");
    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(missing.c_str()));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(
        (missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.").c_str(),
        HeadlessPrompt().Messages()[0].text);

    // A text whose length runs past the end of the file.
    const std::string cut = Path("cut.tst");
    // The length byte promises 9 characters and 3 follow. The literal is split because a, b and c
    // are hexadecimal digits and would otherwise be read as part of the \x escape.
    WriteFile(cut,
              "\x09"
              "abc");
    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(cut.c_str()));
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Unexpected file format.", HeadlessPrompt().Messages()[1].text);
    // The document and frame begun for the damaged file are gone too, not just left without
    // contents.
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    EXPECT_EQ(nullptr, m_main->MDIGetActive());
    // Neither entered the recent-file list.
    EXPECT_EQ(0, m_app->m_pRecentFileList->GetCount());
}

TEST_F(DocAppTest, AFailedSaveLeavesTheOldFileWholeAndTheDocumentModified)
{
    const std::string file = Path("kept.tst");
    // The explicit count of 4 takes the length byte and the three letters.
    WriteFile(file, std::string("\x03"
                                "old",
                                4));
    CTestDoc* doc = static_cast<CTestDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    doc->OnMark();
    // The exception comes from Serialize after the text was written, so the failure falls in the
    // middle of the save and not before it.
    doc->m_failStoring = true;
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::string("\x03"
                          "old",
                          4),
              ReadFile(file));
    // Looks for leftovers beside the document: an entry whose path begins with "kept.tst." would
    // be one. Searching backwards from position 0 can match at the very start alone, so npos means
    // that the path does not begin that way.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        EXPECT_EQ(entry.path().string().rfind(file + ".", 0), std::string::npos) << entry.path();
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Destination disk is full.", HeadlessPrompt().Messages()[0].text);

    // A folder that does not exist: the save dialog refuses it, and nothing is saved.
    doc->m_failStoring = false;
    const std::string nowhere = Path("no/such/folder.tst");
    ChooseFile(nowhere);
    Command(ID_FILE_SAVE_AS);
    // The document keeps its old path, so the next plain save goes to kept.tst again.
    EXPECT_STREQ(file.c_str(), doc->GetPathName());
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(CString(nowhere.c_str()) + "\nPath does not exist.\nCheck the path and try again.",
                 HeadlessPrompt().Messages()[1].text);

    // With the failure switched off the same document saves: the earlier attempts lost neither the
    // mark nor the modified flag.
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(std::string("\x04"
                          "old*",
                          5),
              ReadFile(file));
}

// Saving over a file keeps who may read and write it, and a link planted where the new contents
// could go is not followed.
TEST_F(DocAppTest, SavingKeepsThePermissionBitsAndFollowsNoPlantedLink)
{
    const std::string file = Path("private.tst");
    const std::string victim = Path("victim");
    WriteFile(file, std::string("\x03"
                                "old",
                                4));
    WriteFile(victim, "untouched");
    ASSERT_EQ(0, chmod(file.c_str(), 0600));
    // A link at a name derived from the document's. Writing through it would change the victim
    // file, which is compared below.
    std::filesystem::create_symlink(victim, file + ".partial");
    CTestDoc* doc = static_cast<CTestDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    doc->OnMark();
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(std::string("\x04"
                          "old*",
                          5),
              ReadFile(file));
    EXPECT_EQ("untouched", ReadFile(victim));
    struct stat st {};
    // lstat looks at the entry itself. stat would follow a link and report its target, so the
    // check for a regular file would prove nothing.
    ASSERT_EQ(0, lstat(file.c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask leaves the permission bits with set-user, set-group and sticky, and drops the file
    // type.
    EXPECT_EQ(0600u, st.st_mode & 07777);
}

// Two programs on one document: a save over a file that the other program saved since this one
// read it asks first, and No leaves the other program's file as it is.
TEST_F(DocAppTest, SavingOverAFileAnotherProgramChangedAsksFirst)
{
    const std::string file = Path("shared.tst");
    WriteFile(file, std::string("\x03old", 4));
    CTestDoc* doc = static_cast<CTestDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    doc->OnMark();
    // The other program saves as this one does: a new file renamed over the old.
    WriteFile(file + ".other", std::string("\x05other", 6));
    // The rename puts a different file under the old name, 6 bytes long where the one read had 4.
    std::filesystem::rename(file + ".other", file);

    // With No the save ends without writing, and the document stays modified so that its changes
    // can still be saved elsewhere.
    HeadlessPrompt().Answer({IDNO});
    Command(ID_FILE_SAVE);
    EXPECT_EQ(std::string("\x05other", 6), ReadFile(file));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ((file + "\nhas been changed on disk by another program since it was opened or last saved here.\n"
                         "Replace it with this document and lose those changes?")
                     .c_str(),
                 HeadlessPrompt().Messages()[0].text);

    // The same save with Yes: the question comes again, because the refused save did not accept
    // the other program's file as known. The count of prompts goes from 1 to 2.
    HeadlessPrompt().Answer({IDYES});
    Command(ID_FILE_SAVE);
    EXPECT_EQ(std::string("\x04old*", 5), ReadFile(file));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(2u, HeadlessPrompt().Messages().size());

    // Its own save is what it last wrote: the next save asks nothing.
    doc->OnMark();
    // The file is now the one this program wrote, so no third prompt appears and the second mark
    // makes the text five characters long.
    Command(ID_FILE_SAVE);
    EXPECT_EQ(std::string("\x05old**", 6), ReadFile(file));
    EXPECT_EQ(2u, HeadlessPrompt().Messages().size());
}

// What a save killed half way leaves beside the document goes when the document is next opened
// or saved; other files of similar names stay.
TEST_F(DocAppTest, TemporariesOfInterruptedSavesGoWhenTheDocumentIsOpenedOrSaved)
{
    const std::string file = Path("big.tst");
    WriteFile(file, std::string("\x03old", 4));
    // The names that go have six characters after ".~pl"; the one that stays has four. The pattern
    // has to be this narrow, since the folder may hold the user's own files.
    WriteFile(file + ".~plQx81Za", "remnant");
    WriteFile(file + ".~plQx81", "not ours");
    CTestDoc* doc = static_cast<CTestDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(std::filesystem::exists(file + ".~plQx81Za"));
    // Planted after the opening, so the save itself has to remove it.
    WriteFile(file + ".~pl7bR2Kd", "remnant");
    doc->OnMark();
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(std::filesystem::exists(file + ".~pl7bR2Kd"));
    EXPECT_EQ("not ours", ReadFile(file + ".~plQx81"));
    EXPECT_EQ(std::string("\x04old*", 5), ReadFile(file));
}

// A disk too full for the new content: the old file stays whole, and the user is told.
TEST_F(DocAppTest, AFullDiskLeavesTheOldFileWholeAndSaysSo)
{
    const std::string file = Path("full.tst");
    WriteFile(file, std::string("\x03old", 4));
    CTestDoc* doc = static_cast<CTestDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    doc->OnMark();
    {
        // The new contents take 5 bytes and the limit is 2, so the write fails part way. The limit
        // ends with the block, before the file is read back and the folder searched.
        const ScopedFileSizeLimit full(2);
        Command(ID_FILE_SAVE);
    }
    EXPECT_EQ(std::string("\x03old", 4), ReadFile(file));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        EXPECT_EQ(entry.path().string().rfind(file + ".", 0), std::string::npos) << entry.path();
}

// The result says whether the caller may go on and drop the document: TRUE after a finished save
// or No, FALSE after Cancel or when the save dialog was cancelled following Yes.
TEST_F(DocAppTest, SaveModifiedAnswersTheFrameworksQuestion)
{
    struct Case {
        int answer;
        const char* chosen;  // the save dialog's answer, for Yes
        BOOL result;
        bool saved;
    };
    const Case cases[] = {
        {IDYES, "yes.tst", TRUE, true},
        {IDYES, "", FALSE, false},  // Yes, then the save dialog cancelled
        {IDNO, "", TRUE, false},
        {IDCANCEL, "", FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        HeadlessPrompt().Clear();
        HeadlessDialogs().Clear();
        // Each round makes a new document, which becomes the active one; those of earlier rounds
        // stay open.
        Command(ID_FILE_NEW);
        CTestDoc* doc = ActiveDoc();
        EXPECT_TRUE(doc->SaveModified());  // unmodified: no question
        EXPECT_TRUE(HeadlessPrompt().Messages().empty());
        doc->OnMark();
        // Read before the question, since a successful save gives the document the title of its
        // file.
        const std::string title = doc->GetTitle().GetString();
        HeadlessPrompt().Answer({c.answer});
        // Queued in every round, though No and Cancel never reach the dialog. The unused answer is
        // dropped by the Clear at the start of the next round.
        ChooseFile(*c.chosen ? Path(c.chosen) : std::string());
        EXPECT_EQ(c.result, doc->SaveModified());
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_STREQ(("Save changes to " + title + "?").c_str(), HeadlessPrompt().Messages()[0].text);
        EXPECT_EQ(c.saved, std::filesystem::exists(Path("yes.tst")));
        // Removed so that the next round's check of the file does not see this round's.
        std::filesystem::remove(Path("yes.tst"));
    }
}

TEST_F(DocAppTest, DocumentsAreNumberedAndSaveProposesASafeName)
{
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    EXPECT_STREQ("TestDoc2", ActiveDoc()->GetTitle());
    // The window caption shows the title whole, but the proposed file name stops at the first
    // character unsuited to it: here the space, which leaves "a" and the template's extension,
    // "a.tst".
    ActiveDoc()->SetTitle("a b;c/d");
    CString caption;
    m_main->GetWindowText(caption);
    EXPECT_STREQ("Pelorin - a b;c/d", caption);
    // A new document has no path, so Save turns into Save As and opens the dialog.
    Command(ID_FILE_SAVE);
    // Nobody answered: the dialog was cancelled.
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(IDCANCEL, HeadlessDialogs().Runs()[0].result);
    ChooseFile("");
    Command(ID_FILE_SAVE);
    ASSERT_EQ(1u, m_fileDialogs.size());
    EXPECT_STREQ("a.tst", m_fileDialogs[0].proposal);
    EXPECT_STREQ("Save As", m_fileDialogs[0].caption);
    EXPECT_EQ((std::vector<CString>{"Test Files (*.tst)", "All Files (*.*)"}), m_fileDialogs[0].types);

    // A read-only file is saved under a new name.
    const std::string locked = Path("locked.tst");
    ChooseFile(locked);
    Command(ID_FILE_SAVE);
    // The document now has a path, but its file may not be written. The next Save therefore asks
    // for a name as if there were none, and the document moves on to the copy.
    ASSERT_EQ(0, chmod(locked.c_str(), 0444));
    ActiveDoc()->OnMark();
    const std::string copy = Path("copy.tst");
    ChooseFile(copy);
    Command(ID_FILE_SAVE);
    EXPECT_STREQ(copy.c_str(), ActiveDoc()->GetPathName());
    EXPECT_STREQ("copy.tst", ActiveDoc()->GetTitle());
}

TEST_F(DocAppTest, UpdateAllViewsPassesTheHintToEveryViewButTheSender)
{
    Command(ID_FILE_NEW);
    CTestChildFrame* child = ActiveChild();
    // Taken from the splitter by position, so it does not depend on which pane or window is active
    // once the second frame exists.
    auto* view = static_cast<CTestView*>(child->m_splitter.GetPane(0, 0));
    CTestDoc* doc = ActiveDoc();
    // A second window of the same document: both frames get numbered titles.
    CDocTemplate* tpl = doc->GetDocTemplate();
    CFrameWnd* second = tpl->CreateNewFrame(doc, child);
    ASSERT_NE(nullptr, second);
    // Runs the initial updates of the new frame's views. It comes before the hints are cleared, as
    // those updates record hints of their own.
    tpl->InitialUpdateFrame(second, doc);
    CString title;
    child->GetWindowText(title);
    EXPECT_STREQ("TestDoc1:1", title);
    auto* other = static_cast<CTestView*>(second->GetActiveView());
    ASSERT_NE(nullptr, other);
    view->m_hints.clear();
    other->m_hints.clear();
    // The hint is larger than 16 bits can hold, so one cut down on its way to the view would show.
    doc->UpdateAllViews(view, 0x30000);
    EXPECT_TRUE(view->m_hints.empty());
    EXPECT_EQ((std::vector<LPARAM>{0x30000}), other->m_hints);

    // Closing one of two windows does not ask; the document stays with the other.
    doc->OnMark();
    // The question about changes belongs to the last window of a document. With the first window
    // still open this one closes silently, and the remaining title loses its ":1".
    second->SendMessage(WM_CLOSE);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    child->GetWindowText(title);
    EXPECT_STREQ("TestDoc1", title);
}

TEST_F(DocAppTest, TheRecentFileListKeepsEightFilesUnderTheFrameworksKeys)
{
    CRecentFileList& recent = *m_app->m_pRecentFileList;
    EXPECT_EQ(8, recent.GetSize());
    // Ten files go into a list of eight, newest first, leaving f9 down to f2; f0 and f1 fall off
    // the end.
    for (int i = 0; i < 10; ++i)
        m_app->AddToRecentFileList(Path(("f" + std::to_string(i) + ".tst").c_str()).c_str());
    // A file already listed moves to the front and is not entered twice: the order becomes f5, f9,
    // f8, f7, f6, f4, f3, f2, so f2 keeps the last place.
    m_app->AddToRecentFileList(Path("f5.tst").c_str());
    ASSERT_EQ(8, recent.GetCount());
    EXPECT_STREQ(Path("f5.tst").c_str(), recent[0]);
    EXPECT_STREQ(Path("f9.tst").c_str(), recent[1]);
    EXPECT_STREQ(Path("f2.tst").c_str(), recent[7]);
    // Ending the application writes the list to the profile. The keys count from 1, so entry 0 is
    // File1 and entry 7 is File8.
    EXPECT_EQ(0, m_app->ExitInstance());
    EXPECT_STREQ(Path("f5.tst").c_str(), m_app->GetProfileString("Recent File List", "File1"));
    EXPECT_STREQ(Path("f2.tst").c_str(), m_app->GetProfileString("Recent File List", "File8"));

    // Read back; an entry that cannot be opened leaves the list.
    m_app->LoadStdProfileSettings(8);
    // Fetched again after loading, so that the checks read the list the application now uses.
    CRecentFileList& again = *m_app->m_pRecentFileList;
    ASSERT_EQ(8, again.GetCount());
    // The second command stands for entry 1, f9.tst, which was never created. Opening it fails and
    // the entry is taken out, which moves f8.tst up to index 1.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(7, again.GetCount());
    EXPECT_STREQ(Path("f8.tst").c_str(), again[1]);
    again.Remove(0);
    EXPECT_STREQ(Path("f8.tst").c_str(), again[0]);

    // Display names: the name alone in the current folder, the middle left out of long paths.
    CRecentFileList names(0, "Recent File List", "File%d", 4, 32);
    names.Add("/home/user/structures/zeolites/natrolite.pld");
    names.Add("/tmp/x.pld");
    CString name;
    EXPECT_TRUE(names.GetDisplayName(name, 0, "/tmp", 4));
    EXPECT_STREQ("x.pld", name);
    EXPECT_TRUE(names.GetDisplayName(name, 1, "/tmp", 4));
    EXPECT_STREQ("/home/.../zeolites/natrolite.pld", name);
    // The list holds two names, so index 2 has none to give.
    EXPECT_FALSE(names.GetDisplayName(name, 2, "/tmp", 4));
    // With 30 characters the 32 of the form above no longer fit, so "zeolites" goes as well and 23
    // remain. The file's own name is kept whole.
    CRecentFileList shorter(0, "Recent File List", "File%d", 4, 30);
    shorter.Add("/home/user/structures/zeolites/natrolite.pld");
    EXPECT_TRUE(shorter.GetDisplayName(name, 0, "/tmp", 4));
    EXPECT_STREQ("/home/.../natrolite.pld", name);
}

TEST_F(DocAppTest, AnEmptyRecentFileListLeavesOneDisabledItem)
{
    m_app->LoadStdProfileSettings(8);
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.OpenPopup(0);
    const auto& line = HeadlessMenu().Menus().back().lines[3];
    EXPECT_STREQ("Recent File", line.text);
    EXPECT_NE(0u, line.flags & MF_GRAYED);

    // An ampersand in a menu text marks the access key, so the one in the path is doubled to be
    // shown as itself. The newest file gets number 1.
    m_app->AddToRecentFileList("/data/a&b.tst");
    m_app->AddToRecentFileList("/data/c.tst");
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.OpenPopup(0);
    EXPECT_EQ((std::vector<std::string>{"&New\tCtrl+N", "&Open...\tCtrl+O", "", "&1 /data/c.tst", "&2 /data/a&&b.tst",
                                        "", "E&xit"}),
              LastMenuTexts());
    // And back to one item when the list empties.
    m_app->m_pRecentFileList->Remove(0);
    // Index 0 again: after the first removal the remaining file has moved there.
    m_app->m_pRecentFileList->Remove(0);
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.OpenPopup(0);
    EXPECT_EQ((std::vector<std::string>{"&New\tCtrl+N", "&Open...\tCtrl+O", "", "Recent File", "", "E&xit"}),
              LastMenuTexts());
}

TEST(CommandLine, ArgumentsBecomeTheShellCommand)
{
    struct Case {
        std::vector<const char*> args;
        int command;
        const char* file;
        BOOL splash;
    };
    // A leading slash alone does not make a switch: "/p" prints, while "/data/quartz.pld" is a
    // file. An unknown switch is passed over and the file after it still opens. The splash screen
    // is off for printing and for -nologo.
    const Case cases[] = {
        {{"pelorin"}, CCommandLineInfo::FileNew, "", TRUE},
        {{"pelorin", "/data/quartz.pld"}, CCommandLineInfo::FileOpen, "/data/quartz.pld", TRUE},
        {{"pelorin", "-p", "/data/quartz.pld"}, CCommandLineInfo::FilePrint, "/data/quartz.pld", FALSE},
        {{"pelorin", "/p", "quartz.pld"}, CCommandLineInfo::FilePrint, "quartz.pld", FALSE},
        {{"pelorin", "-nologo"}, CCommandLineInfo::FileNew, "", FALSE},
        {{"pelorin", "-Unregister"}, CCommandLineInfo::AppUnregister, "", TRUE},
        {{"pelorin", "-unknown", "a.pld"}, CCommandLineInfo::FileOpen, "a.pld", TRUE},
    };
    CWinApp app("Pelorin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        AfxSetCommandLine(int(c.args.size()), c.args.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(c.command, info.m_nShellCommand);
        EXPECT_STREQ(c.file, info.m_strFileName);
        EXPECT_EQ(c.splash, info.m_bShowSplash);
    }
    // The command line was given pointers into the table above, so it is emptied before they go
    // out of scope.
    AfxSetCommandLine(0, nullptr);
}

TEST_F(DocAppTest, TheShellCommandOpensCreatesOrDoesNothing)
{
    CCommandLineInfo nothing;
    nothing.m_nShellCommand = CCommandLineInfo::FileNothing;
    EXPECT_TRUE(m_app->ProcessShellCommand(nothing));
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());

    // Left as constructed: the default command is FileNew, which is why a document appears.
    CCommandLineInfo fresh;
    EXPECT_TRUE(m_app->ProcessShellCommand(fresh));
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());

    const std::string file = Path("shell.tst");
    WriteFile(file, std::string("\x05shell", 6));
    CCommandLineInfo open;
    open.m_nShellCommand = CCommandLineInfo::FileOpen;
    open.m_strFileName = file.c_str();
    EXPECT_TRUE(m_app->ProcessShellCommand(open));
    EXPECT_STREQ("shell", ActiveDoc()->m_text);
    open.m_strFileName = Path("absent.tst").c_str();
    // A file that cannot be opened makes the command fail, which tells the program not to go on
    // starting.
    EXPECT_FALSE(m_app->ProcessShellCommand(open));

    // Registration succeeds, does nothing, and ends the program.
    CCommandLineInfo registration;
    registration.m_nShellCommand = CCommandLineInfo::AppRegister;
    // FALSE here is not an error; it is how the caller learns to end without showing a window.
    EXPECT_FALSE(m_app->ProcessShellCommand(registration));
}

TEST_F(DocAppTest, CursorsByNumberAndTheNestedWaitCursor)
{
    InstallCursorResources({152, 155});
    EXPECT_NE(nullptr, m_app->LoadCursor(152));
    // The same number gives the same handle each time, so the checks below can compare cursors by
    // handle.
    EXPECT_EQ(m_app->LoadCursor(152), m_app->LoadCursor(152));
    EXPECT_EQ(nullptr, m_app->LoadCursor(153));
    const HCURSOR arrow = m_app->LoadStandardCursor(IDC_ARROW);
    const HCURSOR wait = m_app->LoadStandardCursor(IDC_WAIT);
    const HCURSOR starting = m_app->LoadStandardCursor(IDC_APPSTARTING);
    ASSERT_NE(nullptr, starting);
    EXPECT_NE(wait, starting);
    EXPECT_EQ(32650u, starting->id);
    // Without an application instance the call looks among the system's cursors, where the
    // application's number 152 is not found.
    EXPECT_EQ(nullptr, LoadCursor(nullptr, MAKEINTRESOURCE(152)));

    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(wait, GetCursor());
        {
            CWaitCursor inner;
            // Stands for code that changes the cursor in the middle of a wait; Restore brings the
            // wait cursor back without touching the nesting.
            SetCursor(m_app->LoadCursor(155));
            inner.Restore();
            EXPECT_EQ(wait, GetCursor());
        }
        // The inner object's end lowers the count from 2 to 1, so the wait goes on. The outer
        // one's end brings it to 0 and restores the arrow set before the first began.
        EXPECT_EQ(wait, GetCursor());
    }
    EXPECT_EQ(arrow, GetCursor());
    // More ends than begins leave the count at zero.
    m_app->EndWaitCursor();
    // Had the extra end taken the count to -1, this begin would reach just 0 and the wait cursor
    // would not appear.
    m_app->BeginWaitCursor();
    EXPECT_EQ(wait, GetCursor());
    m_app->EndWaitCursor();
    EXPECT_EQ(arrow, GetCursor());
}

TEST_F(DocAppTest, TheTemplatesStringGivesItsFields)
{
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(nullptr, pos);
    CDocTemplate* tpl = m_app->GetNextDocTemplate(pos);
    // The position runs to null after one step, since the fixture adds a single template.
    EXPECT_EQ(nullptr, pos);
    const std::pair<CDocTemplate::DocStringIndex, const char*> fields[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "TestDoc"},
        {CDocTemplate::fileNewName, "TestDoc"},
        {CDocTemplate::filterName, "Test Files (*.tst)"},
        {CDocTemplate::filterExt, ".tst"},
        {CDocTemplate::regFileTypeId, "Test.Document"},
        {CDocTemplate::regFileTypeName, "Test Document"},
    };
    for (const auto& [index, text] : fields) {
        CString field;
        // GetDocString reports an empty field by its result, as for the window title, and hands
        // out an empty string with it.
        EXPECT_EQ(*text != '\0', tpl->GetDocString(field, index));
        EXPECT_STREQ(text, field);
    }
    EXPECT_NE(nullptr, tpl->m_hMenuShared);
    EXPECT_NE(nullptr, tpl->m_hAccelTable);
    CDocument* match = nullptr;
    // The extension matches in either letter case. Another extension still gets a foreign match,
    // so the template remains a candidate for it. match stays null because no open document has
    // that path.
    EXPECT_EQ(CDocTemplate::yesAttemptNative, tpl->MatchDocType("/data/A.TST", match));
    EXPECT_EQ(CDocTemplate::yesAttemptForeign, tpl->MatchDocType("/data/a.cif", match));
    EXPECT_EQ(nullptr, match);
    // Registering the file type succeeds and does nothing.
    m_app->RegisterShellFileTypes(TRUE);
    m_app->EnableShellOpen();
}
