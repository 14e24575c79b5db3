/*
 * Runs open and save dialogs without a user: a script queued before DoModal types names, picks
 * types and clicks buttons while the dialog is modal, and the test then checks the result, the
 * paths and the message boxes. Answers to boxes are queued before the click that raises them. The
 * files live in a temporary folder owned by the fixture, which also puts the process's current
 * folder back after a test.
 */
#include "platform/core/tests/tempfolder.h"
#include "headlessdialogs.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Pairs of description and pattern, split by bars and closed by a double bar. Filter indexes count
// from 1, so CSV is 1, TXT 2 and PRN 3.
const char* const listFilter =
    "Text with separators (*.CSV)|*.CSV|Text with tabs (*.TXT)|*.TXT|Formatted text with spaces (*.PRN)|*.PRN||";

// A save dialog of the program's kind: a new type puts its extension in place of the name's.
class CListSaveDlg : public CFileDialog {
public:
    explicit CListSaveDlg(LPCTSTR name)
        : CFileDialog(FALSE, nullptr, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, listFilter)
    {
    }
    int m_typeChanges = 0;

protected:
    void OnTypeChange() override
    {
        ++m_typeChanges;
        // Indexed by the filter index, which starts at 1; slot 0 serves an index outside 1 to 3
        // and gives PRN.
        static const char* const extensions[] = {"PRN", "CSV", "TXT", "PRN"};
        char name[260];
        // Asks the dialog for the text now in the name field, which may differ from the name the
        // dialog was built with.
        SendMessage(CDM_GETSPEC, sizeof name, LPARAM(name));
        CString text = name;
        const int dot = text.ReverseFind('.');
        // A name without a dot has no extension to replace and stays as typed.
        if (dot < 0)
            return;
        const DWORD index = m_ofn.nFilterIndex <= 3 ? m_ofn.nFilterIndex : 0;
        // Left(dot + 1) keeps the dot itself: in "result." the dot is at 6, so seven characters
        // stay and CSV follows.
        SetControlText(edt1, text.Left(dot + 1) + extensions[index]);
    }
};

class FileDialogTest : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        m_folder = m_temp.Path().string().c_str();
    }
    void TearDown() override
    {
        // A dialog without OFN_NOCHANGEDIR moves the process into the temporary folder.
        std::filesystem::current_path(m_before);
        HeadlessDialogTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is on disk on return. A
    // folder within the name, as in "sub/data.hkl", has to exist first, since ofstream creates
    // none.
    void MakeFile(const char* name) { std::ofstream(m_temp.Path() / name) << "x"; }

    // Taken when the fixture is built, before a dialog can change the current folder.
    const std::filesystem::path m_before = std::filesystem::current_path();
    TempFolder m_temp;
    // Kept as a member because lpstrInitialDir holds just a pointer to its characters, which must
    // outlive the dialog.
    CString m_folder;
};

