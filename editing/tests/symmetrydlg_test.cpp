// The space-group dialog played by the user: the tree of every setting grouped by number, a typed
// symbol or code choosing its entry, the sort box keeping the chosen group, the description, and
// an entry nobody knows refused.
#include "editing/symmetrydlg.h"

#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Each test opens a CSymmetryDlg through Run, which queues a script under IDD_SYMMETRY and then
// calls DoModal. The script works the controls as a user would, checks the tree, the symbol field
// and the description while the dialog is open, and closes it with OK or Cancel. After that the
// test reads what the dialog left in its own members, such as m_code. The headless dialog and
// prompt queues outlast a single test, so SetUp empties them before each one.
class SymmetryDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable(resources::EditingStrings());
        resources::InstallEditingTables();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }

    // Opens the dialog on the code, plays the script on it and returns the dialog's result.
    INT_PTR Run(CSymmetryDlg& dialog, const std::function<void(CSymmetryDlg&)>& script)
    {
        // Queued before DoModal so that the script is there when the dialog opens. The lambda
        // holds references to this call's dialog and script and must not be played after Run
        // returns.
        HeadlessDialogs().Add(IDD_SYMMETRY, [&](CDialog&) { script(dialog); });
        return dialog.DoModal();
    }

    static CString Text(const CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
};

