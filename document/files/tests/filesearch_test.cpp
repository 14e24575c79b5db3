// The folder-wide search: the walk over a tree of files, the reading of each file's structures,
// the criteria dialog, and the search dialog with its worker thread over a tree that holds a
// container of three structures, CIFs and unrelated files.
#include "document/files/filesearch.h"
#include "dialogtest.h"

#include "document/files/filesearchcriteria.h"
#include "document/files/filesearchdlg.h"
#include "document/files/filesearchwhatdlg.h"
#include "model/base/conf.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/tests/tempfolder.h"
#include "platform/ui/button.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A CIF block of a structure with the formula and the atoms given.
std::string CifBlock(const char* name, const char* formula, const char* atoms, double a = 5.0)
{
    return std::string("data_") + name + "\n_chemical_formula_sum '" + formula +
           "'\n_space_group_IT_number 221\n_symmetry_space_group_name_H-M 'P m -3 m'\n_cell_length_a " +
           std::to_string(a) + "\n_cell_length_b " + std::to_string(a) + "\n_cell_length_c " + std::to_string(a) +
           "\n_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n_atom_site_label\n"
           "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n" +
           atoms + "\n\n";
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk when the function returns. Existing content is replaced.
    std::ofstream(path) << text;
}

CString Text(const fs::path& path)
{
    return path.string().c_str();
}

// Gives each test a fresh tree of files in a temporary folder and points TMPDIR into that folder
// as well, so that temporary files left behind by a search can be counted.
class FileSearchTest : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        // The strings of both tables are gathered in one vector, so that a single call installs
        // them together.
        std::vector<StringResource> strings(resources::DocumentFilesStrings().begin(),
                                            resources::DocumentFilesStrings().end());
        strings.insert(strings.end(), resources::FileSearchStrings().begin(), resources::FileSearchStrings().end());
        InstallStringTable(strings);
        resources::InstallFileSearchTables();
        theConf.SetDefaults();
        const char* before = std::getenv("TMPDIR");
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        m_tmpdirBefore = before ? before : "";
        // The folder has to exist before TMPDIR names it and before BuildTree runs the conversion.
        fs::create_directories(m_temp.Path() / "tmp");
        setenv("TMPDIR", (m_temp.Path() / "tmp").c_str(), 1);
        BuildTree();
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the former value is put back for the
        // tests that follow; an empty saved value removes the variable.
        if (m_tmpdirBefore.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_tmpdirBefore.c_str(), 1);
        DocumentFilesDialogTest::TearDown();
    }

    // tree/: a container of three structures (one with silicon) in a sub-folder, a CIF with
    // silicon, one without, a text file and an empty file.
    void BuildTree()
    {
        // The source CIF lies beside tree/, not in it, so a search of the tree meets its
        // structures only in the container.
        const fs::path cif = m_temp.Path() / "three.cif";
        Write(cif, CifBlock("halite", "Na Cl", "Na1 Na 0 0 0\nCl1 Cl 0.5 0.5 0.5") +
                       CifBlock("moissanite", "Si C", "Si1 Si 0 0 0\nC1 C 0.25 0.25 0.25", 4.36) +
                       CifBlock("sylvite", "K Cl", "K1 K 0 0 0\nCl1 Cl 0.5 0.5 0.5", 6.29));
        // The conversion writes into a file that exists.
        Write(Tree() / "deep" / "minerals.vsf", "");
        // The return value is the number of structures converted. Were it not three, the indices
        // and match counts in the tests would rest on nothing.
        ASSERT_EQ(3, convertentry::VezavodFile(FormatCif, FormatContainer, cif.c_str(),
                                               (Tree() / "deep" / "minerals.vsf").c_str()));
        Write(Tree() / "silicide.cif", CifBlock("fesi", "Fe Si", "Fe1 Fe 0 0 0\nSi1 Si 0.5 0.5 0.5", 4.49));
        Write(Tree() / "salt.cif", CifBlock("salt", "Na Cl", "Na1 Na 0 0 0\nCl1 Cl 0.5 0.5 0.5"));
        Write(Tree() / "notes.txt", "Silicon, not a structure.\n");
        Write(Tree() / "empty.dat", "");
    }
    fs::path Tree() const { return m_temp.Path() / "tree"; }
    // The temporary containers the search left behind.
    size_t LeftInTmp() const
    {
        // Counts the entries directly in the folder; a default-constructed iterator marks the end.
        return size_t(std::distance(fs::directory_iterator(m_temp.Path() / "tmp"), fs::directory_iterator()));
    }

    TempFolder m_temp;
    std::string m_tmpdirBefore;
};

