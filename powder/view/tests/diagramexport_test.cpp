// The diagram leaving the pane: the clipboard's bitmap and metafile picture, the placeable
// metafile that libwmf draws, the bitmap file read back, the settings sheet opened from the pane,
// and printing into a PDF.
#include "diagramfixture.h"

#include "powder/dialogs/diagramsettingssheet.h"

#include "platform/gdi/metafiledc.h"
#include "platform/gdi/tests/programoutput.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace diagramtest;

namespace {

// Drives the diagram pane's copy, save, print and settings commands as a user would, then checks
// what comes out with independent readers. Each test starts from the same salt pattern in a 640 x
// 400 pane, with a status bar on the frame to catch the success and failure texts. Dialog answers
// are queued before the command that opens the dialog. Results are then read back as raw bytes,
// through the clipboard, or by outside programs (Pillow, wmf2gd, pdfinfo, pdftoppm) whose printed
// output is compared.
class DiagramExportTest : public DiagramTest {
protected:
    // The base set-up must run first, since it creates the frame that the status bar attaches to
    // and the view that is updated. The structure is filled directly, so the view is told of it by
    // hand.
    void SetUp() override
    {
        DiagramTest::SetUp();
        static const UINT indicators[] = {ID_SEPARATOR};
        ASSERT_TRUE(m_statusBar.Create(frame));
        m_statusBar.SetIndicators(indicators, 1);
        BuildSalt(doc->m_structure, 0.03f);
        view->OnUpdate(nullptr, 0, nullptr);
    }
    CString Status() const { return m_statusBar.GetPaneText(0); }
    // The filter counts from 1 and the combo box from 0, so filter 2 picks item 1. The script is
    // queued first because SendMessage returns only after the command, dialog included, has been
    // handled.
    void SaveGraphicsAs(int filter, const std::string& path)
    {
        HeadlessDialogs().Add([filter, path](CDialog& d) {
            ChooseItem(d, cmb1, filter - 1);
            TypeText(d, edt1, path.c_str());
            ClickButton(d, IDOK);
        });
        view->SendMessage(WM_COMMAND, ID_FILE_SAVE_GRAPHICS);
    }
    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index into it.
    static std::vector<BYTE> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Little-endian: the bytes D7 CD read as 0xCDD7. There is no bounds check here.
    static unsigned Word(const std::vector<BYTE>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
    static unsigned Long(const std::vector<BYTE>& b, size_t at) { return Word(b, at) | (Word(b, at + 2) << 16); }
    static std::string Pillow(const std::string& script)
    {
        return ProgramOutput({"/usr/bin/python3", "-c", "from PIL import Image\n" + script});
    }
    // Pixels of the image file near the colour.
    static int CountColour(const std::string& image, int r, int g, int b)
    {
        // Each channel may differ by at most 39: for pure blue, (39, 39, 216) counts and (40, 0,
        // 255) does not. A script that prints nothing yields 0, which fails the callers' lower
        // bounds.
        return std::atoi(Pillow("im = Image.open('" + image +
                                "').convert('RGB')\nprint(sum(1 for c in im.getdata() if abs(c[0] - " +
                                std::to_string(r) + ") < 40 and abs(c[1] - " + std::to_string(g) +
                                ") < 40 and abs(c[2] - " + std::to_string(b) + ") < 40))")
                             .c_str());
    }

    CMFCStatusBar m_statusBar;
};

TEST_F(DiagramExportTest, CopyPutsABitmapAndAMetafilePictureOnTheClipboard)
{
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    EXPECT_STREQ("Diffraction diagram successfully copied to clipboard (bitmap, metafile)", Status().GetString());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    auto picture = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
    ASSERT_NE(nullptr, picture);
    const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(picture));
    ASSERT_NE(nullptr, pict);
    EXPECT_EQ(MM_ANISOTROPIC, pict->mm);
    // 640 x 400 pixels at 96 dots per inch, in hundredths of a millimetre.
    EXPECT_EQ(640 * 2540 / 96, pict->xExt);
    // Integer division drops the fraction, so the expected extents are 16933 by 10583.
    EXPECT_EQ(400 * 2540 / 96, pict->yExt);
    GlobalUnlock(picture);
    CloseClipboard();

