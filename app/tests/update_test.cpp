// The online update: the version file read from the update server, the questions that offer a
// newer version, and the start of the update program, with every failure's message and result.
#include "appfixture.h"

#include "app/aboutplrndlg.h"
#include "app/programversion.h"
#include "app/sha256.h"
#include "platform/os/internet.h"
#include "platform/os/shell.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/userinput.h"

#include <sys/stat.h>

#include <sstream>
#include <string>

using namespace apptest;

namespace {

// Any address: the scripted internet answers every one.
constexpr const char* ServerAddress = "http://127.0.0.1:8000/version.txt";

class UpdateTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StoreSettingsWithoutFileNew();
        // Started without the splash, whose closing would run a quiet check of its own.
        ASSERT_TRUE(Start({"/nologo"}));
        // The folder ends in a slash, matching the paths the tests expect, such as folder +
        // "/Upwell". The tests put their own update programs there.
        m_app->m_programFolder = (m_temp.Path().string() + "/").c_str();
        // Set after the start, because the start works this flag out from the real program file
        // and would overwrite it.
        m_app->m_programFileWritable = 1;
        theConf.Upwell.VersionFile = ServerAddress;
        // Cleared last, so that nothing the start itself asked or showed is counted by a test.
        HeadlessInternet().Clear();
        HeadlessShell().Clear();
        HeadlessPrompt().Clear();
    }
    void TearDown() override
    {
        HeadlessInternet().Clear();
        HeadlessShell().Clear();
        // A test may leave the folder at 0555, in which no entry can be deleted, so write
        // permission is given back before the base class tears down.
        chmod(m_temp.Path().c_str(), 0755);
        AppTest::TearDown();
    }
    // Queues one successful read, enough for one check; a test with two checks calls it before
    // each of them.
    void ServerSays(const char* versionFile) { HeadlessInternet().AnswerRead({InternetReply{true, versionFile, ""}}); }
    CString StatusText() const { return Frame()->m_wndStatusBar.GetPaneText(0); }
    // A message that never came makes at() throw, which fails the test instead of reading past the
    // end.
    const CString& Message(size_t i) const { return HeadlessPrompt().Messages().at(i).text; }
    // The mask keeps the icon bits of the message box type and drops its buttons.
    UINT Icon(size_t i) const { return HeadlessPrompt().Messages().at(i).type & 0xF0; }
};

TEST_F(UpdateTest, AProgramThatCannotBeReplacedChecksNothing)
{
    m_app->m_programFileWritable = 0;
    // The writable flag is tested before anything else: -2 comes back with no connection test, no
    // read and no message.
    EXPECT_EQ(-2, m_app->CheckForUpdate(0));
    EXPECT_TRUE(HeadlessInternet().Checked().empty());
    EXPECT_TRUE(HeadlessInternet().ReadAddresses().empty());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(UpdateTest, WithoutAConnectionTheUserIsToldAndQuietChecksSkipTheTest)
{
    // The one answer is for the connection test of the first check; the quiet check below needs
    // none.
    HeadlessInternet().AnswerConnection({false});
    EXPECT_EQ(-1, m_app->CheckForUpdate(0));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, Message(0).Find("Cannot read the version info from the Ostrand web server"));
    EXPECT_NE(-1, Message(0).Find("(No internet connection?)"));
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), Icon(0));
    // The running flag is back at 0 after a check that ends without an update; the other tests
    // look for the same on their failure paths.
    EXPECT_EQ(0, m_app->m_updateCheckRunning);
    EXPECT_TRUE(HeadlessInternet().ReadAddresses().empty());

    HeadlessPrompt().Clear();
    ServerSays("Pelorin\n1\n8\na\n0\n");
    EXPECT_EQ(-16, m_app->CheckForUpdate(1));
    // This is still the single connection test of the first check, as the internet's records were
    // not cleared; the quiet check added a read but no test.
    EXPECT_EQ(1u, HeadlessInternet().Checked().size());
    ASSERT_EQ(1u, HeadlessInternet().ReadAddresses().size());
    EXPECT_STREQ(ServerAddress, HeadlessInternet().ReadAddresses()[0]);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    // A quiet check puts its good news in the status bar and shows no message.
    EXPECT_STREQ("Pelorin Version 1.8a is up-to-date.", StatusText());
}

