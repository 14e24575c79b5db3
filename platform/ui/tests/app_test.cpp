/*
 * Checks how the application object keeps its profile settings: where they are written, how a
 * failed save is reported, which types come back and how entries are deleted. Each fixture test
 * gets a new application object and an environment variable that points its profile at profile.ini
 * in a temporary folder, so the user's own settings stay out of play. The last test does without
 * the fixture, because it needs an application object that was given no name.
 */
#include "platform/ui/app.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/core/tests/filesizelimit.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

class WinAppTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the environment variable is already set when the
    // application object is created.
    void SetUp() override
    {
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_app->SetRegistryKey("Ostrand");
    }
    std::string Read(const fs::path& file) const
    {
        // Binary mode keeps the line ends as they are in the file, which the exact comparisons
        // below depend on.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The order of these members matters: the path comes from the folder and the variable from the
    // path. Destruction runs backwards, so the application object goes first and the folder last.
    TempFolder m_temp;
    fs::path m_folder = m_temp.Path();
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_folder / "profile.ini").c_str()};
    std::unique_ptr<CWinApp> m_app;
};

TEST_F(WinAppTest, IsTheApplicationObjectAndAddressesTheUserProfile)
{
    EXPECT_EQ(m_app.get(), AfxGetApp());
    EXPECT_STREQ("Ostrand", m_app->m_pszRegistryKey);
    EXPECT_STREQ("Pelorin", m_app->m_pszProfileName);
    EXPECT_EQ((m_folder / "profile.ini").string(), m_app->GetProfileStore().Path());
    // Destroying the object must also clear the global pointer, or AfxGetApp would return a
    // dangling one.
    m_app.reset();
    EXPECT_EQ(nullptr, AfxGetApp());
}

// A settings file kept elsewhere behind a link (as a dotfile manager keeps it) is written where
// the link points; the link stays.
TEST_F(WinAppTest, TheSettingsAreWrittenThroughALinkToTheirFile)
{
    fs::create_directory(m_folder / "dotfiles");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the link is used.
    std::ofstream(m_folder / "dotfiles" / "profile.ini") << "[Kept]\n";
    // The target is relative and is resolved from the link's own folder.
    fs::create_symlink("dotfiles/profile.ini", m_folder / "profile.ini");
    ASSERT_TRUE(m_app->WriteProfileInt("Files", "BitmapDpi", 300));
    // A save that renamed a new file over the link would leave a plain file here.
    EXPECT_TRUE(fs::is_symlink(m_folder / "profile.ini"));
    EXPECT_NE(Read(m_folder / "dotfiles" / "profile.ini").find("BitmapDpi"), std::string::npos);
    EXPECT_EQ(300u, m_app->GetProfileInt("Files", "BitmapDpi", 0));
}

// Settings that cannot be saved (a full disk, a folder where the file should be) are reported once
// for the whole run, and the file keeps what it held.
TEST_F(WinAppTest, SettingsThatCannotBeSavedAreReportedOnce)
{
    // The counts below start from an empty list of messages.
    HeadlessPrompt().Clear();
    ASSERT_TRUE(m_app->WriteProfileString("Files", "Last", "old"));
    const std::string before = Read(m_folder / "profile.ini");
    {
        // The limit is the file's present size, so contents with a 4096-character value cannot
        // fit. It ends with the block.
        const ScopedFileSizeLimit full(before.size());
        EXPECT_FALSE(m_app->WriteProfileString("Files", "Last", std::string(4096, 'n').c_str()));
        // A second failure, which must not add a second message.
        EXPECT_FALSE(m_app->WriteProfileInt("Files", "Count", 2));
    }
    EXPECT_EQ(before, Read(m_folder / "profile.ini"));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("The settings cannot be saved in " + (m_folder / "profile.ini").string() +
                  ".\nChanges to the settings will be lost when the program ends.")
                     .c_str(),
                 HeadlessPrompt().Messages()[0].text);

    // With the limit gone, saving works again, and a success adds no message.
    EXPECT_TRUE(m_app->WriteProfileInt("Files", "Count", 2));
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());

    // The second kind of failure: the profile path now names a folder. The two failed writes add
    // one message between them, and it names the new path.
    const ScopedEnv elsewhere("PELORIN_PROFILE", (m_folder / "folder").c_str());
    fs::create_directory(m_folder / "folder");
    EXPECT_FALSE(m_app->WriteProfileInt("Files", "Count", 2));
    EXPECT_FALSE(m_app->WriteProfileString("Files", "Last", "new"));
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("The settings cannot be saved in " + (m_folder / "folder").string() +
                  ".\nChanges to the settings will be lost when the program ends.")
                     .c_str(),
                 HeadlessPrompt().Messages()[1].text);
    // A failed save must leave no partial or temporary file behind.
    EXPECT_TRUE(fs::is_empty(m_folder / "folder"));
}

