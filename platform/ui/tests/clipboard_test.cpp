#include "platform/gdi/bitmap.h"
#include "platform/gdi/memdc.h"
#include "platform/ui/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::string BytesOf(HANDLE handle)
{
    auto* block = static_cast<HGLOBAL>(handle);
    std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

class ClipboardTest : public testing::Test {
protected:
    CWnd window;
    void SetUp() override
    {
        window.Create("", "View", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0);
        ASSERT_TRUE(window.OpenClipboard());
        EmptyClipboard();
        CloseClipboard();
    }
};

TEST_F(ClipboardTest, TextComesBackByteForByteOnlyWhileOpen)
{
    // Two lines with a degree sign in Windows-1252, each ended by CR LF, and the terminator.
    const std::string text("a\t90\xB0\r\nb\t1.5\r\n");
    const std::string block = text + '\0';
    HGLOBAL data = BlockOf(block);

    EXPECT_EQ(nullptr, SetClipboardData(CF_TEXT, data));  // not open
    ASSERT_TRUE(window.OpenClipboard());
    EXPECT_FALSE(OpenClipboard(nullptr));  // busy
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(nullptr, SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(&window)));  // no block
    EXPECT_EQ(data, SetClipboardData(CF_TEXT, data));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(block, BytesOf(GetClipboardData(CF_TEXT)));
    EXPECT_EQ(text, std::string(static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))))));
    GlobalUnlock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)));

    // New text replaces the old, which the clipboard frees; emptying frees the rest.
    HGLOBAL next = BlockOf(std::string("c\r\n", 4));
    EXPECT_EQ(next, SetClipboardData(CF_TEXT, next));
    EXPECT_FALSE(IsGlobalBlock(data));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsGlobalBlock(next));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();
}

TEST_F(ClipboardTest, ABitmapAndAMetafilePictureComeBackEqual)
{
    CBitmap picture;
    picture.CreateCompatibleBitmap(nullptr, 5, 3);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&picture);
        dc.FillSolidRect(1, 0, 2, 1, RGB(200, 10, 20));
    }
    // METAFILEPICT: anisotropic mapping, 2000 x 1500 hundredths of a millimetre, the handle.
    const std::string metafile("\x08\0\0\0\xD0\x07\0\0\xDC\x05\0\0\0\0\0\0", 16);

    ASSERT_TRUE(window.OpenClipboard());
    EmptyClipboard();
    HBITMAP handed = picture.Detach();
    EXPECT_EQ(handed, SetClipboardData(CF_BITMAP, handed));
    SetClipboardData(CF_METAFILEPICT, BlockOf(metafile));
    CloseClipboard();

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(metafile, BytesOf(GetClipboardData(CF_METAFILEPICT)));

    CBitmap copy;
    copy.Attach(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&copy);
    EXPECT_EQ(RGB(200, 10, 20), dc.GetPixel(2, 0));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(3, 0));
    dc.DeleteDC();
    copy.Detach();  // the clipboard's

    // The same picture as a packed DIB: the header, then rows of 16 bytes from the bottom up.
    const std::string dib = BytesOf(GetClipboardData(CF_DIB));
    ASSERT_EQ(40u + 3 * 16, dib.size());
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(5, header.biWidth);
    EXPECT_EQ(3, header.biHeight);
    EXPECT_EQ(24, header.biBitCount);
    EXPECT_EQ(std::string("\x14\x0A\xC8", 3), dib.substr(40 + 2 * 16 + 3 * 2, 3));
    EXPECT_EQ(std::string("\xFF\xFF\xFF", 3), dib.substr(40 + 3 * 2, 3));

    EmptyClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    CloseClipboard();
}

// A desktop clipboard that records what it was offered and hands out what it was given.
class FakeDesktop : public CDesktopClipboard {
public:
    int offers = 0;
    std::optional<CString> offeredText;
    std::optional<std::vector<BYTE>> offeredPicture;
    bool fresh = false;
    std::optional<CString> text;
    std::optional<std::vector<BYTE>> picture;

    void Offer(const std::optional<CString>& t, const std::optional<std::vector<BYTE>>& p) override
    {
        ++offers;
        offeredText = t;
        offeredPicture = p;
    }
    BOOL Take(std::optional<CString>& t, std::optional<std::vector<BYTE>>& p) override
    {
        if (!fresh)
            return FALSE;
        fresh = false;
        t = text;
        p = picture;
        return TRUE;
    }
};

TEST_F(ClipboardTest, JoinsTheDesktopsClipboardForTextAndPictures)
{
    FakeDesktop desktop;
    ASSERT_EQ(nullptr, SetDesktopClipboard(&desktop));

    // What the program copies is offered as the clipboard closes: the text without its
    // terminator, the bitmap as a packed DIB.
    CBitmap picture;
    picture.CreateCompatibleBitmap(nullptr, 2, 2);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&picture);
        dc.SetPixel(0, 0, RGB(1, 2, 3));
    }
    ASSERT_TRUE(window.OpenClipboard());
    EmptyClipboard();
    SetClipboardData(CF_TEXT, BlockOf(std::string("x\t1\r\ny\t2\r\n", 11)));
    SetClipboardData(CF_BITMAP, picture.Detach());
    CloseClipboard();
    EXPECT_EQ(1, desktop.offers);
    EXPECT_EQ(desktop.offeredText, std::optional<CString>("x\t1\r\ny\t2\r\n"));
    ASSERT_TRUE(desktop.offeredPicture);
    std::vector<BYTE> offered = desktop.offeredPicture.value_or(std::vector<BYTE>());
    ASSERT_EQ(40u + 2 * 8, offered.size());
    EXPECT_EQ(std::vector<BYTE>({3, 2, 1}), std::vector<BYTE>(offered.begin() + 48, offered.begin() + 51));

    // Reading without a change offers nothing again.
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
    EXPECT_EQ(1, desktop.offers);

    // What another program copied replaces the store when the clipboard opens; its picture
    // comes as a DIB and as a bitmap.
    desktop.fresh = true;
    desktop.text = CString("from elsewhere\r\n");
    offered[48] = 30;
    desktop.picture = offered;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(std::string("from elsewhere\r\n", 17), BytesOf(GetClipboardData(CF_TEXT)));
    EXPECT_EQ(std::string(offered.begin(), offered.end()), BytesOf(GetClipboardData(CF_DIB)));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    CBitmap copy;
    copy.Attach(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&copy);
    EXPECT_EQ(RGB(1, 2, 30), dc.GetPixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(1, 1));
    dc.DeleteDC();
    copy.Detach();
    CloseClipboard();

    EXPECT_EQ(&desktop, SetDesktopClipboard(nullptr));
    // The store lives as long as the program: leave it empty.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

}  // namespace
