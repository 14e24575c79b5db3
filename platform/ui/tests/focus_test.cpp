/*
 * Checks which windows hear about a focus change and in what order, and that a control object can
 * take over an existing child window. A logging parent writes its focus messages and its
 * children's notifications to a vector reached through a global pointer, naming windows by their
 * text. The second test swaps a plain window for a combo box and checks that identity, order,
 * focus, text, style and place carry over.
 */
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Null turns logging off. A test points it at a local vector and must clear it before that vector
// goes.
std::vector<std::string>* g_log = nullptr;

void AddToLog(const std::string& entry)
{
    if (g_log)
        g_log->push_back(entry);
}

// A window that writes down the focus messages it gets and the notifications of its children.
class CLoggingWnd : public CWnd {
public:
    explicit CLoggingWnd(std::string name) : m_name(std::move(name)) {}

protected:
    void OnSetFocus(CWnd* pOldWnd) { AddToLog(m_name + " gets the focus from " + NameOf(pOldWnd)); }
    void OnKillFocus(CWnd* pNewWnd) { AddToLog(m_name + " loses the focus to " + NameOf(pNewWnd)); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The high word of wParam is the notification code; lParam identifies the control that
        // sent it.
        AddToLog(m_name + " hears " + std::to_string(HIWORD(DWORD(wParam))) + " from " +
                 NameOf(reinterpret_cast<CWnd*>(lParam)));
        return TRUE;
    }
    static std::string NameOf(const CWnd* window)
    {
        if (!window)
            return "nobody";
        CString text;
        window->GetWindowText(text);
        return text.GetString();
    }

    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingWnd, CWnd)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

TEST(Focus, MovesWithMessagesToBothWindowsAndNotificationsFromControls)
{
    std::vector<std::string> log;
    g_log = &log;
    CLoggingWnd parent("parent");
    ASSERT_TRUE(parent.Create("", "parent", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &parent, 5));
    // The text is what NameOf reports, so without it the log could not tell the controls apart.
    edit.SetWindowText("edit");
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 40, 100, 60), &parent, 6));
    combo.SetWindowText("combo");

    // SetFocus returns the previous holder, which is null for the first call.
    EXPECT_EQ(nullptr, parent.SetFocus());
    EXPECT_EQ(&parent, edit.SetFocus());
    EXPECT_EQ(&edit, combo.SetFocus());
    EXPECT_EQ(&combo, combo.SetFocus());  // no change, no messages
    EXPECT_EQ(&combo, CWnd::GetFocus());
    // The loser is told before the winner: the edit's EN_KILLFOCUS comes ahead of the combo's
    // CBN_SETFOCUS.
    const std::vector<std::string> expected = {
        "parent gets the focus from nobody",
        "parent loses the focus to edit",
        "parent hears " + std::to_string(EN_SETFOCUS) + " from edit",
        "parent hears " + std::to_string(EN_KILLFOCUS) + " from edit",
        "parent hears " + std::to_string(CBN_SETFOCUS) + " from combo",
    };
    EXPECT_EQ(expected, log);

    // A window that goes takes the focus with it.
    combo.DestroyWindow();
    EXPECT_EQ(nullptr, CWnd::GetFocus());
    g_log = nullptr;
}

TEST(Focus, ASubclassedControlTakesTheTemplatesPlace)
{
    CWnd parent, first, plain, last;
    ASSERT_TRUE(parent.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    first.Create("STATIC", "a", WS_CHILD, CRect(), &parent, 1);
    // The window to be replaced stands between two others and holds the focus, so a change of
    // order or a lost focus would show.
    plain.Create("COMBOBOX", "Line", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(5, 6, 70, 80), &parent, 2);
    last.Create("STATIC", "c", WS_CHILD, CRect(), &parent, 3);
    plain.SetFocus();

    CComboBox combo;
    EXPECT_FALSE(combo.SubclassDlgItem(9, &parent));
    ASSERT_TRUE(combo.SubclassDlgItem(2, &parent));
    // The id now belongs to combo, which is already attached, so a second call has to fail.
    EXPECT_FALSE(combo.SubclassDlgItem(2, &parent));
    EXPECT_EQ(&combo, parent.GetDlgItem(2));
    EXPECT_EQ(std::vector<CWnd*>({&first, &combo, &last}), parent.Children());
    // The replaced object is left without a window; the combo answers for it from here on.
    EXPECT_EQ(nullptr, plain.GetSafeHwnd());
    EXPECT_FALSE(IsWindow(&plain));
    EXPECT_TRUE(IsWindow(&combo));
    EXPECT_EQ(&combo, CWnd::GetFocus());
    CString text;
    combo.GetWindowText(text);
    EXPECT_STREQ("Line", text);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, combo.GetStyle());
    CRect rect;
    combo.GetWindowRect(&rect);
    EXPECT_EQ(CRect(5, 6, 70, 80), rect);
    combo.AddString("Point");
    // The search starts at the top with -1 and matches by prefix, so "P" finds "Point" at index 0.
    EXPECT_EQ(0, combo.SelectString(-1, "P"));
    combo.DestroyWindow();
    EXPECT_EQ(std::vector<CWnd*>({&first, &last}), parent.Children());
}

}  // namespace