TEST_F(FileDialogTest, SaveDialogReturnsThePathAndTypeTheScriptChose)
{
    CListSaveDlg dialog("result.CSV");
    dialog.m_ofn.lpstrInitialDir = m_folder;
    dialog.m_ofn.nFilterIndex = 1;
    ASSERT_EQ(3u, dialog.GetFilters().size());
    EXPECT_STREQ("Text with tabs (*.TXT)", dialog.GetFilters()[1].first);
    EXPECT_STREQ("*.PRN", dialog.GetFilters()[2].second);
    HeadlessDialogs().Add([this](CDialog& d) {
        CFileDialog& files = static_cast<CFileDialog&>(d);
        EXPECT_STREQ("Save As", HeadlessDialogs().Runs().back().caption);
        EXPECT_STREQ("result.CSV", TextOf(d, edt1));
        EXPECT_STREQ(m_folder + "/result.CSV", files.GetPathName());
        EXPECT_STREQ(m_folder, files.GetFolderPath());
        EXPECT_FALSE(d.GetDlgItem(chx1)->IsWindowVisible());
        // Items count from 0 and filter indexes from 1, so item 2 is filter 3, PRN. The hook has
        // renamed the file by the time the choice returns.
        ChooseItem(d, cmb1, 2);
        EXPECT_STREQ("result.PRN", TextOf(d, edt1));
        EXPECT_EQ(3u, files.m_ofn.nFilterIndex);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // Starting with filter index 1 does not count as a change; only the script's choice does.
    EXPECT_EQ(1, dialog.m_typeChanges);
    EXPECT_EQ(3u, dialog.m_ofn.nFilterIndex);
    EXPECT_STREQ(m_folder + "/result.PRN", dialog.GetPathName());
    EXPECT_STREQ("result.PRN", dialog.GetFileName());
    EXPECT_STREQ("PRN", dialog.GetFileExt());
    EXPECT_STREQ("result", dialog.GetFileTitle());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(FileDialogTest, TheTypeChangeHookReadsAndWritesTheNameField)
{
    const struct {
        const char* typed;
        int item;
        const char* after;
    } cases[] = {
        {"result", 0, "result"},
        {"result.", 0, "result.CSV"},
        {"/tmp/run.2/out", 2, "/tmp/run.PRN"},
        {"a.b.TXT", 0, "a.b.CSV"},
    };
    for (const auto& c : cases) {
        CListSaveDlg dialog("");
        // Type 2 is item 1, which no case picks, so each choice is a real change and calls the
        // hook once.
        dialog.m_ofn.nFilterIndex = 2;
        HeadlessDialogs().Add([&c](CDialog& d) {
            TypeText(d, edt1, c.typed);
            ChooseItem(d, cmb1, c.item);
            EXPECT_STREQ(c.after, TextOf(d, edt1)) << c.typed;
        });
        // The script ends without pressing a button, and the run then counts as cancelled.
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(1, dialog.m_typeChanges);
        // Cancel leaves the type the caller set.
        EXPECT_EQ(2u, dialog.m_ofn.nFilterIndex);
        EXPECT_STREQ("", dialog.GetPathName());
    }
}

TEST_F(FileDialogTest, OverwritingAnExistingFileIsAskedFirst)
{
    MakeFile("old.CSV");
    CListSaveDlg dialog("old.CSV");
    dialog.m_ofn.lpstrInitialDir = m_folder;
    HeadlessDialogs().Add([](CDialog& d) {
        // The first OK gets No, which keeps the dialog open with the focus in the name field;
        // Enter then presses OK again and the second box gets Yes.
        HeadlessPrompt().Answer({IDNO, IDYES});
        ClickButton(d, IDOK);
        EXPECT_TRUE(d.IsRunningModal());
        EXPECT_EQ(d.GetDlgItem(edt1), CWnd::GetFocus());
        PressKey(d, VK_RETURN);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    const auto& boxes = HeadlessPrompt().Messages();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_STREQ(m_folder + "/old.CSV already exists.\nDo you want to replace it?", boxes[0].text);
    EXPECT_STREQ("Save As", boxes[0].caption);
    EXPECT_EQ(MB_YESNO | MB_ICONEXCLAMATION, boxes[0].type);
}

TEST_F(FileDialogTest, OpenDialogsCheckTheNameAndTheFlags)
{
    MakeFile("quartz.cif");
    const struct {
        DWORD flags;
        const char* typed;
        const char* message;  // the first box, null for none
        int answer;
        INT_PTR result;
    } cases[] = {
        {OFN_FILEMUSTEXIST, "quartz.cif", nullptr, 0, IDOK},
        {OFN_FILEMUSTEXIST, "missing.cif", "/missing.cif\nFile not found.\nCheck the file name and try again.", IDOK,
         IDCANCEL},
        {OFN_CREATEPROMPT, "new.cif", "/new.cif\nThis file does not exist.\nDo you want to create it?", IDYES, IDOK},
        {OFN_CREATEPROMPT, "new.cif", "/new.cif\nThis file does not exist.\nDo you want to create it?", IDNO, IDCANCEL},
        {0, "a*b.cif", "a*b.cif\nThe file name is not valid.", IDOK, IDCANCEL},
        {OFN_NOVALIDATE, "a*b.cif", nullptr, 0, IDOK},
        {0, "nowhere/x.cif", "/nowhere/x.cif\nPath does not exist.\nCheck the path and try again.", IDOK, IDCANCEL},
        {0, "", nullptr, 0, IDCANCEL},
    };
    for (const auto& c : cases) {
        // The recorded boxes outlast a pass of the loop, and the checks below look at the first
        // one.
        HeadlessPrompt().Clear();
        CFileDialog dialog(TRUE, nullptr, nullptr, c.flags | OFN_NOCHANGEDIR, "CIF (*.cif)|*.cif||");
        dialog.m_ofn.lpstrInitialDir = m_folder;
        HeadlessDialogs().Add([&c](CDialog& d) {
            // An answer is queued only where a box is expected; 0 stands for none.
            if (c.answer)
                HeadlessPrompt().Answer({c.answer});
            TypeText(d, edt1, c.typed);
            ClickButton(d, IDOK);
        });
        // A refused name leaves the dialog open, so the end of the script turns it into IDCANCEL.
        // The empty name takes the same path without a box.
        EXPECT_EQ(c.result, dialog.DoModal()) << c.typed;
        if (!c.message) {
            EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << c.typed;
            continue;
        }
        ASSERT_FALSE(HeadlessPrompt().Messages().empty()) << c.typed;
        CString expected = c.message;
        // A leading slash marks a message that starts with the full path, so the folder, known
        // only at run time, goes in front. The "a*b.cif" message shows the name as typed and stays
        // as it is.
        if (expected[0] == '/')
            expected = m_folder + expected;
        EXPECT_STREQ(expected, HeadlessPrompt().Messages()[0].text);
    }
}

TEST_F(FileDialogTest, AnOpenDialogThatAllowsSeveralFilesChecksAndReturnsEachInOrder)
{
    MakeFile("quartz.cif");
    MakeFile("salt.cif");
    std::filesystem::create_directory(m_temp.Path() / "sub");
    const struct {
        // Several names are quoted and separated by spaces; a quoted full path may stand among
        // them, and a single name needs no quotes.
        std::string typed;
        const char* message;  // the box shown, null for none
        std::vector<CString> paths;  // chosen; none when the dialog stays open
    } cases[] = {
        {"\"salt.cif\" \"quartz.cif\"", nullptr, {m_folder + "/salt.cif", m_folder + "/quartz.cif"}},
        {"quartz.cif", nullptr, {m_folder + "/quartz.cif"}},
        {"\"salt.cif\"  \"" + std::string(m_folder) + "/quartz.cif\"",
         nullptr,
         {m_folder + "/salt.cif", m_folder + "/quartz.cif"}},
        {"\"salt.cif\" \"missing.cif\"", "/missing.cif\nFile not found.\nCheck the file name and try again.", {}},
        {"\"salt.cif\" \"sub\"", "/sub\nThe file name is not valid.", {}},
    };
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR,
                           "CIF (*.cif)|*.cif||");
        dialog.m_ofn.lpstrInitialDir = m_folder;
        HeadlessDialogs().Add([&c](CDialog& d) {
            if (c.message)
                HeadlessPrompt().Answer({IDOK});
            TypeText(d, edt1, c.typed.c_str());
            ClickButton(d, IDOK);
            // OK has closed the dialog if all names passed; after a refusal it is still open and
            // has to be cancelled.
            if (d.IsRunningModal())
                ClickButton(d, IDCANCEL);
        });
        EXPECT_EQ(c.paths.empty() ? IDCANCEL : IDOK, dialog.DoModal()) << c.typed;
        // The order is that of typing: salt.cif stays before quartz.cif.
        EXPECT_EQ(c.paths, dialog.GetPathNames()) << c.typed;
        EXPECT_STREQ(c.paths.empty() ? CString() : c.paths.front(), dialog.GetPathName());
        // One bad name refuses the whole choice with a single box. The assertion also guards the
        // index below.
        ASSERT_EQ(c.message ? 1u : 0u, HeadlessPrompt().Messages().size()) << c.typed;
        if (c.message) {
            EXPECT_STREQ(m_folder + c.message, HeadlessPrompt().Messages()[0].text);
        }
    }
}

TEST_F(FileDialogTest, OpenDialogsOfferReadOnlyAndOpenFoldersByName)
{
    std::filesystem::create_directory(m_temp.Path() / "sub");
    MakeFile("sub/data.hkl");
    CFileDialog dialog(TRUE, "hkl", nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "All files (*.*)|*.*||");
    dialog.m_ofn.lpstrInitialDir = m_folder;
    HeadlessDialogs().Add([this](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(chx1)->IsWindowVisible());
        TypeText(d, edt1, "sub");
        // OK on a folder's name opens that folder and keeps the dialog running; the next name is
        // looked up inside it.
        ClickButton(d, IDOK);
        EXPECT_TRUE(d.IsRunningModal());
        EXPECT_STREQ(m_folder + "/sub", static_cast<CFileDialog&>(d).GetFolderPath());
        // The default extension completes a name without one.
        TypeText(d, edt1, "data");
        ClickButton(d, chx1);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ(m_folder + "/sub/data.hkl", dialog.GetPathName());
    // The read-only box reports back through the flags the caller passed in.
    EXPECT_TRUE(dialog.m_ofn.Flags & OFN_READONLY);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(FileDialogTest, TheCurrentFolderFollowsTheChoiceUnlessKept)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // The keeping dialog has to run first: after the other one the process is already in the
    // temporary folder, and the comparison with before would fail.
    for (const DWORD flags : {DWORD(OFN_NOCHANGEDIR), DWORD(0)}) {
        CFileDialog dialog(FALSE, nullptr, nullptr, flags, "Text (*.txt)|*.txt||");
        HeadlessDialogs().Add([this](CDialog& d) {
            TypeText(d, edt1, m_folder + "/out.txt");
            ClickButton(d, IDOK);
        });
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(flags ? before : m_temp.Path(), std::filesystem::current_path());
    }
}

TEST_F(FileDialogTest, UnscriptedFileDialogsAreCancelled)
{
    // The trailing "odd" has no pattern to pair with and is dropped, which leaves one filter;
    // index 7 lies beyond the list and must do no harm.
    CFileDialog dialog(TRUE, nullptr, "x.cif", 0, "CIF (*.cif)|*.cif|odd||");
    dialog.m_ofn.nFilterIndex = 7;
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_STREQ("", dialog.GetPathName());
    EXPECT_EQ(1u, dialog.GetFilters().size());
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_STREQ("Open", HeadlessDialogs().Runs()[0].caption);
    EXPECT_FALSE(HeadlessDialogs().Runs()[0].scripted);
}

}  // namespace
