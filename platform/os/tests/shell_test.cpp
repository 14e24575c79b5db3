/*
 * Checks how shell requests are recorded, answered and turned into command lines. The first test
 * sends requests through ShellOpen to the headless shell, which answers from a script and keeps a
 * record of them. The second asks CDesktopShell::Command for the arguments and work folder of a
 * request without running it, and then installs a desktop shell to follow one failing request
 * through ShellOpen. The headless shell and the installed service outlive a test, so the tests
 * clear or restore them.
 */
#include "platform/core/tests/tempfolder.h"
#include "platform/os/shell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

TEST(Shell, HeadlessRequestsAreRecordedAndAnsweredFromTheScript)
{
    // The record and the script are shared, so leftovers of an earlier test would shift the counts
    // and indexes below.
    HeadlessShell().Clear();
    // One answer for two requests: the first call takes it, and the second falls back to
    // SHELL_OPEN_DONE with scripted false.
    HeadlessShell().Answer({SE_ERR_NOASSOC});
    EXPECT_EQ(SE_ERR_NOASSOC, ShellOpen("open", "/opt/pelorin/Tutorial.pdf", nullptr, nullptr, 1));
    EXPECT_EQ(SHELL_OPEN_DONE, ShellOpen(nullptr, "/opt/pelorin/Upwell", "/nodisplay /nochecking", "/opt/pelorin", 0));

    const auto& requests = HeadlessShell().Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_STREQ("open", requests[0].request.operation);
    EXPECT_STREQ("/opt/pelorin/Tutorial.pdf", requests[0].request.file);
    EXPECT_EQ(1, requests[0].request.showCommand);
    EXPECT_TRUE(requests[0].scripted);
    // The null operation of the second call is recorded as an empty text.
    EXPECT_STREQ("", requests[1].request.operation);
    EXPECT_STREQ("/nodisplay /nochecking", requests[1].request.parameters);
    EXPECT_STREQ("/opt/pelorin", requests[1].request.directory);
    EXPECT_FALSE(requests[1].scripted);
    EXPECT_EQ(0u, HeadlessShell().PendingAnswers());
    HeadlessShell().Clear();
}

TEST(Shell, TheDesktopOpensDocumentsAndAddressesAndRunsPrograms)
{
    TempFolder folder;
    const std::string folderName = folder.Path().string();
    std::ofstream(folder.Path() / "Tutorial.pdf") << "%PDF";
    std::ofstream(folder.Path() / "Upwell") << "#!/bin/sh\n";
    // A program needs execute permission; the PDF stays as it was created and goes to xdg-open.
    chmod((folder.Path() / "Upwell").c_str(), 0755);

    // Each row gives a request and its expected outcome. A relative file is looked up in the
    // directory, parameters are dropped for a document, and for a program they are split at runs
    // of blanks, with quotes keeping "/log file" as one argument. Failing rows expect no
    // arguments.
    const struct {
        const char* operation;
        std::string file;
        const char* parameters;
        std::string directory;
        INT_PTR result;
        std::vector<std::string> arguments;
    } cases[] = {
        {"open", "https://www.example.org/news", "", "", SHELL_OPEN_DONE, {"xdg-open", "https://www.example.org/news"}},
        {"", "mailto:support@example.org", "", "", SHELL_OPEN_DONE, {"xdg-open", "mailto:support@example.org"}},
        {"open", folderName + "/Tutorial.pdf", "", "", SHELL_OPEN_DONE, {"xdg-open", folderName + "/Tutorial.pdf"}},
        {"", "Tutorial.pdf", "ignored", folderName, SHELL_OPEN_DONE, {"xdg-open", folderName + "/Tutorial.pdf"}},
        {"",
         "Upwell",
         "/nodisplay  \"/log file\" /nochecking",
         folderName,
         SHELL_OPEN_DONE,
         {folderName + "/Upwell", "/nodisplay", "/log file", "/nochecking"}},
        {"open", folderName + "/Missing.pdf", "", "", SE_ERR_FNF, {}},
        {"open", "", "", "", SE_ERR_FNF, {}},
        {"open", "Tutorial.pdf", "", folderName + "/nowhere", SE_ERR_PNF, {}},
        {"print", folderName + "/Tutorial.pdf", "", "", SE_ERR_NOASSOC, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<CString> arguments;
        CString workFolder;
        const ShellRequest request{c.operation, c.file.c_str(), c.parameters, c.directory.c_str(), 1};
        EXPECT_EQ(c.result, CDesktopShell::Command(request, arguments, workFolder));
        ASSERT_EQ(c.arguments.size(), arguments.size());
        for (size_t i = 0; i < arguments.size(); ++i)
            EXPECT_STREQ(c.arguments[i].c_str(), arguments[i]);
        // Results above 32 mean success, as with ShellExecute; the work folder is checked only
        // then.
        if (c.result > 32)
            EXPECT_STREQ(c.directory.c_str(), workFolder);
    }

    // A request that fails is answered without starting anything.
    CDesktopShell desktop;
    // The service points at a local object, so the previous one must be back before the test
    // returns.
    CShellService* previous = SetShellService(&desktop);
    EXPECT_EQ(SE_ERR_FNF, ShellOpen("open", (folderName + "/Missing.pdf").c_str(), nullptr, nullptr, 1));
    SetShellService(previous);
}