TEST_F(UpdateTest, UpToDateVersionsAreSaidSoUnlessQuiet)
{
    // Four files that offer nothing: the same version; the same again with the name and suffix in
    // other case; another program's file, whose 3.0 must not count as newer; and a file that
    // breaks off after the major number.
    for (const char* file :
         {"Pelorin\n1\n8\na\n0\n", "PELORIN\n1\n8\nA\n0\n", "Vistrel\n3\n0\n\n0\n", "Pelorin\n1\n"}) {
        HeadlessPrompt().Clear();
        HeadlessInternet().AnswerConnection({true});
        ServerSays(file);
        EXPECT_EQ(-16, m_app->CheckForUpdate(0)) << file;
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << file;
        EXPECT_STREQ("Pelorin Version 1.8a is up-to-date.", Message(0));
        EXPECT_EQ(UINT(MB_ICONINFORMATION), Icon(0));
        EXPECT_EQ(0, m_app->m_updateCheckRunning);
    }
}

TEST_F(UpdateTest, ReadFailuresNameTheirReason)
{
    HeadlessInternet().AnswerConnection({true, true});
    // Two failed reads for the two checks: the first gives a reason, which is shown as it is; the
    // second gives none, so the message falls back on a text of its own.
    HeadlessInternet().AnswerRead({InternetReply{false, "", "404 Not Found"}, InternetReply{false, "", ""}});
    EXPECT_EQ(-1, m_app->CheckForUpdate(0));
    EXPECT_EQ(-1, m_app->CheckForUpdate(0));
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(
        "Cannot start online update for Pelorin Version 1.8a!\nNo access to version info on Ostrand web "
        "server. Reason:\n404 Not Found",
        Message(0));
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), Icon(0));
    EXPECT_NE(-1, Message(1).Find("Reason:\nUnable to read version info file on Ostrand web server!"));

    HeadlessPrompt().Clear();
    // The same failure in a quiet check goes to the status bar with its reason and opens no
    // message box.
    HeadlessInternet().AnswerRead({InternetReply{false, "", "timed out"}});
    EXPECT_EQ(-1, m_app->CheckForUpdate(1));
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_STREQ("Online update failed: timed out", StatusText());
    EXPECT_EQ(0, m_app->m_updateCheckRunning);
}

TEST_F(UpdateTest, ANewerVersionIsOfferedWithItsChanges)
{
    HeadlessInternet().AnswerConnection({true, true});
    // The lines are the program's name, major number, minor number, suffix, the number of change
    // lines and then the changes themselves. The 2 here takes in both lines that follow.
    ServerSays("Pelorin\n1\n8\nb\n2\nFaster fill\nNew CIF reader\n");
    HeadlessPrompt().Answer({IDNO});
    // -4 means that a newer version was offered and declined; the shell is not asked to start
    // anything.
    EXPECT_EQ(-4, m_app->CheckForUpdate(0));
    EXPECT_STREQ("A newer version 1.8b of Pelorin is available.", StatusText());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(
        "A newer version 1.8b of Pelorin is available with the following changes:\n\nFaster fill\nNew CIF "
        "reader\n\nDo you want to download and install this version?",
        Message(0));
    EXPECT_EQ(0, m_app->m_updateCheckRunning);
    EXPECT_TRUE(HeadlessShell().Requests().empty());

    // A numbered suffix is a third part of the version in the question.
    HeadlessPrompt().Clear();
    // With suffix 1 the status bar puts the parts together as 1.91, while the question sets a
    // second point, 1.9.1. A letter, as in 1.8b above, gets no point in either.
    ServerSays("Pelorin\n1\n9\n1\n0\n");
    HeadlessPrompt().Answer({IDNO});
    EXPECT_EQ(-4, m_app->CheckForUpdate(0));
    EXPECT_STREQ("A newer version 1.91 of Pelorin is available.", StatusText());
    EXPECT_EQ(0, Message(0).Find("A newer version 1.9.1 of Pelorin is available with the following changes:"));
}

