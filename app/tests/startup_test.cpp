// Start-up and shutdown: the settings of older versions taken over, auto-save switched on for
// their users, the empty document of a plain start, and the version written at the end.
#include "appfixture.h"

#include "app/oldversion.h"
#include "platform/ui/resources.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

using namespace apptest;

namespace {

// Builds the expected text from the string resource, so new wording there needs no change here;
// the version text, the ini path and the registry key are what the caller's comparison really
// tests.
CString TakeOverMessage(const char* version, const std::string& ini)
{
    return FormatMessageText(IDS_OLD_SETTINGS_TAKEN_OVER, version, ini.c_str(),
                             "HKEY_CURRENT_USER\\Software\\Ostrand\\Pelorin");
}

}  // namespace

// Nothing is stored before this start, so the settings checked after it are the ones start-up
// itself put in place.
TEST_F(AppTest, AFirstStartSwitchesAutoSaveOnAndOpensAnEmptyDocument)
{
    ASSERT_TRUE(Start());
    EXPECT_STREQ("", m_app->m_startupMessage);
    EXPECT_EQ(1, theConf.AutoSave.AutoSave);
    EXPECT_EQ(10, theConf.AutoSave.AutoSaveInterval);
    ASSERT_EQ(1, m_app->GetOpenDocumentCount());
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    // The new document has a cell edge of 1 and an angle of 90 degrees, not zeros.
    EXPECT_FLOAT_EQ(1.0f, doc->m_structure.cell.a);
    EXPECT_FLOAT_EQ(90.0f, doc->m_structure.cell.gamma);
    EXPECT_TRUE(Frame()->IsWindowVisible());

    // Both the close of the main window and ExitInstance run before the stored numbers are read,
    // so the checks hold whichever of the two writes them.
    m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    EXPECT_EQ(0, m_app->ExitInstance());
    EXPECT_EQ(kProgramVersion, StoredNumber("Application", "Version"));
    EXPECT_EQ(1u, StoredNumber("AutoSave", "AutoSave"));
    EXPECT_EQ(10u, StoredNumber("AutoSave", "AutoSaveInterval"));
}

TEST_F(AppTest, SettingsOfAnOlderVersionAreTakenOverFromItsIniFile)
{
    // One case writes one of the two ini files; the other pointer stays null and that file is not
    // created.
    struct Case {
        const char* ini;  // in the profile's folder
        const char* perUser;  // in the per-user copy
        const char* version;  // shown in the message; null: nothing taken over
    };
    // Version numbers read as hex digits: 300 is 0x12C, so 1, 2 and the twelfth letter, "1.2l";
    // 368 is 0x170, and the zero gives a blank, "1.7 ". 500 is above 384 and is not taken over.
    // The second ini has no version but is still recognised by its other entries, while OpenFormat
    // alone, in the last, is not enough.
    const Case cases[] = {
        {"[Application]\nVersion=300\n[Files]\nOpenFormat=3\n", nullptr, "1.2l"},
        {"[Application]\nFileNew=0\n[Files]\nWorkingDirectory=/data/\nOpenFormat=3\n", nullptr, "1.7 or earlier"},
        {nullptr, "[Application]\nVersion=368\n[Files]\nOpenFormat=3\n", "1.7 "},
        {nullptr, "[Application]\nVersion=500\n[Files]\nOpenFormat=3\n", nullptr},
        {"[Files]\nOpenFormat=3\n", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : c.perUser);
        // The framework has already called SetUp, so a turn first ends the running program, then
        // clears its folder and begins afresh; the last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        std::filesystem::remove_all(m_temp.Path());
        std::filesystem::create_directories(m_temp.Path());
        SetUp();
        const std::string perUser = PerUserIniPath().GetString();
        if (c.ini)
            WriteIni(c.ini);
        if (c.perUser) {
            std::filesystem::create_directories(std::filesystem::path(perUser).parent_path());
            std::ofstream(perUser) << c.perUser;
        }
        ASSERT_TRUE(Start());
        // The message has to name the ini the settings really came from.
        const std::string source = c.ini ? Path("Pelorin.ini") : perUser;
        if (!c.version) {
            EXPECT_STREQ("", m_app->m_startupMessage);
            // OpenFormat=3 is the marker: it stands in all the inis, so any other value here shows
            // that the ini was not read into the settings.
            EXPECT_NE(3, theConf.Files.OpenFormat);
            continue;
        }
        EXPECT_STREQ(TakeOverMessage(c.version, source), m_app->m_startupMessage);
        EXPECT_EQ(3, theConf.Files.OpenFormat);
        // The takeover also writes to its source: the ini's version goes from 300, 368 or no entry
        // at all to 384.
        EXPECT_EQ(384u, GetPrivateProfileInt("Application", "Version", 0, source.c_str()));
        // Takeover means a first start of this version: auto-save comes on.
        EXPECT_EQ(1, theConf.AutoSave.AutoSave);
    }
}

