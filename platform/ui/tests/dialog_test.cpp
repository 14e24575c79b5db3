/*
 * Runs the dialog layer from template to stored value without a screen or a user. A test queues a
 * script with HeadlessDialogs().Add and then calls DoModal; the script runs while the dialog is
 * open and plays the user by typing, clicking and pressing keys. Order matters: a dialog that
 * finds no script waiting, or whose script leaves it open, ends as cancelled. Values travel from
 * the members into the controls on opening and back on OK, through DoDataExchange, and the tests
 * then read them from the dialog object. Message boxes are recorded by HeadlessPrompt, which also
 * gives the answers, while notifications are collected as strings in m_notes so that their order
 * can be compared.
 */
#include "platform/core/exceptions.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "headlessdialogs.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/slider.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDD_SAMPLE = 300;
constexpr UINT IDD_INNER = 301;
constexpr UINT IDD_FIELDS = 302;
constexpr UINT IDD_BIG_FONT = 303;
enum : UINT {
    IDC_COUNT = 1001,
    IDC_SCALE,
    IDC_SHOW,
    // The three radio ids must stay consecutive: GetCheckedRadioButton and CheckRadioButton are
    // given the first and last id as a range.
    IDC_RED,
    IDC_GREEN,
    IDC_BLUE,
    IDC_KIND,
    IDC_MORE,
    IDC_LABEL,
    // IDC_INT to IDC_TEXT must stay unbroken, because FieldsTemplate loops over that range and
    // makes one edit field per id.
    IDC_INT = 1101,
    IDC_UINT,
    IDC_LONG,
    IDC_FLOAT,
    IDC_DOUBLE,
    IDC_TEXT,
    IDC_LIST,
    IDC_NAME,
};

// WS_VISIBLE is left out; the test that opens a modeless dialog adds it itself. DS_SETFONT goes
// with the point size and face name that the templates carry.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The item order is the tab order, so the count field, as the first tab stop, gets the focus on
// opening. WS_GROUP on Red starts the radio group and WS_GROUP on the combo box ends it; without
// the second one the group would run on into the controls after Blue. Positions and sizes are in
// dialog units, not pixels.
DialogTemplate SampleTemplate()
{
    return {IDD_SAMPLE,
            "Sample",
            DialogStyle | WS_THICKFRAME,
            10,
            20,
            200,
            120,
            8,
            "MS Shell Dlg",
            {
                {"STATIC", IDC_STATIC, "Count:", WS_VISIBLE | SS_LEFT, 7, 9, 40, 8},
                {"EDIT", IDC_COUNT, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 60, 7, 40, 14},
                {"EDIT", IDC_SCALE, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 60, 25, 40, 14},
                {"BUTTON", IDC_SHOW, "Show", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 43, 60, 10},
                {"BUTTON", IDC_RED, "Red", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 7, 57, 40, 10},
                {"BUTTON", IDC_GREEN, "Green", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 69, 40, 10},
                {"BUTTON", IDC_BLUE, "Blue", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 81, 40, 10},
                {"COMBOBOX", IDC_KIND, "", WS_VISIBLE | WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST, 60, 57, 60, 50},
                {"BUTTON", IDC_MORE, "More...", WS_VISIBLE | WS_TABSTOP, 130, 57, 50, 14},
                {"STATIC", IDC_LABEL, "", WS_VISIBLE | SS_LEFT | SS_PATHELLIPSIS, 7, 95, 100, 8},
                {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 100, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 145, 100, 50, 14},
            }};
}

// Placed at 0, 0, which makes the dialog stand in the middle of its owner instead of at a fixed
// offset as the sample does.
DialogTemplate InnerTemplate()
{
    return {IDD_INNER,
            "Inner",
            DialogStyle,
            0,
            0,
            100,
            40,
            8,
            "MS Shell Dlg",
            {
                {"EDIT", IDC_NAME, "", WS_VISIBLE | WS_TABSTOP, 7, 7, 80, 14},
                {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 24, 40, 14},
                {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 50, 24, 40, 14},
            }};
}

