// The polyhedra's global settings reach the active document through the main window: its
// picture and the program's defaults take them after an undo step, which undo takes back.
#include "appfixture.h"

#include "document/tests/rocksalt.h"
#include "model/base/programmessages.h"
#include "platform/ui/commandids.h"

using namespace apptest;

namespace {

using PolyhedraOptionsTest = AppTest;

// Sends the same message three times: without a document, with a document but no request, and with
// both. Only the last may change something and return 1.
TEST_F(PolyhedraOptionsTest, TheMainWindowAppliesThemToTheActiveDocument)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    PolyhedraOptionsRequest request;
    request.showBonds = 1;
    request.darkenBackFaces = 1;
    request.ligandFactor = 0.4f;
    // No document is open yet, so even a complete request is answered with 0.
    EXPECT_EQ(0, Frame()->SendMessage(WM_POLYHEDRAOPTIONS, 0, reinterpret_cast<LPARAM>(&request)));

    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    ASSERT_NE(nullptr, m_app->OpenDocumentFile(file.c_str()));
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    CDisplayData& display = doc->m_structure.displayData;
    // Each value differs from the request, so all three changes can be seen: 0 to 1, 0 to 1, and 1
    // to 0.4.
    display.polyhedronBondsShown = 0;
    display.backFaceDarkening = 0;
    display.ligandFactor = 1;
    // A null request is refused with 0 before an undo step is made, which the count of 0 confirms.
    EXPECT_EQ(0, Frame()->SendMessage(WM_POLYHEDRAOPTIONS, 0, 0));
    EXPECT_EQ(0, doc->GetUndoCount());

    EXPECT_EQ(1, Frame()->SendMessage(WM_POLYHEDRAOPTIONS, 0, reinterpret_cast<LPARAM>(&request)));
    EXPECT_EQ(1, doc->GetUndoCount());
    EXPECT_EQ(15, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1, display.polyhedronBondsShown);
    EXPECT_EQ(1, display.backFaceDarkening);
    EXPECT_FLOAT_EQ(0.4f, display.ligandFactor);
    EXPECT_EQ(1, theConf.Polyhedra.ShowBonds);
    EXPECT_EQ(1, theConf.Polyhedra.BackFaceDarkening);
    EXPECT_FLOAT_EQ(0.4f, theConf.Polyhedra.LigandFactor);

    // One undo restores the values set above, so the step must have been recorded before the
    // display data changed.
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(0, doc->m_structure.displayData.polyhedronBondsShown);
    EXPECT_FLOAT_EQ(1.0f, doc->m_structure.displayData.ligandFactor);
}

}  // namespace
