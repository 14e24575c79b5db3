// The cell parameter dialog played by the user: the fields the crystal system leaves free, the
// dependent constants filled on leaving a field, and the values read back.
#include "editing/dialogs/celldlg.h"

#include "model/base/conf.h"
#include "model/tests/rocksalt.h"
#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Plays the user in the cell dialog through scripts that run while it is open. Define puts rock
// salt's cell into a space group and ties the structure to the dialog, Run queues the script and
// opens the dialog, and the test then reads m_values and m_esds from the dialog object. In both
// arrays -999 stands for an undefined entry.
constexpr int CellFields[6] = {IDC_CELL_A, IDC_CELL_B, IDC_CELL_C, IDC_CELL_ALPHA, IDC_CELL_BETA, IDC_CELL_GAMMA};

class CellDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable(resources::EditingSitesStrings());
        resources::InstallEditingSitesTables();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
    // The structure in the space group, its cell that of rock salt.
    void Define(const char* symbol)
    {
        CArray<CParm> sites;
        RockSaltSites(sites);
        ASSERT_TRUE(m_structure.DefineStructure(symbol, RockSaltCell, sites));
        m_dialog.m_structure = &m_structure;
        m_dialog.m_restrict = 1;
    }
    INT_PTR Run(const std::function<void(CDialog&)>& script)
    {
        // Queued before DoModal, which returns only when the dialog has ended.
        HeadlessDialogs().Add(IDD_CELL, script);
        return m_dialog.DoModal();
    }
    static CString Text(const CWnd& d, int id)
    {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    static int EnabledMask(const CWnd& d)
    {
        int mask = 0;
        // Bit i belongs to CellFields[i]: a, b, c are 1, 2, 4 and the angles 8, 16, 32. Only a and
        // c free gives 5, all six give 63.
        for (int i = 0; i < 6; ++i)
            mask |= d.GetDlgItem(CellFields[i])->IsWindowEnabled() ? 1 << i : 0;
        return mask;
    }

    // Declared before m_dialog, which holds a pointer to it, and so destroyed after it.
    CStructure m_structure;
    CCellDlg m_dialog;
};

TEST_F(CellDialog, ACubicCellFollowsItsEdgeAndKeepsItsAnglesRight)
{
    Define("F m -3 m");
    const INT_PTR result = Run([](CDialog& d) {
        EXPECT_EQ(1, EnabledMask(d));
        TypeText(d, IDC_CELL_A, "5.431(2)");
        // Moving the focus away from a is what fills in the dependent fields; typing alone is not
        // enough to check them.
        FocusControl(d, IDC_CELL_RESTRICT);
        EXPECT_EQ(CString("5.431(2)"), Text(d, IDC_CELL_B));
        EXPECT_EQ(CString("5.431(2)"), Text(d, IDC_CELL_C));
        for (int id : {IDC_CELL_ALPHA, IDC_CELL_BETA, IDC_CELL_GAMMA})
            EXPECT_EQ(CString("90"), Text(d, id));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(5.431f, m_dialog.m_values[i]);
        // The digit in brackets counts in the last decimal typed: (2) after 5.431 is 2 x 0.001 =
        // 0.002. The fields b and c repeat a's text and so read back the same.
        EXPECT_FLOAT_EQ(0.002f, m_dialog.m_esds[i]);
        EXPECT_EQ(90.0f, m_dialog.m_values[3 + i]);
        EXPECT_EQ(-999.0f, m_dialog.m_esds[3 + i]);  // "90" read back without brackets
    }
}

TEST_F(CellDialog, EachCrystalSystemLeavesItsOwnFieldsFree)
{
    struct Case {
        const char* symbol;
        // -1 keeps the axis that DefineStructure found; other values replace it, 2 for b and 0 for
        // none.
        int axisOfStructure;
        int mask;
        const char* gamma;
    };
    const Case cases[] = {
        {"P 63/m m c", -1, 1 | 4, "120"},  // hexagonal: a and c; gamma 120
        {"P 4/m m m", -1, 1 | 4, "90"},
        {"P m m m", -1, 1 | 2 | 4, "90"},
        {"P 1 21/c 1", 2, 1 | 2 | 4 | 16, "90"},  // unique axis b: beta free
        {"P 1 21/c 1", 0, 63, "91"},  // no unique axis: all free, no angle forced
        {"P -1", -1, 63, "91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        m_structure.cell.gamma = 91.0f;
        Define(c.symbol);
        // Has to follow Define, which sets up the symmetry anew.
        if (c.axisOfStructure >= 0)
            m_structure.symmetry.uniqueAxis = c.axisOfStructure;
        // An angle no crystal system forces, so the text shows whether gamma was set to 90 or 120
        // or left at 91. One dialog object serves all the cases, hence the fresh value each time.
        m_dialog.m_values[5] = 91.0f;
        m_dialog.m_esds[5] = -999.0f;
        Run([&](CDialog& d) {
            EXPECT_EQ(c.mask, EnabledMask(d));
            TypeText(d, IDC_CELL_A, "6.5");
            // The c field is free in each of the cases, so it can take the focus whatever the
            // symbol.
            FocusControl(d, IDC_CELL_C);
            EXPECT_EQ(CString(c.gamma), Text(d, IDC_CELL_GAMMA));
            // Without restriction every field is free.
            ClickButton(d, IDC_CELL_RESTRICT);
            EXPECT_EQ(63, EnabledMask(d));
            ClickButton(d, IDCANCEL);
        });
    }
}

TEST_F(CellDialog, EmptyFieldsAreUndefinedAndStraightAnglesRefused)
{
    Define("P -1");
    // Must come after Define, which switches the restriction on.
    m_dialog.m_restrict = 0;
    const float given[6] = {5, 6, 7, 80, 85, 95};
    std::copy_n(given, 6, m_dialog.m_values);
    const INT_PTR result = Run([](CDialog& d) {
        EXPECT_EQ(CString("5"), Text(d, IDC_CELL_A));
        // Just above the upper limit of 179.999, so OK brings up the message and the dialog stays
        // open.
        TypeText(d, IDC_CELL_GAMMA, "180");
        ClickButton(d, IDOK);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(CString("Enter a number between 0.0001 and 179.999."), HeadlessPrompt().Messages()[0].text);
        EXPECT_TRUE(static_cast<CDialog&>(d).IsRunningModal());
        // Brackets holding 0 give an esd of 0, whereas beta, typed without brackets, gives -999.
        TypeText(d, IDC_CELL_GAMMA, "95(0)");
        TypeText(d, IDC_CELL_BETA, "85");
        TypeText(d, IDC_CELL_B, "");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(-999.0f, m_dialog.m_values[1]);
    EXPECT_EQ(-999.0f, m_dialog.m_esds[1]);
    EXPECT_EQ(-999.0f, m_dialog.m_esds[4]);
    EXPECT_EQ(95.0f, m_dialog.m_values[5]);
    EXPECT_EQ(0.0f, m_dialog.m_esds[5]);
}

}  // namespace