DialogTemplate FieldsTemplate()
{
    std::vector<DialogItem> items;
    // Rows are 16 units apart and 14 high, leaving a gap of 2: IDC_INT gets y = 7 and IDC_TEXT,
    // five ids later, y = 7 + 16 * 5 = 87.
    for (UINT id = IDC_INT; id <= IDC_TEXT; ++id)
        items.push_back({"EDIT", id, "", WS_VISIBLE | WS_TABSTOP, 7, short(7 + 16 * (id - IDC_INT)), 80, 14});
    items.push_back({"LISTBOX", IDC_LIST, "", WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 100, 7, 60, 40});
    // CBS_DROPDOWN has an edit field, so text that is not in the list can be entered. The sample's
    // CBS_DROPDOWNLIST allows a choice from the list only.
    items.push_back({"COMBOBOX", IDC_KIND, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 100, 50, 60, 40});
    items.push_back({"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 100, 40, 14});
    items.push_back({"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 150, 100, 40, 14});
    return {IDD_FIELDS, "Fields", DialogStyle, 0, 0, 200, 120, 8, "MS Shell Dlg", items};
}

// The starting values of the members are what the tests expect to see in the controls. The object
// outlives its window, so the members can be read after DoModal returns, and the same object can
// be run again.
class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(CWnd* parent = nullptr) : CDialog(IDD_SAMPLE, parent) {}

    int m_count = 5;
    float m_scale = 1.5f;
    int m_show = BST_CHECKED;
    // Index within the radio group, not a control id: 0 is Red, 1 Green, 2 Blue, and -1 means that
    // none is checked.
    int m_color = 1;
    // Index into the strings added in OnInitDialog, so 2 selects "Plane".
    int m_kind = 2;
    // Stays 0 until the question in OnMore is answered with Yes and the inner dialog has ended.
    INT_PTR m_innerResult = 0;
    CString m_innerName;
    CComboBox m_kindBox;
    // Pixels, worked out in OnInitDialog from the dialog's own font; OnSizing depends on it.
    CSize m_minimum;
    std::vector<std::string> m_notes;

protected:
    BOOL OnInitDialog() override
    {
        // Attached by hand, ahead of the DDX_Control in DoDataExchange, because the strings have
        // to be in the list before the base class loads the values. With an empty list, index 2
        // could not be selected.
        m_kindBox.SubclassDlgItem(IDC_KIND, this);
        for (const char* kind : {"Point", "Line", "Plane"})
            m_kindBox.AddString(kind);
        // The same 200 by 120 units as the template, so the dialog opens exactly at its minimum
        // size and the drag test can compare against its starting rectangle.
        CRect minimum(0, 0, 200, 120);
        MapDialogRect(&minimum);
        m_minimum = minimum.Size();
        return CDialog::OnInitDialog();
    }
    // Serves both directions, loading the controls and saving from them. Each DDV call must
    // directly follow the DDX call for its field, since a failed check reports on, and returns the
    // focus to, the field exchanged last. A failure also ends the exchange, so one OK raises one
    // message at most.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_KIND, m_kindBox);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 0, 9999);
        DDX_Text(pDX, IDC_SCALE, m_scale);
        DDV_MinMaxFloat(pDX, m_scale, 0.1f, 10.0f);
        DDX_Check(pDX, IDC_SHOW, m_show);
        // Names only the first button of the group; the rest are found through the WS_GROUP styles
        // in the template.
        DDX_Radio(pDX, IDC_RED, m_color);
        DDX_CBIndex(pDX, IDC_KIND, m_kind);
    }
    void OnCountChange() { m_notes.push_back("count changed"); }
    void OnCountKillFocus() { m_notes.push_back("count left"); }
    // Reads the selection back from the control, which already holds the new index when the
    // notification arrives: choosing the first item notes "kind 0".
    void OnKindChange() { m_notes.push_back("kind " + std::to_string(m_kindBox.GetCurSel())); }
    void OnShow() { m_notes.push_back("show clicked"); }
    void OnMore()
    {
        if (AfxMessageBox("Ask for a name?", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // Has no message map of its own and relies on the OK and Cancel handling of CDialog. It
        // writes through a pointer to the outer dialog's m_innerName, which is valid throughout
        // because DoModal returns before the outer dialog can go away.
        struct CInnerDlg : CDialog {
            CString* name;
            CInnerDlg(CWnd* parent, CString* target) : CDialog(IDD_INNER, parent), name(target) {}
            void DoDataExchange(CDataExchange* pDX) override
            {
                DDX_Text(pDX, IDC_NAME, *name);
                // Works twice: on loading it limits typing to 8 characters, and on saving it
                // rejects longer text that the program put in itself.
                DDV_MaxChars(pDX, *name, 8);
            }
        } inner(this, &m_innerName);
        m_innerResult = inner.DoModal();
    }
    // Changes the proposed rectangle in place before the window takes it. Only the edge being
    // dragged may move; shifting the opposite one would make the whole window slide along once the
    // minimum is reached.
    void OnSizing(UINT side, LPRECT rect)
    {
        // The minimum size: the dragged edge gives way.
        if (rect->right - rect->left < m_minimum.cx) {
            // With a minimum width of 300, dragging the left edge to 50 pixels from the right puts
            // left back at right - 300. Other sides correct the right edge instead.
            if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT)
                rect->left = rect->right - m_minimum.cx;
            else
                rect->right = rect->left + m_minimum.cx;
        }
        // Height is checked on its own, so a corner drag can have one direction accepted and the
        // other corrected.
        if (rect->bottom - rect->top < m_minimum.cy) {
            if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT)
                rect->top = rect->bottom - m_minimum.cy;
            else
                rect->bottom = rect->top + m_minimum.cy;
        }
    }
    void OnSize(UINT, int cx, int cy) { m_notes.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }

    DECLARE_MESSAGE_MAP()
};

// Control notifications are matched by code and control id. The scale field has no entry, so
// typing there leaves no note.
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
ON_EN_CHANGE(IDC_COUNT, &CSampleDlg::OnCountChange)
ON_EN_KILLFOCUS(IDC_COUNT, &CSampleDlg::OnCountKillFocus)
ON_CBN_SELCHANGE(IDC_KIND, &CSampleDlg::OnKindChange)
ON_BN_CLICKED(IDC_SHOW, &CSampleDlg::OnShow)
ON_BN_CLICKED(IDC_MORE, &CSampleDlg::OnMore)
ON_WM_SIZING()
ON_WM_SIZE()
END_MESSAGE_MAP()

class CFieldsDlg : public CDialog {
public:
    CFieldsDlg() : CDialog(IDD_FIELDS) {}

    int m_int = 0;
    // Starts at 1 because 0 is outside the range checked below. Untouched fields are checked on OK
    // as well, so a bad default here would fail before the fields that come after it are reached.
    UINT m_uint = 1;
    long m_long = 0;
    float m_float = 0;
    double m_double = 0;
    CString m_text;
    int m_listIndex = 1;
    CString m_kind = "Li";
    std::vector<std::string> m_notes;

protected:
    BOOL OnInitDialog() override
    {
        // The static_casts count on the template's LISTBOX and COMBOBOX items having been created
        // as these very classes, so GetDlgItem returns the real objects.
        CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
        CComboBox* kind = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
        // Neither control has a sort style, so the indexes follow this order: H is 0, He 1, Li 2
        // and Be 3.
        for (const char* item : {"H", "He", "Li", "Be"}) {
            list->AddString(item);
            kind->AddString(item);
        }
        // Comes after the lists are filled, because loading selects an item by index in one and by
        // text in the other.
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_INT, m_int);
        // Reached only if the text could be read as an int. "-129" is read and fails here, while
        // "99999999999" does not fit an int and already fails in DDX_Text.
        DDV_MinMaxInt(pDX, m_int, -128, 127);
        DDX_Text(pDX, IDC_UINT, m_uint);
        DDV_MinMaxUInt(pDX, m_uint, 1, 4);
        DDX_Text(pDX, IDC_LONG, m_long);
        DDV_MinMaxLong(pDX, m_long, -100000, 100000);
        DDX_Text(pDX, IDC_FLOAT, m_float);
        DDX_Text(pDX, IDC_DOUBLE, m_double);
        // The bound itself is displayed with 15 digits, as 0.333333333333333. That is slightly
        // below 1.0 / 3, so a field loaded with the bound passes when it is read back.
        DDV_MinMaxDouble(pDX, m_double, -900, 1.0 / 3);
        DDX_Text(pDX, IDC_TEXT, m_text);
        DDV_MaxChars(pDX, m_text, 8);
        DDX_LBIndex(pDX, IDC_LIST, m_listIndex);
        // Loading selects the item that matches regardless of case, or puts the text in the edit
        // field if there is none. Saving takes the field's text, so "be" comes back as "Be".
        DDX_CBString(pDX, IDC_KIND, m_kind);
    }
    void OnListChange() { m_notes.push_back("list changed"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldsDlg, CDialog)
ON_LBN_SELCHANGE(IDC_LIST, &CFieldsDlg::OnListChange)
END_MESSAGE_MAP()

class DialogTest : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        // The installed templates are shared state outside the fixture, hence the empty set in
        // TearDown. Tests that need a different template install their own set over this one.
        InstallDialogTemplates({SampleTemplate(), InnerTemplate(), FieldsTemplate()});
    }
    void TearDown() override
    {
        InstallDialogTemplates({});
        HeadlessDialogTest::TearDown();
    }
};

TEST_F(DialogTest, ValuesArePresetCheckedOnOkAndReturned)
{
    CSampleDlg dialog;
    HeadlessDialogs().Add(IDD_SAMPLE, [](CDialog& d) {
        EXPECT_STREQ("5", TextOf(d, IDC_COUNT));
        EXPECT_STREQ("1.5", TextOf(d, IDC_SCALE));
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_SHOW));
        EXPECT_EQ(int(IDC_GREEN), d.GetCheckedRadioButton(IDC_RED, IDC_BLUE));
        EXPECT_STREQ("Plane", TextOf(d, IDC_KIND));
        // The first tab stop has the focus, its text selected.
        ASSERT_EQ(d.GetDlgItem(IDC_COUNT), CWnd::GetFocus());

        // Above the maximum of 9999 on purpose, so that the first OK is refused. The other changes
        // are valid and must survive the refusal.
        TypeText(d, IDC_COUNT, "12000");
        TypeText(d, IDC_SCALE, "2.25");
        ClickButton(d, IDC_SHOW);
        ClickButton(d, IDC_BLUE);
        ChooseItem(d, IDC_KIND, 0);
        ClickButton(d, IDOK);
        // The range message; the dialog stays open with the field's text selected.
        EXPECT_TRUE(d.IsRunningModal());
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_STREQ("Enter an integer between 0 and 9999.", HeadlessPrompt().Messages()[0].text);
        // A value out of range comes with the exclamation icon; text that cannot be read as a
        // number comes with plain MB_OK.
        EXPECT_EQ(MB_ICONEXCLAMATION, HeadlessPrompt().Messages()[0].type);
        ASSERT_EQ(d.GetDlgItem(IDC_COUNT), CWnd::GetFocus());
        int start = -1, end = -1;
        static_cast<CEdit*>(d.GetDlgItem(IDC_COUNT))->GetSel(start, end);
        EXPECT_EQ(0, start);
        // The selection covers the five characters of "12000", so the next typing replaces them.
        EXPECT_EQ(5, end);

        TypeText(d, IDC_COUNT, "20");
        // The focus is in an edit field, so Enter goes to the default button, OK.
        PressKey(d, VK_RETURN);
        EXPECT_FALSE(d.IsRunningModal());
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // Proves that the script ran. Otherwise the expectations inside it would be skipped without a
    // failure.
    EXPECT_EQ(0u, HeadlessDialogs().PendingScripts());
    EXPECT_EQ(20, dialog.m_count);
    EXPECT_FLOAT_EQ(2.25f, dialog.m_scale);
    EXPECT_EQ(BST_UNCHECKED, dialog.m_show);
    EXPECT_EQ(2, dialog.m_color);
    EXPECT_EQ(0, dialog.m_kind);
    EXPECT_EQ(nullptr, dialog.GetSafeHwnd());
    // The notifications reached the dialog's message map in the order the user caused them.
    const std::vector<std::string> notes = {"count changed", "count left", "show clicked", "kind 0", "count changed"};
    // Filling the controls on opening adds no note, and each TypeText adds one. The focus leaves
    // the count field with a note only once: closing the dialog with Enter while the field has the
    // focus adds none.
    EXPECT_EQ(notes, dialog.m_notes);
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(IDD_SAMPLE, HeadlessDialogs().Runs()[0].templateId);
    EXPECT_STREQ("Sample", HeadlessDialogs().Runs()[0].caption);
    EXPECT_TRUE(HeadlessDialogs().Runs()[0].scripted);
    EXPECT_EQ(IDOK, HeadlessDialogs().Runs()[0].result);
}

TEST_F(DialogTest, EscapeCancelsAndLeavesTheValuesAlone)
{
    CSampleDlg dialog;
    HeadlessDialogs().Add([](CDialog& d) {
        // 77 is within the range, so only the cancelling can keep it out of m_count.
        TypeText(d, IDC_COUNT, "77");
        ClickButton(d, IDC_RED);
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(5, dialog.m_count);
    EXPECT_EQ(1, dialog.m_color);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(DialogTest, UnscriptedDialogsAreRecordedAndCancelled)
{
    CSampleDlg dialog;
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // A script that leaves its dialog open ends it the same way.
    HeadlessDialogs().Add(IDD_SAMPLE, [](CDialog& d) { TypeText(d, IDC_COUNT, "99"); });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(5, dialog.m_count);
    ASSERT_EQ(2u, HeadlessDialogs().Runs().size());
    EXPECT_FALSE(HeadlessDialogs().Runs()[0].scripted);
    EXPECT_EQ(IDCANCEL, HeadlessDialogs().Runs()[0].result);
    EXPECT_TRUE(HeadlessDialogs().Runs()[1].scripted);

    // No template: no dialog.
    CDialog missing(999);
    // -1 tells a dialog that could not be made from one that was cancelled, and no run is recorded
    // for it.
    EXPECT_EQ(-1, missing.DoModal());
    EXPECT_EQ(2u, HeadlessDialogs().Runs().size());
}

// Follows two levels of modal dialogs with message boxes between them, in which each script and
// each answer has to reach the right window.
TEST_F(DialogTest, ScriptsAnswerNestedDialogsAndMessageBoxes)
{
    CWnd owner;
    ASSERT_TRUE(owner.Create("", "Main", WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0));
    CSampleDlg dialog(&owner);
    // The template's script comes first; the inner dialog takes the one queued in order.
    HeadlessDialogs().Add([&owner](CDialog& inner) {
        EXPECT_EQ(IDD_INNER, inner.GetTemplateID());
        // The inner dialog's parent is the sample dialog, yet the main window stays disabled until
        // the outer dialog ends.
        EXPECT_FALSE(owner.IsWindowEnabled());
        // Typing stops at the limit; the program's own text does not.
        TypeText(inner, IDC_NAME, "much too long");
        EXPECT_STREQ("much too", TextOf(inner, IDC_NAME));
        // Text set by the program gets past the typing limit, so the 13 characters reach the
        // length check on OK.
        inner.SetDlgItemText(IDC_NAME, "much too long");
        ClickButton(inner, IDOK);
        EXPECT_STREQ("Enter no more than 8 characters.", HeadlessPrompt().Messages().back().text);
        TypeText(inner, IDC_NAME, "quartz");
        ClickButton(inner, IDOK);
    });
    HeadlessDialogs().Add(IDD_SAMPLE, [](CDialog& d) {
        // Answers are used up in order: the first click gets No and opens nothing, the second gets
        // Yes and opens the inner dialog.
        HeadlessPrompt().Answer({IDNO, IDYES});
        ClickButton(d, IDC_MORE);
        ClickButton(d, IDC_MORE);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(IDOK, dialog.m_innerResult);
    EXPECT_STREQ("quartz", dialog.m_innerName);
    const auto& boxes = HeadlessPrompt().Messages();
    // Two questions and the message about the 8 characters.
    ASSERT_EQ(3u, boxes.size());
    EXPECT_STREQ("Ask for a name?", boxes[0].text);
    EXPECT_EQ(IDNO, boxes[0].answer);
    EXPECT_EQ(IDYES, boxes[1].answer);
    ASSERT_EQ(2u, HeadlessDialogs().Runs().size());
    // Runs are listed in the order of opening, so the outer dialog comes first although it ends
    // last.
    EXPECT_EQ(IDD_SAMPLE, HeadlessDialogs().Runs()[0].templateId);
    EXPECT_EQ(IDD_INNER, HeadlessDialogs().Runs()[1].templateId);
}

// Records the WM_ENTERIDLE messages that a modal dialog sends to its owner while it waits for
// input.
class COwnerWnd : public CWnd {
public:
    std::vector<std::pair<UINT, CWnd*>> m_idle;

protected:
    void OnEnterIdle(UINT why, CWnd* who) { m_idle.emplace_back(why, who); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

TEST_F(DialogTest, TheOwnerLearnsThatAModalDialogWaits)
{
    COwnerWnd owner;
    ASSERT_TRUE(owner.Create("", "Main", WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    CSampleDlg dialog(&owner);
    HeadlessDialogs().Add([&owner](CDialog& d) {
        // The message has been sent by the time the script starts, and the count after DoModal
        // shows that ending the dialog sends no second one.
        ASSERT_EQ(1u, owner.m_idle.size());
        EXPECT_EQ(MSGF_DIALOGBOX, owner.m_idle[0].first);
        EXPECT_EQ(&d, owner.m_idle[0].second);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(1u, owner.m_idle.size());
}

// The keyboard goes back to the window that had it once the dialog has gone, or to the owner when
// that window went while the dialog ran: left with the dialog's destroyed controls, it would leave
// the owner's keys and accelerators to nobody.
TEST_F(DialogTest, TheFocusGoesBackWhereItWasWhenTheDialogEnds)
{
    for (const bool viewGoes : {false, true}) {
        SCOPED_TRACE(viewGoes ? "the view goes meanwhile" : "the view stays");
        COwnerWnd owner;
        ASSERT_TRUE(owner.Create("", "Main", WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        CWnd view;
        ASSERT_TRUE(view.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &owner, 1));
        view.SetFocus();
        CSampleDlg dialog(&owner);
        HeadlessDialogs().Add([&](CDialog& d) {
            // On opening, the focus goes to a control inside the dialog, so it is the focused
            // window's parent that is compared.
            EXPECT_EQ(&d, CWnd::GetFocus()->GetParent());
            if (viewGoes)
                view.DestroyWindow();
            ClickButton(d, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(viewGoes ? static_cast<CWnd*>(&owner) : &view, CWnd::GetFocus());
    }
}

TEST_F(DialogTest, FieldsThatFailShowTheFrameworksMessageAndKeepTheFocus)
{
    // The type column shows which stage refuses the text: MB_OK for text that cannot be read,
    // MB_ICONEXCLAMATION for a value that is read but breaks a range or length rule. "1e39" counts
    // as unreadable because it is beyond the largest float, about 3.4e38.
    const struct {
        UINT id;
        const char* text;
        const char* message;
        UINT type;
    } cases[] = {
        {IDC_INT, "abc", "Enter an integer.", MB_OK},
        {IDC_INT, "", "Enter an integer.", MB_OK},
        {IDC_INT, "12x", "Enter an integer.", MB_OK},
        {IDC_INT, "1.5", "Enter an integer.", MB_OK},
        {IDC_INT, "99999999999", "Enter an integer.", MB_OK},
        {IDC_INT, "-129", "Enter an integer between -128 and 127.", MB_ICONEXCLAMATION},
        {IDC_UINT, "-1", "Enter a positive integer.", MB_OK},
        {IDC_UINT, "5", "Enter an integer between 1 and 4.", MB_ICONEXCLAMATION},
        {IDC_UINT, "0", "Enter an integer between 1 and 4.", MB_ICONEXCLAMATION},
        {IDC_LONG, "100001", "Enter an integer between -100000 and 100000.", MB_ICONEXCLAMATION},
        {IDC_FLOAT, "x", "Enter a number.", MB_OK},
        {IDC_FLOAT, "1e39", "Enter a number.", MB_OK},
        {IDC_FLOAT, "inf", "Enter a number.", MB_OK},
        {IDC_FLOAT, "0x10", "Enter a number.", MB_OK},
        {IDC_DOUBLE, "1e", "Enter a number.", MB_OK},
        {IDC_DOUBLE, ".", "Enter a number.", MB_OK},
        {IDC_DOUBLE, "0.5", "Enter a number between -900 and 0.333333333333333.", MB_ICONEXCLAMATION},
        {IDC_TEXT, "123456789", "Enter no more than 8 characters.", MB_ICONEXCLAMATION},
    };
    for (const auto& c : cases) {
        // Messages pile up across dialogs, so without this the count of one per case would fail
        // from the second case on.
        HeadlessPrompt().Clear();
        CFieldsDlg dialog;
        HeadlessDialogs().Add([&c](CDialog& d) {
            // Put in as the program would, past the limit DDV_MaxChars sets for typing.
            d.SetDlgItemText(c.id, c.text);
            ClickButton(d, IDOK);
            EXPECT_TRUE(d.IsRunningModal());
            // Clicking OK moved the focus to the button; the failed exchange has to bring it back
            // to the field.
            EXPECT_EQ(d.GetDlgItem(c.id), CWnd::GetFocus());
        });
        // The script ends with the dialog still open, which cancels it.
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << c.text;
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.text;
        EXPECT_STREQ(c.message, HeadlessPrompt().Messages()[0].text) << c.text;
        EXPECT_EQ(c.type, HeadlessPrompt().Messages()[0].type) << c.text;
    }
}

TEST_F(DialogTest, TextFieldsReadEveryKindOfValue)
{
    CFieldsDlg dialog;
    dialog.m_float = 0.1f;
    dialog.m_double = 1.0 / 3;
    dialog.m_uint = 3;
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_STREQ("0.1", TextOf(d, IDC_FLOAT));
        EXPECT_STREQ("0.333333333333333", TextOf(d, IDC_DOUBLE));
        EXPECT_STREQ("3", TextOf(d, IDC_UINT));
        EXPECT_EQ(1, static_cast<CListBox*>(d.GetDlgItem(IDC_LIST))->GetCurSel());
        EXPECT_EQ(2, static_cast<CComboBox*>(d.GetDlgItem(IDC_KIND))->GetCurSel());
        // The values sit on the edges of the allowed ranges: the lowest int and long, the highest
        // unsigned value and a text of exactly 8 characters. Blanks around a number are accepted.
        TypeText(d, IDC_INT, " -128 ");
        TypeText(d, IDC_UINT, "4");
        TypeText(d, IDC_LONG, "-100000");
        TypeText(d, IDC_FLOAT, "+2.5e-3");
        TypeText(d, IDC_DOUBLE, "-0");
        TypeText(d, IDC_TEXT, "12345678");
        ChooseItem(d, IDC_LIST, 3);
        TypeText(d, IDC_KIND, "Na");
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(-128, dialog.m_int);
    EXPECT_EQ(4u, dialog.m_uint);
    EXPECT_EQ(-100000, dialog.m_long);
    EXPECT_FLOAT_EQ(0.0025f, dialog.m_float);
    // "-0" may be stored as negative zero, which compares equal to 0.0.
    EXPECT_EQ(0.0, dialog.m_double);
    EXPECT_STREQ("12345678", dialog.m_text);
    EXPECT_EQ(3, dialog.m_listIndex);
    EXPECT_STREQ("Na", dialog.m_kind);
    // One note, from the script's choice; selecting index 1 on loading does not notify.
    EXPECT_EQ(std::vector<std::string>{"list changed"}, dialog.m_notes);
}

TEST_F(DialogTest, ComboStringsSelectTheirItemOrFillTheField)
{
    CFieldsDlg dialog;
    dialog.m_kind = "be";
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_EQ(3, static_cast<CComboBox*>(d.GetDlgItem(IDC_KIND))->GetCurSel());
        EXPECT_STREQ("Be", TextOf(d, IDC_KIND));
        // The limit DDV_MaxChars set on loading cuts what is typed.
        TypeText(d, IDC_TEXT, "1234567890");
        EXPECT_STREQ("12345678", TextOf(d, IDC_TEXT));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Be", dialog.m_kind);

    // The same object runs a second time. Its controls are new, and OnInitDialog fills their lists
    // again.
    dialog.m_kind = "Uranium";
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_EQ(CB_ERR, static_cast<CComboBox*>(d.GetDlgItem(IDC_KIND))->GetCurSel());
        EXPECT_STREQ("Uranium", TextOf(d, IDC_KIND));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Uranium", dialog.m_kind);
}

TEST_F(DialogTest, SizesComeFromTheTemplateFontInDialogUnits)
{
    CSampleDlg dialog;
    HeadlessDialogs().Add([](CDialog& d) {
        const CSize units = d.GetBaseUnits();
        EXPECT_GT(units.cx, 3);
        EXPECT_GT(units.cy, units.cx);
        // A base unit spans 4 dialog units across and 8 down, so a rectangle of 4 by 8 maps to
        // exactly one base unit each way.
        CRect rect(0, 0, 4, 8);
        d.MapDialogRect(&rect);
        EXPECT_EQ(CRect(0, 0, units.cx, units.cy), rect);
        // The dialog and each control have their template rectangles in pixels.
        CRect expected(10, 20, 210, 140), actual;
        d.MapDialogRect(&expected);
        d.GetWindowRect(&actual);
        EXPECT_EQ(expected, actual);
        const CPoint corner = CRect(actual).TopLeft();
        // The template's 60, 25, 40, 14 written as edges: 60 + 40 = 100 and 25 + 14 = 39. The
        // offset from the window corner assumes that the caption takes no space from the client
        // area here.
        expected = CRect(60, 25, 100, 39);
        d.MapDialogRect(&expected);
        expected.OffsetRect(corner);
        d.GetDlgItem(IDC_SCALE)->GetWindowRect(&actual);
        EXPECT_EQ(expected, actual);

        // A larger font gives larger units.
        DialogTemplate big = InnerTemplate();
        big.pointSize = 12;
        // Measured straight from the template's font, with no second dialog opened.
        const CSize bigUnits = MeasureDialogFont(DialogFont(big)).baseUnits;
        EXPECT_GT(bigUnits.cx, units.cx);
        EXPECT_GT(bigUnits.cy, units.cy);
        // The font is the template's.
        LOGFONTA font;
        d.GetDlgItem(IDC_COUNT)->GetFont()->GetLogFont(&font);
        // A negative height gives the character height without the internal leading: 8 points at
        // 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11.
        EXPECT_EQ(-11, font.lfHeight);
        EXPECT_STREQ("MS Shell Dlg", font.lfFaceName);
    });
    dialog.DoModal();
    EXPECT_EQ(1u, HeadlessDialogs().Runs().size());
}

TEST_F(DialogTest, TabMovesTheFocusThroughTheTabStopsAndTellsTheFields)
{
    CSampleDlg dialog;
    HeadlessDialogs().Add([&dialog](CDialog& d) {
        // The scale field is the next tab stop after count; disabled, it has to be passed over in
        // favour of the check box.
        d.GetDlgItem(IDC_SCALE)->EnableWindow(FALSE);
        PressKey(d, VK_TAB);
        EXPECT_EQ(d.GetDlgItem(IDC_SHOW), CWnd::GetFocus());
        EXPECT_EQ(std::vector<std::string>{"count left"}, dialog.m_notes);
        PressKey(d, VK_TAB);
        // Tab lands on Red although Green is the checked button, since only Red has WS_TABSTOP in
        // its group.
        EXPECT_EQ(d.GetDlgItem(IDC_RED), CWnd::GetFocus());
        FocusControl(d, IDCANCEL);
        // Cancel is the last item, so Tab wraps round to the first tab stop.
        PressKey(d, VK_TAB);
        EXPECT_EQ(d.GetDlgItem(IDC_COUNT), CWnd::GetFocus());
        // Enter on a focused push button presses that button, not the default one.
        FocusControl(d, IDCANCEL);
        PressKey(d, VK_RETURN);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // The dialog had no owner and no window had the focus before it, so there is nothing to give
    // the focus back to.
    EXPECT_EQ(nullptr, CWnd::GetFocus());
}

TEST_F(DialogTest, ScriptsThatReachForMissingOrDisabledControlsThrow)
{
    CSampleDlg dialog;
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_THROW(ClickButton(d, 4242), CInvalidArgException);
        EXPECT_THROW(TypeText(d, IDC_KIND, "Point"), CInvalidArgException);  // a drop-down list
        // The list holds three strings, so 3 is the first index past the end.
        EXPECT_THROW(ChooseItem(d, IDC_KIND, 3), CInvalidArgException);
        d.GetDlgItem(IDOK)->EnableWindow(FALSE);
        EXPECT_THROW(ClickButton(d, IDOK), CInvalidArgException);
        // Enter with the default button disabled does nothing.
        PressKey(d, VK_RETURN);
        EXPECT_TRUE(d.IsRunningModal());
        ClickButton(d, IDC_MORE);  // the box is not answered: "No" is its default button
        // Leaves the script with the dialog still open. DoModal has to destroy the window before
        // the exception goes on to the caller, or the second run below could not create it.
        throw CInvalidArgException();
    });
    EXPECT_THROW(dialog.DoModal(), CInvalidArgException);
    // The dialog is gone and can run again.
    EXPECT_EQ(nullptr, dialog.GetSafeHwnd());
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDOK); });
    EXPECT_EQ(IDOK, dialog.DoModal());
}

TEST_F(DialogTest, RadioGroupsByIdAndByGroup)
{
    CSampleDlg dialog;
    dialog.m_color = -1;
    HeadlessDialogs().Add([](CDialog& d) {
        // 0 means that no button in the range is checked, which is how m_color = -1 is loaded.
        EXPECT_EQ(0, d.GetCheckedRadioButton(IDC_RED, IDC_BLUE));
        d.CheckRadioButton(IDC_RED, IDC_BLUE, IDC_RED);
        EXPECT_EQ(int(IDC_RED), d.GetCheckedRadioButton(IDC_RED, IDC_BLUE));
        // A click clears the others through the group styles, whereas CheckRadioButton above works
        // from the range of ids.
        ClickButton(d, IDC_GREEN);
        EXPECT_EQ(BST_UNCHECKED, d.IsDlgButtonChecked(IDC_RED));
        // The check box before the group is not part of it.
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_SHOW));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(1, dialog.m_color);
}

TEST_F(DialogTest, DlgItemIntReadsWholeNumbersOnly)
{
    CWnd parent, field;
    ASSERT_TRUE(parent.Create("", "", 0, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(field.Create("EDIT", "", WS_CHILD, CRect(0, 0, 50, 20), &parent, 7));
    // 4294967295 is the largest 32-bit unsigned value and so fails only as signed; 2147483648 is
    // one more than the largest signed value. Blanks around the number are allowed, a leading plus
    // sign is not.
    const struct {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    } cases[] = {
        {"42", TRUE, TRUE, 42},         {" -17 ", TRUE, TRUE, UINT(-17)},
        {"-17", FALSE, FALSE, 0},       {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967295", TRUE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},        {"", TRUE, FALSE, 0},
        {"+5", TRUE, FALSE, 0},
    };
    for (const auto& c : cases) {
        parent.SetDlgItemText(7, c.text);
        // Neither TRUE nor FALSE, so the comparison also shows that the call wrote to it.
        BOOL translated = -1;
        EXPECT_EQ(c.value, parent.GetDlgItemInt(7, &translated, c.isSigned)) << c.text;
        EXPECT_EQ(c.translated, translated) << c.text;
    }
    parent.SetDlgItemInt(7, UINT(-3));
    EXPECT_STREQ("-3", TextOf(parent, 7));
    // The same bits read as unsigned: 2^32 - 3 = 4294967293.
    parent.SetDlgItemInt(7, UINT(-3), FALSE);
    EXPECT_STREQ("4294967293", TextOf(parent, 7));
    BOOL translated = TRUE;
    // A control that does not exist reads as 0, so only the flag tells it from a field that holds
    // 0.
    EXPECT_EQ(0u, parent.GetDlgItemInt(99, &translated));
    EXPECT_FALSE(translated);
}

TEST_F(DialogTest, DraggingABorderKeepsTheMinimumSize)
{
    CSampleDlg dialog;
    HeadlessDialogs().Add([&dialog](CDialog& d) {
        CRect start;
        d.GetWindowRect(&start);
        CRect dragged = start;
        // Narrower than the minimum. OnSizing puts the left edge back, and as the dialog opened at
        // its minimum, the result is the starting rectangle.
        dragged.left = dragged.right - 50;
        DragBorder(d, WMSZ_LEFT, dragged);
        CRect now;
        d.GetWindowRect(&now);
        EXPECT_EQ(start, now);
        dragged = start;
        dragged.right += 40;
        dragged.bottom = dragged.top + 10;
        DragBorder(d, WMSZ_BOTTOMRIGHT, dragged);
        d.GetWindowRect(&now);
        // The width grows by 40 as asked, while the height of 10 is raised to the minimum by
        // moving the bottom edge back.
        EXPECT_EQ(CRect(start.left, start.top, start.right + 40, start.bottom), now);
        // Relies on the headless window reporting its full size to OnSize, with no border taken
        // off.
        EXPECT_EQ("size " + std::to_string(now.Width()) + "x" + std::to_string(now.Height()), dialog.m_notes.back());
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
}

TEST_F(DialogTest, ModelessDialogsStayUntilDestroyed)
{
    DialogTemplate visible = SampleTemplate();
    // A modeless dialog is shown on creation only if its template asks for it.
    visible.style |= WS_VISIBLE;
    InstallDialogTemplates({visible});
    CSampleDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.IsRunningModal());
    EXPECT_STREQ("5", TextOf(dialog, IDC_COUNT));
    // Refused because the object already has a window.
    EXPECT_FALSE(dialog.Create(IDD_SAMPLE));
    TypeText(dialog, IDC_COUNT, "abc");
    PressKey(dialog, VK_RETURN);
    EXPECT_STREQ("Enter an integer.", HeadlessPrompt().Messages().back().text);
    EXPECT_TRUE(dialog.IsWindowVisible());
    TypeText(dialog, IDC_COUNT, "6");
    PressKey(dialog, VK_RETURN);
    EXPECT_EQ(6, dialog.m_count);
    // Ending a modeless dialog stores the values and the result and hides the window, but leaves
    // it in existence, so it takes DestroyWindow to remove it.
    EXPECT_EQ(IDOK, dialog.GetModalResult());
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    dialog.DestroyWindow();
    // The window is gone by now, so it is the unknown template id that makes this fail.
    EXPECT_FALSE(dialog.Create(4711));
}

TEST_F(DialogTest, UnknownControlClassesMakeNoDialog)
{
    DialogTemplate odd = InnerTemplate();
    odd.items.push_back({"NoSuchClass", 9, "", 0, 0, 0, 10, 10});
    InstallDialogTemplates({odd});
    CDialog dialog(IDD_INNER);
    // One control that cannot be created is enough to stop the whole dialog, with the same -1 as
    // for a missing template.
    EXPECT_EQ(-1, dialog.DoModal());
    RegisterControlClass("NoSuchClass", [] { return std::unique_ptr<CWnd>(new CStatic); });
    // With the class registered the dialog opens, and having no script it is cancelled.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(DialogTest, SlidersAndSpinsComeFromTemplates)
{
    DialogTemplate withBars = InnerTemplate();
    withBars.items.push_back({"msctls_trackbar32", 21, "", WS_VISIBLE, 0, 0, 60, 12});
    withBars.items.push_back({"msctls_updown32", 22, "", WS_VISIBLE, 0, 20, 10, 14});
    InstallDialogTemplates({withBars});
    CDialog dialog(IDD_INNER);
    HeadlessDialogs().Add([](CDialog& d) {
        // The dynamic_cast checks that the class name in the template produced the matching
        // control type, not a plain CWnd.
        auto* slider = dynamic_cast<CSliderCtrl*>(d.GetDlgItem(21));
        ASSERT_NE(nullptr, slider);
        EXPECT_EQ(100, slider->GetRangeMax());
        slider->SetPos(140);
        // Positions are held to the range: 140 stops at the default maximum of 100, and -150 below
        // stops at -99.
        EXPECT_EQ(100, slider->GetPos());
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(d.GetDlgItem(22));
        ASSERT_NE(nullptr, spin);
        spin->SetRange32(-99, 99);
        spin->SetPos32(-150);
        EXPECT_EQ(-99, spin->GetPos32());
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
}

TEST_F(DialogTest, PathLabelsShortenWithAnEllipsis)
{
    // The factory is shared by all windows, so the previous one is kept and put back at the end;
    // otherwise later tests would go on using recording contexts.
    const WindowDCFactory previous =
        SetWindowDCFactory([](int w, int h) { return std::make_unique<CRecordingDC>(w, h); });
    CSampleDlg dialog;
    HeadlessDialogs().Add([](CDialog& d) {
        CStatic* label = static_cast<CStatic*>(d.GetDlgItem(IDC_LABEL));
        ASSERT_NE(nullptr, label);
        // 100 dialog units wide; the recording context draws 11-pixel text 7 pixels a character.
        CRect client;
        label->GetClientRect(&client);
        const int fits = client.Width() / 7;
        const CString path = "/data/jobs/quartz/structure.vsf";
        // Guards the test itself: if the 31 characters fitted, nothing would be shortened and the
        // checks below would prove nothing.
        ASSERT_GT(path.GetLength(), fits);
        label->SetWindowText(path);
        const CString shown = label->GetShownText();
        EXPECT_LE(shown.GetLength(), fits);
        // The file name is kept whole and the directories before it give way.
        EXPECT_NE(-1, shown.Find(".../structure.vsf"));
        CString whole;
        label->GetWindowText(whole);
        // Only the drawn text is shortened; the window text stays complete.
        EXPECT_STREQ(path, whole);
        label->SetWindowText("/a.vsf");
        EXPECT_STREQ("/a.vsf", label->GetShownText());
    });
    dialog.DoModal();
    SetWindowDCFactory(previous);
}

TEST_F(DialogTest, ATemplateAtTheOriginStandsInTheMiddleOfItsOwnerWithinTheScreen)
{
    // The dialog is local to the lambda and goes away on return, so each placement starts fresh
    // and only the rectangle is kept.
    const auto placed = [](const DialogTemplate& shape, CWnd* owner) {
        CDialog dialog;
        EXPECT_TRUE(dialog.CreateIndirect(shape, owner));
        CRect rect;
        dialog.GetWindowRect(&rect);
        return rect;
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CWnd owner;
    ASSERT_TRUE(owner.Create("", "Owner", WS_VISIBLE, CRect(100, 50, 740, 530), nullptr, 0));
    const CRect centred = placed(InnerTemplate(), &owner);
    // The owner is 740 - 100 = 640 wide and 530 - 50 = 480 high; half of the space left over goes
    // on each side.
    EXPECT_EQ(100 + (640 - centred.Width()) / 2, centred.left);
    EXPECT_EQ(50 + (480 - centred.Height()) / 2, centred.top);
    EXPECT_GT(centred.Width(), 100);

    // Without an owner, in the middle of the screen; an owner off the screen's edge puts it at
    // the edge.
    const CRect alone = placed(InnerTemplate(), nullptr);
    EXPECT_EQ((screenWidth - alone.Width()) / 2, alone.left);
    EXPECT_EQ((screenHeight - alone.Height()) / 2, alone.top);
    // The owner's centre is now 10 pixels from the right edge of the screen and above its top, so
    // centring alone would put the dialog partly outside.
    owner.MoveWindow(screenWidth - 60, -200, 100, 100);
    const CRect edge = placed(InnerTemplate(), &owner);
    EXPECT_EQ(screenWidth - edge.Width(), edge.left);
    EXPECT_EQ(0, edge.top);

    // A template placed elsewhere stands where it says, from the owner's corner.
    owner.MoveWindow(100, 50, 640, 480);
    const CRect given = placed(SampleTemplate(), &owner);
    CRect offset(10, 20, 10, 20);
    // Created only to have a dialog with the template's font, which MapDialogRect needs to turn
    // 10, 20 into pixels.
    CDialog measure;
    ASSERT_TRUE(measure.CreateIndirect(SampleTemplate(), nullptr));
    measure.MapDialogRect(&offset);
    EXPECT_EQ(CPoint(100 + offset.left, 50 + offset.top), given.TopLeft());
}

}  // namespace
