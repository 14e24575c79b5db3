/*
 * Checks that CPrinterDC turns a print job into a PDF file and leaves an existing file alone when
 * the job fails. A job runs StartDoc, then StartPage and EndPage around the drawing for each page,
 * then EndDoc or AbortDoc; calls out of that order return SP_ERROR. Finished files are judged from
 * outside, by pdfinfo, pdftotext and pdftoppm, which therefore have to be installed. Failed jobs
 * are judged by the old file's content and by what is left in the temporary folder.
 */
#include "platform/gdi/printerdc.h"
#include "platform/gdi/bitmap.h"

#include "platform/core/tests/filesizelimit.h"
#include "platform/core/tests/tempfolder.h"
#include "programoutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads in binary mode so that the bytes of a PDF come through unchanged.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Prints pages in twips, each with its number in the header and some lines of body text.
void PrintPages(CPrinterDC& dc, int pages)
{
    // 240 twips are 12 points; the lines below are set 300 twips, or 15 points, apart.
    LOGFONTA lf;
    lf.lfHeight = -240;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    for (int page = 1; page <= pages; ++page) {
        // A failed assertion leaves this function but not the calling test, which goes on to its
        // own checks of the document.
        ASSERT_GT(dc.StartPage(), 0);
        dc.SetMapMode(MM_TWIPS);
        CFont* previous = dc.SelectObject(&font);
        CString header;
        header.Format("Page %d of %d", page, pages);
        dc.TextOut(1440, -720, header);
        for (int line = 0; line < 40; ++line) {
            CString text;
            text.Format("Line %d of the body text on page %d.", line + 1, page);
            dc.TextOut(1440, -1440 - 300 * line, text);
        }
        dc.Rectangle(1440, -1200, 10000, -1260);
        // Puts the earlier font back, so that the local one is not left selected when it is
        // destroyed on return.
        dc.SelectObject(previous);
        ASSERT_GT(dc.EndPage(), 0);
    }
}

TEST(PrinterDC, WritesAThreePageA4DocumentThatPdfToolsRead)
{
    TempFolder folder;
    const std::string pdf = (folder.Path() / "three.pdf").string();
    // A default PrintSetup means A4 upright, as the paper size reported by pdfinfo confirms.
    CPrinterDC dc(PrintSetup{}, pdf.c_str());
    EXPECT_FALSE(dc.IsPrinting());
    ASSERT_GT(dc.StartDoc("Three pages"), 0);
    EXPECT_TRUE(dc.IsPrinting());
    PrintPages(dc, 3);
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_FALSE(dc.IsPrinting());

    const std::string info = ProgramOutput({"pdfinfo", pdf});
    EXPECT_NE(std::string::npos, info.find("Pages:           3")) << info;
    EXPECT_NE(std::string::npos, info.find("(A4)")) << info;
    EXPECT_NE(std::string::npos, info.find("Title:           Three pages")) << info;

    // Extracts page 2 alone, so finding the header of page 1 in it would mean that pages run into
    // each other.
    const std::string second = ProgramOutput({"pdftotext", "-f", "2", "-l", "2", pdf, "-"});
    EXPECT_NE(std::string::npos, second.find("Page 2 of 3")) << second;
    EXPECT_NE(std::string::npos, second.find("Line 40 of the body text on page 2.")) << second;
    EXPECT_EQ(std::string::npos, second.find("Page 1 of 3"));
    // rfind with position 0 matches at the start alone, so this looks for files named like the PDF
    // with a further suffix, which would be leftovers of writing it.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().rfind(pdf + ".", 0), std::string::npos) << entry.path();
}

