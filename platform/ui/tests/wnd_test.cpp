/*
 * Checks windows, edit fields and buttons by creating them as objects in each test and reading
 * their state back. A child is given a parent that already exists, except where the refusal of a
 * parent is what is tested. Messages go straight to a window through SendMessage, so no message
 * loop runs. Only the device context test swaps the factory that makes window contexts, and it
 * puts the earlier one back at its end.
 */
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

// Gives windows recording contexts for the test's lifetime, so text measures exactly.
class RecordingWindows {
public:
    // The setter hands back the factory it replaces, which is kept so that the destructor can
    // reinstall it.
    RecordingWindows()
        : m_previous(SetWindowDCFactory([](int w, int h) { return std::make_unique<CRecordingDC>(w, h); }))
    {
    }
    ~RecordingWindows() { SetWindowDCFactory(m_previous); }

private:
    WindowDCFactory m_previous;
};

TEST(Wnd, ChildrenJoinTheirParentAndLeaveItWhenDestroyed)
{
    CWnd dialog;
    ASSERT_TRUE(dialog.Create("", "Settings", WS_VISIBLE, CRect(100, 50, 400, 250), nullptr, 0));
    // A window that exists refuses a second Create. The next line shows that its handle is the
    // address of the CWnd itself.
    EXPECT_FALSE(dialog.Create("", "again", 0, CRect(), nullptr, 0));
    EXPECT_EQ(&dialog, dialog.GetSafeHwnd());

    CWnd first, second;
    first.Create("STATIC", "a", Child, CRect(10, 10, 60, 30), &dialog, 1001);
    second.Create("STATIC", "b", Child, CRect(10, 40, 60, 60), &dialog, 1002);
    EXPECT_EQ(&second, dialog.GetDlgItem(1002));
    EXPECT_EQ(&dialog, first.GetParent());
    EXPECT_EQ(nullptr, dialog.GetDlgItem(1003));

    {
        CWnd gone;
        gone.Create("STATIC", "", Child, CRect(), &dialog, 1003);
        EXPECT_EQ(3u, dialog.Children().size());
    }
    // Leaving the block ran the destructor of gone, which took it out of the parent's child list,
    // so its id finds nothing.
    EXPECT_EQ(nullptr, dialog.GetDlgItem(1003));

    // Destroying the parent also clears the children's handles and parent links, although first
    // and second live on as C++ objects. A second call finds no window and answers FALSE.
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_EQ(nullptr, first.m_hWnd);
    EXPECT_EQ(nullptr, second.GetParent());
    EXPECT_TRUE(dialog.Children().empty());
    EXPECT_FALSE(dialog.DestroyWindow());
}

TEST(Wnd, AParentDestroyedFirstLeavesItsChildrenSafe)
{
    auto parent = std::make_unique<CWnd>();
    parent->Create("", "", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0);
    CWnd child;
    child.Create("STATIC", "", Child, CRect(), parent.get(), 5);
    parent.reset();
    EXPECT_EQ(nullptr, child.GetParent());
    EXPECT_EQ(nullptr, child.m_hWnd);
}

TEST(Wnd, AParentThatIsNoWindowIsRefused)
{
    auto parent = std::make_unique<CWnd>();
    CWnd child;
    EXPECT_FALSE(child.Create("STATIC", "", Child, CRect(), parent.get(), 5));
    // The refused Create must leave no link on either side: the parent is freed next, and the
    // child can still be created afterwards.
    EXPECT_TRUE(parent->Children().empty());
    parent.reset();
    EXPECT_EQ(nullptr, child.GetParent());
    EXPECT_TRUE(child.Create("STATIC", "", Child, CRect(), nullptr, 5));
}

TEST(Wnd, KeepsTextStateAndGeometry)
{
    CWnd dialog, edit;
    dialog.Create("", "", WS_VISIBLE, CRect(100, 50, 400, 250), nullptr, 0);
    edit.Create("EDIT", "1.54", Child, CRect(10, 20, 110, 40), &dialog, 1010);

    edit.SetWindowText("Si-O");
    EXPECT_EQ(4, edit.GetWindowTextLength());
    // Three bytes hold two characters and the terminator, so Si-O is cut to Si, and the returned
    // count leaves the terminator out.
    char buffer[3];
    EXPECT_EQ(2, edit.GetWindowText(buffer, sizeof buffer));
    EXPECT_STREQ("Si", buffer);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("Si-O", text);

    // EnableWindow answers whether the window was disabled before the call: FALSE here, TRUE when
    // it is enabled again.
    EXPECT_FALSE(edit.EnableWindow(FALSE));
    EXPECT_FALSE(edit.IsWindowEnabled());
    EXPECT_TRUE(edit.EnableWindow(TRUE));
    EXPECT_TRUE(edit.IsWindowEnabled());

    EXPECT_TRUE(edit.IsWindowVisible());
    dialog.ShowWindow(SW_HIDE);
    EXPECT_FALSE(edit.IsWindowVisible()) << "hidden with its parent";
    EXPECT_TRUE(edit.GetStyle() & WS_VISIBLE);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(edit.ShowWindow(SW_HIDE));
    EXPECT_FALSE(edit.IsWindowVisible());

    CRect r;
    edit.GetClientRect(&r);
    EXPECT_EQ(CRect(0, 0, 100, 20), r);
    edit.GetWindowRect(&r);
    // A child's position counts from its parent's corner at (100, 50): 10 + 100 = 110 and 20 + 50
    // = 70. MoveWindow below takes a width and height, so the right edge becomes 105 + 50 = 155.
    EXPECT_EQ(CRect(110, 70, 210, 90), r);
    edit.MoveWindow(5, 6, 50, 10);
    edit.GetWindowRect(&r);
    EXPECT_EQ(CRect(105, 56, 155, 66), r);
}

