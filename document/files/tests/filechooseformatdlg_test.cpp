/*
 * Runs the dialog that asks which format a file is to be read as, with a handler in place of the
 * user. The handler has to be queued before the dialog opens; it then checks the controls and ends
 * the dialog with a button. Candidates go in through AddFormat, while m_nFormat carries the preset
 * in and the choice out. The last test reaches the dialog through ChooseCifReading instead.
 */
#include "document/files/filechooseformatdlg.h"
#include "dialogtest.h"

#include "document/files/filekind.h"
#include "vezavod/convert.h"

#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

namespace {

using ChooseFormat = DocumentFilesDialogTest;

TEST_F(ChooseFormat, HoldsAtMost32Candidates)
{
    CFileChooseFormatDlg dialog;
    for (int i = 0; i < CFileChooseFormatDlg::MaxFormats; ++i)
        EXPECT_EQ(i, dialog.AddFormat(100 + i, "format"));
    // AddFormat returns the new candidate's place, or -1 when full, leaving the list as it was:
    // place 31 still holds 100 + 31 = 131.
    EXPECT_EQ(-1, dialog.AddFormat(7, "one too many"));
    EXPECT_EQ(32, dialog.m_nCount);
    EXPECT_EQ(131, dialog.m_formats[31]);

    HeadlessDialogs().Add(IDD_FILE_CHOOSE_FORMAT, [](CDialog& d) {
        EXPECT_EQ(32, static_cast<CListBox*>(d.GetDlgItem(IDC_FORMAT_LIST))->GetCount());
        ChooseItem(d, IDC_FORMAT_LIST, 31);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(131, dialog.m_nFormat);
}

TEST_F(ChooseFormat, ShowsTheFileAndTheCandidatesWithThePresetChosen)
{
    CFileChooseFormatDlg dialog;
    dialog.m_strFileName = "/data/quartz.cif";
    dialog.m_nFormat = 65;
    dialog.AddFormat(11, "Structure");
    dialog.AddFormat(65, "Reflections");
    HeadlessDialogs().Add(IDD_FILE_CHOOSE_FORMAT, [](CDialog& d) {
        EXPECT_STREQ("Choose File Format", HeadlessDialogs().Runs().back().caption);
        EXPECT_STREQ("/data/quartz.cif", TextOf(d, IDC_FORMAT_FILE));
        const auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FORMAT_LIST));
        ASSERT_EQ(2, list->GetCount());
        CString text;
        list->GetText(0, text);
        EXPECT_STREQ("Structure", text);
        EXPECT_EQ(1, list->GetCurSel());
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(65, dialog.m_nFormat);
}

TEST_F(ChooseFormat, OkWithoutALineGivesMinusOne)
{
    CFileChooseFormatDlg dialog;
    dialog.m_nFormat = 12;  // no candidate has it: no line chosen
    dialog.AddFormat(11, "Structure");
    dialog.AddFormat(65, "Reflections");
    HeadlessDialogs().Add(IDD_FILE_CHOOSE_FORMAT, [](CDialog& d) {
        EXPECT_EQ(-1, static_cast<CListBox*>(d.GetDlgItem(IDC_FORMAT_LIST))->GetCurSel());
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // OK replaces the preset 12 too, so IDOK alone does not mean that a format was chosen.
    EXPECT_EQ(-1, dialog.m_nFormat);
}

TEST_F(ChooseFormat, ACifOfBothKindsIsReadAsTheUserChooses)
{
    // A line of -2 presses OK without touching the list. As OK with no line selected gives -1,
    // getting FormatCif shows that it was already selected.
    const struct {
        int line;  // -1: cancel
        int format;
    } cases[] = {{-2, FormatCif}, {1, FormatCifReflections}, {-1, -1}};
    for (const auto& c : cases) {
        HeadlessDialogs().Add(IDD_FILE_CHOOSE_FORMAT, [&c](CDialog& d) {
            CString text;
            static_cast<CListBox*>(d.GetDlgItem(IDC_FORMAT_LIST))->GetText(1, text);
            EXPECT_STREQ("Reflection parameters from Crystallographic Information File", text);
            if (c.line >= 0)
                ChooseItem(d, IDC_FORMAT_LIST, c.line);
            ClickButton(d, c.line == -1 ? IDCANCEL : IDOK);
        });
        EXPECT_EQ(c.format, ChooseCifReading("both.cif")) << c.line;
    }
}

}  // namespace
