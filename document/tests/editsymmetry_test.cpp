// The space-group command on rock salt: the group chosen in the dialog with its undo step, the
// question after a group the cell does not fit, the sort box remembered, and the guard while a
// calculation runs.
#include "rocksaltdocument.h"

#include "editing/symmetrydlg.h"
#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

namespace {

class EditSymmetryTest : public documenttest::RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        // The editing texts are joined to the document's texts in one list, because the table is
        // installed as a whole.
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        for (auto area : {resources::EditingStrings(), resources::EditingSitesStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallEditingTables();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
    // The dialog runs inside this call, so its script and the answers to prompts must be queued
    // beforehand.
    void Command() { m_doc->OnCmdMsg(ID_EDIT_SPACE_GROUP, CN_COMMAND, nullptr, nullptr); }
};

TEST_F(EditSymmetryTest, TheChosenGroupReplacesTheStructuresWithAnUndoStep)
{
    CStructure& s = m_doc->m_structure;
    ASSERT_EQ(22500, s.symmetry.code);
    HeadlessDialogs().Add(IDD_SYMMETRY, [](CDialog& d) {
        auto& dialog = static_cast<CSymmetryDlg&>(d);
        // The code is the group number followed by two more digits, here zeros: 225 gives 22500,
        // and 221 below gives 22100.
        EXPECT_EQ(22500, dialog.m_code);
        ClickButton(d, IDC_SYMMETRY_SORT);
        TypeText(d, IDC_SYMMETRY_SYMBOL, "P m -3 m");
        ClickButton(d, IDOK);
    });
    Command();
    EXPECT_EQ(22100, s.symmetry.code);
    EXPECT_EQ(221, s.symmetry.number);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());  // the cubic cell fits
    EXPECT_EQ(1, theConf.EditParms.SortHMSymbols);
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_FALSE(m_view.hints.empty());
    EXPECT_EQ(0x30000, m_view.hints.back());
    // One undo brings the old group back, so the whole change was a single step.
    m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(22500, m_doc->m_structure.symmetry.code);
}

TEST_F(EditSymmetryTest, AGroupTheCellDoesNotFitAsksAndCancelChangesNothingButTheSortBox)
{
    CStructure& s = m_doc->m_structure;
    // This group is hexagonal and rock salt's cell is cubic, so accepting it raises the question
    // about the cell parameters.
    HeadlessDialogs().Add(IDD_SYMMETRY, [](CDialog& d) {
        TypeText(d, IDC_SYMMETRY_SYMBOL, "P 63/m m c");
        ClickButton(d, IDOK);
    });
    // Answering No does not take the group back: it is 194 afterwards.
    HeadlessPrompt().Answer({IDNO});
    Command();
    EXPECT_EQ(194, s.symmetry.number);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    // Find returns 0 when the message begins with this text, so the remainder is left unchecked.
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("The actual cell parameters do not fit with space group"));
    EXPECT_EQ(1, theConf.EditParms.CheckCellConstants);

    // The second run changes the sort box and then cancels. The group stays 194, yet the sort
    // setting is 1 afterwards, so the box is remembered on Cancel too.
    HeadlessDialogs().Add(IDD_SYMMETRY, [](CDialog& d) {
        ClickButton(d, IDC_SYMMETRY_SORT);
        ClickButton(d, IDCANCEL);
    });
    Command();
    EXPECT_EQ(194, s.symmetry.number);
    EXPECT_EQ(1, theConf.EditParms.SortHMSymbols);
}

TEST_F(EditSymmetryTest, WhileACalculationRunsTheDialogDoesNotOpen)
{
    // A nonzero jobState is what the command takes for a running calculation; no thread is needed
    // here.
    m_doc->m_structure.diff42.jobState = 1;
    Command();
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("Please note:"));
    // Reset so that the document is not torn down while marked as calculating.
    m_doc->m_structure.diff42.jobState = 0;
}

}  // namespace
