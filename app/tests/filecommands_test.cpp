// The application's file commands: Open with its remembered type and folder, Save All, Close All.
#include "appfixture.h"

#include "document/files/filenewmoldlg.h"
#include "document/files/openfilter.h"
#include "document/tests/rocksalt.h"
#include "model/filehelpers.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <fnmatch.h>

#include <cstring>

using namespace apptest;

// Drives the frame's file commands through WM_COMMAND messages and judges them by the open
// documents, the settings in theConf and the current folder. Dialogs and message boxes are
// answered by script: a handler added to HeadlessDialogs plays the user, and replies queued in
// HeadlessPrompt answer the questions, so both must be set up before the command is sent. The
// application cases store their settings before Start, while the filter case needs no application
// and examines the filter text alone.
TEST_F(AppTest, OpenRemembersTheTypeAndTheFolderOfTheChosenFile)
{
    // Open moves the current folder; the next tests start where this one did.
    struct KeepFolder {
        std::filesystem::path folder = std::filesystem::current_path();
        // A destructor restores the folder, so it is put back even when a failed ASSERT returns
        // from the test early.
        ~KeepFolder() { std::filesystem::current_path(folder); }
    } keep;
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    std::filesystem::create_directory(m_temp.Path() / "data");
    const std::string file = Path("data/salt.pld");
    rocksalt::WriteDocument(file);
    theConf.Files.OpenFormat = 2;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& dialog = static_cast<CFileDialog&>(d);
        // The filter index counts from one, so the stored 2 preselects the second entry.
        EXPECT_EQ(2u, dialog.m_ofn.nFilterIndex);
        EXPECT_STREQ("All structure files", dialog.GetFilters().front().first);
        EXPECT_STREQ("All Files (*)", dialog.GetFilters().back().first);
        // ChooseItem counts from zero: item 0 is filter index 1, the value expected in OpenFormat
        // afterwards.
        ChooseItem(d, cmb1, 0);
        TypeText(d, edt1, file.c_str());
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_STREQ("Open", HeadlessDialogs().Runs()[0].caption);
    ASSERT_NE(nullptr, ActiveDoc());
    EXPECT_STREQ(file.c_str(), ActiveDoc()->GetPathName());
    EXPECT_EQ(1, theConf.Files.OpenFormat);
    // The remembered folder ends in a slash, while current_path gives the same folder without one.
    EXPECT_STREQ((Path("data") + "/").c_str(), theConf.Files.WorkingDirectory);
    EXPECT_EQ(m_temp.Path() / "data", std::filesystem::current_path());

    // A cancelled dialog changes nothing.
    theConf.Files.OpenFormat = 2;
    // The only handler served the first Open, so this dialog ends as cancelled; the 2 just stored
    // must survive.
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(2, theConf.Files.OpenFormat);
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
}

// Each structure format is offered by "All structure files" and by an entry of its own that names
// the extension, in either case.
TEST(OpenFilter, OffersEveryReadFormatByItsExtensions)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, 0, StructureOpenFilter());
    const auto& filters = dialog.GetFilters();
    ASSERT_GT(filters.size(), 2u);
    // fnmatch without flags is case-sensitive, so SALT.CIF matches only if the patterns themselves
    // cover upper case.
    const auto matches = [](const CString& patterns, const char* name) {
        CStringArray each;
        SplitDelimitedText(patterns, each, ';', FALSE);
        for (INT_PTR i = 0; i < each.GetSize(); ++i)
            if (fnmatch(each[i], name, 0) == 0)
                return true;
        return false;
    };
    for (const char* name : {"salt.cif", "SALT.CIF", "1abc.pdb", "1abc.ent", "cell.ins", "cell.res", "mol.mol2",
                             "set.sdf", "atoms.xyz", "cell.cssr", "salt.pld", "salt.vsf", "entry.cry", "mol.pmo"}) {
        EXPECT_TRUE(matches(filters.front().second, name)) << name;
        // Keeps the dot: SALT.CIF becomes .cif, the spelling looked for in the entry's visible
        // name.
        CString extension(std::strrchr(name, '.'));
        extension.MakeLower();
        int entries = 0;
        // Leaves out the first and last entries, which match without naming one format; the size
        // check above guarantees something in between.
        for (size_t i = 1; i + 1 < filters.size(); ++i)
            if (matches(filters[i].second, name) && filters[i].first.Find(extension) >= 0)
                ++entries;
        EXPECT_GE(entries, 1) << name;
    }
    EXPECT_FALSE(matches(filters.front().second, "notes.txt"));
    EXPECT_TRUE(matches(filters.back().second, "notes.txt"));
}

TEST_F(AppTest, CloseAllAsksForModifiedDocumentsAndStopsOnCancel)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    for (int i = 0; i < 2; ++i)
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    // Only one of the two documents is modified, so each Close All asks once. Cancel must keep the
    // unmodified one open as well.
    ActiveDoc()->SetModifiedFlag();
    HeadlessPrompt().Answer({IDCANCEL});
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
    HeadlessPrompt().Answer({IDNO});
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    // The messages add up over both commands: one question answered with Cancel, one with No.
    EXPECT_EQ(2u, HeadlessPrompt().Messages().size());
}

TEST_F(AppTest, NewMoleculeAndNewStructureSetTheKindOfNewDocument)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    // A new molecule asks what to start from; "<none>" is the empty structure.
    HeadlessDialogs().Add(IDD_FILE_NEW_MOLECULE, [](CDialog& d) { ClickButton(d, IDOK); });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW_MOLECULE, 0);
    EXPECT_EQ(1, theConf.Application.FileNewType);
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_STREQ("New Molecule", HeadlessDialogs().Runs()[0].caption);
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    // The kind is a setting that outlasts the command, so a plain New has to turn the 1 left by
    // New Molecule back into 0.
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    EXPECT_EQ(0, theConf.Application.FileNewType);
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
}
