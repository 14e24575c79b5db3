/*
 * Checks web requests without a network. The first test queues answers in the object that
 * HeadlessInternet() returns, lets the connection checks and sessions use them up in order, and
 * then looks at the addresses recorded there; that object is shared, so the test clears it before
 * and after. The second only inspects the curl command line and runs nothing.
 */
#include "platform/os/internet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Internet, HeadlessRequestsAreRecordedAndAnsweredFromTheScript)
{
    HeadlessInternet().Clear();
    HeadlessInternet().AnswerConnection({true});
    HeadlessInternet().AnswerRead({InternetReply{true, "Pelorin\r\n1\n8\r\n", ""}, InternetReply{false, "", "gone"}});
    EXPECT_TRUE(InternetCheckConnection("https://pelorin.example.org/", FLAG_ICC_FORCE_CONNECTION, 0));
    // One answer was queued, so this second check finds none left and fails, yet it is still
    // recorded: hence the 2 below.
    EXPECT_FALSE(InternetCheckConnection("https://pelorin.example.org/", FLAG_ICC_FORCE_CONNECTION, 0));

    CInternetSession session;
    auto file = session.OpenURL("https://pelorin.example.org/version.txt");
    std::vector<std::string> lines;
    CString line;
    while (file->ReadString(line))
        lines.emplace_back(line.GetString());
    EXPECT_EQ((std::vector<std::string>{"Pelorin", "1", "8"}), lines);

    try {
        session.OpenURL("https://pelorin.example.org/missing.txt");
        FAIL() << "a failed read throws";
    } catch (const CInternetException& e) {
        char text[3];
        // Three bytes hold two characters and the terminator, so "gone" is cut to "go" and the
        // call still succeeds.
        EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
        EXPECT_STREQ("go", text);
    }
    // The script used up: the read fails without a description.
    try {
        session.OpenURL("https://pelorin.example.org/other.txt");
        FAIL() << "a failed read throws";
    } catch (const CInternetException& e) {
        char text[16] = "x";
        EXPECT_FALSE(e.GetErrorMessage(text, sizeof text));
        EXPECT_STREQ("", text);
    }
    ASSERT_EQ(2u, HeadlessInternet().Checked().size());
    ASSERT_EQ(3u, HeadlessInternet().ReadAddresses().size());
    EXPECT_STREQ("https://pelorin.example.org/missing.txt", HeadlessInternet().ReadAddresses()[1]);
    HeadlessInternet().Clear();
}

TEST(Internet, TheDesktopFetchesWithAnArgumentVectorThatEndsTheOptions)
{
    const std::vector<CString> read = CDesktopInternet::Command("-o/etc/passwd", false);
    ASSERT_GE(read.size(), 3u);
    EXPECT_STREQ("curl", read.front());
    // Without the "--", curl would take an address that starts with a dash as an option, here -o
    // with a file to write.
    EXPECT_STREQ("--", read[read.size() - 2]);
    EXPECT_STREQ("-o/etc/passwd", read.back());
    const std::vector<CString> head = CDesktopInternet::Command("https://pelorin.example.org/", true);
    EXPECT_NE(std::find(head.begin(), head.end(), CString("--head")), head.end());
    EXPECT_EQ(std::find(read.begin(), read.end(), CString("--head")), read.end());
}
