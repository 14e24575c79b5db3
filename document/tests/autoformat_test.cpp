// Auto Format on a document: the dialog's choice stored, one undo step, the style applied.
#include "rocksaltdocument.h"

#include "model/base/conf.h"
#include "picture/dialogs/colordiffdialogs.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"
#include "resources/resourceareas.h"

using namespace documenttest;

namespace {

constexpr UINT IDC_STYLE_FLAT_ON_WHITE = 1016;
constexpr UINT IDC_UPDATE_BOND_TYPES = 1355;

class AutoFormatCommandTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        resources::InstallDesignSheetTables();
        // The dialog scripts are shared by the whole program, so leftovers of another test could
        // otherwise answer this test's dialogs.
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        RockSaltDocumentTest::TearDown();
    }
    CStructure& S() { return m_doc->m_structure; }
};

TEST_F(AutoFormatCommandTest, TheChosenStyleIsStoredAppliedAndUndone)
{
    // Both values differ from what the chosen style gives, so the later 1 and 0.2 can only come
    // from applying it.
    S().displayData.blackOnWhite = 0;
    S().displayData.shadingEdge = 0;
    // Cancelling must leave neither an undo step nor a stored choice.
    HeadlessDialogs().Add(IDD_AUTO_FORMAT, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    Command(ID_AUTO_FORMAT);
    EXPECT_EQ(0, m_doc->GetUndoCount()) << "cancelled";
    EXPECT_EQ(0, theConf.AutoFormat.Destination);

    HeadlessDialogs().Add(IDD_AUTO_FORMAT, [](CDialog& d) {
        ClickButton(d, IDC_STYLE_FLAT_ON_WHITE);
        ClickButton(d, IDC_UPDATE_BOND_TYPES);
        // OK comes last, because it closes the dialog with the choices made so far.
        ClickButton(d, IDOK);
    });
    Command(ID_AUTO_FORMAT);
    EXPECT_EQ(119, m_doc->LastUndoCode());
    EXPECT_EQ(3, theConf.AutoFormat.Destination);
    // Update is a bit mask: 1 | 4 is 5, and the exact comparison also rules out other bits.
    EXPECT_EQ(1 | 4, theConf.AutoFormat.Update);
    EXPECT_EQ(1, S().displayData.blackOnWhite);
    EXPECT_FLOAT_EQ(0.2f, S().displayData.shadingEdge);
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_FALSE(m_view.hints.empty());

    // Undo is checked on the structure alone, not on the stored settings.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(0, S().displayData.blackOnWhite);
}

}  // namespace
