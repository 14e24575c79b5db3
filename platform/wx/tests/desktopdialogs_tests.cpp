/*
 * Checks how a dialog ends when its input comes from a chooser function run by ChooseUntilEnded.
 * Each case runs a small dialog through DoModal with a scripted handler that calls the chooser,
 * then looks at the dialog's result or at the exception that comes out. The dialog templates and
 * the scripts are shared by the whole program, so the fixture clears them before and after each
 * test.
 */
#include "platform/wx/desktopdialogs.h"

#include "platform/core/exceptions.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDD_CHOICE = 300;
constexpr UINT IDC_NAME = 1001;

class ChooseUntilEndedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessDialogs().Clear();
        InstallDialogTemplates({{IDD_CHOICE,
                                 "Choice",
                                 WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                 0,
                                 0,
                                 160,
                                 60,
                                 8,
                                 "MS Shell Dlg",
                                 {
                                     // A field the dialog keeps disabled in this use.
                                     {"EDIT", IDC_NAME, "", WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 7, 7, 100, 14},
                                     {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 40, 50, 14},
                                     {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 60, 40, 50, 14},
                                 }}});
    }
    void TearDown() override
    {
        InstallDialogTemplates({});
        HeadlessDialogs().Clear();
    }
    // Runs the dialog with choose as the desktop's chooser; the dialog's result.
    static INT_PTR Run(const std::function<bool(CDialog&)>& choose)
    {
        CDialog dialog(IDD_CHOICE);
        // The script has to be in place before DoModal, which runs it. It refers to choose without
        // copying it, which holds because DoModal returns before Run does.
        HeadlessDialogs().Add(IDD_CHOICE, [&](CDialog& d) { ChooseUntilEnded(d, [&] { return choose(d); }); });
        return dialog.DoModal();
    }
};

TEST_F(ChooseUntilEndedTest, AcceptedChoiceIsOkAndARefusedOneCancels)
{
    EXPECT_EQ(IDOK, Run([](CDialog&) { return true; }));
    EXPECT_EQ(IDCANCEL, Run([](CDialog&) { return false; }));
    // The dialog refuses the choice's input: the field to take it is disabled.
    EXPECT_EQ(IDCANCEL, Run([](CDialog& d) {
                  // The chooser would report success after this line, yet the expected result is a
                  // cancel: input the dialog refuses counts as no choice.
                  TypeText(d, IDC_NAME, "salt.cif");
                  return true;
              }));
}

TEST_F(ChooseUntilEndedTest, AFaultWhileChoosingGoesOn)
{
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a chooser returning bool. Unlike refused input, these exceptions must
    // come out of DoModal and not turn into a cancel.
    EXPECT_THROW(Run([](CDialog&) -> bool { AfxThrowFileException(CFileException::genericException); }),
                 CFileException);
    EXPECT_THROW(Run([](CDialog&) -> bool { AfxThrowMemoryException(); }), CMemoryException);
}

}  // namespace
