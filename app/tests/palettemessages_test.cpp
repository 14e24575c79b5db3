// The main frame on an eight-bit palette display hands the palette messages to the active view.
#include "appfixture.h"

#include "platform/gdi/tests/palettedisplay.h"
#include "platform/ui/wnd.h"

using namespace apptest;

namespace {

class PaletteMessagesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_previous = SetWindowDCFactory(
            [system = m_system](int w, int h) { return std::make_unique<CPaletteDisplayDC>(system, w, h); });
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        AppTest::TearDown();
        SetWindowDCFactory(m_previous);
    }
    BYTE FirstSystemRed() const { return (*m_system)[1].peRed; }

    std::shared_ptr<SystemPaletteColours> m_system = NewPaletteDisplay();
    WindowDCFactory m_previous;
};

TEST_F(PaletteMessagesTest, TheFrameHandsThePaletteMessagesToTheActiveStructureView)
{
    CMainFrame* frame = Frame();
    EXPECT_EQ(0, frame->SendMessage(WM_QUERYNEWPALETTE));  // no view to ask
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_NE(nullptr, ActiveDoc());
    EXPECT_EQ(36, FirstSystemRed());  // the structure view's palette

    ASSERT_EQ(2u, RealizeOnDisplay(m_system, {{9, 9, 9, 0}, {99, 99, 99, 0}}));
    // The diagram pane, active in a new document window, has no palette of its own.
    EXPECT_EQ(0, frame->SendMessage(WM_QUERYNEWPALETTE));
    EXPECT_EQ(99, FirstSystemRed());
    frame->GetActiveFrame()->SetActiveView(ActiveDoc()->GetStructureView());
    EXPECT_EQ(2, frame->SendMessage(WM_QUERYNEWPALETTE));
    EXPECT_EQ(36, FirstSystemRed());

    RealizeOnDisplay(m_system, {{9, 9, 9, 0}, {99, 99, 99, 0}});
    frame->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(frame));
    EXPECT_EQ(36, FirstSystemRed());
}

}  // namespace