// A disk too full for the pages: the document fails and the file it was to replace stays whole.
TEST(PrinterDC, AFullDiskLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string pdf = (folder.Path() / "kept.pdf").string();
    std::ofstream(pdf) << "old";
    PrintSetup setup;
    CPrinterDC dc(setup, pdf.c_str());
    {
        // The limit ends with this block, before the old file is read back and the folder is
        // counted. StartDoc still succeeds under it.
        const ScopedFileSizeLimit full(1024);
        ASSERT_GT(dc.StartDoc("Three pages"), 0);
        // The failure shows at the page whose bytes find the disk full, and again at the end.
        for (int page = 0; page < 3; ++page) {
            // The results are not checked here because the page at which the limit is hit depends
            // on how much has been written. PrintPages would not do, since it asserts that each
            // page succeeds.
            dc.StartPage();
            for (int line = 0; line < 40; ++line)
                dc.TextOut(100, 100 + 60 * line, "A line of the body text that fills the page.");
            dc.EndPage();
        }
        EXPECT_EQ(SP_ERROR, dc.EndDoc());
    }
    std::ifstream in(pdf);
    EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(in), {}));
    // One entry means that the unfinished document has been removed and the old file is the one
    // left.
    EXPECT_EQ(1,
              std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()));
}

// A print setup and what the device must report for it: the resolutions in dots, the sizes in
// millimetres.
struct CapsCase {
    const char* name;
    PrintSetup setup;
    int horzRes, vertRes, horzSize, vertSize;
};

class PrinterCaps : public ::testing::TestWithParam<CapsCase> {};

TEST_P(PrinterCaps, DescribeThePaperInDotsAndMillimetres)
{
    const CapsCase& c = GetParam();
    // The capabilities have to be available before any document is started, so the file name is
    // never put to use.
    const CPrinterDC dc(c.setup, "unused.pdf");
    EXPECT_EQ(c.horzRes, dc.GetDeviceCaps(HORZRES));
    EXPECT_EQ(c.vertRes, dc.GetDeviceCaps(VERTRES));
    EXPECT_EQ(c.horzSize, dc.GetDeviceCaps(HORZSIZE));
    EXPECT_EQ(c.vertSize, dc.GetDeviceCaps(VERTSIZE));
    // The printable area equals the whole sheet and starts at offset 0: the device has no
    // unprintable margins.
    EXPECT_EQ(c.horzRes, dc.GetDeviceCaps(PHYSICALWIDTH));
    EXPECT_EQ(c.vertRes, dc.GetDeviceCaps(PHYSICALHEIGHT));
    EXPECT_EQ(0, dc.GetDeviceCaps(PHYSICALOFFSETX));
    EXPECT_EQ(c.setup.dotsPerInch, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(c.setup.dotsPerInch, dc.GetDeviceCaps(LOGPIXELSY));
    EXPECT_EQ(DT_RASPRINTER, dc.GetDeviceCaps(TECHNOLOGY));
}

// Dots and millimetres are rounded to the nearest whole number. A4 is 210 mm wide, so 210 / 25.4 *
// 600 = 4960.6 gives 4961, and at 300 dots per inch 2480.3 gives 2480. Landscape swaps the sides:
// 11 inches of Letter become the width, 6600 dots or 279 mm.
INSTANTIATE_TEST_SUITE_P(
    Setups, PrinterCaps,
    ::testing::Values(CapsCase{"A4", PrintSetup{}, 4961, 7016, 210, 297},
                      CapsCase{"A4At300", PrintSetup{DMPAPER_A4, DMORIENT_PORTRAIT, 300}, 2480, 3508, 210, 297},
                      CapsCase{"LetterLandscape", PrintSetup{DMPAPER_LETTER, DMORIENT_LANDSCAPE, 600}, 6600, 5100, 279,
                               216}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterDC, AFailedOrAbortedDocumentLeavesTheEarlierFileAlone)
{
    TempFolder folder;
    const std::filesystem::path pdf = folder.Path() / "kept.pdf";
    std::ofstream(pdf) << "earlier";
    CPrinterDC dc(PrintSetup{}, pdf.c_str());

    // Without a started document there is no page to begin and nothing to end or abort.
    EXPECT_EQ(SP_ERROR, dc.StartPage());
    EXPECT_EQ(SP_ERROR, dc.EndDoc());
    EXPECT_EQ(SP_ERROR, dc.AbortDoc());

    ASSERT_GT(dc.StartDoc("Aborted"), 0);
    // A second start is refused while a document is open, and the first one carries on: the page
    // printed next succeeds.
    EXPECT_EQ(SP_ERROR, dc.StartDoc("Twice"));
    PrintPages(dc, 1);
    EXPECT_GT(dc.AbortDoc(), 0);
    EXPECT_FALSE(dc.IsPrinting());
    EXPECT_EQ("earlier", FileText(pdf));

    // A document without pages is no document.
    ASSERT_GT(dc.StartDoc("Empty"), 0);
    EXPECT_EQ(SP_ERROR, dc.EndDoc());
    EXPECT_EQ("earlier", FileText(pdf));
    // Neither the aborted nor the empty document has left anything beside the earlier file.
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(folder.Path()), {}));

    DOCINFO elsewhere;
    elsewhere.lpszDocName = "Nowhere";
    // DOCINFO holds just a pointer to the path, so the string needs a name that lives until
    // StartDoc has been called.
    const std::string missing = (folder.Path() / "no-folder" / "x.pdf").string();
    elsewhere.lpszOutput = missing.c_str();
    // The missing folder is noticed at the start. The context is not left printing, so the same
    // object can start the next document.
    EXPECT_EQ(SP_ERROR, dc.StartDoc(&elsewhere));
    EXPECT_FALSE(dc.IsPrinting());

    // Named in the document information, the file goes there.
    const std::string other = (folder.Path() / "other.pdf").string();
    elsewhere.lpszOutput = other.c_str();
    ASSERT_GT(dc.StartDoc(&elsewhere), 0);
    PrintPages(dc, 1);
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ("%PDF", FileText(other).substr(0, 4));
    // The name given to the constructor is set aside for this document, so the earlier file is
    // still untouched.
    EXPECT_EQ("earlier", FileText(pdf));
}

}  // namespace