// What follows the last separator is the mask. Without a separator the folder is empty, and with
// nothing after it the mask is empty; the folder keeps its separator.
TEST(FileSearchPath, FolderAndMaskComeFromTheLastSeparator)
{
    const struct {
        const char* path;
        const char* folder;
        const char* mask;
    } cases[] = {
        {"/data/cif/*.cif", "/data/cif/", "*.cif"},
        {"/data/*.*", "/data/", "*.*"},
        {"*.vsf", "", "*.vsf"},
        {"/data/", "/data/", ""},
    };
    for (const auto& c : cases) {
        CString folder, mask;
        SplitSearchPath(c.path, folder, mask);
        EXPECT_STREQ(c.folder, folder) << c.path;
        EXPECT_STREQ(c.mask, mask) << c.path;
    }
}

TEST_F(FileSearchTest, TheWalkTakesTheMaskAndTheSubFoldersAndStaysInside)
{
    std::error_code ignored;
    // The link leads to the parent of the tree, so following it would find the tree again and
    // again. The error code keeps a file system without links from failing the test.
    fs::create_directory_symlink(m_temp.Path(), Tree() / "up", ignored);
    // The flag means cancelled, so false lets the walk run.
    const std::atomic<bool> go{false};
    std::vector<CString> files, scanned;
    const auto scanning = [&scanned](const CString& folder) { scanned.push_back(folder); };
    CollectFiles(files, Text(Tree()), "*.*", true, scanning, go);
    std::vector<std::string> names;
    for (const CString& f : files)
        names.push_back(fs::path(f.GetString()).lexically_relative(Tree()).string());
    // The files of a folder come first, in order of name, and those of its sub-folders after them.
    EXPECT_EQ((std::vector<std::string>{"empty.dat", "notes.txt", "salt.cif", "silicide.cif", "deep/minerals.vsf"}),
              names);
    // The link back up is never followed.
    EXPECT_EQ(2u, scanned.size());

    files.clear();
    // Covers three more cases at once: a folder with a trailing separator, a mask in other letter
    // case than the files, and no callback for the folders.
    CollectFiles(files, Text(Tree()) + "/", "*.CIF", false, nullptr, go);
    EXPECT_EQ(2u, files.size());

    files.clear();
    const std::atomic<bool> cancelled{true};
    CollectFiles(files, Text(Tree()), "*.*", true, nullptr, cancelled);
    // The flag is looked at before going down, so the four files of the top folder are still
    // collected.
    EXPECT_EQ(4u, files.size()) << "a cancelled walk reads no sub-folder";
}

