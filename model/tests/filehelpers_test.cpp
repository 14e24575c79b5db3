/*
 * Checks the helpers for paths, text splitting, files, window texts and popup menus. The path and
 * splitting tests work on strings alone, while the file tests share a fixture that gives them an
 * empty folder and puts global state back afterwards. Window, prompt and menu tests run without a
 * screen: a recording context supplies fixed character widths, and the headless prompt and menu
 * objects record what would have been shown. Those objects and the device context factory are
 * global, so tests clear or restore them to keep results from leaking into the next test.
 */
#include "model/filehelpers.h"

#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/stringtable.h"
#include "platform/os/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copying to a vector lets one EXPECT_EQ check the number, order and text of the items together.
std::vector<CString> Items(const CStringArray& a)
{
    std::vector<CString> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

// Binary mode keeps the line ends and zero bytes as they are on disk.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileNamesTest, FoldersAndExtensions)
{
    CString out("x");
    EXPECT_STREQ(GetPathFolder(out, "/data/a.txt"), "/data/");
    EXPECT_STREQ(GetPathFolder(out, "a.txt"), "");
    // A separator at the very start gives an empty folder, the same result as a name without any
    // separator.
    EXPECT_STREQ(GetPathFolder(out, "/a.txt"), "");

    out = "keep";
    // The result is 1 for an extension with text, 0 for a dot with nothing after it and -1 for
    // empty or null input, which leaves out untouched. A dot in a folder name counts too, so the
    // text after it includes the separator.
    EXPECT_EQ(GetFileExtension(out, "/x.y/name"), 1);
    EXPECT_STREQ(out, "y/name");
    EXPECT_EQ(GetFileExtension(out, "name."), 0);
    EXPECT_STREQ(out, "");
    out = "keep";
    EXPECT_EQ(GetFileExtension(out, ""), -1);
    EXPECT_EQ(GetFileExtension(out, nullptr), -1);
    EXPECT_STREQ(out, "keep");

    CString path("/a.b/c");
    // The text after the dot is replaced with the same search, so "/a.b/c" loses "b/c". A name
    // without a dot gets one added, and an empty path is refused with 0.
    EXPECT_EQ(ReplaceFileExtension(path, "txt"), 1);
    EXPECT_STREQ(path, "/a.txt");
    path = "c";
    EXPECT_EQ(ReplaceFileExtension(path, "txt"), 1);
    EXPECT_STREQ(path, "c.txt");
    path.Empty();
    EXPECT_EQ(ReplaceFileExtension(path, "txt"), 0);
}

TEST(TextSplittingTest, DelimitedTextKeepsQuotedSeparators)
{
    CStringArray fields;
    // Blanks after a separator are dropped but those before the next one stay, so the second field
    // ends in a blank. The final comma opens a fourth, empty field.
    EXPECT_EQ(SplitDelimitedText("a, \"b,c\" ,d,", fields, ',', FALSE), 4);
    EXPECT_EQ(Items(fields), (std::vector<CString>{"a", "\"b,c\" ", "d", ""}));
    fields.RemoveAll();
    EXPECT_EQ(SplitDelimitedText("a, \"b,c\" ,d,", fields, ',', TRUE), 4);
    EXPECT_STREQ(fields[1], "b,c ");
    fields.RemoveAll();
    // A quote that is never closed reaches to the end of the text, so the second semicolon does
    // not split.
    EXPECT_EQ(SplitDelimitedText("x;\"open;y", fields, ';', FALSE), 2);
    EXPECT_STREQ(fields[1], "\"open;y");
    EXPECT_EQ(SplitDelimitedText("", fields, ',', FALSE), 0);
    EXPECT_EQ(SplitDelimitedText(nullptr, fields, ',', FALSE), 0);
}

TEST(TextSplittingTest, ArgumentListsAndMultiStrings)
{
    CStringArray args;
    args.Add("old");
    // Only the text between the parentheses is split. The empty argument between the two commas is
    // left out, blanks are kept, and the earlier content of the array is replaced.
    EXPECT_EQ(SplitArgumentList("cell(1.0, 2.0,,3.0)", args, FALSE), 3);
    EXPECT_EQ(Items(args), (std::vector<CString>{"1.0", " 2.0", "3.0"}));
    EXPECT_EQ(SplitArgumentList("run  a\tb (c)", args, TRUE), 1);
    EXPECT_STREQ(args[0], "c");
    // With TRUE, a text without parentheses is split at runs of blanks and tabs instead, giving
    // run, a and b.
    EXPECT_EQ(SplitArgumentList("run  a\tb", args, TRUE), 3);
    EXPECT_EQ(SplitArgumentList("", args, TRUE), 0);
    EXPECT_EQ(args.GetSize(), 0);

    CStringList list;
    const char buffer[] = {'a', 'b', 0, 0, 'c', 0, 'd'};
    EXPECT_EQ(SplitMultiString(list, buffer, 6), 3);
    POSITION pos = list.GetHeadPosition();
    EXPECT_STREQ(list.GetNext(pos), "ab");
    EXPECT_STREQ(list.GetNext(pos), "");
    EXPECT_STREQ(list.GetNext(pos), "c");
    // The strings are appended to the list and the result is the new length of the list, 3 + 3 =
    // 6. The final d has no terminating zero within the 7 characters and is not added.
    EXPECT_EQ(SplitMultiString(list, buffer, 7), 6);
}

class FileHelpersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Removing the folder first gets rid of files left by a run that was stopped before
        // TearDown.
        folder = fs::current_path() / "filehelpers";
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        // Recorded messages and the string table outlive the test object, so they have to be reset
        // by hand.
        HeadlessPrompt().Clear();
        InstallStringTable({});
    }
    fs::path folder;
};