TEST_F(UpdateTest, ANewMajorReleaseOffersItsPageInstead)
{
    HeadlessInternet().AnswerConnection({true, true});
    // The major number 2 is above the program's own 1, which leads to the release page and not to
    // the update program. The empty suffix shows as a blank, hence "2.0 )" in the text.
    ServerSays("Pelorin\n2\n0\n\n0\n");
    HeadlessPrompt().Answer({IDNO});
    EXPECT_EQ(-5, m_app->CheckForUpdate(0));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, Message(0).Find("A new major release of Pelorin (version 2.0 ) is available!\n"));
    EXPECT_EQ(UINT(MB_ICONINFORMATION), Icon(0));
    EXPECT_TRUE(HeadlessShell().Requests().empty());

    ServerSays("Pelorin\n2\n0\n\n0\n");
    HeadlessPrompt().Answer({IDYES});
    // The result is -5 for Yes as for No; only the request to the shell, with the home page as its
    // file, tells the two answers apart.
    EXPECT_EQ(-5, m_app->CheckForUpdate(0));
    ASSERT_EQ(1u, HeadlessShell().Requests().size());
    EXPECT_STREQ(PelorinHomePage, HeadlessShell().Requests()[0].request.file);
    EXPECT_EQ(0, m_app->m_updateCheckRunning);
}

TEST_F(UpdateTest, AcceptingStartsTheUpdateProgramWithItsNewCopy)
{
    const std::string folder = m_temp.Path().string();
    // The two scripts differ in their text, so that the contents of Upwell show later which of
    // them is in place.
    std::ofstream(folder + "/Upwell") << "#!/bin/sh\nexit 0\n";
    std::ofstream(folder + "/Upwell_new") << "#!/bin/sh\necho new\n";
    chmod((folder + "/Upwell").c_str(), 0755);
    chmod((folder + "/Upwell_new").c_str(), 0755);
    HeadlessInternet().AnswerConnection({true});
    // 19 is the length of the script without its closing zero: 10 characters for the first line
    // with its line break and 9 for the second. It must be the same text as written to Upwell_new
    // above, or the digest would not match.
    const std::string digest = Sha256Hex("#!/bin/sh\necho new\n", 19);
    // The digest line comes after the one announced change line; counted among the changes it
    // would not be read as a digest.
    ServerSays(("Pelorin\n1\n9\n\n1\nBetter wizard\nSHA256 " + digest + "\n").c_str());
    HeadlessPrompt().Answer({IDYES});
    EXPECT_EQ(SHELL_OPEN_DONE, m_app->CheckForUpdate(0));
    // The new copy was moved, not copied: Upwell_new is gone and its text now stands in Upwell,
    // which is the file the shell is asked to start.
    EXPECT_FALSE(std::filesystem::exists(folder + "/Upwell_new"));
    std::ifstream moved(folder + "/Upwell");
    EXPECT_NE(std::string::npos, std::string(std::istreambuf_iterator<char>(moved), {}).find("echo new"));
    ASSERT_EQ(1u, HeadlessShell().Requests().size());
    // The reference points into the shell's record, so it must not be used after the Clear further
    // down.
    const ShellRequest& request = HeadlessShell().Requests()[0].request;
    EXPECT_EQ(folder + "/Upwell", request.file.GetString());
    EXPECT_STREQ("/nochecking", request.parameters);
    EXPECT_EQ(SW_HIDE, request.showCommand);
    // The update program takes over.
    EXPECT_EQ(1, m_app->m_updateCheckRunning);

    // On the desktop the stand-in program is run with the parameters as its arguments.
    std::vector<CString> arguments;
    CString workFolder;
    // The request splits into the program's path and its one parameter, as separate arguments.
    ASSERT_EQ(SHELL_OPEN_DONE, CDesktopShell::Command(request, arguments, workFolder));
    ASSERT_EQ(2u, arguments.size());
    EXPECT_EQ(folder + "/Upwell", arguments[0].GetString());
    EXPECT_STREQ("/nochecking", arguments[1]);

    // Quietly, after the splash; a failed start is said with the program's path.
    HeadlessShell().Clear();
    HeadlessPrompt().Clear();
    // No digest is needed this time: Upwell_new was moved away by the first update, so there is no
    // new copy to check and the present Upwell is started.
    ServerSays("Pelorin\n1\n9\n\n0\n");
    HeadlessPrompt().Answer({IDYES});
    HeadlessShell().Answer({SE_ERR_FNF});
    // The shell's own error code is passed on as the result. The flag, still 1 from the first
    // update, does not keep this check from running, and the failure sets it back to 0.
    EXPECT_EQ(SE_ERR_FNF, m_app->CheckForUpdate(1));
    // A quiet check puts /nodisplay in front of the parameter that both kinds pass.
    EXPECT_STREQ("/nodisplay /nochecking", HeadlessShell().Requests().at(0).request.parameters);
    // Being quiet does not suppress these two: the question that offers the version and the
    // message about the failed start.
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(("Unable to start online update!\n(File \"" + folder + "/Upwell\" cannot be located.)").c_str(),
              std::string(Message(1).GetString()));
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), Icon(1));
    EXPECT_EQ(0, m_app->m_updateCheckRunning);
}

