/*
 * Checks the view's edit menu and its printing on a new document, both driven by window messages.
 * Headless recorders stand in for the screen: a shown menu is read back by its position and lines,
 * and the print dialog is answered by a script. The printed page goes to a PDF that the
 * command-line tools pdfinfo and pdftotext read back, so the print test needs both.
 */
#include "documentfixture.h"

#include "platform/gdi/tests/programoutput.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace documenttest;

namespace {

class PelorinViewTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Registered before the view exists, so the edit menu is there when the first click asks
        // for it.
        m_app->GetContextMenuManager()->AddMenu("Edit", IDR_POPUP_EDIT);
        HeadlessDialogs().Clear();
        m_doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, m_doc);
        POSITION pos = m_doc->GetFirstViewPosition();
        m_view = dynamic_cast<CPelorinView*>(m_doc->GetNextView(pos));
        ASSERT_NE(nullptr, m_view);
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        DocumentTest::TearDown();
    }
    // Reads the menu shown last. At least one must have been shown, which is why the callers check
    // the count first.
    std::vector<std::string> LastMenuTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : HeadlessMenu().Menus().back().lines)
            texts.push_back(line.text.GetString());
        return texts;
    }

    CPelorinDoc* m_doc = nullptr;
    CPelorinView* m_view = nullptr;
};

TEST_F(PelorinViewTest, ARightClickAndTheMenuKeyShowTheEditMenuAtThePointer)
{
    m_view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 20));
    ASSERT_EQ(1u, HeadlessMenu().Menus().size());
    CPoint screen(10, 20);
    // The click arrives in client coordinates but the menu is placed in screen ones;
    // WM_CONTEXTMENU below already carries screen coordinates.
    m_view->ClientToScreen(&screen);
    EXPECT_EQ(screen.x, HeadlessMenu().Menus()[0].x);
    EXPECT_EQ(screen.y, HeadlessMenu().Menus()[0].y);
    EXPECT_EQ((std::vector<std::string>{"Cu&t", "&Copy", "&Paste"}), LastMenuTexts());

    m_view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(300, 400));
    ASSERT_EQ(2u, HeadlessMenu().Menus().size());
    EXPECT_EQ(300, HeadlessMenu().Menus()[1].x);
    EXPECT_EQ(400, HeadlessMenu().Menus()[1].y);
    EXPECT_EQ((std::vector<std::string>{"Cu&t", "&Copy", "&Paste"}), LastMenuTexts());
}

TEST_F(PelorinViewTest, PrintsAnEmptyPage)
{
    const std::string pdf = Path("empty.pdf");
    int dialogs = 0;
    HeadlessDialogs().Add([&dialogs, &pdf](CDialog& d) {
        ++dialogs;
        TypeText(d, edt4, pdf.c_str());
        ClickButton(d, IDOK);
    });
    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    ASSERT_EQ(1, dialogs);
    const std::string info = ProgramOutput({"pdfinfo", pdf});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    // 6 is the length of the word with its colon, and atoi skips the blanks after it.
    EXPECT_EQ(1, std::atoi(info.c_str() + pages + 6));
    std::string text = ProgramOutput({"pdftotext", pdf, "-"});
    // Even an empty page can give a page break in the output, so blanks are dropped before the
    // comparison.
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\f'; }),
               text.end());
    EXPECT_EQ("", text);
}

}  // namespace