TEST_F(FileHelpersTest, TemporaryStructureFileGetsTheStructureExtension)
{
    char name[MAX_PATH];
    const UINT unique = CreateTempStructureFile(folder.c_str(), name);
    ASSERT_NE(unique, 0u);
    const fs::path created(name);
    EXPECT_EQ(created.parent_path(), folder);
    EXPECT_EQ(created.filename().string().substr(0, 3), "~VS");
    EXPECT_EQ(created.extension(), ".VSF");
    EXPECT_TRUE(fs::exists(created));
    // Exactly one file may remain: the one with the structure extension, with no second temporary
    // file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(CreateTempStructureFile((folder / "missing").c_str(), name), 0u);
}

TEST_F(FileHelpersTest, DeletingFilesLeavesSubFolders)
{
    std::ofstream(folder / "a.txt") << "a";
    std::ofstream(folder / "b") << "b";
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "c.txt") << "c";
    EXPECT_EQ(DeleteFilesInFolder(folder.c_str()), 2);
    EXPECT_TRUE(fs::exists(folder / "sub" / "c.txt"));
    // Given the path of a file instead of a folder, the function deletes nothing and returns 0.
    EXPECT_EQ(DeleteFilesInFolder((folder / "sub" / "c.txt").c_str()), 0);
    EXPECT_TRUE(fs::exists(folder / "sub" / "c.txt"));
    EXPECT_EQ(DeleteFilesInFolder((folder / "none").c_str()), 0);
}

TEST_F(FileHelpersTest, PlaceableMetafileHeaderAndBody)
{
    PlaceableMetafileHeader header;
    header.right = 5080;
    header.bottom = 2540;
    header.checksum = header.ComputeChecksum();
    EXPECT_EQ(header.checksum, 5080 ^ 2540 ^ 0x5EFD);
    std::ofstream(folder / "src.wmf", std::ios::binary) << std::string("\x01\x00\x09\x00", 4);
    std::ofstream(folder / "out.wmf", std::ios::binary) << "old and longer content";
    ASSERT_TRUE(WritePlaceableMetafile((folder / "src.wmf").c_str(), (folder / "out.wmf").c_str(), &header));
    // The length is passed because the text contains zero bytes, at which the string would
    // otherwise end. The numbers are stored low byte first: 5080 is 0x13D8 and appears as D8 13.
    const std::string expected("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00\xD8\x13\xEC\x09\xEC\x09\x00\x00\x00\x00", 20);
    const std::string bytes = ReadAll(folder / "out.wmf");
    // 20 bytes of header fields, 2 of checksum and the 4 bytes of the source make 26.
    ASSERT_EQ(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(0, 20), expected);
    EXPECT_EQ(BYTE(bytes[20]) | (BYTE(bytes[21]) << 8), header.checksum);
    EXPECT_EQ(bytes.substr(22), std::string("\x01\x00\x09\x00", 4));
    EXPECT_FALSE(WritePlaceableMetafile((folder / "none.wmf").c_str(), (folder / "x.wmf").c_str(), &header));
    // The output must not be created when the source cannot be read.
    EXPECT_FALSE(fs::exists(folder / "x.wmf"));
    EXPECT_FALSE(WritePlaceableMetafile(nullptr, (folder / "x.wmf").c_str(), &header));
}