TEST_F(UpdateTest, AReadOnlyNewCopyStopsTheUpdateAndAReadOnlyFolderKeepsTheOldProgram)
{
    const std::string folder = m_temp.Path().string();
    std::ofstream(folder + "/Upwell") << "old";
    std::ofstream(folder + "/Upwell_new") << "new";
    // A new copy without write permission ends the check with -3 before the shell is asked; the
    // old program is not started in its place.
    chmod((folder + "/Upwell_new").c_str(), 0444);
    HeadlessInternet().AnswerConnection({true, true});
    ServerSays("Pelorin\n1\n8\nc\n0\n");
    HeadlessPrompt().Answer({IDYES});
    EXPECT_EQ(-3, m_app->CheckForUpdate(0));
    EXPECT_STREQ(("Unable to start online update!\n(File \"" + folder + "/Upwell_new\" cannot be located.)").c_str(),
                 Message(1));
    EXPECT_TRUE(HeadlessShell().Requests().empty());
    EXPECT_EQ(0, m_app->m_updateCheckRunning);

    chmod((folder + "/Upwell_new").c_str(), 0644);
    // The new copy is writable again, but moving it changes the folder's entries and needs write
    // permission on the folder. The move fails, the old Upwell stays and is started. The version
    // file has no digest line, which does not matter here as the new copy is not installed.
    chmod(folder.c_str(), 0555);
    ServerSays("Pelorin\n1\n8\nc\n0\n");
    HeadlessPrompt().Answer({IDYES});
    EXPECT_EQ(SHELL_OPEN_DONE, m_app->CheckForUpdate(0));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Upwell_new"));
    std::ifstream kept(folder + "/Upwell");
    EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(kept), {}));
    // The one request belongs to the second check; the first made none.
    EXPECT_EQ(1u, HeadlessShell().Requests().size());
}

TEST_F(UpdateTest, ANewCopyThatTheVersionFileDoesNotVouchForIsNeitherInstalledNorStarted)
{
    const std::string folder = m_temp.Path().string();
    std::ofstream(folder + "/Upwell") << "old";
    std::ofstream(folder + "/Upwell_new") << "tampered";
    // First a version file with no digest, then one with a well-formed digest of other contents:
    // it is made from "new" while the file holds "tampered".
    for (const std::string& digestLine : {std::string(), "SHA256 " + Sha256Hex("new", 3)}) {
        HeadlessPrompt().Clear();
        ServerSays(("Pelorin\n1\n8\nc\n0\n" + digestLine + "\n").c_str());
        HeadlessPrompt().Answer({IDYES});
        // Run as a quiet check, so no connection answer has to be queued; the question and the
        // refusal are shown all the same.
        EXPECT_EQ(-3, m_app->CheckForUpdate(1)) << digestLine;
        ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(("Unable to start online update!\n(File \"" + folder +
                   "/Upwell_new\" is not the update program the version info names.)")
                      .c_str(),
                  std::string(Message(1).GetString()));
        EXPECT_TRUE(HeadlessShell().Requests().empty());
        EXPECT_EQ(0, m_app->m_updateCheckRunning);
        std::ifstream kept(folder + "/Upwell");
        EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(kept), {}));
        // The refused copy is left where it is, so the second turn starts from the same two files
        // as the first.
        EXPECT_TRUE(std::filesystem::exists(folder + "/Upwell_new"));
    }
}

