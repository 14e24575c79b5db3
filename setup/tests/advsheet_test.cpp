// The advanced-settings sheet played headless: the four pages show the expert parameters'
// defaults by key, edits are read back by key (numbers only; a non-number keeps the value), the
// merge bits and B0 have their own rules, the description follows the selected row on the timer,
// and OK takes an edit still open. And the settings list itself: which keys
// are editable, Return and Escape staying in the list.
#include "setup/diff42advsheet.h"
#include "setup/tests/wizardfixture.h"

#include "platform/gdi/recordingdc.h"
#include "platform/os/system.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/userinput.h"

#include <map>

using namespace wizardtest;

namespace {

// The rows of a list: key to (description text, value text).
std::map<DWORD_PTR, std::pair<std::string, std::string>> RowsOf(CEditListCtrl& list)
{
    std::map<DWORD_PTR, std::pair<std::string, std::string>> rows;
    for (int r = 0; r < list.GetItemCount(); ++r)
        rows[list.GetItemData(r)] = {list.GetItemText(r, 0).GetString(), list.GetItemText(r, 1).GetString()};
    return rows;
}

int RowOf(CEditListCtrl& list, DWORD_PTR key)
{
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r) == key)
            return r;
    return -1;
}

// Selects the row of the key as a click would, which opens its editor, and types into it.
void TypeValue(CEditListCtrl& list, DWORD_PTR key, const char* text)
{
    const int row = RowOf(list, key);
    ASSERT_GE(row, 0) << key;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(list.IsEditing()) << key;
    list.GetEditor().SetWindowText(text);
}

class AdvSheetTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        m_clock = SetTickSource([this] { return m_now; });
    }
    void TearDown() override
    {
        SetTickSource(m_clock);
        WizardTest::TearDown();
    }
    // Runs the sheet on a copy of params, playing script; the result and the values after it.
    INT_PTR Run(const CDiff42ExtraParams& params, UINT firstPage, const std::function<void(CDiff42AdvSheet&)>& script,
                CDiff42ExtraParams& after, double& tempFactor, double& tInit)
    {
        CDiff42AdvSheet sheet{firstPage};
        sheet.m_extraParams = std::make_unique<CDiff42ExtraParams>(params);
        sheet.m_diffractionPage.m_tempFactor = tempFactor;
        sheet.m_optimisationPage.m_tInit = tInit;
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        const INT_PTR result = sheet.DoModal();
        after = *sheet.m_extraParams;
        tempFactor = sheet.m_diffractionPage.m_tempFactor;
        tInit = sheet.m_optimisationPage.m_tInit;
        return result;
    }
    void Tick(DWORD ms)
    {
        m_now += ms;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    DWORD m_now = 5000;
    TickSource m_clock;
};

std::vector<std::string> Changed(const CDiff42ExtraParams& params, double tempFactor = -999, double tInit = 0.5)
{
    CStringArray lines;
    params.ListChangedSettings(lines, tempFactor, tInit);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.emplace_back(lines[i].GetString());
    return out;
}

TEST_F(AdvSheetTest, DefaultsShownByKeyAndReturnedUnchanged)
{
    const CDiff42ExtraParams defaults;
    CDiff42ExtraParams after;
    double b0 = -999.0, tInit = 0.5;
    std::map<DWORD_PTR, std::pair<std::string, std::string>> pages[4];
    CString caption;
    const INT_PTR result = Run(
        defaults, 0,
        [&](CDiff42AdvSheet& sheet) {
            sheet.GetWindowText(caption);
            CDiff42AdvPage* all[] = {&sheet.m_moleculesPage, &sheet.m_atomsPage, &sheet.m_diffractionPage,
                                     &sheet.m_optimisationPage};
            for (int p = 0; p < 4; ++p) {
                ASSERT_TRUE(sheet.SetActivePage(p));
                pages[p] = RowsOf(all[p]->List());
            }
            ClickButton(sheet, IDOK);
        },
        after, b0, tInit);
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(caption, "Advanced Settings for Structure Solution");
    EXPECT_EQ(Changed(after), Changed(defaults));
    EXPECT_DOUBLE_EQ(b0, -999.0);

    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(pages[0].size(), 28u);
    EXPECT_EQ(pages[0][80], Row("$$Position", ""));
    EXPECT_EQ(pages[0][81], Row("$>Allow molecule atoms to be placed on special positions", "1"));
    EXPECT_EQ(pages[0][2], Row("$>Flexibility parameter", "400"));
    EXPECT_EQ(pages[0][20], Row("$>...in final optimization phase (phase 3)", "0.5"));
    EXPECT_EQ(pages[0][33].second, "270");
    EXPECT_EQ(pages[0][70], Row("$>Max. rot. of mol. part [deg] during second part of local opt.", "270"));
    EXPECT_EQ(pages[1].size(), 8u);
    EXPECT_EQ(pages[1][1].second, "1.5");
    EXPECT_EQ(pages[1][18].second, "0.8");
    EXPECT_EQ(pages[2].size(), 22u);
    EXPECT_EQ(pages[2][0], Row("$$Merge reflections", ""));
    EXPECT_EQ(pages[2][35], Row("$>Reduce influence of |F(hkl)| differences, if |F(hkl)| > 0", "0"));
    EXPECT_EQ(pages[2][49], Row("$>Overall temperature factor B0", ""));
    EXPECT_EQ(pages[2][65].second, "1");
    EXPECT_EQ(pages[2][82].second, "0.1");
    EXPECT_EQ(pages[2][83].second, "0.15");
    EXPECT_EQ(pages[3].size(), 20u);
    EXPECT_EQ(pages[3][2].second, "75");
    EXPECT_EQ(pages[3][34].second, "1e-05");
    EXPECT_EQ(pages[3][65], Row("$>Initial control parameter value \"temperature\" for simulated annealing", "0.5"));
    EXPECT_EQ(pages[3][68].second, "300");
}