TEST_F(WinAppTest, NumbersStayNumbersAndTextsStayTexts)
{
    CWinApp& app = *m_app;
    ASSERT_TRUE(app.WriteProfileInt("UndoRedo", "MaxCount", -3));
    ASSERT_TRUE(app.WriteProfileString("Colors", "Background", "4294967295"));
    // The number comes back unsigned: -3 reads as 4294967293.
    EXPECT_EQ(UINT(-3), app.GetProfileInt("UndoRedo", "MaxCount", 10));
    // The types are not symmetric: a number read as text gives the default, while a text of digits
    // can be read as a number, as "4294967295" is below.
    EXPECT_STREQ("fallback", app.GetProfileString("UndoRedo", "MaxCount", "fallback"));
    EXPECT_STREQ("4294967295", app.GetProfileString("Colors", "Background"));
    EXPECT_EQ(0xFFFFFFFFu, app.GetProfileInt("Colors", "Background", 5));
    EXPECT_EQ(10u, app.GetProfileInt("UndoRedo", "Missing", 10));
    EXPECT_STREQ("", app.GetProfileString("UndoRedo", "Missing"));

    // Asks the typed store at the same path directly, to see that the entry is held there as a
    // number.
    DWORD number = 0;
    EXPECT_TRUE(CProfileStore::At(app.GetProfileStore().Path(), CProfileStore::Typed)
                    .ReadNumber("UndoRedo", "MaxCount", number));
    EXPECT_EQ(DWORD(-3), number);
}

TEST_F(WinAppTest, NullValueDeletesTheEntryAndNullEntryTheSection)
{
    CWinApp& app = *m_app;
    ASSERT_TRUE(app.WriteProfileString("AutoSaveFiles", "/tmp/~VS1.tmp", "/home/u/a.pld"));
    ASSERT_TRUE(app.WriteProfileString("AutoSaveFiles", "/tmp/~VS2.tmp", "Pelorin2"));
    ASSERT_TRUE(app.WriteProfileInt("AutoSave", "AutoSave", 1));

    const auto values = app.EnumProfileValues("AutoSaveFiles");
    ASSERT_EQ(2u, values.size());
    EXPECT_STREQ("/tmp/~VS1.tmp", values[0].name);
    EXPECT_STREQ("/home/u/a.pld", app.GetProfileString("AutoSaveFiles", values[0].name));
    EXPECT_STREQ("/tmp/~VS2.tmp", values[1].name);

    // Deleting succeeds once; the second call finds no entry and returns FALSE.
    EXPECT_TRUE(app.WriteProfileString("AutoSaveFiles", "/tmp/~VS1.tmp", nullptr));
    EXPECT_FALSE(app.WriteProfileString("AutoSaveFiles", "/tmp/~VS1.tmp", nullptr));
    EXPECT_EQ(1u, app.EnumProfileValues("AutoSaveFiles").size());
    // A null entry name removes the whole section, and the last check shows that the other section
    // stays.
    EXPECT_TRUE(app.WriteProfileString("AutoSaveFiles", nullptr, nullptr));
    EXPECT_TRUE(app.EnumProfileValues("AutoSaveFiles").empty());
    EXPECT_EQ(1u, app.GetProfileInt("AutoSave", "AutoSave", 0));
}

