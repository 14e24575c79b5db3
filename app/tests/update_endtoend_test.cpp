// The online update over a real connection: a web server on the loopback serves the version
// file, the desktop's internet client fetches it, the user's Yes moves the vouched-for new copy
// of the update program in and the desktop shell starts it with its argument, which the stand-in
// update program writes down.
#include "appfixture.h"

#include "app/sha256.h"
#include "platform/gdi/tests/programoutput.h"
#include "platform/os/internet.h"
#include "platform/os/shell.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace apptest;

namespace {

// python3's web server on a free loopback port, serving a folder; stopped with the object.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& folder)
    {
        const int output = StartWithOutput(
            {"python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", folder}, m_pid, true);
        if (output < 0) {
            m_pid = 0;
            return;
        }
        m_output = fdopen(output, "r");
        if (!m_output) {
            close(output);
            return;
        }
        // "Serving HTTP on 127.0.0.1 port <port> (...) ..."
        char line[256];
        if (std::fgets(line, sizeof line, m_output) && std::sscanf(line, "Serving HTTP on %*s port %d", &m_port) != 1)
            m_port = 0;
    }
    ~LoopbackServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output)
            std::fclose(m_output);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }

private:
    FILE* m_output = nullptr;
    pid_t m_pid = 0;
    int m_port = 0;
};

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class UpdateEndToEnd : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start({"/nologo"}));
        m_previousInternet = SetInternetService(&m_internet);
        m_previousShell = SetShellService(&m_shell);
    }
    void TearDown() override
    {
        SetInternetService(m_previousInternet);
        SetShellService(m_previousShell);
        AppTest::TearDown();
    }

    CDesktopInternet m_internet;
    CDesktopShell m_shell;
    CInternetService* m_previousInternet = nullptr;
    CShellService* m_previousShell = nullptr;
};

TEST_F(UpdateEndToEnd, TheServersNewerVersionStartsTheVouchedForUpdateProgram)
{
    const std::string program = (m_temp.Path() / "program").string();
    const std::string site = (m_temp.Path() / "site").string();
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(site);
    const std::string started = (m_temp.Path() / "started.txt").string();
    // The stand-in update program writes its arguments down, one a line.
    const std::string standIn =
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + started + ".part' && mv '" + started + ".part' '" + started + "'\n";
    std::ofstream(program + "/Upwell") << "#!/bin/sh\nexit 3\n";
    std::ofstream(program + "/Upwell_new") << standIn;
    chmod((program + "/Upwell").c_str(), 0755);
    chmod((program + "/Upwell_new").c_str(), 0755);
    std::ofstream(site + "/version.txt") << "Pelorin\n1\n8\nb\n1\nFaster fill\nSHA256 "
                                         << Sha256Hex(standIn.data(), standIn.size()) << "\n";

    LoopbackServer server(site);
    ASSERT_NE(0, server.Port());
    theConf.Upwell.VersionFile.Format("http://127.0.0.1:%d/version.txt", server.Port());
    m_app->m_programFolder = (program + "/").c_str();
    m_app->m_programFileWritable = 1;
    HeadlessPrompt().Answer({IDYES});
    EXPECT_EQ(SHELL_OPEN_DONE, m_app->CheckForUpdate(0));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("A newer version 1.8b of Pelorin is available with the "
                                                          "following changes:\n\nFaster fill\n"));

    // The program runs on its own; its note is waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ("/nochecking\n", Contents(started));
    EXPECT_EQ(standIn, Contents(program + "/Upwell"));
    EXPECT_FALSE(std::filesystem::exists(program + "/Upwell_new"));
}

}  // namespace