TEST_F(AdvSheetTest, EditsReadBackByKey)
{
    struct Case {
        const char* name;
        DWORD_PTR key;
        const char* typed;
        LONG merge;  // merge_reflections_Fhkl after, starting from 2
        double b0;  // after, starting from 1.3
        double stepSize;  // after, starting from 0.1
    };
    const Case cases[] = {
        {"Friedel on", 1, "5", 3, 1.3, 0.1},       {"symmetry off", 2, "0", 0, 1.3, 0.1},
        {"Friedel a letter", 1, "x", 2, 1.3, 0.1}, {"B0 cleared", 49, "", 2, -999, 0.1},
        {"B0 set", 49, "1.5", 2, 1.5, 0.1},        {"B0 negative", 49, "-2", 2, -2, 0.1},
        {"B0 a word", 49, "auto", 2, -999, 0.1},   {"step", 82, "0.05", 2, 1.3, 0.05},
        {"step a word", 82, "fine", 2, 1.3, 0.1},
    };
    for (const Case& c : cases) {
        CDiff42ExtraParams start;
        start.merge_reflections_Fhkl = 2;
        CDiff42ExtraParams after;
        double b0 = 1.3, tInit = 0.5;
        Run(
            start, 2,
            [&](CDiff42AdvSheet& sheet) {
                TypeValue(sheet.m_diffractionPage.List(), c.key, c.typed);
                ClickButton(sheet, IDOK);  // the edit is still open: OK takes it
            },
            after, b0, tInit);
        EXPECT_EQ(after.merge_reflections_Fhkl, c.merge) << c.name;
        EXPECT_DOUBLE_EQ(b0, c.b0) << c.name;
        EXPECT_DOUBLE_EQ(after.step_size, c.stepSize) << c.name;
    }

    // A negative B0 opens as an empty value.
    CDiff42ExtraParams after;
    double b0 = -2, tInit = 0.7;
    std::string shown, tInitShown;
    Run(
        CDiff42ExtraParams(), 2,
        [&](CDiff42AdvSheet& sheet) {
            shown = RowsOf(sheet.m_diffractionPage.List())[49].second;
            sheet.SetActivePage(3);
            TypeValue(sheet.m_optimisationPage.List(), 2, "90");
            tInitShown = RowsOf(sheet.m_optimisationPage.List())[65].second;
            sheet.SetActivePage(0);  // leaving the page takes the edit
            ClickButton(sheet, IDOK);
        },
        after, b0, tInit);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(tInitShown, "0.7");
    EXPECT_EQ(after.min_start_acc_rate, 90);
}

TEST_F(AdvSheetTest, DescriptionOfTheSelectedRowOnTheTimer)
{
    struct Case {
        DWORD_PTR key;
        const char* description;  // empty: none
    };
    const Case cases[] = {
        {1, "Set 1 to use flexible molecules, 0 otherwise (default: 0)"},
        {48, ""},  // its string is missing
        {80, ""},
        {81, ""},
        {0, "The parameters below deal with the flexibility of molecules."},
    };
    CDiff42ExtraParams after;
    double b0 = -999, tInit = 0.5;
    Run(
        CDiff42ExtraParams(), 0,
        [&](CDiff42AdvSheet& sheet) {
            CDiff42AdvPage& page = sheet.m_moleculesPage;
            for (const Case& c : cases) {
                const int row = RowOf(page.List(), c.key);
                page.List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                Tick(100);
                if (c.key == 1) {  // not yet: the timer runs every 250 ms
                    EXPECT_STREQ(TextOf(page, IDC_ADV_DESCRIPTION), "");
                }
                Tick(200);
                EXPECT_STREQ(TextOf(page, IDC_ADV_DESCRIPTION), c.description) << c.key;
            }
            ClickButton(sheet, IDOK);
        },
        after, b0, tInit);
}

