// The picture of the program's active document: the tracking and animation commands reach its
// structure view through the main frame, and idle time drives the animation.
#include "appfixture.h"

#include "app/childframe.h"

#include "document/tests/rocksalt.h"
#include "picture/view/vistrelview.h"
#include "platform/os/system.h"
#include "resources/resourceids.h"

using namespace apptest;

namespace {

TEST_F(AppTest, IdleTimeTurnsThePictureOfTheActiveDocumentWhileRockAndRollIsOn)
{
    DWORD now = 10000;
    const TickSource previous = SetTickSource([&now] { return now; });
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    ASSERT_TRUE(Start({file}));
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    auto* view = dynamic_cast<CVistrelView*>(doc->GetStructureView());
    ASSERT_NE(nullptr, view);
    CMainFrame* frame = Frame();
    // The picture's own commands reach it while it is the window's active pane.
    frame->SendMessage(WM_COMMAND, ID_STRUCTURE_PICTURE);

    // The Tracking bar's commands set the program-wide mode.
    frame->SendMessage(WM_COMMAND, ID_TRACKING_SHIFT);
    EXPECT_EQ(TrackingShift, theConf.Tracking.LastMode);
    frame->SendMessage(WM_COMMAND, ID_TRACKING_NONE);
    EXPECT_EQ(TrackingNone, theConf.Tracking.LastMode);

    const CDisplayData& d = doc->m_structure.displayData;
    const std::vector<float> before(d.orientation, d.orientation + 16);
    m_app->OnIdle(0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), d.orientation)) << "still until switched on";

    frame->SendMessage(WM_COMMAND, ID_VIEW_ROCKNROLL);
    ASSERT_EQ(1, view->m_animationOn);
    now += 200;
    m_app->OnIdle(0);
    EXPECT_FALSE(std::equal(before.begin(), before.end(), d.orientation));
    MSG msg;
    int redraws = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        redraws += msg.message == WM_COMMAND && msg.wParam == ID_REDRAW_PICTURE;
    EXPECT_EQ(1, redraws);

    frame->SendMessage(WM_COMMAND, ID_VIEW_ROCKNROLL);
    EXPECT_EQ(0, view->m_animationOn);
    SetTickSource(previous);
}

}  // namespace
