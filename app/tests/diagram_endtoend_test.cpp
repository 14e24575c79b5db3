// The diffraction diagram of the bundled example end to end: the known structure with its
// peaks, a chlorine moved, opens its diagram in a window of its own; the pattern is recalculated,
// the engine beside the tests computes the R-factor that the status pane shows, and the pixels
// show the observed and calculated sticks; then a zoom, an export and a settings change.
#include "appfixture.h"

#include "powder/dialogs/diagramsettingssheet.h"
#include "powder/dialogs/powdersettingsdlg.h"
#include "powder/view/diffview.h"

#include "model/base/programmessages.h"
#include "platform/gdi/memdc.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <cmath>
#include <fstream>

using namespace apptest;

namespace {

namespace fs = std::filesystem;

class DiagramEndToEnd : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directories(m_temp.Path() / "tmp");
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start());
    }
    CString RFactorPane() const
    {
        CMainFrame* frame = Frame();
        return frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_RFACTOR));
    }
    // Columns of the plot that hold the colour somewhere above the main plot's bottom.
    static int ColumnsWith(CDiffView* view, CDC& picture, COLORREF colour)
    {
        int columns = 0;
        for (int x = view->plotRect.left + 1; x < view->plotRect.right; ++x)
            for (int y = view->plotRect.top; y < view->separatorRect.top; ++y)
                if (picture.GetPixel(x, y) == colour) {
                    ++columns;
                    break;
                }
        return columns;
    }

    ScopedEnv m_tmpdir{"TMPDIR", (m_temp.Path() / "tmp").c_str()};
};

TEST_F(DiagramEndToEnd, TheExampleOpensItsDiagramWithTheEnginesRFactor)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(nullptr, doc);
    CStructure& s = doc->m_structure;
    ASSERT_GE(s.parms.sites.GetSize(), 3);
    s.parms.sites[2].xyz[0] += 0.03f;
    s.UpdateFromParameters();
    s.powder.rFactor = -999.0f;
    s.powderRecalculation = 1;

    CFrameWnd* window = OpenDiagramWindow(doc, CRect(10, 10, 810, 510));
    ASSERT_NE(nullptr, window);
    auto* view = dynamic_cast<CDiffView*>(window->GetActiveView());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_GT(s.powder.assignedPeaks.GetSize(), 40);
    // The engine's R-factor of the moved chlorine, shown in the status pane.
    EXPECT_GT(s.powder.rFactor, 1.0f);
    EXPECT_LT(s.powder.rFactor, 100.0f);
    m_app->OnIdle(0);
    CString expected;
    expected.Format("R-factor=%3.1f%%", double(s.powder.rFactor));
    EXPECT_STREQ(expected.GetString(), RFactorPane().GetString());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    {
        CDC picture;
        picture.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.Attach(view->CaptureBitmap());
        CBitmap* old = picture.SelectObject(&bitmap);
        EXPECT_GT(ColumnsWith(view, picture, RGB(0, 0, 255)), 40);
        EXPECT_GT(ColumnsWith(view, picture, RGB(255, 0, 0)), 5);
        picture.SelectObject(old);
    }

    // A zoom band over the first third of the plot.
    const CRect plot = view->plotRect;
    SendMouseMessage(view, WM_MOUSEMOVE, 0, CPoint(plot.left + 20, plot.top + 20));
    SendMouseMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(plot.left + 20, plot.top + 20));
    SendMouseMessage(view, WM_MOUSEMOVE, MK_LBUTTON, CPoint(plot.left + plot.Width() / 3, plot.top + 60));
    SendMouseMessage(view, WM_LBUTTONUP, 0, CPoint(plot.left + plot.Width() / 3, plot.top + 60));
    EXPECT_GT(view->windowMin, 5.0f);
    EXPECT_LT(view->windowMax, 25.0f);

    // Saved as a bitmap through the pane's command.
    const std::string stem = Path("diagram");
    HeadlessDialogs().Add([stem](CDialog& d) {
        ChooseItem(d, cmb1, 1);
        TypeText(d, edt1, stem.c_str());
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_FILE_SAVE_GRAPHICS);
    EXPECT_TRUE(fs::exists(stem + ".bmp"));

    // The Diffraction menu's Diagram Settings reaches the document, whose diagram paints again.
    HeadlessDialogs().Add([](CDialog& d) {
        CPropertyPage* page = dynamic_cast<CPropertySheet&>(d).GetActivePage();
        ChooseItem(*page, IDC_DIAGRAM_OBSERVED, 2);
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_DIAGRAM_SETTINGS);
    EXPECT_EQ(2, s.powder.iObsStyle);
    EXPECT_TRUE(doc->IsModified());
    {
        CDC picture;
        picture.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.Attach(view->CaptureBitmap());
        CBitmap* old = picture.SelectObject(&bitmap);
        EXPECT_EQ(0, ColumnsWith(view, picture, RGB(255, 0, 0)));
        picture.SelectObject(old);
    }

    // The powder settings from the same menu: neutrons make the pattern outdated, and the
    // diagram recalculates it with a new R-factor request.
    HeadlessDialogs().Add([](CDialog& d) {
        ClickButton(d, IDC_POWDER_NEUTRON);
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_POWDER_SETTINGS);
    EXPECT_EQ(11, s.powder.radiationCode);
    EXPECT_EQ(11, theConf.PowderPattern.RadiationType);
    EXPECT_EQ(11, s.diff42.radiationCode);
    EXPECT_EQ(0, s.powderRecalculation);
    window->DestroyWindow();
}

}  // namespace
