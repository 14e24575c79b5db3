// The splash window: shown at start over the main frame with its picture and the version, closed
// by its timer, the first key or mouse press or the recovery question, and then checking quietly
// for an update.
#include "appfixture.h"

#include "platform/gdi/dc.h"
#include "platform/os/internet.h"
#include "platform/os/system.h"
#include "platform/ui/bitmaptable.h"

#include <cstdlib>
#include <fstream>

using namespace apptest;

namespace {

class SplashTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StoreSettingsWithoutFileNew();
        HeadlessInternet().Clear();
    }
    void TearDown() override
    {
        HeadlessInternet().Clear();
        AppTest::TearDown();
    }
    CSplashWnd& Splash() { return m_app->m_splash; }
    // The splash's picture as the screen shows it, written as a PPM file when SPLASH_PPM names one.
    void KeepPicture(CDC* dc, int width, int height)
    {
        const char* path = std::getenv("SPLASH_PPM");
        if (!path)
            return;
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = dc->GetPixel(x, y);
                out << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
            }
    }
};

TEST_F(SplashTest, ShowsItsPictureCentredOverTheFrameWithTheVersionBelow)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_app->IsSplashVisible());
    EXPECT_TRUE(Splash().IsWindowVisible());
    EXPECT_EQ(UINT(IDB_SPLASH), Splash().m_bitmapId);
    CRect splash, frame;
    Splash().GetWindowRect(&splash);
    Frame()->GetWindowRect(&frame);
    EXPECT_EQ(436, splash.Width());
    EXPECT_EQ(436, splash.Height());
    EXPECT_NEAR(frame.CenterPoint().x, splash.CenterPoint().x, 1);
    EXPECT_NEAR(frame.CenterPoint().y, splash.CenterPoint().y, 1);

    CDC* dc = Splash().GetDC();
    KeepPicture(dc, 436, 436);
    const BitmapResource* picture = FindBitmap(IDB_SPLASH);
    ASSERT_NE(nullptr, picture);
    // The picture above the text, the text (black) in the version line's band only.
    for (const CPoint p : {CPoint(27, 27), CPoint(100, 50), CPoint(400, 200)})
        EXPECT_EQ(picture->pixels[size_t(p.y) * 436 + size_t(p.x)], dc->GetPixel(p.x, p.y)) << p.x << "," << p.y;
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int top = std::max(436 - (10 * int(metrics.tmHeight) + 4), 288);
    int inVersion = 0, inCopyright = 0, below = 0;
    for (int y = top; y < 436; ++y)
        for (int x = 0; x < 436; ++x) {
            if (dc->GetPixel(x, y) != RGB(0, 0, 0))
                continue;
            if (y < top + metrics.tmHeight)
                ++inVersion;
            else if (y < top + 2 * metrics.tmHeight)
                ++inCopyright;
            else
                ++below;
        }
    Splash().ReleaseDC(dc);
    EXPECT_GT(inVersion, 20);
    EXPECT_GT(inCopyright, 20);
    EXPECT_EQ(0, below);
}

TEST_F(SplashTest, TheSettingChoosesThePictureAndTheCommandLineOrAMinimisedStartNone)
{
    const struct {
        int setting;
        UINT bitmap;
        int width, height;
    } cases[] = {{1, IDB_SPLASH_WIDE, 578, 562}, {2, IDB_SPLASH_LOW, 576, 400}, {7, IDB_SPLASH, 436, 436}};
    for (const auto& c : cases) {
        m_app->WriteProfileInt("Application", "SplashBitmap", c.setting);
        ASSERT_TRUE(Start());
        EXPECT_EQ(c.bitmap, Splash().m_bitmapId);
        CRect splash;
        Splash().GetWindowRect(&splash);
        EXPECT_EQ(c.width, splash.Width());
        EXPECT_EQ(c.height, splash.Height());
        TearDown();
        SetUp();
    }
    ASSERT_TRUE(Start({"/nologo"}));
    EXPECT_FALSE(m_app->IsSplashVisible());
    TearDown();
    SetUp();
    m_app->m_nCmdShow = SW_SHOWMINIMIZED;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app->IsSplashVisible());
}

TEST_F(SplashTest, ItsTimerOrAPressClosesItAndStartsTheQuietUpdateCheck)
{
    theConf.Upwell.Automatic = 1;
    ASSERT_TRUE(Start());
    m_app->m_programFileWritable = 1;
    theConf.Upwell.VersionFile = "http://127.0.0.1:8000/version.txt";
    // A move of the mouse does not close it; a key does, and the message goes on.
    MSG move{Frame(), WM_MOUSEMOVE, 0, 0, 0, {}};
    m_app->PreTranslateMessage(&move);
    EXPECT_TRUE(m_app->IsSplashVisible());
    MSG key{Frame(), WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(m_app->PreTranslateMessage(&key));
    EXPECT_FALSE(m_app->IsSplashVisible());
    // Quiet: no connection test, the version file read at once.
    EXPECT_TRUE(HeadlessInternet().Checked().empty());
    ASSERT_EQ(1u, HeadlessInternet().ReadAddresses().size());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    TearDown();
    SetUp();

    // Its timer closes it; without automatic checking nothing is read.
    ASSERT_TRUE(Start());
    theConf.Upwell.Automatic = 0;
    Splash().SendMessage(WM_TIMER, IDT_SPLASHCLOSE, 0);
    EXPECT_FALSE(m_app->IsSplashVisible());
    EXPECT_TRUE(HeadlessInternet().ReadAddresses().empty());
}

TEST_F(SplashTest, TheRecoveryQuestionClosesItFirst)
{
    const std::string autoSaved = Path("~pld0001.tmp");
    std::ofstream(autoSaved) << "x";
    m_app->SetRegistryKey("Ostrand");
    m_app->WriteProfileString("AutoSaveFiles", autoSaved.c_str(), "salt.pld");
    theConf.Upwell.Automatic = 0;
    HeadlessPrompt().Answer({IDNO});
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_FALSE(m_app->IsSplashVisible());
}

}  // namespace