TEST_F(SymmetryDialog, TheTreeHoldsEverySettingTheLibraryKnowsUnderTheFirstSettingOfItsNumber)
{
    const std::vector<int>& codes = CSymmetryDlg::CandidateCodes();
    ASSERT_EQ(672u, codes.size());
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    CSymmetryDlg dialog;
    dialog.m_code = 22500;
    Run(dialog, [](CSymmetryDlg& d) {
        // The library knows the numbers 1..230 only; each of them has its first setting at the root.
        const int known =
            int(std::count_if(CSymmetryDlg::CandidateCodes().begin(), CSymmetryDlg::CandidateCodes().end(),
                              [](int code) { return !CSymmetryDlg::GroupText(code).IsEmpty(); }));
        // A candidate code with an empty GroupText is expected to have no entry, so the tree is
        // compared with known and not with 672. A failed ASSERT here leaves only the script, not
        // the test around it.
        ASSERT_EQ(known, d.GetEntryCount());
        int roots = 0;
        // Walks the top level only; settings below a root are not counted.
        for (HTREEITEM item = d.Tree().GetRootItem(); item; item = d.Tree().GetNextSiblingItem(item))
            ++roots;
        EXPECT_EQ(230, roots);
        // P 21/c's other settings sit below its first one; their texts name their codes.
        const HTREEITEM first = d.FindEntry(1400);
        // A code is the group's number times 100 plus its setting: 1400 and 1401 both give 14 when
        // divided by 100.
        const HTREEITEM second = d.FindEntry(1401);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first, d.Tree().GetParentItem(second));
        EXPECT_EQ(nullptr, d.Tree().GetParentItem(first));
        EXPECT_NE(-1, d.Tree().GetItemText(second).Find("(1401)"));
        // The closing parenthesis matters: "(14" alone would also match "(1401)".
        EXPECT_NE(-1, d.Tree().GetItemText(first).Find("(14)"));
        // The given code is chosen and described.
        EXPECT_EQ(d.FindEntry(22500), d.Tree().GetSelectedItem());
        EXPECT_EQ(d.Tree().GetItemText(d.FindEntry(22500)), Text(d, IDC_SYMMETRY_SYMBOL));
        const CString description = Text(d, IDC_SYMMETRY_DESCRIPTION);
        // Find gives 0 only when the description begins with this line; the checks below accept
        // their text at any place.
        EXPECT_EQ(0, description.Find("Internal Space Group Number:\t22500\r\n"));
        EXPECT_NE(-1, description.Find("Crystal System:\tCubic\r\n"));
        EXPECT_NE(-1, description.Find("Centering:\tAll-face-centered (F)\r\n"));
        EXPECT_NE(-1, description.Find("Centrosymmetric:\tyes\r\n"));
        EXPECT_NE(-1, description.Find("Symmetry Matrices:\r\n(1)\t"));
        EXPECT_NE(-1, description.Find("Positions:\r\n192l\t"));
        // The leading line break ties 4a to the start of a line, so that a position such as 24a
        // would not match.
        EXPECT_NE(-1, description.Find("\r\n4a\t"));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(22500, dialog.m_code);
}

TEST_F(SymmetryDialog, ATypedSymbolOrCodeChoosesItsEntryAndTheEntrysTextReplacesIt)
{
    struct Case {
        const char* typed;
        int axis;
        // -1 where the exact setting is left open.
        int code;
    };
    const Case cases[] = {
        {"1401", 0, 1401},
        {"F m -3 m", 0, 22500},
        {"Fm-3m (225)", 0, 22500},
        {"P 21/c", 0, 1400},
        {"P 2/m", 3, -1},  // the short symbol with unique axis c: another setting of 10
        {"  P -1  ", 0, 200},
        // A plain number is the group's number, in its usual setting (the second origin where two).
        {"113", 0, 11300},
        {" 14 ", 0, 1400},
        {"227", 0, 22701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CSymmetryDlg dialog;
        // A group that none of the cases expects, so the result must come from the typed text.
        dialog.m_code = 100;
        dialog.m_uniqueAxis = c.axis;
        const INT_PTR result = Run(dialog, [&](CSymmetryDlg& d) {
            TypeText(d, IDC_SYMMETRY_SYMBOL, c.typed);
            FocusControl(d, IDC_SYMMETRY_SORT);  // leaves the symbol
            const HTREEITEM chosen = d.Tree().GetSelectedItem();
            ASSERT_NE(nullptr, chosen);
            // Compared with m_code and not c.code, which is -1 in one case.
            EXPECT_EQ(d.FindEntry(d.m_code), chosen);
            EXPECT_EQ(d.Tree().GetItemText(chosen), Text(d, IDC_SYMMETRY_SYMBOL));
            EXPECT_EQ(CSymmetryDlg::DescriptionText(d.m_code), Text(d, IDC_SYMMETRY_DESCRIPTION));
            ClickButton(d, IDOK);
        });
        EXPECT_EQ(IDOK, result);
        // With -1, a code like 1001 passes, as 1001 / 100 is 10, while 1000, the first setting,
        // fails.
        if (c.code > 0)
            EXPECT_EQ(c.code, dialog.m_code);
        else
            EXPECT_TRUE(dialog.m_code / 100 == 10 && dialog.m_code != 1000) << dialog.m_code;
        EXPECT_EQ(CSymmetryDlg::GroupText(dialog.m_code), dialog.m_symbol);
        // The prompt is cleared once per test, not per case: a message from one case fails the
        // later ones too.
        EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    }
}

TEST_F(SymmetryDialog, ChoosingAnEntryInTheTreeTakesItsCodeAndText)
{
    CSymmetryDlg dialog;
    dialog.m_code = 200;
    Run(dialog, [](CSymmetryDlg& d) {
        const HTREEITEM entry = d.FindEntry(6201);
        ASSERT_NE(nullptr, entry);
        // TVC_BYMOUSE marks the selection as the user's click, not a change made by the program.
        d.Tree().ChooseItem(entry, TVC_BYMOUSE);
        EXPECT_EQ(6201, d.m_code);
        EXPECT_EQ(d.Tree().GetItemText(entry), Text(d, IDC_SYMMETRY_SYMBOL));
        EXPECT_EQ(0, Text(d, IDC_SYMMETRY_DESCRIPTION).Find("Internal Space Group Number:\t6201\r\n"));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(6201, dialog.m_code);
}

TEST_F(SymmetryDialog, SortingRebuildsTheTreeAlphabeticallyAndKeepsTheChosenGroup)
{
    CSymmetryDlg dialog;
    // Not a first setting, so the selection has to be found again below a root after the rebuild.
    dialog.m_code = 1401;
    Run(dialog, [](CSymmetryDlg& d) {
        const int entries = d.GetEntryCount();
        ClickButton(d, IDC_SYMMETRY_SORT);
        EXPECT_EQ(1, d.m_sort);
        EXPECT_EQ(entries, d.GetEntryCount());
        std::vector<std::string> roots;
        for (HTREEITEM item = d.Tree().GetRootItem(); item; item = d.Tree().GetNextSiblingItem(item))
            roots.emplace_back(d.Tree().GetItemText(item).GetString());
        EXPECT_EQ(230u, roots.size());
        EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
        EXPECT_EQ(1401, d.m_code);
        // The entry is looked up anew, as handles from before the rebuild need not hold.
        EXPECT_EQ(d.FindEntry(1401), d.Tree().GetSelectedItem());
        ClickButton(d, IDC_SYMMETRY_SORT);
        EXPECT_EQ(0, d.m_sort);
        EXPECT_EQ(1401, d.m_code);
        // The second root is group 2 again, which shows the order by number is back.
        EXPECT_EQ(CString("P -1 (2)"), d.Tree().GetItemText(d.Tree().GetNextSiblingItem(d.Tree().GetRootItem())));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(1401, dialog.m_code);
    EXPECT_EQ(0, dialog.m_sort);
}

TEST_F(SymmetryDialog, AnEntryNobodyKnowsIsRefusedAndTheDialogStaysOpen)
{
    CSymmetryDlg dialog;
    dialog.m_code = 22500;
    const INT_PTR result = Run(dialog, [](CSymmetryDlg& d) {
        TypeText(d, IDC_SYMMETRY_SYMBOL, "Q 9 9");
        ClickButton(d, IDOK);
        // Leaving the field for OK tells it, and so does OK.
        ASSERT_FALSE(HeadlessPrompt().Messages().empty());
        EXPECT_EQ(CString("Q 9 9:\nInvalid space group!"), HeadlessPrompt().Messages().back().text);
        // The refused OK must not end the modal loop; the Cancel below does.
        EXPECT_TRUE(d.IsRunningModal());
        EXPECT_EQ(CSymmetryDlg::DescriptionText(0), Text(d, IDC_SYMMETRY_DESCRIPTION));
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    // 99999 would be group 999, beyond the 230 that exist.
    EXPECT_EQ(CString("No info available for this space group"), CSymmetryDlg::DescriptionText(99999));
}

}  // namespace
