/*
 * Checks how owner-drawn combo and list boxes get their row heights and pictures, and which window
 * handles their selection notifications. A ColourDialog parent records the measure requests that
 * arrive while its combo box is created and the draw requests made by DrawItems, and a recording
 * context shows what its handler painted. NameList takes the other route: its parent has no
 * handlers, so the control's own overrides do the work. The last test sends WM_COMMAND to the
 * parent and follows it through a control's reflected handler, which either keeps the notification
 * or passes it on.
 */
#include "platform/gdi/recordingdc.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT IDC_COLORS = 1142;
constexpr UINT IDC_NAMES = 1138;

// A dialog that measures and draws the items of its owner-drawn controls, as a colour choice
// does: a colour box and the colour's value.
class ColourDialog : public CWnd {
public:
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    int selectionChanges = 0;

    void OnMeasureItem(int, LPMEASUREITEMSTRUCT item)
    {
        // The copy is taken before the height is set, so measured holds the request as it came in.
        measured.push_back(*item);
        item->itemHeight = 12;
    }
    // A call for an item makes two fills, the background and then the colour box; the tests count
    // on that pairing when they index the recorded calls.
    void OnDrawItem(int, LPDRAWITEMSTRUCT item)
    {
        drawn.push_back(*item);
        CDC* dc = CDC::FromHandle(item->hDC);
        const CRect r(item->rcItem);
        dc->FillSolidRect(&r, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(255, 255, 255));
        // An empty selection field comes with itemID UINT(-1), which is negative as an int. It has
        // no colour to show, so it gets its background alone.
        if (int(item->itemID) >= 0)
            dc->FillSolidRect(r.left + 2, r.top + 2, 16, r.Height() - 4, COLORREF(item->itemData));
    }
    void OnSelChange() { ++selectionChanges; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourDialog, CWnd)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_CBN_SELCHANGE(IDC_COLORS, &ColourDialog::OnSelChange)
END_MESSAGE_MAP()

LPCTSTR AsItem(COLORREF colour)
{
    // The colour travels in the pointer's own bits and is no address, so the result must never be
    // read as a string. It suits a box without the HASSTRINGS style, which keeps the value as item
    // data.
    return reinterpret_cast<LPCTSTR>(DWORD_PTR(colour));
}

TEST(OwnerDraw, TheOwnerMeasuresAndDrawsAComboBoxWithoutStrings)
{
    ColourDialog dialog;
    dialog.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(10, 10, 110, 200),
                             &dialog, IDC_COLORS));
    // Both requests arrive during Create, before an item exists: itemID -1 asks for the selection
    // field and 0 for the rows. A handler that needs the items could not answer here.
    ASSERT_EQ(2u, dialog.measured.size()) << "the selection field and the list's rows";
    EXPECT_EQ(UINT(-1), dialog.measured[0].itemID);
    EXPECT_EQ(0u, dialog.measured[1].itemID);
    EXPECT_EQ(ODT_COMBOBOX, dialog.measured[1].CtlType);
    EXPECT_EQ(IDC_COLORS, dialog.measured[1].CtlID);
    EXPECT_EQ(12, combo.GetItemHeight(-1));
    EXPECT_EQ(12, combo.GetItemHeight(0));

    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)})
        combo.AddString(AsItem(c));
    EXPECT_EQ(RGB(0, 0, 255), combo.GetItemData(1)) << "the value given is the item data";
    CString text;
    EXPECT_EQ(CB_ERR, combo.GetLBText(1, text)) << "no texts are kept";
    EXPECT_EQ(2, combo.FindStringExact(-1, AsItem(RGB(0, 255, 0)))) << "finding compares item data";
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, AsItem(RGB(1, 2, 3))));
    combo.SetCurSel(1);

    CRecordingDC dc;
    // The selection field is drawn first and the three rows follow, so drawn[0] is the field and
    // drawn[n + 1] is row n.
    EXPECT_EQ(4, combo.DrawItems(dc));
    ASSERT_EQ(4u, dialog.drawn.size());
    const DRAWITEMSTRUCT& field = dialog.drawn[0];
    EXPECT_EQ(1u, field.itemID);
    EXPECT_EQ(ODS_COMBOBOXEDIT, field.itemState);
    // The box spans x from 10 to 110, which gives a width of 100; the height is the 12 from
    // OnMeasureItem.
    EXPECT_EQ(CRect(0, 0, 100, 12), CRect(field.rcItem));
    const DRAWITEMSTRUCT& selected = dialog.drawn[2];
    EXPECT_EQ(1u, selected.itemID);
    EXPECT_EQ(ODA_DRAWENTIRE, selected.itemAction);
    EXPECT_EQ(ODS_SELECTED, selected.itemState);
    // Rows start under the 12-high field, so row 1 begins at 12 + 1 * 12 = 24 and ends at 36.
    EXPECT_EQ(CRect(0, 24, 100, 36), CRect(selected.rcItem)) << "the list lies below the field";
    EXPECT_EQ(&combo, selected.hwndItem);
    EXPECT_EQ(RGB(0, 0, 255), selected.itemData);
    EXPECT_EQ(0u, dialog.drawn[1].itemState);

    const std::vector<DCCall> fills = dc.CallsNamed("FillSolidRect");
    ASSERT_EQ(8u, fills.size()) << "the owner drew on the context given";
    // With two fills per draw, index 5 is the colour box of the third draw, row 1: left 0 + 2, top
    // 24 + 2 = 26, width 16, height 12 - 4 = 8.
    EXPECT_EQ((std::vector<LONG>{2, 26, 16, 8}), std::vector<LONG>(fills[5].args.begin(), fills[5].args.begin() + 4));

    // The references field and selected point into this vector, so they must not be used after it
    // is cleared.
    dialog.drawn.clear();
    combo.EnableWindow(FALSE);
    combo.SetCurSel(-1);
    combo.DrawItems(dc);
    EXPECT_EQ(UINT(-1), dialog.drawn[0].itemID) << "an empty field";
    // The flag is tested as a bit, because the field's state also carries ODS_COMBOBOXEDIT.
    for (const DRAWITEMSTRUCT& item : dialog.drawn)
        EXPECT_TRUE(item.itemState & ODS_DISABLED);
}