TEST_F(FileHelpersTest, TextLinesRoundTripAndWriteFailureIsReported)
{
    CStringArray lines;
    lines.Add("first");
    lines.Add("");
    lines.Add("third");
    // The path is made by joining the three parts as they are, so the prefix has to bring its own
    // slash.
    const std::string prefix = folder.string() + "/";
    EXPECT_EQ(WriteTextLinesToFile(lines, prefix.c_str(), "list", ".txt", 900), 3);
    EXPECT_EQ(ReadAll(folder / "list.txt"), "first\n\nthird\n");
    std::ofstream(folder / "crlf.txt", std::ios::binary) << "a\r\nb";
    CStdioFile file((folder / "crlf.txt").c_str(), CFile::modeRead | CFile::typeText);
    CStringArray read;
    read.Add("kept");
    // Lines are added after the existing item and the result is the size of the whole array, 1 + 2
    // = 3. The carriage return is removed, and the last line counts without a line end.
    EXPECT_EQ(ReadTextLines(read, file), 3);
    EXPECT_EQ(Items(read), (std::vector<CString>{"kept", "a", "b"}));

    InstallStringTable({{900, "Cannot write %1."}});
    HeadlessPrompt().Clear();
    const std::string missing = prefix + "none/";
    // Opening the file fails because the folder does not exist. The result is -1 and string 900 is
    // shown once, with the full path in place of %1.
    EXPECT_EQ(WriteTextLinesToFile(lines, missing.c_str(), "list", ".txt", 900), -1);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, ("Cannot write " + missing + "list.txt.").c_str());
}

// The recording context draws the system font 10 pixels a character.
TEST(WindowTextTest, FitTextToWidthCutsBeforeAnEllipsisCharacter)
{
    // The nine characters need exactly 90 pixels, so 90 leaves the text whole. At 80 seven
    // characters and the one-byte ellipsis \x85 fit; at 10 only the ellipsis is left, and at 0
    // nothing.
    const struct {
        const char* text;
        int width;
        const char* fitted;
    } cases[] = {
        {"Fe+3 site", 90, "Fe+3 site"}, {"Fe+3 site", 80, "Fe+3 si\x85"},
        {"Fe+3 site", 30, "Fe\x85"},    {"Fe+3 site", 10, "\x85"},
        {"Fe+3 site", 0, ""},           {"", 0, ""},
    };
    for (const auto& c : cases) {
        CRecordingDC dc;
        char text[32];
        // The text is shortened in place and the same pointer returned, so each case needs a
        // writable copy.
        std::strcpy(text, c.text);
        EXPECT_EQ(FitTextToWidth(text, c.width, &dc), text);
        EXPECT_STREQ(text, c.fitted) << c.text << " in " << c.width;
    }
}

