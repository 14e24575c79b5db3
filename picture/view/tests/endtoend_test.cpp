// The picture's road end to end on rock salt without light: what the view draws, prints and
// exports, checked with the outside tools that read those files.
#include "viewfixture.h"

#include "picture/view/savebitmapdlg.h"

#include "platform/gdi/tests/programoutput.h"
#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/userinput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace viewtest;

namespace {

class EndToEnd : public ExportTest {
protected:
    // Save Graphics As with the filter (1-based) and the name typed.
    void SaveGraphicsAs(int filter, const std::string& path)
    {
        HeadlessDialogs().Add([filter, path](CDialog& d) {
            ChooseItem(d, cmb1, filter - 1);
            TypeText(d, edt1, path.c_str());
            ClickButton(d, IDOK);
        });
        view->SendMessage(WM_COMMAND, ID_FILE_SAVE_GRAPHICS);
    }
    // What Pillow (the system Python's) reads: "width height r g b" of the pixel, or the count of pixels of the colour.
    static std::string Pillow(const std::string& script)
    {
        return ProgramOutput({"/usr/bin/python3", "-c", "from PIL import Image\n" + script});
    }
};

}  // namespace

TEST_F(EndToEnd, TheRenderedRoadShowsTheSodiumColourAtTheAtomsCentre)
{
    theConf.Display.DoubleBuffering = 1;
    doc->m_structure.displayData.rendered = 1;
    view->Invalidate(FALSE);
    view->UpdateWindow();
    EXPECT_EQ(PaintRoad::RenderedBuffered, view->LastRoad());
    const POINT front = FrontSodium();
    const BITMAPINFOHEADER& h = view->DibHeader();
    const BYTE* p = view->DibBits() + (h.biHeight - 1 - front.y) * DibRowBytes(h.biWidth, h.biBitCount) +
                    front.x * h.biBitCount / 8;
    EXPECT_EQ(Sodium, RGB(p[2], p[1], p[0]));
}

TEST_F(EndToEnd, SaveGraphicsAsWritesABitmapPillowReads)
{
    doc->m_structure.displayData.rendered = 1;
    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) {
        TypeText(d, IDC_BITMAP_RESOLUTION, "192");
        ClickButton(d, IDOK);
    });
    const std::string stem = Path("salt");
    SaveGraphicsAs(3, stem);
    const std::string path = stem + ".bmp";
    ASSERT_TRUE(std::filesystem::exists(path));
    const POINT front = FrontSodium(640, 480, 192);
    const std::string seen = Pillow("im = Image.open('" + path + "').convert('RGB')\nprint(*im.size, *im.getpixel((" +
                                    std::to_string(front.x) + ", " + std::to_string(front.y) + ")))");
    EXPECT_EQ("640 480 170 90 250\n", seen);
}

// The wire model: libwmf's bitmap renderer leaves ellipses unfilled, while the half bonds in
// their atoms' colours are lines it draws.
TEST_F(EndToEnd, SaveGraphicsAsWritesAMetafileThatLibwmfDrawsInTheSodiumColour)
{
    doc->m_structure.displayData.rendered = 0;
    doc->m_structure.displayData.model = 1;
    const std::string path = Path("salt.wmf");
    SaveGraphicsAs(2, path);
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string png = Path("salt.png");
    ProgramOutput({"wmf2gd", "-t", "png", "-o", png, path});
    ASSERT_TRUE(std::filesystem::exists(png));
    const std::string count = Pillow("im = Image.open('" + png +
                                     "').convert('RGB')\nprint(sum(1 for c in im.getdata() if c == (170, 90, 250)))");
    EXPECT_GT(std::atoi(count.c_str()), 100) << count;
}