// A list box that measures and draws its own items: its parent leaves both to it.
class NameList : public CListBox {
public:
    std::vector<UINT> drawn;
    // Items 0, 1 and 2 get heights 10, 12 and 14, so the rows start at 0, 10 and 22 and the last
    // one ends at 36. The rectangles and hit tests below rest on these sums.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 10 + 2 * item->itemID; }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        drawn.push_back(item->itemID);
        CString text;
        // Reading the text back works because the list is created with LBS_HASSTRINGS; without it
        // there would be item data only.
        GetText(int(item->itemID), text);
        CDC::FromHandle(item->hDC)->TextOut(item->rcItem.left, item->rcItem.top, text);
    }
};

TEST(OwnerDraw, AControlDrawsItsOwnItemsWhenTheParentLeavesThem)
{
    CWnd dialog;
    dialog.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    NameList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, CRect(0, 0, 80, 100),
                            &dialog, IDC_NAMES));
    for (const char* name : {"Na1", "Cl1", "O2"})
        list.AddString(name);
    EXPECT_EQ(12, list.GetItemHeight(1));
    // Index 3 is one past the last item.
    EXPECT_EQ(LB_ERR, list.GetItemHeight(3));

    CRect rect;
    EXPECT_EQ(0, list.GetItemRect(2, &rect));
    EXPECT_EQ(CRect(0, 22, 80, 36), rect);
    BOOL outside = FALSE;
    // Bottom edges are exclusive: row 1 covers y from 10 to 21, so 21 is its last line and 22
    // belongs to row 2.
    EXPECT_EQ(1u, list.ItemFromPoint(CPoint(5, 21), outside));
    EXPECT_FALSE(outside);
    // A point below the rows still yields the nearest item, so a caller has to look at outside
    // before using the index.
    EXPECT_EQ(2u, list.ItemFromPoint(CPoint(5, 50), outside));
    EXPECT_TRUE(outside) << "below the last row";

    CRecordingDC dc;
    EXPECT_EQ(3, list.DrawItems(dc));
    EXPECT_EQ((std::vector<UINT>{0, 1, 2}), list.drawn);
    const std::vector<DCCall> texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("O2", texts[2].text);
    EXPECT_EQ(22, texts[2].args[1]);

    list.SetRedraw(FALSE);
    EXPECT_EQ(0, list.DrawItems(dc)) << "drawing suspended";
    list.SetRedraw(TRUE);

    CListBox plain;
    plain.Create(WS_CHILD, CRect(0, 0, 80, 100), &dialog, 1139);
    plain.AddString("x");
    EXPECT_EQ(0, plain.DrawItems(dc)) << "a box the backend shows by itself";
}