TEST_F(UpdateTest, WithoutAnAddressNoServerIsAskedAndTheFileCannotBeRead)
{
    // With an empty address even the connection test is left out, and the user gets the same text
    // as for a failed read without a reason.
    theConf.Upwell.VersionFile.Empty();
    EXPECT_EQ(-1, m_app->CheckForUpdate(0));
    EXPECT_TRUE(HeadlessInternet().Checked().empty());
    EXPECT_TRUE(HeadlessInternet().ReadAddresses().empty());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, Message(0).Find("Reason:\nUnable to read version info file on Ostrand web server!"));
    // The quiet check at start runs no check without an address and leaves the status bar alone.
    Frame()->SetMessageText("Ready");
    EXPECT_EQ(-1, m_app->CheckForUpdate(1));
    // The one message is still that of the first check; the quiet one added none.
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_TRUE(HeadlessInternet().ReadAddresses().empty());
    EXPECT_STREQ("Ready", StatusText());
    EXPECT_EQ(0, m_app->m_updateCheckRunning);
}

TEST_F(UpdateTest, TheHelpMenuRunsTheCheckAndTheAboutBoxShowsTheBuilds)
{
    HeadlessInternet().AnswerConnection({true});
    ServerSays("Pelorin\n1\n8\na\n0\n");
    // The menu command runs the check as one the user asked for, so the result comes as a message
    // and not just in the status bar.
    Frame()->SendMessage(WM_COMMAND, ID_HELP_ONLINE_UPDATE, 0);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Pelorin Version 1.8a is up-to-date.", Message(0));

    CString build, engineVersion, engineBuild, version;
    // The script runs while the box is open and copies its texts out, because the controls can no
    // longer be read once OK has closed it. The OK at its end is what lets the command below
    // return.
    HeadlessDialogs().Add(IDD_ABOUTBOX, [&](CDialog& dialog) {
        dialog.GetDlgItemText(int(IDC_ABOUT_BUILD), build);
        dialog.GetDlgItemText(int(IDC_ABOUT_ENGINE_VERSION), engineVersion);
        dialog.GetDlgItemText(int(IDC_ABOUT_ENGINE_BUILD), engineBuild);
        dialog.GetDlgItemText(int(IDC_ABOUT_VERSION), version);
        LOGFONTA font{};
        ASSERT_NE(nullptr, dialog.GetDlgItem(int(IDC_ABOUT_VERSION))->GetFont());
        dialog.GetDlgItem(int(IDC_ABOUT_VERSION))->GetFont()->GetLogFont(&font);
        EXPECT_EQ(FW_BOLD, font.lfWeight);
        ClickButton(dialog, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_STREQ("About Pelorin", HeadlessDialogs().Runs()[0].caption);
    EXPECT_EQ(IDOK, HeadlessDialogs().Runs()[0].result);
    EXPECT_STREQ("Pelorin Version 1.8a", version);
    // __DATE__ is the day this test file was compiled, and the box must show the same day. Only
    // the beginning is compared; what follows the dashes is left open.
    const std::string created = std::string("Created   ") + __DATE__ + "  ---  ";
    EXPECT_STREQ(created.c_str(), build.Left(int(created.size())));
    // The engine beside the program answered with its version and build.
    EXPECT_EQ(0, engineVersion.Find("Kernel Version ")) << engineVersion.GetString();
    // A question mark stands for a part that is not known, so finding none means that the engine's
    // line was read in full.
    EXPECT_EQ(-1, engineVersion.Find('?')) << engineVersion.GetString();
    EXPECT_EQ(-1, engineBuild.Find('?')) << engineBuild.GetString();

    // Without it the box says it does not know them.
    const std::filesystem::path empty = m_temp.Path() / "noengine";
    std::filesystem::create_directories(empty);
    // The engine is looked for in this folder; an empty one makes it impossible to find, and the
    // box must still open.
    Frame()->m_engineFolder = (empty.string() + "/").c_str();
    HeadlessDialogs().Add(IDD_ABOUTBOX, [&](CDialog& dialog) {
        dialog.GetDlgItemText(int(IDC_ABOUT_ENGINE_VERSION), engineVersion);
        dialog.GetDlgItemText(int(IDC_ABOUT_ENGINE_BUILD), engineBuild);
        ClickButton(dialog, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_STREQ("Kernel Version ?, Build ?", engineVersion);
    EXPECT_STREQ("Created   ? ? ?  ---  ?", engineBuild);
}

TEST(UpdateDigest, Sha256OfKnownTextsAndFiles)
{
    // The lengths matter as much as the texts. 56 bytes plus the padding byte and the 8 length
    // bytes make 65, one more than a block, so the padding spills into a second block. A million
    // bytes fill exactly 15625 blocks of 64, so the padding gets a block of its own.
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.digest, Sha256Hex(c.text.data(), c.text.size())) << c.text.size();
    TempFolder temp;
    const std::string path = (temp.Path() / "program").string();
    // Written in binary so that the file holds the same bytes as the text in memory; its digest
    // must equal the one computed from memory.
    std::ofstream(path, std::ios::binary) << cases[3].text;
    EXPECT_EQ(cases[3].digest, Sha256HexOfFile(path.c_str()));
    // A file that cannot be opened gives an empty string, which no real digest of 64 digits can
    // equal.
    EXPECT_EQ("", Sha256HexOfFile((temp.Path() / "missing").c_str()));
}

TEST(UpdateDigest, TheVersionFileNamesTheUpdateProgramsDigestAfterItsChanges)
{
    const std::string digest(64, 'a');
    // Capital digits come back in small letters, and blanks around the line or a small "sha256" do
    // no harm. With a count of 1 and a single line after it, that line is a change and the digest
    // stays empty. Also refused are 64 characters with a g among them and 65 digits; neither is
    // cut or repaired.
    const struct {
        std::string file;
        std::string digest;
    } cases[] = {
        {"Pelorin\n1\n9\n\n1\nNew\nSHA256 " + std::string(64, 'A') + "\n", digest},
        {"Pelorin\n1\n9\n\n0\n  sha256 " + digest + "  \n", digest},
        {"Pelorin\n1\n9\n\n1\nSHA256 " + digest + "\n", ""},  // the change line, not the digest
        {"Pelorin\n1\n9\n\n0\nSHA256 " + std::string(63, 'a') + "g\n", ""},
        {"Pelorin\n1\n9\n\n0\nSHA256 " + digest + "0\n", ""},
        {"Pelorin\n1\n9\n\n0\n", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.file);
        // ReadVersionFile pulls its lines through this function, so a text in memory can take the
        // place of a connection. FALSE tells it that there are no more lines.
        const ProgramVersion server = ReadVersionFile("Pelorin", [&in](CString& line) {
            std::string read;
            if (!std::getline(in, read))
                return FALSE;
            line = read.c_str();
            return TRUE;
        });
        EXPECT_EQ(c.digest, server.updateDigest.GetString()) << c.file;
    }
}

TEST(EngineVersion, TheKernelLineGivesVersionBuildAndDate)
{
    // The version keeps a suffix with its blank, "1.8 b", and the build is text, so "12a" is
    // valid. The day loses the extra blank of "Jan  2", and the h after the time is dropped.
    // Without the bracket only the version is known; a line of another kind leaves a question mark
    // in all six fields.
    const struct {
        const char* line;
        const char* version;
        const char* build;
        const char* month;
        const char* day;
        const char* year;
        const char* time;
    } cases[] = {
        {"PELORIN Kernel Version 1.8  (Build 385, created Oct 11 2018, 07:47:18 h)", "1.8", "385", "Oct", "11", "2018",
         "07:47:18"},
        {"PELORIN Kernel Version 1.8 b (Build 12a, created Jan  2 2019, 10:00:00 h)", "1.8 b", "12a", "Jan", "2",
         "2019", "10:00:00"},
        {"PELORIN Kernel Version 1.9", "1.9", "?", "?", "?", "?", "?"},
        {"something else", "?", "?", "?", "?", "?", "?"},
    };
    for (const auto& c : cases) {
        const EngineVersionInfo info = ParseEngineVersion(c.line);
        EXPECT_STREQ(c.version, info.version) << c.line;
        EXPECT_STREQ(c.build, info.build) << c.line;
        EXPECT_STREQ(c.month, info.month) << c.line;
        EXPECT_STREQ(c.day, info.day) << c.line;
        EXPECT_STREQ(c.year, info.year) << c.line;
        EXPECT_STREQ(c.time, info.time) << c.line;
    }
}

}  // namespace