    // A clipboard another window holds: the message, and nothing is put there.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The test itself holds the clipboard open here. Exactly one message also shows that the
    // successful copy above raised none.
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("Clipboard is still in use"));
    CloseClipboard();
}

TEST_F(DiagramExportTest, SaveGraphicsAsWritesAPlaceableMetafileThatLibwmfDraws)
{
    const std::string stem = Path("diagram");
    // The stem has no extension; the save has to add .wmf itself.
    SaveGraphicsAs(1, stem);
    EXPECT_EQ(1, theConf.Files.SaveDiagramFormat);
    EXPECT_STREQ("Success.", Status().GetString());
    const std::string path = stem + ".wmf";
    const std::vector<BYTE> file = ReadFile(path);
    ASSERT_GT(file.size(), 22u + 18u);
    EXPECT_EQ(0x9AC6CDD7u, Long(file, 0));
    // Words 10 and 12 are the right and bottom of the bounding box, which equal the picture's size
    // when its left and top are 0. Word 14 is the units per inch, 2540 making one unit a hundredth
    // of a millimetre.
    EXPECT_EQ(unsigned(640 * 2540 / 96), Word(file, 10));
    EXPECT_EQ(unsigned(400 * 2540 / 96), Word(file, 12));
    EXPECT_EQ(2540u, Word(file, 14));
    unsigned checksum = 0;
    // The header's last word is the XOR of the ten words before it.
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= Word(file, at);
    EXPECT_EQ(checksum, Word(file, 20));
    // No temporary file is left beside it.
    int files = 0;
    // The profile lives in the same folder, hence the exception for .ini. The count has to come
    // before the PNG is written, or it would be 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_temp.Path()))
        files += entry.path().extension() != ".ini" ? 1 : 0;
    EXPECT_EQ(1, files);

    const std::string png = Path("diagram.png");
    ProgramOutput({"wmf2gd", "-t", "png", "-o", png, path});
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(CountColour(png, 0, 0, 255), 50);
    EXPECT_GT(CountColour(png, 255, 0, 0), 10);
}

TEST_F(DiagramExportTest, ALargePaneGetsAValidHeaderWithFewerUnitsPerInch)
{
    view->MoveWindow(0, 0, 1900, 1000);
    const std::string path = Path("large.wmf");
    ASSERT_TRUE(view->SaveGraphics(1, path.c_str()));
    const std::vector<BYTE> file = ReadFile(path);
    ASSERT_GT(file.size(), 22u);
    // 1900 pixels are 50271 hundredths of a millimetre: half of them at 1270 units per inch.
    EXPECT_EQ(1270u, Word(file, 14));
    // The box fields are signed 16-bit with a maximum of 32767, so 50270 would not fit; halved it
    // is 25135.
    EXPECT_EQ(unsigned(1900 * 2540 / 96 / 2), Word(file, 10));
    unsigned checksum = 0;
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= Word(file, at);
    EXPECT_EQ(checksum, Word(file, 20));
}

TEST_F(DiagramExportTest, SaveGraphicsAsWritesABitmapThatReadsBackAsThePane)
{
    const std::string stem = Path("diagram");
    SaveGraphicsAs(2, stem);
    EXPECT_EQ(2, theConf.Files.SaveDiagramFormat);
    const std::string path = stem + ".bmp";
    const std::vector<BYTE> file = ReadFile(path);
    // 14 bytes of file header and 40 of info header, then four bytes a pixel. Rows of 2560 bytes
    // need no padding, which makes 1024054 in all.
    ASSERT_EQ(54u + 640u * 400u * 4u, file.size());
    EXPECT_EQ(0x4D42u, Word(file, 0));
    EXPECT_EQ(file.size(), Long(file, 2));
    EXPECT_EQ(54u, Long(file, 10));
    EXPECT_EQ(640u, Long(file, 18));
    // A negative height marks rows stored from the top down.
    EXPECT_EQ(unsigned(-400), Long(file, 22));
    EXPECT_EQ(32u, Word(file, 28));
    EXPECT_EQ(640u * 400u * 4u, Long(file, 34));
    // Pixel by pixel what the pane paints.
    auto picture = Paint();
    // Samples 58 rows by 128 columns. The loops below must keep the same steps and order, because
    // the two texts are compared whole.
    const std::string seen = Pillow("im = Image.open('" + path +
                                    "').convert('RGB')\nprint(*im.size)\nfor y in range(0, 400, 7):\n"
                                    " for x in range(0, 640, 5):\n  print(*im.getpixel((x, y)))");
    std::string expected = "640 400\n";
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 640; x += 5) {
            const COLORREF c = picture->At(x, y);
            expected += std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " +
                        std::to_string(GetBValue(c)) + "\n";
        }
    EXPECT_EQ(expected, seen);
}