// A combo box that takes its own selection changes, as a colour choice does.
class SelfNotingCombo : public CComboBox {
public:
    int changes = 0;
    // A handler without a result keeps the notification: the parent's own entry for it is not run.
    void OnSelChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfNotingCombo, CComboBox)
ON_CBN_SELCHANGE_REFLECT(&SelfNotingCombo::OnSelChange)
END_MESSAGE_MAP()

// A combo box that looks at its selection changes and leaves them to the parent too.
class SharingCombo : public CComboBox {
public:
    int changes = 0;
    // FALSE means the notification was seen but not used up, so it goes on to the parent; TRUE
    // would stop it here.
    BOOL OnSelChange()
    {
        ++changes;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SharingCombo, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &SharingCombo::OnSelChange)
END_MESSAGE_MAP()

TEST(OwnerDraw, AControlTakesItsOwnReflectedNotificationsBeforeTheParent)
{
    ColourDialog dialog;
    dialog.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    SelfNotingCombo own;
    own.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &dialog, IDC_COLORS);
    // WM_COMMAND carries the control's ID in the low word and the notification code in the high
    // word; lParam names the control that sent it.
    const auto selChange = MAKEWPARAM(IDC_COLORS, CBN_SELCHANGE);
    EXPECT_EQ(1, dialog.SendMessage(WM_COMMAND, selChange, reinterpret_cast<LPARAM>(&own)));
    EXPECT_EQ(1, own.changes);
    EXPECT_EQ(0, dialog.selectionChanges);

    CComboBox plain;
    plain.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &dialog, IDC_COLORS + 1);
    // The parent's map entry matches on IDC_COLORS, so plain has to take that ID before its
    // notification can reach OnSelChange.
    plain.SetDlgCtrlID(IDC_COLORS);
    own.DestroyWindow();
    EXPECT_EQ(1, dialog.SendMessage(WM_COMMAND, selChange, reinterpret_cast<LPARAM>(&plain)));
    EXPECT_EQ(1, dialog.selectionChanges) << "a control without a handler leaves it to the parent";
    EXPECT_EQ(1, dialog.SendMessage(WM_COMMAND, selChange, reinterpret_cast<LPARAM>(&own)));
    EXPECT_EQ(1, own.changes) << "a destroyed window is no control";

    plain.DestroyWindow();
    // The earlier sends have already raised the count, so the check below compares with this value
    // instead of a fixed number.
    const int before = dialog.selectionChanges;
    SharingCombo sharing;
    sharing.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &dialog, IDC_COLORS);
    // In an empty box the down key has nothing to select and no notification is sent. Once "x" is
    // added, the same key moves from no selection to item 0 and notifies once.
    sharing.SendMessage(WM_KEYDOWN, VK_DOWN);
    sharing.AddString("x");
    sharing.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(1, sharing.changes);
    EXPECT_EQ(before + 1, dialog.selectionChanges) << "the control left it to the parent too";
}

}  // namespace