// A version in the registry rules out a takeover, even with an ini of version 300 lying ready.
// Auto-save is a separate decision: it is switched on at 374 but left as stored at 375 and above.
TEST_F(AppTest, TheRegistryVersionDecidesAboutTakeoverAndAutoSave)
{
    struct Case {
        DWORD version;
        int autoSave;
    };
    for (const Case& c : {Case{383, 0}, Case{374, 1}, Case{375, 0}, Case{384, 0}}) {
        TearDown();
        // Only the stored profile has to go between the turns; Pelorin.ini is written again below.
        std::filesystem::remove(Path("profile.ini"));
        SetUp();
        WriteIni("[Application]\nVersion=300\n");
        // The key is set before the values are written: in MFC it is what sends the profile calls
        // to the registry instead of an ini file.
        m_app->SetRegistryKey("Ostrand");
        m_app->WriteProfileInt("Application", "Version", int(c.version));
        // Auto-save is stored as off, so a 1 after the start can only come from start-up.
        m_app->WriteProfileInt("AutoSave", "AutoSave", 0);
        ASSERT_TRUE(Start());
        EXPECT_STREQ("", m_app->m_startupMessage) << c.version;
        EXPECT_EQ(c.autoSave, theConf.AutoSave.AutoSave) << c.version;
        // Without a takeover the old ini keeps its own version number.
        EXPECT_EQ(300u, GetPrivateProfileInt("Application", "Version", 0, Path("Pelorin.ini").c_str()));
    }
}

TEST_F(AppTest, OldVersionNumbersReadAsTheirTexts)
{
    // 300 is 0x12C: major 1, minor 2 and C, twelve, for the letter l. 383 is 0x17F, whose last
    // digit gives the words "or earlier" instead of a letter. A last digit of 0 leaves a trailing
    // blank, as in "1.5 ".
    EXPECT_STREQ("1.2l", OldVersionText(300));
    EXPECT_STREQ("1.7 or earlier", OldVersionText(383));
    EXPECT_STREQ("1.6a", OldVersionText(0x161));
    EXPECT_STREQ("1.5 ", OldVersionText(0x150));
}

TEST_F(AppTest, APlainStartOpensNoDocumentWhenFileNewIsOff)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    CMenu* menu = Frame()->GetMenu();
    ASSERT_NE(nullptr, menu);
    CString title;
    // Positions count from 0, so this is the second menu of the bar that shows while no document
    // is open.
    menu->GetMenuString(1, title, MF_BYPOSITION);
    EXPECT_STREQ("&View", title);
}

TEST_F(AppTest, TheWindowTakesItsStoredPlaceOnlyWithAllTenFields)
{
    struct Case {
        const char* stored;
        CRect expected;
    };
    // The last four numbers are left, top, right and bottom. With nine fields the whole string is
    // dropped, not just the missing bottom, and the window gets the same place as with no string
    // at all.
    const Case cases[] = {
        {"0,1,-1,-1,-1,-1,40,30,840,630", CRect(40, 30, 840, 630)},
        {"0,1,-1,-1,-1,-1,40,30,840", CRect(0, 0, 1900, 1016)},
        {"", CRect(0, 0, 1900, 1016)},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        m_app->SetRegistryKey("Ostrand");
        m_app->WriteProfileString("Application", "MainWindow", c.stored);
        ASSERT_TRUE(Start());
        CRect rect;
        Frame()->GetWindowRect(&rect);
        EXPECT_EQ(c.expected, rect) << c.stored;
    }
}

