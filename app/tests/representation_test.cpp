// Picture > Representation on the active document: every Apply and the OK of the sheet take an undo
// step and put the sheet's values into the picture and the defaults of new pictures.
#include "appfixture.h"

#include "document/tests/rocksalt.h"
#include "model/base/programmessages.h"
#include "picture/dialogs/displaystructuresheet.h"
#include "platform/ui/commandids.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/userinput.h"

using namespace apptest;

namespace {

using RepresentationTest = AppTest;

TEST_F(RepresentationTest, ApplyAndOkReachTheDocumentThroughTheMainWindow)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    ASSERT_NE(nullptr, m_app->OpenDocumentFile(file.c_str()));
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    CDisplayData& display = doc->m_structure.displayData;
    display.model = 2;
    display.radiusFactor = 1.0f;
    // Without a running sheet the message changes nothing.
    EXPECT_EQ(0, Frame()->SendMessage(WM_APPLYDISPLAYSETTINGS, 0, 0));

    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CDisplayStructureSheet&>(d);
        ClickButton(*sheet.GetActivePage(), IDC_DISPLAY_MODEL);  // wires
        ClickButton(d, ID_APPLY_NOW);
        TypeText(*sheet.GetActivePage(), IDC_DISPLAY_RADIUS_FACTOR, "0.5");
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_REPRESENTATION, 0);
    EXPECT_EQ(nullptr, doc->m_displaySheet);
    EXPECT_EQ(2, doc->GetUndoCount());
    EXPECT_EQ(15, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1, display.model);
    EXPECT_EQ(1, theConf.Display.Model);
    EXPECT_FLOAT_EQ(0.5f, display.radiusFactor);
    EXPECT_FLOAT_EQ(0.5f, theConf.Display.OverallRadiusFactor);

    // The OK's step, then the Apply's.
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_FLOAT_EQ(1.0f, doc->m_structure.displayData.radiusFactor);
    EXPECT_EQ(1, doc->m_structure.displayData.model);
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(2, doc->m_structure.displayData.model);
}

}  // namespace