TEST(WindowTextTest, SetWindowTextFittedShortensACopyToTheClientWidth)
{
    // Replaces the contexts created for windows with recording ones, which makes the measured
    // widths predictable. The previous factory is put back at the end of the test.
    const WindowDCFactory previous =
        SetWindowDCFactory([](int w, int h) { return std::make_unique<CRecordingDC>(w, h); });
    CWnd label;
    label.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), nullptr, 1487);
    const char* path = "/home/user/jobs/quartz.vsf";
    EXPECT_TRUE(SetWindowTextFitted(label.GetSafeHwnd(), path));
    CString text;
    label.GetWindowText(text);
    // The label is 200 pixels wide, room for 20 characters of 10 pixels. The middle folders give
    // way to dots, which makes exactly 20.
    EXPECT_STREQ(text, "/home/.../quartz.vsf");
    EXPECT_STREQ(path, "/home/user/jobs/quartz.vsf");

    LOGFONTA lf;
    lf.lfHeight = 40;  // 24 pixels a character
    CFont big;
    big.CreateFontIndirect(&lf);
    label.SetFont(&big);
    EXPECT_TRUE(SetWindowTextFitted(label.GetSafeHwnd(), path));
    label.GetWindowText(text);
    // At 24 pixels a character only 8 fit, so even the file name is cut. This also shows that the
    // font of the window is used for measuring.
    EXPECT_STREQ(text, ".../quar");

    EXPECT_TRUE(SetWindowTextFitted(label.GetSafeHwnd(), nullptr));
    EXPECT_EQ(label.GetWindowTextLength(), 0);
    EXPECT_FALSE(SetWindowTextFitted(nullptr, path));
    SetWindowDCFactory(previous);
}

class MenuOwner : public CWnd {
public:
    std::vector<HMENU> initialised;

protected:
    // Stands in for a window that updates its menu just before it opens: it notes the order of the
    // calls and checks one item.
    void OnInitMenuPopup(CMenu* popup, UINT, BOOL)
    {
        initialised.push_back(popup->GetSafeHmenu());
        popup->CheckMenuItem(32801, MF_CHECKED);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

TEST(PopupMenuTest, TheOwnerPreparesTheMenuAndItsSubMenusBeforeTheChoice)
{
    HeadlessMenu().Clear();
    MenuOwner owner;
    owner.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    CMenu first, second, menu;
    menu.CreatePopupMenu();
    first.CreatePopupMenu();
    first.AppendMenu(MF_STRING, 32801, "Labels");
    second.CreatePopupMenu();
    second.AppendMenu(MF_STRING, 32802, "Bonds");
    menu.AppendMenu(MF_POPUP, UINT_PTR(first.m_hMenu), "Show");
    menu.AppendMenu(MF_STRING, 57634, "Copy");
    menu.AppendMenu(MF_POPUP, UINT_PTR(second.m_hMenu), "Hide");

    // One choice is queued for one menu. The second call below finds none and returns 0, as when
    // the user dismisses the menu.
    HeadlessMenu().Choose({32802});
    EXPECT_EQ(TrackPopupMenuWithInit(&menu, 300, 200, &owner), 32802u);
    // The parent comes first and then its submenus in order; the plain Copy item between them
    // causes no call.
    EXPECT_EQ(owner.initialised, (std::vector<HMENU>{menu.m_hMenu, first.m_hMenu, second.m_hMenu}));
    ASSERT_EQ(HeadlessMenu().Menus().size(), 1u);
    const auto& shown = HeadlessMenu().Menus()[0];
    EXPECT_EQ(shown.flags, 0x182u);
    EXPECT_EQ(shown.x, 300);
    EXPECT_EQ(shown.lines[1].flags, MF_CHECKED) << "set by the owner before the menu showed";

    EXPECT_EQ(TrackPopupMenuWithInit(&menu, 0, 0, &owner), 0u) << "dismissed";
    CMenu empty;
    EXPECT_EQ(TrackPopupMenuWithInit(&empty, 0, 0, &owner), 0u);
    empty.CreatePopupMenu();
    EXPECT_EQ(TrackPopupMenuWithInit(&empty, 0, 0, &owner), 0u);
    EXPECT_EQ(TrackPopupMenuWithInit(nullptr, 0, 0, &owner), 0u);
    // Only the two calls with a filled menu were shown. The menu without a handle, the one without
    // items and the null pointer return 0 before anything opens.
    EXPECT_EQ(HeadlessMenu().Menus().size(), 2u);
    HeadlessMenu().Clear();
}

}  // namespace