TEST_F(AppTest, TrackingCursorsFollowTheirTable)
{
    ASSERT_TRUE(Start());
    // Rows are modes 1 to 5, hence the mode - 1 below; columns are the index, 0 or 1.
    const UINT expected[5][2] = {{152, 155}, {151, 157}, {104, 158}, {153, 159}, {154, 160}};
    for (int mode = 1; mode <= 5; ++mode)
        for (int index = 0; index < 2; ++index) {
            HCURSOR cursor = m_app->GetTrackingCursor(mode, index);
            ASSERT_NE(nullptr, cursor);
            EXPECT_EQ(expected[mode - 1][index], cursor->id);
            EXPECT_FALSE(cursor->standard);
        }
    // Modes on either side of the table give null instead of reading outside it.
    EXPECT_EQ(nullptr, m_app->GetTrackingCursor(0, 0));
    EXPECT_EQ(nullptr, m_app->GetTrackingCursor(6, 1));
}

TEST_F(AppTest, TheWaitCursorNestsAndShowsEngineRuns)
{
    const HCURSOR arrow = m_app->LoadStandardCursor(IDC_ARROW);
    const HCURSOR wait = m_app->LoadStandardCursor(IDC_WAIT);
    // A known cursor is set first, so that the later checks can tell that the wait cursor has
    // gone.
    SetCursor(arrow);
    m_app->DoWaitCursor(1);
    m_app->DoWaitCursor(1);
    EXPECT_EQ(wait, GetCursor());
    // Two begins and one end leave the count at 1, so the wait cursor stays.
    m_app->DoWaitCursor(-1);
    EXPECT_EQ(wait, GetCursor());
    m_app->m_engineRunsActive = 1;
    // A 0 leaves the count at 1 and only shows the cursor anew, now the one for work in the
    // background. The next -1 brings the count to 0 and the arrow back, although the engine flag
    // is still set.
    m_app->DoWaitCursor(0);
    EXPECT_EQ(m_app->LoadStandardCursor(IDC_APPSTARTING), GetCursor());
    m_app->DoWaitCursor(-1);
    EXPECT_EQ(arrow, GetCursor());
    // Ending more than was begun stays at no wait.
    m_app->DoWaitCursor(-1);
    EXPECT_EQ(arrow, GetCursor());
    m_app->m_engineRunsActive = 0;
    // One begin is enough here; had the surplus end taken the count to -1, this would only reach 0
    // and show no wait cursor.
    m_app->DoWaitCursor(1);
    EXPECT_EQ(wait, GetCursor());
    m_app->DoWaitCursor(-1);
    EXPECT_EQ(arrow, GetCursor());
}

TEST_F(AppTest, TheProgramInstallsItsOwnResources)
{
    // The string table and menu 128 are emptied before the start, so what is found afterwards must
    // have been installed by the start itself.
    InstallStringTable({});
    InstallMenuResource(128, std::initializer_list<MenuItemResource>{});
    ASSERT_TRUE(Start());
    CString title;
    EXPECT_TRUE(title.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_STREQ("Pelorin", title);
    EXPECT_NE(nullptr, FindMenuResource(128));
}

TEST_F(AppTest, KnowsWhetherItsProgramFileIsWritable)
{
    ASSERT_TRUE(Start());
    // The link is followed to the running test program; only the owner's write bit counts.
    const auto permissions = std::filesystem::status("/proc/self/exe").permissions();
    EXPECT_EQ((permissions & std::filesystem::perms::owner_write) != std::filesystem::perms::none ? 1 : 0,
              m_app->m_programFileWritable);
}