TEST(Wnd, DeviceContextsCarryTheWindowsFont)
{
    RecordingWindows recording;
    CWnd label;
    label.Create("STATIC", "", Child, CRect(0, 0, 200, 20), nullptr, 1);

    CDC* plain = label.GetDC();
    ASSERT_NE(nullptr, plain);
    // Each byte counts as one character, the three above 0x7F included: 7 + 3 = 10 characters, 100
    // pixels.
    EXPECT_EQ(100, plain->GetTextExtent("Pelorin\xB0\xC5\xB5").cx) << "system font: 10 pixels a character";
    EXPECT_EQ(1, label.ReleaseDC(plain));

    {
        LOGFONTA lf;
        lf.lfHeight = -20;
        CFont font;
        font.CreateFontIndirect(&lf);
        label.SetFont(&font);
        EXPECT_EQ(&font, label.GetFont());
    }
    CDC* dc = label.GetDC();
    EXPECT_EQ(-20, dc->State().logFont.lfHeight) << "the font outlives the caller's object";
    EXPECT_EQ(24, dc->GetTextExtent("ab").cx);

    CRecordingDC foreign;
    // Zero means that nothing was released: this context never came from the window, and further
    // down dc has already been given back.
    EXPECT_EQ(0, label.ReleaseDC(&foreign));
    EXPECT_EQ(1, label.ReleaseDC(dc));
    EXPECT_EQ(0, label.ReleaseDC(dc));
}

class CommandWindow : public CWnd {
public:
    WPARAM lastCommand = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        lastCommand = wParam;
        return TRUE;
    }
};

TEST(Wnd, SendMessageReachesOnlyAWindowThatExists)
{
    CommandWindow window;
    // Before Create the message does not reach OnCommand and the result is 0; afterwards the
    // handler's TRUE comes back as the result.
    EXPECT_EQ(0, window.SendMessage(WM_COMMAND, 33089));
    EXPECT_EQ(0u, window.lastCommand);
    window.Create("", "", 0, CRect(), nullptr, 0);
    EXPECT_EQ(TRUE, window.SendMessage(WM_COMMAND, 33089));
    EXPECT_EQ(33089u, window.lastCommand);
    EXPECT_EQ(0, window.SendMessage(0x0401, 1, 2));
}

TEST(Edit, ReplacesTheSelection)
{
    CEdit edit;
    edit.Create(Child, CRect(), nullptr, 1);
    edit.SetWindowText("Fe+3");
    // An end of -1 stands for the end of the text, so this selects "+3". The replacement leaves an
    // empty selection behind the inserted text, at 4.
    edit.SetSel(2, -1);
    edit.ReplaceSel("+2");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("Fe+2", text);
    int start, end;
    edit.GetSel(start, end);
    EXPECT_EQ(4, start);
    EXPECT_EQ(4, end);

    // Ends given in reverse are put in order, so GetSel reports 1 to 3.
    edit.SetSel(3, 1);
    edit.GetSel(start, end);
    EXPECT_EQ(1, start);
    EXPECT_EQ(3, end);
    // A start of -1 drops the selection and leaves the caret where it began, at 1, so the x lands
    // between F and e.
    edit.SetSel(-1, 0);
    edit.ReplaceSel("x");
    edit.GetWindowText(text);
    EXPECT_STREQ("Fxe+2", text);

    edit.SetSel(0, -1);
    edit.SetWindowText("O");
    edit.GetSel(start, end);
    EXPECT_EQ(1, end) << "clamped to the shorter text";
    edit.SetReadOnly();
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
}

TEST(Button, KeepsItsCheckState)
{
    CWnd dialog;
    dialog.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    CButton box;
    box.Create("Show legend", Child | BS_AUTOCHECKBOX, CRect(), &dialog, 1050);
    EXPECT_EQ(BST_UNCHECKED, box.GetCheck());
    // GetDlgItem returns the very object created with that id, which makes the downcast valid and
    // the new state visible through box.
    static_cast<CButton*>(dialog.GetDlgItem(1050))->SetCheck(BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, box.GetCheck());
}

}  // namespace