TEST_F(WinAppTest, BinaryValuesComeBackAsAFreshCopy)
{
    CWinApp& app = *m_app;
    // Zeros inside and at the end would expose a value cut short at the first zero.
    const BYTE placement[] = {44, 0, 0, 0, 0xFF, 0x80, 0};
    ASSERT_TRUE(app.WriteProfileBinary("Application", "MainWindow", placement, sizeof placement));
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("Application", "MainWindow", &data, &size));
    ASSERT_EQ(sizeof placement, size);
    EXPECT_EQ(0, std::memcmp(placement, data, size));
    // The buffer belongs to the caller, who frees it with delete[].
    delete[] data;
    // data still holds the freed pointer here, so the failed read has to reset both outputs
    // itself.
    EXPECT_FALSE(app.GetProfileBinary("Application", "Missing", &data, &size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);
    // A binary entry does not count as a number, so the default 9 comes back.
    EXPECT_EQ(9u, app.GetProfileInt("Application", "MainWindow", 9));
}

TEST_F(WinAppTest, ProfileCanPointAtAnOlderVersionsIniFileAndBack)
{
    CWinApp& app = *m_app;
    // The two files hold different versions, 0 here and 300 below, so a read shows which of them
    // answered.
    ASSERT_TRUE(app.WriteProfileInt("Application", "Version", 0));
    std::ofstream(m_folder / "Pelorin.ini", std::ios::binary)
        << "[Application]\r\nVersion=300\r\n[Files]\r\nWorkingDirectory=C:\\Old\\Samples\r\n";
    const std::string registryBefore = Read(m_folder / "profile.ini");

    // Copies of both members, needed to switch back later.
    const CString key = app.m_pszRegistryKey, name = app.m_pszProfileName;
    // Changing these two members is enough to send the calls that follow to the other file.
    app.m_pszRegistryKey = "";
    app.m_pszProfileName = "Pelorin.ini";
    EXPECT_EQ(300u, app.GetProfileInt("Application", "Version", 0));
    EXPECT_STREQ("C:\\Old\\Samples", app.GetProfileString("Files", "WorkingDirectory"));
    ASSERT_TRUE(app.WriteProfileInt("Application", "Version", 384));
    // In this file, deleting an entry that does not exist succeeds, unlike in the profile of the
    // test above.
    EXPECT_TRUE(app.WriteProfileString("Files", "Missing", nullptr));
    EXPECT_TRUE(app.WriteProfileString("Files", "WorkingDirectory", nullptr));
    EXPECT_STREQ("fallback", app.GetProfileString("Files", "WorkingDirectory", "fallback"));
    app.m_pszRegistryKey = key;
    app.m_pszProfileName = name;

    // The stored 0 comes back, neither the default 5 nor the 384 written to the other file.
    EXPECT_EQ(0u, app.GetProfileInt("Application", "Version", 5));
    EXPECT_STREQ("", app.GetProfileString("Files", "WorkingDirectory"));
    EXPECT_EQ(registryBefore, Read(m_folder / "profile.ini"));
    // The line feed must follow 384 directly, so the entry is written without the carriage return
    // the file had before.
    EXPECT_NE(std::string::npos, Read(m_folder / "Pelorin.ini").find("Version=384\n"));
}

TEST(WinApp, TakesItsNameFromTheTitleStringWhenGivenNone)
{
    // The title is installed before the application object exists, and it replaces whatever table
    // was there.
    InstallStringTable({{AFX_IDS_APP_TITLE, "Pelorin"}});
    CWinApp app;
    app.SetRegistryKey("Ostrand");
    EXPECT_STREQ("Pelorin", app.m_pszAppName);
    EXPECT_STREQ("Pelorin", app.m_pszProfileName);
}

}  // namespace
