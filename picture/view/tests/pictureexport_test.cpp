/*
 * Checks the picture's bitmap, metafile, VRML and clipboard output by reading the results back,
 * mostly byte by byte. A test sizes the view where the numbers matter, queues a script for the
 * bitmap dialog and then calls the view; the script must come first, because the save runs the
 * dialog before it returns. Expected sizes follow from the window's pixels at 96 dots per inch,
 * scaled to the resolution typed. FileBytes loads a whole file, and Long and Word pick the
 * little-endian header fields out of it.
 */
#include "viewfixture.h"

#include "picture/view/bitmapfile.h"
#include "picture/view/savebitmapdlg.h"

#include "resources/resourceareas.h"

#include "platform/gdi/metafiledc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"

#include "platform/core/tests/filesizelimit.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace viewtest;

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, so
// the comparison fails instead of the read.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each char passes through BYTE first, since a signed char of 0x80 or more would spread its sign
// over the higher bits. The bytes D7 CD C6 9A give 0x9AC6CDD7. The offset is not checked against
// the length.
std::uint32_t Long(const std::string& bytes, size_t at)
{
    return std::uint32_t(BYTE(bytes[at])) | std::uint32_t(BYTE(bytes[at + 1])) << 8 |
           std::uint32_t(BYTE(bytes[at + 2])) << 16 | std::uint32_t(BYTE(bytes[at + 3])) << 24;
}

std::uint16_t Word(const std::string& bytes, size_t at)
{
    return std::uint16_t(BYTE(bytes[at]) | BYTE(bytes[at + 1]) << 8);
}

using PictureExport = ExportTest;

}  // namespace

TEST(BitmapSize, TheScreenPictureScalesToTheChosenResolutionTruncated)
{
    // Width, height, wanted resolution, screen resolution: 400 × 300 / 96 is 1250, and 300 × 300 /
    // 96 is 937.5, cut to 937.
    const BitmapExportSize size = ScaleBitmapSize(400, 300, 300, 96);
    EXPECT_EQ(1250, size.width);
    EXPECT_EQ(937, size.height);
    // Sizes are counted in 64 bits.
    const BitmapExportSize huge = ScaleBitmapSize(30000, 30000, 2400, 10);
    EXPECT_EQ(7200000, huge.width);
}

TEST_F(PictureExport, TheDialogShowsTheSizeAtEveryKeyStrokeAndTakesTheScreenEntry)
{
    std::vector<CString> shown;
    float chosen = 0;
    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [&](CDialog& d) {
        CString text;
        // Each text replaces the one before, as if typed on, and the size is read after each to
        // show that it follows without leaving the box.
        for (const char* typed : {"3", "30", "300"}) {
            TypeText(d, IDC_BITMAP_RESOLUTION, typed);
            d.GetDlgItemText(IDC_BITMAP_SIZE, text);
            shown.push_back(text);
        }
        ChooseItem(d, IDC_BITMAP_COLOR_DEPTH, 0);
        d.GetDlgItemText(IDC_BITMAP_SIZE, text);
        shown.push_back(text);
        // Item 0 is ScreenEntry, so the resolution comes back as 96, neither the 300 typed last
        // nor the 150 set at the start.
        ChooseItem(d, IDC_BITMAP_RESOLUTION, 0);
        ClickButton(d, IDOK);
    });
    CSaveBitmapDlg dialog;
    dialog.ScreenEntry = "96.0 (Screen)";
    dialog.Resolution = 150;
    dialog.ColorDepthIndex = 1;
    dialog.WidthInches = 400 / 96.0f;
    dialog.HeightInches = 300 / 96.0f;
    ASSERT_EQ(IDOK, dialog.DoModal());
    chosen = dialog.Resolution;
    ASSERT_EQ(4u, shown.size());
    // The dialog rounds where ScaleBitmapSize truncates: 400 / 96 inches at 3 dots per inch is
    // 12.5, shown as 13, and 937.5 becomes 938 below. The bytes are plain width × height × bytes
    // per pixel, 13 × 9 × 3 = 351, without header or row padding.
    EXPECT_STREQ("[13 x 9 pixels; 351 bytes]", shown[0]);
    EXPECT_STREQ("[125 x 94 pixels; 35250 bytes]", shown[1]);
    EXPECT_STREQ("[1250 x 938 pixels; 3517500 bytes]", shown[2]);
    EXPECT_STREQ("[1250 x 938 pixels; 2345000 bytes]", shown[3]);
    EXPECT_FLOAT_EQ(96.0f, chosen);
    EXPECT_EQ(0, dialog.ColorDepthIndex);
}

