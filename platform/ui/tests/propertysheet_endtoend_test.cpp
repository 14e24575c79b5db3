// Sheets and wizards played by the user through the headless dialog service: typing into the
// pages' fields and pressing the sheet's buttons.
#include "platform/core/exceptions.h"
#include "platform/ui/ddx.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/userinput.h"
#include "headlessdialogs.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDD_SAMPLE_PAGE = 410;
constexpr UINT IDD_GRID_PAGE = 411;
constexpr UINT IDD_SUMMARY_PAGE = 412;
constexpr UINT IDC_SAMPLE = 1201;
constexpr UINT IDC_STEPS = 1202;
constexpr UINT IDC_SUMMARY = 1203;

class SheetEndToEnd : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        // The pages find their layout by template ID when they are created, so the templates must
        // be in place before a sheet runs. IDD_GRID_PAGE serves two page classes, CGridPage and
        // CDisplayPage.
        InstallDialogTemplates({
            {IDD_SAMPLE_PAGE,
             "Sample",
             PageStyle,
             0,
             0,
             200,
             90,
             8,
             "MS Shell Dlg",
             {{"EDIT", IDC_SAMPLE, "", WS_VISIBLE | WS_TABSTOP, 7, 7, 120, 14}}},
            {IDD_GRID_PAGE,
             "Grid",
             PageStyle,
             0,
             0,
             200,
             90,
             8,
             "MS Shell Dlg",
             {{"EDIT", IDC_STEPS, "", WS_VISIBLE | WS_TABSTOP, 7, 7, 40, 14}}},
            {IDD_SUMMARY_PAGE,
             "Summary",
             PageStyle,
             0,
             0,
             200,
             90,
             8,
             "MS Shell Dlg",
             {{"STATIC", IDC_SUMMARY, "", WS_VISIBLE, 7, 7, 180, 30}}},
        });
    }
};

// The import wizard: a sample's name, the grid's steps (2 to 50), and a summary to finish on.
struct ImportSettings {
    // These values are what the pages show at first. Data exchange replaces sample and steps as
    // the user leaves a page, and result is filled on finishing.
    CString sample = "new";
    int steps = 10;
    CString result;
};

// The three wizard pages hold a reference to one ImportSettings and pass their values on through
// it, so it must outlive them.
class CSamplePage : public CPropertyPage {
public:
    explicit CSamplePage(ImportSettings& settings) : CPropertyPage(IDD_SAMPLE_PAGE), m_settings(settings) {}

protected:
    BOOL OnSetActive() override
    {
        // The buttons belong to the sheet, which is the page's parent; the cast is unchecked, so
        // the page may be activated only inside a CPropertySheet. With no PSWIZB_BACK, Back is
        // greyed on this first page.
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_SAMPLE, m_settings.sample);
        // The check has to come straight after the DDX call for the same field, since a failed
        // check puts the focus on the control exchanged last.
        DDV_MaxChars(pDX, m_settings.sample, 12);
    }

    ImportSettings& m_settings;
};

class CGridPage : public CPropertyPage {
public:
    explicit CGridPage(ImportSettings& settings) : CPropertyPage(IDD_GRID_PAGE), m_settings(settings) {}

protected:
    BOOL OnSetActive() override
    {
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_STEPS, m_settings.steps);
        // Both limits are allowed values; 80 brings up the message with 2 and 50 in it and keeps
        // the page active.
        DDV_MinMaxInt(pDX, m_settings.steps, 2, 50);
    }

    ImportSettings& m_settings;
};

class CSummaryPage : public CPropertyPage {
public:
    explicit CSummaryPage(ImportSettings& settings) : CPropertyPage(IDD_SUMMARY_PAGE), m_settings(settings) {}

protected:
    // The text is built anew whenever the page becomes active, so it also shows changes made after
    // the user went back. Built just once, it could show old values.
    BOOL OnSetActive() override
    {
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        CString summary;
        // Format takes variable arguments, so the string is cast to a plain character pointer
        // rather than passed as an object.
        summary.Format("%s on a grid of %d steps", static_cast<const char*>(m_settings.sample), m_settings.steps);
        SetDlgItemText(IDC_SUMMARY, summary);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnWizardFinish() override
    {
        // The result is read from the control, so it is exactly the text the user saw; TRUE then
        // lets the wizard close.
        GetDlgItemText(IDC_SUMMARY, m_settings.result);
        return TRUE;
    }

    ImportSettings& m_settings;
};

}  // namespace