TEST_F(EndToEnd, PrintingWritesOnePage)
{
    doc->m_structure.displayData.rendered = 1;
    PrintDestination destination;
    destination.setup.dotsPerInch = 100;
    SetDefaultPrintDestination(destination);
    const std::string pdf = Path("salt.pdf");
    HeadlessDialogs().Add([&pdf](CDialog& d) {
        TypeText(d, edt4, pdf.c_str());
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string info = ProgramOutput({"pdfinfo", pdf});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    EXPECT_EQ(1, std::atoi(info.c_str() + pages + 6));
    // The page shows the picture: sodium somewhere on it.
    const std::string image = Path("page");
    ProgramOutput({"pdftoppm", "-r", "50", "-png", "-singlefile", pdf, image});
    const std::string count = Pillow("im = Image.open('" + image +
                                     ".png').convert('RGB')\nprint(sum(1 for c in im.getdata() if abs(c[0] - 170) < 4 "
                                     "and abs(c[1] - 90) < 4 and abs(c[2] - 250) < 4))");
    EXPECT_GT(std::atoi(count.c_str()), 10) << count;
}

TEST_F(EndToEnd, SaveGraphicsAsWritesAVrmlSceneTheConverterReadsWithoutAWarning)
{
    const std::string stem = Path("salt");
    SaveGraphicsAs(1, stem);
    const std::string path = stem + ".wrl";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string log = Path("convert.log");
    // The converter reports to its standard error; the shell puts that in the log.
    ProgramOutput({"sh", "-c", "tovrmlx3d \"$0\" --encoding=classic >/dev/null 2>\"$1\"", path, log});
    std::ifstream in(log);
    const std::string warnings{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ("", warnings);
    std::ifstream scene(path);
    const std::string text{std::istreambuf_iterator<char>(scene), {}};
    int spheres = 0;
    for (size_t at = 0; (at = text.find("\tSphere { radius", at)) != std::string::npos; ++at)
        ++spheres;
    int atoms = 0;
    for (INT_PTR i = FirstRealAtom; i < doc->m_structure.atoms.atoms.GetSize(); ++i)
        atoms += doc->m_structure.atoms.atoms[i].code.parmIndex >= 0 && !doc->m_structure.atoms.atoms[i].IsHidden();
    EXPECT_EQ(atoms, spheres);
}

// Bands of at most a megabyte make the same page as one band.
TEST_F(EndToEnd, APagePrintedInBandsIsThePagePrintedWhole)
{
    doc->m_structure.displayData.rendered = 1;
    PrintDestination destination;
    destination.setup.dotsPerInch = 100;
    SetDefaultPrintDestination(destination);
    std::vector<std::string> centres;
    for (const int maxKilobytes : {0, 1}) {
        theConf.Display.PrinterMaxDibSize = maxKilobytes;
        const std::string pdf = Path("bands.pdf");
        HeadlessDialogs().Add([&pdf](CDialog& d) {
            TypeText(d, edt4, pdf.c_str());
            ClickButton(d, IDOK);
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        const std::string image = Path("bands");
        ProgramOutput({"pdftoppm", "-r", "100", "-png", "-singlefile", pdf, image});
        // The count and the mean position of the sodium pixels.
        centres.push_back(Pillow("im = Image.open('" + image +
                                 ".png').convert('RGB')\nw = im.size[0]\n"
                                 "p = [i for i, c in enumerate(im.getdata()) if abs(c[0] - 170) < 4 and "
                                 "abs(c[1] - 90) < 4 and abs(c[2] - 250) < 4]\n"
                                 "print(len(p) // 50, sum(i % w for i in p) // len(p) // 4, "
                                 "sum(i // w for i in p) // len(p) // 4)"));
    }
    int count[2] = {}, x[2] = {}, y[2] = {};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(3, std::sscanf(centres[size_t(i)].c_str(), "%d %d %d", &count[i], &x[i], &y[i]))
            << centres[size_t(i)];
    // The seams between bands may blur a few pixels.
    EXPECT_NEAR(count[0], count[1], 2);
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(y[0], y[1]);
    EXPECT_GT(count[0], 10);
    // The picture stands in the middle of the page.
    EXPECT_NEAR(827 / 2 / 4, x[0], 3);
    EXPECT_NEAR(1169 / 2 / 4, y[0], 3);
}

// Save As of the document writes the picture through this view: a metafile of the rendered
// picture only after the user agreed to the plain drawing.
TEST_F(EndToEnd, SaveAsWritesThePictureThroughTheStructureView)
{
    std::vector<StringResource> strings(resources::PictureStrings().begin(), resources::PictureStrings().end());
    for (auto area : {resources::DocumentExportStrings(), resources::PowderDiagramStrings()})
        strings.insert(strings.end(), area.begin(), area.end());
    InstallStringTable(strings);
    const auto head = [](const std::string& path, size_t count) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), std::streamsize(count));
        return bytes.substr(0, size_t(in.gcount()));
    };
    doc->m_structure.displayData.rendered = 1;
    const std::string stem = Path("salt");

    HeadlessPrompt().Answer({IDNO});
    EXPECT_FALSE(doc->SaveAsType(12, stem.c_str()));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("You are actually using rendered representation"));
    EXPECT_EQ(UINT(MB_YESNO), HeadlessPrompt().Messages()[0].type & 0xF);
    EXPECT_FALSE(std::filesystem::exists(stem + ".WMF"));

    HeadlessPrompt().Answer({IDYES});
    ASSERT_TRUE(doc->SaveAsType(12, stem.c_str()));
    EXPECT_EQ(std::string("\xD7\xCD\xC6\x9A"), head(stem + ".WMF", 4));

    ASSERT_TRUE(doc->SaveAsType(11, stem.c_str()));
    EXPECT_EQ("#VRML V1.0 ascii", head(stem + ".WRL", 16));

    HeadlessDialogs().Add(IDD_SAVE_BITMAP, [](CDialog& d) { ClickButton(d, IDOK); });
    ASSERT_TRUE(doc->SaveAsType(13, stem.c_str()));
    EXPECT_EQ("BM", head(stem + ".BMP", 2));

    // The plain drawing needs no question.
    doc->m_structure.displayData.rendered = 0;
    ASSERT_TRUE(doc->SaveAsType(12, (stem + "2").c_str()));
    EXPECT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_TRUE(std::filesystem::exists(stem + "2.WMF"));
}