TEST_F(PictureExport, ARenderedBitmapHasTheHeaderOfTheTableAndTheSodiumPixel)
{
    view->MoveWindow(0, 0, 400, 300);
    doc->m_structure.displayData.rendered = 1;
    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) {
        TypeText(d, IDC_BITMAP_RESOLUTION, "300");
        ClickButton(d, IDOK);
    });
    const std::string path = Path("salt.bmp");
    ASSERT_EQ(1, view->SaveBitmap(42, path.c_str()));
    EXPECT_FLOAT_EQ(300.0f, theConf.Files.BitmapDpi);
    const std::string bytes = FileBytes(path);
    // Rows fill whole 4-byte units: 1250 × 24 = 30000 bits round up to 938 units, 3752 bytes, 2 of
    // them padding.
    const std::uint32_t row = ((1250 * 24 + 31) >> 5) << 2;
    // The 54 bytes are the 14 of the file header and the 40 of the info header. This must hold
    // before the pixel offsets below are used.
    ASSERT_EQ(54 + 937 * row, bytes.size());
    EXPECT_EQ(0x4D42, Word(bytes, 0));
    EXPECT_EQ(bytes.size(), Long(bytes, 2));
    EXPECT_EQ(54u, Long(bytes, 10));
    EXPECT_EQ(40u, Long(bytes, 14));
    EXPECT_EQ(1250u, Long(bytes, 18));
    EXPECT_EQ(937u, Long(bytes, 22));
    EXPECT_EQ(1, Word(bytes, 26));
    EXPECT_EQ(24, Word(bytes, 28));
    EXPECT_EQ(937 * row, Long(bytes, 34));
    // The front sodium atom at 300 dots per inch, rows stored bottom-up.
    const POINT front = FrontSodium(1250, 937, 300);
    const int px = front.x, py = front.y;
    const size_t at = 54 + size_t(936 - py) * row + size_t(px) * 3;
    EXPECT_EQ(Sodium, RGB(BYTE(bytes[at + 2]), BYTE(bytes[at + 1]), BYTE(bytes[at])));
}

TEST_F(PictureExport, ACancelledOrRefusedBitmapLeavesTheOldFile)
{
    const std::string path = Path("old.bmp");
    std::ofstream(path) << "old";
    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(0, view->SaveBitmap(42, path.c_str()));
    EXPECT_EQ("old", FileBytes(path));
    // Far beyond a gigapixel: refused.
    view->MoveWindow(0, 0, 4000, 4000);
    // 4000 pixels at 2400 dots per inch make 100000 a side, ten gigapixels. The dialog accepts
    // this; the refusal comes after OK, with the same result 0 as a cancel.
    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) {
        TypeText(d, IDC_BITMAP_RESOLUTION, "2400");
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(0, view->SaveBitmap(42, path.c_str()));
    EXPECT_EQ("old", FileBytes(path));
}

TEST_F(PictureExport, TheMetafileOfA400By300WindowHasTheHeaderOfItsSize)
{
    view->MoveWindow(0, 0, 400, 300);
    doc->m_structure.displayData.rendered = 0;
    const std::string path = Path("salt.wmf");
    ASSERT_EQ(1, view->SaveMetafile(path.c_str()));
    const std::string bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 22u + 18u);
    EXPECT_EQ(0x9AC6CDD7u, Long(bytes, 0));
    // Units are 2540 to the inch: 400 × 2540 / 96 = 10583 and 300 × 2540 / 96 = 7937, both
    // truncated.
    EXPECT_EQ(10583, Word(bytes, 10));
    EXPECT_EQ(7937, Word(bytes, 12));
    EXPECT_EQ(2540, Word(bytes, 14));
    // The checksum is the exclusive or of the ten words before it, so it changes with the size:
    // CDD7, 9AC6, 2957, 1F01 and 09EC, the rest zero, give 68AB.
    EXPECT_EQ(0x68AB, Word(bytes, 20));
    // The metafile's header follows, and its window is the picture at 300 dots per inch.
    EXPECT_EQ(1, Word(bytes, 22));
    EXPECT_EQ(9, Word(bytes, 24));
    // Past the 22-byte and 18-byte headers and a first record of 10 bytes, the 4 skips the next
    // record's size. 0x020C sets the window extent and stores the height before the width.
    EXPECT_EQ(0x020C, Word(bytes, 22 + 18 + 10 + 4));
    EXPECT_EQ(937, Word(bytes, 22 + 18 + 10 + 6));
    EXPECT_EQ(1250, Word(bytes, 22 + 18 + 10 + 8));
    // The sodium colour is among the brushes.
    EXPECT_NE(std::string::npos, bytes.find(std::string("\xFC\x02\x00\x00\xAA\x5A\xFA", 7)));
}

