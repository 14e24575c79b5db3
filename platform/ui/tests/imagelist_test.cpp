/*
 * Checks image lists built from a tiny colour table: cutting a bitmap into images, leaving masked
 * pixels out, drawing, and supplying the row images of a list control. The fixture installs bitmap
 * 291 before each test and puts an empty table in its place afterwards, so tests can ask for the
 * bitmap by number. Drawing goes to a CRecordingDC, and the tests compare the calls it recorded.
 */
#include "platform/gdi/recordingdc.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listctrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF B = RGB(0, 0, 0);
constexpr COLORREF R = RGB(255, 0, 0);
constexpr COLORREF G = RGB(0, 255, 0);

// Two 3 × 2 images side by side, black the mask colour: a red bar, and a green dot.
const COLORREF kRowImages[] = {
    R, R, B, B, G, B,  //
    B, B, B, B, B, B,  //
};

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const BitmapResource table[] = {{291, 6, 2, kRowImages}};
        InstallBitmapTable(table);
    }
    void TearDown() override { InstallBitmapTable({}); }
};

TEST_F(ImageListTest, CutsABitmapIntoImagesWithTransparentPixels)
{
    CImageList images;
    // Images 3 wide split the 6 pixel row in two. Image 1 starts at column 3, so its pixel (1, 0)
    // is column 4 of the bitmap, the green one.
    ASSERT_TRUE(images.Create(291, 3, 1, B));
    EXPECT_NE(nullptr, images.GetSafeHandle());
    EXPECT_EQ(2, images.GetImageCount());
    EXPECT_EQ(R, images.GetPixel(0, 1, 0));
    EXPECT_EQ(CLR_NONE, images.GetPixel(0, 2, 0)) << "the mask colour";
    EXPECT_EQ(G, images.GetPixel(1, 1, 0));
    EXPECT_EQ(CLR_NONE, images.GetPixel(1, 3, 0)) << "outside";
    IMAGEINFO info;
    ASSERT_TRUE(images.GetImageInfo(1, &info));
    EXPECT_EQ(CRect(3, 0, 6, 2), CRect(info.rcImage));
    EXPECT_FALSE(images.Create(291, 3, 1, B)) << "exists already";

    CRecordingDC dc;
    EXPECT_TRUE(images.Draw(&dc, 0, CPoint(10, 20), ILD_TRANSPARENT));
    // The top row of image 0 is red, red, black. The two red pixels join into one fill, 2 wide and
    // 1 high, at the drawing point.
    const std::vector<DCCall> fills = dc.CallsNamed("FillSolidRect");
    ASSERT_EQ(1u, fills.size()) << "one run of red; the rest is transparent";
    EXPECT_EQ((std::vector<LONG>{10, 20, 2, 1, LONG(R)}), fills[0].args);
    EXPECT_FALSE(images.Draw(&dc, 2, CPoint(), ILD_NORMAL));

    // Later images move down to close the gap, so the green dot goes from index 1 to 0.
    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(G, images.GetPixel(0, 1, 0));
    EXPECT_TRUE(images.DeleteImageList());
    EXPECT_EQ(nullptr, images.GetSafeHandle());

    CImageList missing;
    EXPECT_FALSE(missing.Create(299, 16, 1, B));
}

TEST_F(ImageListTest, ImagesAddedWithoutAMaskKeepEveryPixel)
{
    CImageList images;
    // Without ILC_MASK the list holds no mask, so the mask colour given to Add below leaves black
    // pixels black.
    ASSERT_TRUE(images.Create(3, 2, ILC_COLOR24, 2, 1));
    EXPECT_FALSE(images.Create(0, 2, ILC_COLOR24, 0, 1));
    EXPECT_EQ(0, images.Add(*FindBitmap(291), B));
    EXPECT_EQ(B, images.GetPixel(0, 2, 0)) << "no mask in the list";
    // Two pixels are too few for one image 3 wide, so Add fails and the count stays at 2.
    const BitmapResource narrow{1, 2, 2, kRowImages};
    EXPECT_EQ(-1, images.Add(narrow, CLR_NONE));
    EXPECT_EQ(2, images.GetImageCount());
}

TEST_F(ImageListTest, AListDrawsItsRowImagesBeforeTheText)
{
    CImageList images;
    images.Create(291, 3, 1, B);
    CWnd view;
    view.Create("", "", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    CListCtrl list;
    list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &view, 1);
    list.InsertColumn(0, "Configuration", LVCFMT_LEFT, 100);
    EXPECT_EQ(nullptr, list.SetImageList(&images, LVSIL_SMALL));
    EXPECT_EQ(&images, list.GetImageList(LVSIL_SMALL));
    list.InsertItem(0, "plain", 0);
    list.InsertItem(1, "current", 1);
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(1, item.iImage);

    CRecordingDC dc;
    list.DrawItems(dc);
    const std::vector<DCCall> fills = dc.CallsNamed("FillSolidRect");
    ASSERT_EQ(4u, fills.size()) << "two cells and two images";
    // The dot is at x = 1 within its image, so a fill at 3 puts the image's left edge at 2. The
    // text position below starts from the same 2 and adds the image width of 3.
    EXPECT_EQ((std::vector<LONG>{3, 43, 1, 1, LONG(G)}), fills[3].args) << "the second row's image, centred";
    const std::vector<DCCall> texts = dc.CallsNamed("DrawText");
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(LONG(2 + 3 + LIST_CELL_PADDING), texts[0].args[0]) << "the text after the image";
}

}  // namespace
