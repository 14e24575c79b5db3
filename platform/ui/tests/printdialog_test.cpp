/*
 * Plays the print and print set-up dialogs with scripted input and checks what they report. A
 * script is queued with HeadlessDialogs().Add and runs against the open dialog inside DoModal, so
 * it has to be added first. Its clicks, typing and key presses meet the dialog's own checks, and
 * the outcome is then read from the CPrintDialog. The first test also prints through the resulting
 * context to see that the chosen file appears.
 */
#include "platform/core/tests/tempfolder.h"
#include "headlessdialogs.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using PrintDialogTest = HeadlessDialogTest;

TEST_F(PrintDialogTest, TheScriptChoosesThePagesAndTheFile)
{
    TempFolder temp;
    const CString output = (temp.Path() / "list.pdf").string().c_str();
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOSELECTION);
    dialog.m_pd.nMinPage = 1;
    dialog.m_pd.nMaxPage = 9;
    HeadlessDialogs().Add([&output](CDialog& d) {
        // PD_NOSELECTION greys the selection button, and PD_ALLPAGES leaves rad1 checked.
        EXPECT_FALSE(d.GetDlgItem(rad2)->IsWindowEnabled());
        EXPECT_EQ(int(rad1), d.GetCheckedRadioButton(rad1, rad3));
        ClickButton(d, IDOK);  // no file named yet
        ClickButton(d, rad3);
        TypeText(d, edt1, "2");
        TypeText(d, edt2, "12");
        TypeText(d, edt4, output);
        ClickButton(d, IDOK);
        // 12 is above the maximum of 9, so the dialog stays open and puts the focus on the field
        // to correct.
        EXPECT_EQ(d.GetDlgItem(edt2), CWnd::GetFocus());
        // 1 lies within 1 to 9 but below the 'From' value of 2, so this time the order of the two
        // values is refused.
        TypeText(d, edt2, "1");
        ClickButton(d, IDOK);
        TypeText(d, edt2, "4");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    const auto& boxes = HeadlessPrompt().Messages();
    // Of the four OK clicks, three are refused with a message; the last, with pages 2 to 4 and a
    // file name, closes the dialog.
    ASSERT_EQ(3u, boxes.size());
    EXPECT_STREQ("Enter the name of the file to print to.", boxes[0].text);
    EXPECT_STREQ("This value is not within the page range.\nEnter a number between 1 and 9.", boxes[1].text);
    EXPECT_STREQ("The 'From' value cannot be greater than the 'To' value.", boxes[2].text);
    EXPECT_TRUE(dialog.PrintRange());
    EXPECT_EQ(2, dialog.GetFromPage());
    EXPECT_EQ(4, dialog.GetToPage());
    EXPECT_STREQ(output, dialog.m_strOutput);

    // The printer context writes the chosen file.
    const auto dc = dialog.CreatePrinterDC();
    ASSERT_GT(dc->StartDoc("list"), 0);
    ASSERT_GT(dc->StartPage(), 0);
    ASSERT_GT(dc->EndPage(), 0);
    ASSERT_GT(dc->EndDoc(), 0);
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "list.pdf"));
}

TEST_F(PrintDialogTest, TheSelectionIsOfferedAndPreselectedWhenAsked)
{
    CPrintDialog dialog(FALSE, PD_SELECTION | PD_NOPAGENUMS);
    // A name set beforehand meets the demand for an output file, so Return can accept the dialog
    // with nothing typed.
    dialog.m_strOutput = "/tmp/out.pdf";
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_EQ(int(rad2), d.GetCheckedRadioButton(rad1, rad3));
        EXPECT_FALSE(d.GetDlgItem(rad3)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(edt1)->IsWindowEnabled());
        PressKey(d, VK_RETURN);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(dialog.PrintSelection());
    // Without a chosen page range there is no first page to report, and -1 says so.
    EXPECT_EQ(-1, dialog.GetFromPage());
    EXPECT_STREQ("/tmp/out.pdf", dialog.m_strOutput);

    // The same object is run again, so the new choice of all pages has to replace the selection
    // kept from the first run.
    HeadlessDialogs().Add([](CDialog& d) {
        ClickButton(d, rad1);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(dialog.PrintAll());
}

TEST_F(PrintDialogTest, PrintSetUpChoosesPaperAndOrientation)
{
    CPrintDialog dialog(TRUE);
    EXPECT_TRUE(dialog.m_pd.Flags & PD_PRINTSETUP);
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_STREQ("Print Setup", HeadlessDialogs().Runs().back().caption);
        EXPECT_EQ(int(rad1), d.GetCheckedRadioButton(rad1, rad2));
        ChooseItem(d, cmb2, 1);
        ClickButton(d, rad2);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(DMPAPER_LETTER, dialog.m_setup.paperSize);
    EXPECT_EQ(DMORIENT_LANDSCAPE, dialog.m_setup.orientation);
    // Unscripted, the set-up stays.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(DMPAPER_LETTER, dialog.m_setup.paperSize);
}

}  // namespace