// Skipped means that the file was not searched at all, NotMatched that it was read and nothing in
// it met the criteria. The same CIF gives Matched or Skipped depending on whether foreign formats
// are allowed, while the container needs no such permission.
TEST_F(FileSearchTest, EachFileIsReadThroughTheConversionLibrary)
{
    FileSearchCriteria silicon;
    silicon.byComposition = TRUE;
    silicon.elements = "Si";
    const std::atomic<bool> go{false};
    std::vector<int> unreadable;
    const auto note = [&unreadable](int structure) { unreadable.push_back(structure); };
    const struct {
        const char* file;
        bool foreign;
        FileScanResult result;
    } cases[] = {
        {"deep/minerals.vsf", false, FileScanResult::Matched}, {"silicide.cif", true, FileScanResult::Matched},
        {"silicide.cif", false, FileScanResult::Skipped},      {"salt.cif", true, FileScanResult::NotMatched},
        {"notes.txt", true, FileScanResult::Skipped},          {"empty.dat", true, FileScanResult::Skipped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, ScanFile(Text(Tree() / c.file), c.foreign, silicon, go, note)) << c.file;
    EXPECT_TRUE(unreadable.empty());
    // Reading foreign files may go through a temporary container; none may be left once ScanFile
    // has returned.
    EXPECT_EQ(0u, LeftInTmp());

    // A container whose second record is damaged: the first is read, the second reported.
    const fs::path damaged = m_temp.Path() / "damaged.vsf";
    fs::copy_file(Tree() / "deep" / "minerals.vsf", damaged);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // The iterators read the stream's buffer directly and set no end-of-file state on the
        // stream, so the seek and the write below still work.
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        const size_t first = bytes.find("VSF2", 36);
        // Starts four bytes further on, past the mark just found, or the search would return the
        // same place again.
        const size_t second = bytes.find("VSF2", first + 4);
        ASSERT_NE(std::string::npos, second);
        // Positioning is also required between reading and writing on the same file stream.
        file.seekp(std::streamoff(second));
        file.write("XXXX", 4);
    }
    // The damaged record is the one with silicon, so what remains gives no match. The block above
    // has closed the file by now, which puts the changed bytes on disk.
    EXPECT_EQ(FileScanResult::NotMatched, ScanFile(Text(damaged), false, silicon, go, note));
    // Structures count from zero, so 1 is the second. The list was still empty after the undamaged
    // files.
    EXPECT_EQ(std::vector<int>{1}, unreadable);
}

// Goes through the dependencies between the fields: a criterion's box enables its fields, and
// within the space group the choice between number and symbol enables one side and disables the
// other.
TEST_F(FileSearchTest, TheCriteriaDialogEnablesEachCriterionsFieldsAndStoresThem)
{
    HeadlessDialogs().Add(IDD_FILE_SEARCH_WHAT, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(int(IDC_WHAT_ELEMENTS))->IsWindowEnabled());
        ClickButton(d, int(IDC_WHAT_COMPOSITION_ON));
        EXPECT_TRUE(d.GetDlgItem(int(IDC_WHAT_ELEMENTS))->IsWindowEnabled());
        TypeText(d, int(IDC_WHAT_ELEMENTS), "Si");
        ClickButton(d, int(IDC_WHAT_SPACE_GROUP_ON));
        EXPECT_TRUE(d.GetDlgItem(int(IDC_WHAT_NUMBER_FROM))->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(int(IDC_WHAT_SYMBOL))->IsWindowEnabled());
        ClickButton(d, int(IDC_WHAT_BY_SYMBOL));
        EXPECT_FALSE(d.GetDlgItem(int(IDC_WHAT_NUMBER_FROM))->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(int(IDC_WHAT_SYMBOL))->IsWindowEnabled());
        // Choosing the symbol also moves the focus there, so the user can type at once.
        EXPECT_EQ(d.GetDlgItem(int(IDC_WHAT_SYMBOL)), CWnd::GetFocus());
        TypeText(d, int(IDC_WHAT_SYMBOL), "P 21/c");
        // A number out of range keeps the dialog open with the range message.
        ClickButton(d, int(IDC_WHAT_DATE_ON));
        ClickButton(d, int(IDC_WHAT_BY_NUMBER));
        // There are 230 space groups, so 231 is the first number above the range.
        TypeText(d, int(IDC_WHAT_NUMBER_FROM), "231");
        ClickButton(d, IDOK);
        EXPECT_TRUE(d.IsRunningModal());
        EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
        // The number is corrected before switching back to the symbol, so that the second OK can
        // pass.
        TypeText(d, int(IDC_WHAT_NUMBER_FROM), "14");
        ClickButton(d, int(IDC_WHAT_BY_SYMBOL));
        ClickButton(d, IDOK);
    });
    CFileSearchWhatDlg dialog;
    EXPECT_EQ(IDOK, dialog.DoModal());
    const auto& s = theConf.FileSearchWhatDlg;
    EXPECT_EQ(SearchByComposition | SearchBySpaceGroup | SearchByDate, s.Enable);
    EXPECT_STREQ("Si", s.Elements);
    // The symbol is the active choice, yet the number 14 is stored as well, so both entries are
    // kept whichever of them is in use.
    EXPECT_EQ(1, s.SgrMask);
    EXPECT_STREQ("P 21/c", s.HMS);
    EXPECT_EQ(14, s.SgrNo[0]);
}

