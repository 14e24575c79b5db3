/*
 * Checks AfxMessageBox and MessageBeep against the prompt service behind them. By default that is
 * HeadlessPrompt, which answers from a queue filled with Answer, falls back to the box's default
 * button when the queue is empty, and records the boxes in Messages. SetPromptService swaps in
 * another service and returns the one it replaces. The headless prompt is shared by the program,
 * so the fixture clears it before and after the tests.
 */
#include "platform/ui/app.h"
#include "platform/core/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { HeadlessPrompt().Clear(); }
    void TearDown() override { HeadlessPrompt().Clear(); }
};

TEST_F(MessageBoxTest, RecordsEveryBoxAndAnswersFromTheScript)
{
    // AfxMessageBox takes no caption; the application's name supplies it, as seen[0].caption
    // shows.
    CWinApp app("Pelorin");
    InstallStringTable({{155, "This will reset the designs of all atom types.\rContinue?"}});
    // Two answers for three boxes, so the third has to answer for itself.
    HeadlessPrompt().Answer({IDNO, IDCANCEL});

    EXPECT_EQ(IDNO, AfxMessageBox(155, MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(IDCANCEL, AfxMessageBox("Restore?", MB_YESNOCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(IDOK, AfxMessageBox("Cannot read data from file x."));
    EXPECT_EQ(0u, HeadlessPrompt().PendingAnswers());

    const auto& seen = HeadlessPrompt().Messages();
    ASSERT_EQ(3u, seen.size());
    EXPECT_STREQ("This will reset the designs of all atom types.\rContinue?", seen[0].text);
    EXPECT_STREQ("Pelorin", seen[0].caption);
    EXPECT_EQ(MB_YESNO | MB_ICONEXCLAMATION, seen[0].type);
    EXPECT_TRUE(seen[0].scripted);
    // The type also carries the button bits, here MB_YESNOCANCEL, so the mask is needed to compare
    // the icon alone.
    EXPECT_EQ(MB_ICONINFORMATION, seen[1].type & MB_ICONMASK);
    EXPECT_EQ(IDCANCEL, seen[1].answer);
    EXPECT_STREQ("Cannot read data from file x.", seen[2].text);
    EXPECT_EQ(MB_OK, seen[2].type);
    EXPECT_FALSE(seen[2].scripted);
}

TEST_F(MessageBoxTest, UnscriptedBoxesTakeTheDefaultButton)
{
    // The default button is counted from the left: the second of Yes/No is No, the third of
    // Yes/No/Cancel is Cancel. Where the box has fewer buttons than MB_DEFBUTTON3 asks for, the
    // first one is taken, so Yes/No gives IDYES.
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONSTOP, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answer, AfxMessageBox("?", c.type)) << c.type;
        // The record tells a default answer from a scripted one, even when both name the same
        // button.
        EXPECT_FALSE(HeadlessPrompt().Messages().back().scripted);
        EXPECT_EQ(c.answer, HeadlessPrompt().Messages().back().answer);
    }
}

TEST_F(MessageBoxTest, AScriptedAnswerTheBoxLacksIsAnError)
{
    HeadlessPrompt().Answer({IDYES});
    EXPECT_THROW(AfxMessageBox("Only OK here"), CInvalidArgException);
    // The box is recorded before its answer is rejected, so a failing test can still see which box
    // it was.
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
}

TEST_F(MessageBoxTest, AnInstalledServiceTakesOverUntilRemoved)
{
    // A replacement service that keeps what it is given and always presses Retry.
    struct Screen : CPromptService {
        int MessageBox(const CString& text, const CString&, UINT) override
        {
            last = text;
            return IDRETRY;
        }
        void Beep(UINT type) override { beeps.push_back(type); }
        CString last;
        std::vector<UINT> beeps;
    } screen;
    CPromptService* previous = SetPromptService(&screen);
    EXPECT_EQ(&HeadlessPrompt(), previous);
    EXPECT_EQ(IDRETRY, AfxMessageBox("Disk full", MB_RETRYCANCEL));
    EXPECT_STREQ("Disk full", screen.last);
    MessageBeep(MB_ICONHAND);
    EXPECT_EQ(std::vector<UINT>{MB_ICONHAND}, screen.beeps);
    // The headless prompt saw neither the box nor the beep, so a service replaces it rather than
    // listening in.
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_TRUE(HeadlessPrompt().Beeps().empty());
    // Has to come before screen goes out of scope, since the program holds just a pointer to it.
    EXPECT_EQ(&screen, SetPromptService(nullptr));
    EXPECT_EQ(IDOK, AfxMessageBox("back to headless"));
    // Counts the box shown after the removal, and not the one that screen took.
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
}

}  // namespace