TEST(EditListCtrlTest, EditableKeys)
{
    struct Case {
        DWORD_PTR key;
        bool editable;
    };
    const Case cases[] = {{0, false},     {1, true},        {16, false},  {81, true},
                          {0x1001, true}, {0x10001, false}, {4095, true}, {4096, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CEditListCtrl::IsEditableKey(c.key), c.editable) << c.key;
}

// A dialog that counts the Return and Escape that reach it.
class KeyCountingDialog : public CDialog {
public:
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int oks = 0, cancels = 0;
};

TEST_F(AdvSheetTest, ListKeysAndReturnAndEscapeStayInTheList)
{
    KeyCountingDialog host;
    ASSERT_TRUE(host.CreateIndirect(DialogTemplate{1,
                                                   "host",
                                                   WS_POPUP | WS_CAPTION,
                                                   0,
                                                   0,
                                                   300,
                                                   200,
                                                   8,
                                                   "MS Shell Dlg",
                                                   {{"BUTTON", IDOK, "OK", WS_VISIBLE, 200, 170, 50, 14}}},
                                    nullptr));
    CEditListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED,
                            CRect(0, 0, 400, 200), &host, 1305));
    list.SetFont(host.GetFont());
    list.InsertSettingColumns();
    list.InsertItem(0, "$$Heading");
    list.SetItemData(0, 16);
    list.AddIntSetting("$>Count", 12, 17);
    list.AddDoubleSetting(0.25, "$>Width", 18);
    list.AddIntSetting("$", 1, 19);

    // Markers: a heading bold at the left, a setting indented, any other text as it is.
    CRecordingDC dc;
    EXPECT_EQ(list.DrawItems(dc), 4);
    const std::vector<DCCall> texts = dc.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 8u);
    const int valueLeft = list.GetColumnWidth(0);
    struct Drawn {
        const char* text;
        LONG left;
        bool bold;
    };
    const Drawn drawn[] = {
        {"Heading", 6, true}, {"", valueLeft + 6, true},      {"Count", 18, false}, {"12", valueLeft + 6, false},
        {"Width", 18, false}, {"0.25", valueLeft + 6, false}, {"$", 6, false},      {"1", valueLeft + 6, false}};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, drawn[i].text) << i;
        EXPECT_EQ(texts[i].args[0], drawn[i].left) << i;
        if (i % 2 == 0) {
            EXPECT_EQ(texts[i].state.font != list.GetFont(), drawn[i].bold) << i;
        }
    }

    long count = -1;
    double width = -1;
    EXPECT_EQ(list.GetIntSetting(17, count), 1);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(list.GetDoubleSetting(18, width), 2);
    EXPECT_DOUBLE_EQ(width, 0.25);
    EXPECT_EQ(list.GetIntSetting(99, count), -1);

    // Return and Escape without an edit do not reach the dialog.
    list.SetFocus();
    PressKey(list, VK_RETURN);
    PressKey(list, VK_ESCAPE);

    // Letters typed and taken with Return stay as the text; the number is not read from them.
    TypeValue(list, 17, "abc");
    list.GetEditor().SetFocus();
    PressKey(list, VK_RETURN);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_STREQ(list.GetItemText(1, 1), "abc");
    count = 7;
    EXPECT_EQ(list.GetIntSetting(17, count), -1);
    EXPECT_EQ(count, 7);

    // Escape drops what was typed.
    list.SetItemState(1, 0, LVIS_SELECTED);
    TypeValue(list, 18, "9");
    list.GetEditor().SetFocus();
    PressKey(list, VK_ESCAPE);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_STREQ(list.GetItemText(2, 1), "0.25");

    // A click on a setting's value selects it, opens its editor and gives the editor the keys.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    CRect cell;
    list.GetSubItemRect(2, 1, LVIR_BOUNDS, cell);
    list.ClickItem(2, 1, 0, cell.CenterPoint());
    ASSERT_TRUE(list.IsEditing());
    EXPECT_EQ(CWnd::GetFocus(), &list.GetEditor());
    list.EditRow(2, FALSE);

    // Moving from an edited setting to a heading takes the text and opens no editor there.
    TypeValue(list, 17, "5");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_STREQ(list.GetItemText(1, 1), "5");
    EXPECT_EQ(0, host.oks);
    EXPECT_EQ(0, host.cancels);
    host.DestroyWindow();
}

}  // namespace