// The search dialog with a count of the worker's matches as they arrive.
class CountingSearchDlg : public CFileSearchDlg {
public:
    int m_matches = 0;

protected:
    LRESULT CountMatch(WPARAM wParam, LPARAM lParam)
    {
        ++m_matches;
        return OnSearchMatch(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingSearchDlg, CFileSearchDlg)
ON_MESSAGE(WM_SEARCH_MATCH, &CountingSearchDlg::CountMatch)
END_MESSAGE_MAP()

// Serves the worker's messages until it has ended.
bool WaitForSearch(const CFileSearchDlg& dialog)
{
    return msgqueue::WaitServing([&dialog] { return !dialog.IsSearching(); }, 60000);
}

// Returned as a set because the order of the rows is not part of the test. A file listed twice
// would not show here; the number of matches in the status line covers that.
std::set<std::string> ResultRows(const CFileSearchDlg& dialog)
{
    std::set<std::string> rows;
    for (int row = 0; row < dialog.m_results.GetItemCount(); ++row)
        rows.insert(dialog.m_results.GetItemText(row, 0).GetString());
    return rows;
}

// Runs a whole search on the real worker thread. The dialog is modeless, so there is no script:
// the test works on the window directly and serves messages while it waits.
TEST_F(FileSearchTest, TheWorkerListsExactlyTheFilesThatHoldSilicon)
{
    theConf.FileSearchWhatDlg.Enable = SearchByComposition;
    theConf.FileSearchWhatDlg.Elements = "Si";
    CountingSearchDlg dialog;
    dialog.ShowSearch(nullptr);
    ASSERT_TRUE(dialog.GetSafeHwnd());
    // There is no path yet, and the button stays off until one is typed.
    EXPECT_FALSE(dialog.GetDlgItem(int(IDC_SEARCH_START))->IsWindowEnabled());
    TypeText(dialog, int(IDC_SEARCH_PATH), Text(Tree()) + "/*.*");
    ASSERT_TRUE(dialog.GetDlgItem(int(IDC_SEARCH_START))->IsWindowEnabled());
    ClickButton(dialog, int(IDC_SEARCH_START));
    // The same button starts and stops, so its caption tells which of the two the next click does.
    EXPECT_STREQ("&Stop search", TextOf(dialog, int(IDC_SEARCH_START)));
    EXPECT_FALSE(dialog.GetDlgItem(int(IDC_SEARCH_WHAT))->IsWindowEnabled());
    ASSERT_TRUE(WaitForSearch(dialog));

    EXPECT_EQ((std::set<std::string>{(Tree() / "silicide.cif").string(), (Tree() / "deep" / "minerals.vsf").string()}),
              ResultRows(dialog));
    // All five files of the tree count as scanned, including the skipped ones: four at the top and
    // one in deep/.
    EXPECT_STREQ("&Result: 5 file(s) scanned. 2 match(es).", TextOf(dialog, int(IDC_SEARCH_STATUS)));
    EXPECT_STREQ("&Start search", TextOf(dialog, int(IDC_SEARCH_START)));
    EXPECT_TRUE(dialog.GetDlgItem(int(IDC_SEARCH_WHAT))->IsWindowEnabled());
    // The empty file and the text are no structures: passed over without a message.
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(0u, LeftInTmp());
    EXPECT_FALSE(dialog.GetDlgItem(int(IDC_SEARCH_OPEN))->IsWindowEnabled());
    dialog.m_results.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(dialog.GetDlgItem(int(IDC_SEARCH_OPEN))->IsWindowEnabled());

    // Without foreign formats only the container is read.
    ClickButton(dialog, int(IDC_SEARCH_FOREIGN));
    ClickButton(dialog, int(IDC_SEARCH_START));
    ASSERT_TRUE(WaitForSearch(dialog));
    EXPECT_EQ(std::set<std::string>{(Tree() / "deep" / "minerals.vsf").string()}, ResultRows(dialog));

    // The path and switches are remembered when the window goes.
    dialog.DestroyWindow();
    EXPECT_EQ(0, theConf.FileSearchDlg.Foreign);
    EXPECT_EQ(1, theConf.FileSearchDlg.SubDir);
    // Two searches used the same path, but it is remembered once.
    ASSERT_EQ(1, theConf.FileSearchDlg.PreviousPaths.GetCount());
    EXPECT_STREQ(Text(Tree()) + "/*.*", theConf.FileSearchDlg.PreviousPaths.GetHead());
}

// Covers two ways of ending a search early, closing the window and pressing stop, after a full run
// has shown what the search would otherwise deliver.
TEST_F(FileSearchTest, ClosingTheDialogCancelsAndJoinsTheWorker)
{
    // Many files that all match: a search left to run would list every one.
    for (int i = 0; i < 30; ++i)
        Write(Tree() / "many" / ("salt" + std::to_string(i) + ".cif"),
              CifBlock("salt", "Na Cl", "Na1 Na 0 0 0\nCl1 Cl 0.5 0.5 0.5"));
    CountingSearchDlg dialog;
    dialog.ShowSearch(nullptr);
    TypeText(dialog, int(IDC_SEARCH_PATH), Text(Tree() / "many") + "/*.cif");
    ClickButton(dialog, int(IDC_SEARCH_START));
    ASSERT_TRUE(WaitForSearch(dialog));
    // No criterion is set in the defaults, so each of the 30 files matches.
    EXPECT_EQ(30, dialog.m_matches);

    // The worker waits for its first message to be served; the window goes meanwhile.
    dialog.m_matches = 0;
    ClickButton(dialog, int(IDC_SEARCH_START));
    ASSERT_TRUE(dialog.IsSearching());
    // No messages are served between the start and this call, so the worker is still busy or
    // waiting. DestroyWindow may return only after the worker has ended, since the dialog object
    // is used again below.
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.IsSearching());
    // Matches of the cancelled search must not reach the dialog once the window has gone.
    EXPECT_EQ(0, dialog.m_matches);
    EXPECT_EQ(0u, LeftInTmp());

    // Stop keeps the window; the count says how many files were collected.
    dialog.ShowSearch(nullptr);
    TypeText(dialog, int(IDC_SEARCH_PATH), Text(Tree() / "many") + "/*.cif");
    ClickButton(dialog, int(IDC_SEARCH_START));
    // The second click on the button stops the search just started.
    ClickButton(dialog, int(IDC_SEARCH_START));
    // The controls come back with the click itself, before the worker has ended; the wait below is
    // for the thread.
    EXPECT_TRUE(dialog.GetDlgItem(int(IDC_SEARCH_WHAT))->IsWindowEnabled());
    ASSERT_TRUE(WaitForSearch(dialog));
    // A position of zero means that the text begins so. The number after it is left open because
    // it depends on how far the worker got.
    EXPECT_EQ(0, TextOf(dialog, int(IDC_SEARCH_STATUS)).Find("&Result: "));
    EXPECT_STREQ("&Start search", TextOf(dialog, int(IDC_SEARCH_START)));
}

}  // namespace