TEST_F(DiagramExportTest, ANameWithoutADotGetsTheExtensionAndAFolderDotDoesNotCount)
{
    // The dot in the folder's name is the trap: taking the last dot of the whole path would find
    // an extension in "run.1/pattern" and add none.
    const std::filesystem::path folder = m_temp.Path() / "run.1";
    std::filesystem::create_directories(folder);
    SaveGraphicsAs(2, (folder / "pattern").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "pattern.bmp"));
    // An extension already typed is kept, even one that differs from the filter's own.
    SaveGraphicsAs(1, (folder / "named.emf").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "named.emf"));
}

TEST_F(DiagramExportTest, PrintingWritesOnePageWithTheDiagram)
{
    PrintDestination destination;
    // The same resolution as the pdftoppm call below, so a printed dot comes out as about one
    // pixel of the image.
    destination.setup.dotsPerInch = 100;
    SetDefaultPrintDestination(destination);
    const std::string pdf = Path("diagram.pdf");
    HeadlessDialogs().Add([&pdf](CDialog& d) {
        TypeText(d, edt4, pdf.c_str());
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string info = ProgramOutput({"pdfinfo", pdf});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    // Skips the six characters of "Pages:"; atoi passes over the blanks that follow.
    EXPECT_EQ(1, std::atoi(info.c_str() + pages + 6));
    const std::string image = Path("page");
    ProgramOutput({"pdftoppm", "-r", "100", "-png", "-singlefile", pdf, image});
    EXPECT_GT(CountColour(image + ".png", 0, 0, 255), 100);
}

TEST_F(DiagramExportTest, TheSettingsSheetFromThePaneChangesTheDiagram)
{
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d);
        CPropertyPage* diagram = sheet.GetActivePage();
        ChooseItem(*diagram, IDC_DIAGRAM_X_UNIT, 4);
        TypeText(*diagram, IDC_DIAGRAM_DIFF_HEIGHT, "0");
        ClickButton(d, IDOK);
    });
    // Cleared first, so that the flag seen afterwards can only come from the settings command.
    doc->SetModifiedFlag(FALSE);
    view->SendMessage(WM_COMMAND, ID_DIAGRAM_SETTINGS);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(4, doc->m_structure.powder.xUnit);
    // The chosen unit goes into the program's configuration as well as into the document.
    EXPECT_EQ(4, theConf.PowderPattern.XUnit);
    EXPECT_FLOAT_EQ(0.0f, doc->m_structure.powder.diffHeight);
    // The pane was painted again: its main plot now reaches down to the gap above the frame.
    EXPECT_EQ(view->plotRect.bottom - view->separatorGap, view->separatorRect.top + 4);
}

}  // namespace

namespace {

TEST_F(DiagramExportTest, AFileThatCannotBeWrittenIsToldAndNothingIsLeft)
{
    const std::string missing = Path("missing/diagram.wmf");
    EXPECT_FALSE(view->SaveGraphics(1, missing.c_str()));
    EXPECT_STREQ("An error occurred while writing structure picture to Windows Metafile file.", Status().GetString());
    EXPECT_FALSE(view->SaveGraphics(2, Path("missing/diagram.bmp").c_str()));
    // The metafile failure above showed only in the status bar, so the single message belongs to
    // the bitmap.
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("missing/diagram.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
    // Any other format writes nothing.
    EXPECT_FALSE(view->SaveGraphics(3, Path("diagram.xyz").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("diagram.xyz")));
}

}  // namespace