TEST_F(PictureExport, CopyPutsTheBitmapAlwaysAndTheMetafileForAPaintedPicture)
{
    for (const int rendered : {1, 0}) {
        doc->m_structure.displayData.rendered = BYTE(rendered);
        view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << rendered;
        EXPECT_EQ(!rendered, IsClipboardFormatAvailable(CF_METAFILEPICT) != FALSE) << rendered;
        if (!rendered) {
            auto block = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
            const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(block));
            EXPECT_EQ(MM_ANISOTROPIC, pict->mm);
            // 320 is the window's width in pixels, as this test does not resize it.
            EXPECT_EQ(320 * 2540 / 96, pict->xExt);
            EXPECT_GT(GlobalSize(pict->hMF), 18u);
            GlobalUnlock(block);
        }
        // Emptied so that the second pass finds only what its own copy put there; this has to
        // happen while the clipboard is still open.
        EmptyClipboard();
        CloseClipboard();
    }
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(PictureExport, ASixteenBitBitmapPadsItsRowsToFourBytes)
{
    // An odd pixel width is what makes padding necessary: 400 would give 1250 pixels, 2500 bytes,
    // already a multiple of four.
    view->MoveWindow(0, 0, 401, 300);
    doc->m_structure.displayData.rendered = 0;
    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) {
        TypeText(d, IDC_BITMAP_RESOLUTION, "300");
        ChooseItem(d, IDC_BITMAP_COLOR_DEPTH, 0);
        ClickButton(d, IDOK);
    });
    const std::string path = Path("salt16.bmp");
    ASSERT_EQ(1, view->SaveBitmap(42, path.c_str()));
    const std::string bytes = FileBytes(path);
    // trunc(401 × 3.125) = 1253 pixels of 2 bytes: 2506 bytes, padded to 2508.
    EXPECT_EQ(1253u, Long(bytes, 18));
    EXPECT_EQ(16, Word(bytes, 28));
    EXPECT_EQ(937u * 2508u, Long(bytes, 34));
    EXPECT_EQ(54 + 937u * 2508u, bytes.size());
    // The corner is the background: 5 bits a channel, blue 60 >> 3.
    EXPECT_EQ(60 >> 3, Word(bytes, 54) & 0x1F);
    // Green and red are zero, so the whole pixel is 60 >> 3 = 7.
    EXPECT_EQ(0, Word(bytes, 54) >> 5);
}

// Every picture file replaces the old one only once complete: a disk too full for it leaves the
// old file whole and the status line says the writing failed; a link planted under the name the
// bitmap's temporary once had is not followed.
TEST_F(PictureExport, AFullDiskLeavesEveryOldPictureWholeAndNoPlantedLinkIsFollowed)
{
    view->MoveWindow(0, 0, 200, 150);
    doc->m_structure.displayData.rendered = 0;
    static const UINT indicators[] = {ID_SEPARATOR};
    CMFCStatusBar statusBar;
    ASSERT_TRUE(statusBar.Create(m_frame));
    statusBar.SetIndicators(indicators, 1);
    const std::string victim = Path("victim");
    std::ofstream(victim) << "untouched";
    std::filesystem::create_symlink(victim, Path("salt.bmp") + ".~tmp");
    const auto bitmapAt100Dpi = [] {
        HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) {
            TypeText(d, IDC_BITMAP_RESOLUTION, "100");
            ClickButton(d, IDOK);
        });
    };
    const struct {
        const char* name;
        std::function<int(const CString&)> save;
        const char* failure;  // the status line's text, where the writer sets one
    } cases[] = {
        {"salt.wrl", [this](const CString& p) { return view->SaveVrml(p); },
         "An error occurred while writing structure picture to VRML file."},
        {"salt.bmp",
         [this, bitmapAt100Dpi](const CString& p) {
             // Each save opens the dialog once and each case saves twice, so the script is queued
             // anew per call.
             bitmapAt100Dpi();
             return view->SaveBitmap(42, p);
         },
         "An error occurred while writing structure picture to Bitmap file."},
        {"salt.wmf", [this](const CString& p) { return view->SaveMetafile(p); }, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        std::ofstream(path) << "old";
        {
            // The 64-byte limit stands in for the full disk and ends with this block, so the
            // second save to the same path can succeed.
            const ScopedFileSizeLimit full(64);
            EXPECT_EQ(0, c.save(path.c_str())) << c.name;
        }
        EXPECT_EQ("old", FileBytes(path)) << c.name;
        if (c.failure)
            EXPECT_STREQ(c.failure, statusBar.GetPaneText(0)) << c.name;
        EXPECT_NE(0, c.save(path.c_str())) << c.name;
        // More than 64 bytes shows that the new picture has replaced "old" and that the limit
        // really was too small for it.
        EXPECT_GT(FileBytes(path).size(), 64u) << c.name;
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << c.name;
        // No temporary may remain: rfind from position 0 matches only names that begin with the
        // path and a dot. Links are skipped because the planted one may still be there.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            if (!std::filesystem::is_symlink(entry.path()))
                EXPECT_EQ(entry.path().string().rfind(path + ".", 0), std::string::npos) << entry.path();
    }
    EXPECT_EQ("untouched", FileBytes(victim));
}
