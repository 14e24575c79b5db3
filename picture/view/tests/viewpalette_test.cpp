// The structure view on an eight-bit palette display: its palette of the window's pixel format,
// realized when asked and again when another window changed the system palette.
#include "viewfixture.h"

#include "platform/gdi/tests/palettedisplay.h"
#include "platform/ui/wnd.h"

using namespace viewtest;

namespace {

class PaletteViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        m_previous = SetWindowDCFactory(
            [system = m_system](int w, int h) { return std::make_unique<CPaletteDisplayDC>(system, w, h); });
        ViewTest::SetUp();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        SetWindowDCFactory(m_previous);
    }
    // Another window's palette of one grey realized in the foreground.
    void RealizeOtherPalette(BYTE grey) { ASSERT_EQ(1u, RealizeOnDisplay(m_system, {{grey, grey, grey, 0}})); }
    std::vector<int> SystemColour(size_t i) const
    {
        const PALETTEENTRY& e = (*m_system)[i];
        return {e.peRed, e.peGreen, e.peBlue};
    }

    std::shared_ptr<SystemPaletteColours> m_system = NewPaletteDisplay();
    WindowDCFactory m_previous;
};

// Red in the low three bits, green in the next three, blue in the top two, each spread over
// 0..255: the view's palette stands in the system palette from its creation on.
TEST_F(PaletteViewTest, TheViewsPaletteSpreadsTheFormatsColourBitsOverTheSystemPalette)
{
    EXPECT_EQ(std::vector<int>({0, 0, 0}), SystemColour(0));
    EXPECT_EQ(std::vector<int>({36, 0, 0}), SystemColour(1));
    EXPECT_EQ(std::vector<int>({255, 0, 0}), SystemColour(7));
    EXPECT_EQ(std::vector<int>({0, 36, 0}), SystemColour(8));
    EXPECT_EQ(std::vector<int>({109, 182, 170}), SystemColour(0b10'101'011));
    EXPECT_EQ(std::vector<int>({0, 0, 85}), SystemColour(64));
    EXPECT_EQ(std::vector<int>({255, 255, 255}), SystemColour(255));
}

TEST_F(PaletteViewTest, AskedForItsPaletteTheViewRealizesItAgainAndRepaintsWithoutErasing)
{
    view->UpdateWindow();
    ASSERT_FALSE(view->GetUpdateRect(nullptr));
    EXPECT_EQ(0, view->SendMessage(WM_QUERYNEWPALETTE));  // its palette stands there
    RealizeOtherPalette(128);
    EXPECT_EQ(std::vector<int>({128, 128, 128}), SystemColour(0));
    EXPECT_EQ(1, view->SendMessage(WM_QUERYNEWPALETTE));
    EXPECT_EQ(std::vector<int>({0, 0, 0}), SystemColour(0));
    EXPECT_TRUE(view->GetUpdateRect(nullptr));
}

TEST_F(PaletteViewTest, AnotherWindowsPaletteChangeBringsTheViewsColoursBackButItsOwnDoesNot)
{
    CWnd other;
    ASSERT_TRUE(other.Create("", "", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    RealizeOtherPalette(77);
    view->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(view));
    EXPECT_EQ(std::vector<int>({77, 77, 77}), SystemColour(0));
    view->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(&other));
    EXPECT_EQ(std::vector<int>({0, 0, 0}), SystemColour(0));
}

}  // namespace