TEST_F(SheetEndToEnd, AThreePageWizardKeepsAValueOutOfRangeAndFinishesWithItsResult)
{
    ImportSettings settings;
    CSamplePage sample(settings);
    CGridPage grid(settings);
    CSummaryPage summary(settings);
    CPropertySheet wizard("Import");
    wizard.AddPage(&sample);
    wizard.AddPage(&grid);
    wizard.AddPage(&summary);
    // Wizard mode has to be set before DoModal, as it decides whether the sheet opens with Back,
    // Next and Finish or with OK, Cancel and Apply.
    wizard.SetWizardMode();

    // The script runs while DoModal is active, so the pages and settings it captures by reference
    // are still alive.
    HeadlessDialogs().Add([&](CDialog& dialog) {
        CPropertySheet& w = dynamic_cast<CPropertySheet&>(dialog);
        EXPECT_STREQ("new", TextOf(sample, IDC_SAMPLE));
        EXPECT_FALSE(w.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
        TypeText(sample, IDC_SAMPLE, "Quartz");
        ClickButton(w, ID_WIZNEXT);
        // A failed ASSERT returns from this lambda only, not from the test.
        ASSERT_EQ(&grid, w.GetActivePage());

        // Out of range: the message, and the page stays.
        TypeText(grid, IDC_STEPS, "80");
        ClickButton(w, ID_WIZNEXT);
        EXPECT_EQ(&grid, w.GetActivePage());
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_STREQ("Enter an integer between 2 and 50.", HeadlessPrompt().Messages()[0].text);
        EXPECT_EQ(CWnd::GetFocus(), grid.GetDlgItem(IDC_STEPS));

        // Back returns to the first page as it was left.
        ClickButton(w, ID_WIZBACK);
        // The grid's field still holds 80, yet Back is not refused: going back does not validate
        // the page, and the message count at the end stays at one.
        EXPECT_EQ(&sample, w.GetActivePage());
        EXPECT_STREQ("Quartz", TextOf(sample, IDC_SAMPLE));
        ClickButton(w, ID_WIZNEXT);
        TypeText(grid, IDC_STEPS, "24");
        ClickButton(w, ID_WIZNEXT);
        ASSERT_EQ(&summary, w.GetActivePage());
        EXPECT_STREQ("Quartz on a grid of 24 steps", TextOf(summary, IDC_SUMMARY));
        EXPECT_TRUE(w.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
        // On the last page Finish takes the place of Next.
        EXPECT_FALSE(w.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        ClickButton(w, ID_WIZFINISH);
    });

    EXPECT_EQ(ID_WIZFINISH, wizard.DoModal());
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Quartz", settings.sample);
    EXPECT_EQ(24, settings.steps);
    EXPECT_STREQ("Quartz on a grid of 24 steps", settings.result);
}

namespace {

// Display settings whose page applies its value at once, and is changed when its field is.
class CDisplayPage : public CPropertyPage {
public:
    CDisplayPage() : CPropertyPage(IDD_GRID_PAGE) {}

    // m_steps follows the field at each exchange, while m_applied keeps the value of the latest
    // Apply. The gap between them is what lets the test tell applied values from cancelled ones.
    int m_steps = 10;
    int m_applied = 0;
    int m_appliedTimes = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_STEPS, m_steps);
        DDV_MinMaxInt(pDX, m_steps, 2, 50);
    }
    BOOL OnApply() override
    {
        // The exchange has already run when the sheet calls this, so m_steps holds the typed
        // value.
        m_applied = m_steps;
        ++m_appliedTimes;
        return CPropertyPage::OnApply();
    }
    // Marking the page as modified is what enables the sheet's Apply button; applying clears the
    // mark again.
    void OnStepsChange() { SetModified(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDisplayPage, CPropertyPage)
ON_EN_CHANGE(IDC_STEPS, &CDisplayPage::OnStepsChange)
END_MESSAGE_MAP()

}  // namespace

TEST_F(SheetEndToEnd, ApplyAppliesOnceAndIsGreyUntilAFieldChangesAgain)
{
    ImportSettings settings;
    CDisplayPage display;
    CSamplePage sample(settings);
    CPropertySheet sheet("Display");
    sheet.AddPage(&display);
    sheet.AddPage(&sample);

    HeadlessDialogs().Add([&](CDialog& dialog) {
        // Opening the page puts the starting value 10 into the field, and that must not count as a
        // change by the user.
        EXPECT_FALSE(dialog.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        TypeText(display, IDC_STEPS, "12");
        EXPECT_TRUE(dialog.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        ClickButton(dialog, ID_APPLY_NOW);
        EXPECT_EQ(12, display.m_applied);
        EXPECT_EQ(1, display.m_appliedTimes);
        EXPECT_FALSE(dialog.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        // ClickButton throws on a disabled button, so a second Apply cannot reach OnApply and the
        // count stays at 1.
        EXPECT_THROW(ClickButton(dialog, ID_APPLY_NOW), CInvalidArgException);
        EXPECT_EQ(1, display.m_appliedTimes);

        // This change enables Apply again but is never applied, so Cancel drops it and m_applied
        // remains 12.
        TypeText(display, IDC_STEPS, "30");
        EXPECT_TRUE(dialog.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        ClickButton(dialog, IDCANCEL);
    });

    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // What was applied stays; the change after it was cancelled.
    EXPECT_EQ(12, display.m_applied);
    EXPECT_EQ(1, display.m_appliedTimes);
}