TEST(PrinterDC, CopiedImagesReachThePage)
{
    TempFolder temp;
    const std::string pdf = (temp.Path() / "image.pdf").string();
    PrintSetup setup;
    // At 72 dots per inch a device dot equals a PDF point, and pdftoppm run at 72 gives one pixel
    // for each dot.
    setup.dotsPerInch = 72;
    CPrinterDC dc(setup, pdf.c_str());
    ASSERT_GT(dc.StartDoc("image"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // A purple 24-bit DIB of 4 x 2, stretched over the top-left inch.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    // DIB pixels are stored blue, green, red, so this is RGB(170, 90, 250). Four pixels take 12
    // bytes, already a multiple of 4, and the rows need no padding.
    const BYTE rows[2][12] = {{250, 90, 170, 250, 90, 170, 250, 90, 170, 250, 90, 170},
                              {250, 90, 170, 250, 90, 170, 250, 90, 170, 250, 90, 170}};
    EXPECT_EQ(2, dc.SetDIBitsToDevice(0, 0, 4, 2, 0, 0, 0, 2, rows, &info, DIB_RGB_COLORS));
    // Both calls return the number of rows, 2. The stretched copy covers rows 10 to 71 and so
    // contains the pixel sampled at (30, 30); the unscaled one in the corner does not reach it.
    EXPECT_EQ(2, dc.StretchDIBits(0, 10, 72, 62, 0, 0, 4, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY));
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    const std::string ppm = ProgramOutput({"pdftoppm", "-r", "72", "-x", "30", "-y", "30", "-W", "1", "-H", "1", pdf});
    // The last three bytes of the one-pixel portable pixmap.
    ASSERT_GE(ppm.size(), 3u);
    // The pixmap stores red first, the reverse of the DIB. The cast to BYTE matters because a
    // plain char may be signed, which would make 170 negative.
    EXPECT_EQ(170, BYTE(ppm[ppm.size() - 3]));
    EXPECT_EQ(90, BYTE(ppm[ppm.size() - 2]));
    EXPECT_EQ(250, BYTE(ppm[ppm.size() - 1]));
}
