#include "docapp.h"

#include "platform/gdi/recordingdc.h"
#include "platform/gdi/tests/programoutput.h"
#include "platform/ui/commandline.h"
#include "platform/ui/previewframe.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/printspooler.h"
#include "platform/ui/userinput.h"

#include <fstream>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace docapp;

namespace {

// Window contexts that hand what was drawn on them to the test when they are released.
class CapturedDC : public CRecordingDC {
public:
    CapturedDC(int width, int height, std::vector<DCCall>& sink) : CRecordingDC(width, height), m_sink(sink) {}
    ~CapturedDC() override { m_sink.insert(m_sink.end(), Calls().begin(), Calls().end()); }

private:
    std::vector<DCCall>& m_sink;
};

// A view of three pages, each printed with its number, in twips.
class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    std::vector<std::string> m_steps;
    CRect m_drawRect;
    // Rows of the page, in dots, that get a rule one dot thin across it.
    std::vector<int> m_rules;
    void OnDraw(CDC*) override {}
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        pDC->SetMapMode(MM_TWIPS);
        CView::OnPrepareDC(pDC, pInfo);
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { m_steps.push_back("begin"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_steps.push_back("page " + std::to_string(pInfo->m_nCurPage));
        m_drawRect = pInfo->m_rectDraw;
        CString text;
        text.Format("Page %u of %u", pInfo->m_nCurPage, pInfo->GetMaxPage());
        // An inch in from the top left corner in 12 points of Arial; twips grow upwards.
        LOGFONTA face{};
        face.lfHeight = -240;
        std::strcpy(face.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&face);
        CFont* before = pDC->SelectObject(&font);
        pDC->TextOut(pInfo->m_rectDraw.left + 1440, pInfo->m_rectDraw.top - 1440, text);
        pDC->SelectObject(before);
        for (const int row : m_rules) {
            CPoint ends[2] = {{0, row}, {pDC->GetDeviceCaps(HORZRES), row}};
            pDC->DPtoLP(ends, 2);
            pDC->MoveTo(ends[0]);
            pDC->LineTo(ends[1]);
        }
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_steps.push_back("end"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CPagesView, CView)

BEGIN_MESSAGE_MAP(CPagesView, CView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class ViewTest : public DocAppTest {
protected:
    void SetUp() override
    {
        DocAppTest::SetUp();
        m_previous = SetWindowDCFactory(
            [this](int width, int height) { return std::make_unique<CapturedDC>(width, height, m_drawn); });
        SetDefaultPrintDestination({});
    }
    void TearDown() override
    {
        SetWindowDCFactory(m_previous);
        SetDefaultPrintDestination({});
        DocAppTest::TearDown();
    }
    // A frame of its own with a pages view of the active document; it closes with the document.
    CPagesView* PagesView()
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPagesView);
        context.m_pCurrentDoc = ActiveDoc();
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "Pages", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, 0, 0, &context))
            return nullptr;
        frame->InitialUpdateFrame(context.m_pCurrentDoc, TRUE);
        return static_cast<CPagesView*>(frame->GetActiveView());
    }

    // The preview painted anew through the platform's window contexts instead of the recording
    // ones: the context to read it from (to be released) and its client rectangle.
    CDC* PaintedPreview(CPreviewFrame& preview, CRect& client)
    {
        SetWindowDCFactory(m_previous);
        preview.Invalidate(TRUE);
        preview.UpdateWindow();
        preview.GetClientRect(&client);
        return preview.GetDC();
    }

    // A new document's pages printed into the file through the dialog; null when the view
    // cannot be made.
    CPagesView* PrintPages(const std::string& pdf)
    {
        Command(ID_FILE_NEW);
        CPagesView* view = PagesView();
        if (view) {
            ChoosePrint(pdf);
            view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        }
        return view;
    }
    // The user's answer to the next print dialog: the file to print to and the pages from..to
    // (0: all); an empty file cancels. The last page and the file each dialog offered are kept.
    void ChoosePrint(const std::string& output, int from = 0, int to = 0)
    {
        HeadlessDialogs().Add([this, output, from, to](CDialog& d) {
            m_offered.push_back(TextOf(d, edt2));
            m_proposed.push_back(TextOf(d, edt4));
            if (output.empty()) {
                ClickButton(d, IDCANCEL);
                return;
            }
            TypeText(d, edt4, output.c_str());
            if (from) {
                ClickButton(d, rad3);
                TypeText(d, edt1, std::to_string(from).c_str());
                TypeText(d, edt2, std::to_string(to).c_str());
            }
            ClickButton(d, IDOK);
        });
    }

    // The user's answer to the next print dialog: all pages to the printer.
    void ChoosePrinter(const char* printer)
    {
        HeadlessDialogs().Add([printer](CDialog& d) {
            if (d.IsDlgButtonChecked(chx1) == BST_CHECKED)
                ClickButton(d, chx1);
            TypeText(d, cmb4, printer);
            ClickButton(d, IDOK);
        });
    }
    // A stand-in for the spooler's lp, first on the PATH: it keeps its arguments in "lp-args"
    // and a copy of the file it was given in "spooled.pdf", then says the text and ends with the
    // code.
    void StandInSpooler(const char* says, int code)
    {
        const std::filesystem::path bin = m_temp.Path() / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream script(bin / "lp");
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$@\" > '" << Path("lp-args") << "'\n"
               << "for last; do :; done\n"
               << "cp \"$last\" '" << Path("spooled.pdf") << "'\n"
               << "echo '" << says << "' >&2\n"
               << "exit " << code << "\n";
        script.close();
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
        if (!m_path)
            m_path = std::make_unique<ScopedEnv>("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str());
    }

    std::unique_ptr<ScopedEnv> m_path;
    std::vector<DCCall> m_drawn;
    std::vector<CString> m_offered;
    std::vector<CString> m_proposed;
    WindowDCFactory m_previous;
};

// The page count pdfinfo reports, -1 when it reports none.
int PdfPages(const std::string& pdf)
{
    const std::string info = ProgramOutput({"pdfinfo", pdf});
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The box around the words of a page of the PDF, in points from the top left corner.
CRect TextBox(const std::string& pdf, int page)
{
    const std::string boxes =
        ProgramOutput({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    auto number = [&boxes](size_t word, const char* name) {
        return int(std::atof(boxes.c_str() + boxes.find(name, word) + std::strlen(name)));
    };
    for (size_t word = boxes.find("<word "); word != std::string::npos; word = boxes.find("<word ", word + 1)) {
        box.left = std::min(box.left, LONG(number(word, "xMin=\"")));
        box.top = std::min(box.top, LONG(number(word, "yMin=\"")));
        box.right = std::max(box.right, LONG(number(word, "xMax=\"") + 1));
        box.bottom = std::max(box.bottom, LONG(number(word, "yMax=\"") + 1));
    }
    return box;
}

// The pixels of the bitmap in the rectangle that are nearer black than white.
int InkIn(CBitmap& image, const CRect& area)
{
    const BitmapData* bits = BitmapOf(HBITMAP(image));
    int ink = 0;
    std::vector<std::uint32_t> row(size_t(area.Width()));
    for (int y = area.top; y < area.bottom; ++y) {
        bits->ReadRow(y, area.left, area.Width(), row.data());
        for (const std::uint32_t pixel : row)
            ink += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128;
    }
    return ink;
}

}  // namespace

TEST_F(ViewTest, AnInvalidViewDrawsItsDocumentWhenUpdated)
{
    Command(ID_FILE_NEW);
    CTestView* view = ActiveView();
    view->UpdateWindow();
    ASSERT_EQ(1u, m_drawn.size());
    EXPECT_EQ("TextOut", m_drawn[0].call);
    EXPECT_EQ("new", m_drawn[0].text);
    // A valid window is not painted again; a change of the document invalidates it.
    view->UpdateWindow();
    EXPECT_EQ(1u, m_drawn.size());
    ActiveDoc()->OnMark();
    CRect update;
    EXPECT_TRUE(view->GetUpdateRect(&update));
    EXPECT_FALSE(update.IsRectEmpty());
    view->UpdateWindow();
    ASSERT_EQ(2u, m_drawn.size());
    EXPECT_EQ("new*", m_drawn[1].text);
}

TEST_F(ViewTest, ACapturingViewGetsTheMouseWhereverItGoes)
{
    Command(ID_FILE_NEW);
    CTestChildFrame* child = ActiveChild();
    CTestView* view = ActiveView();
    CWnd* list = child->m_splitter.GetPane(0, 1);
    CRect viewRect, listRect;
    view->GetWindowRect(&viewRect);
    list->GetWindowRect(&listRect);

    SendMouseMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(10, 20));
    EXPECT_EQ(view, CWnd::GetCapture());
    // Over the list: the view hears of it in its own coordinates.
    SendMouseMessage(list, WM_MOUSEMOVE, MK_LBUTTON, CPoint(5, 6));
    SendMouseMessage(list, WM_LBUTTONUP, 0, CPoint(7, 8));
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    ASSERT_EQ(3u, view->m_drag.size());
    EXPECT_EQ(CPoint(10, 20).x, view->m_drag[0].x);
    EXPECT_EQ(listRect.left - viewRect.left + 5, view->m_drag[1].x);
    EXPECT_EQ(listRect.top - viewRect.top + 6, view->m_drag[1].y);
    EXPECT_EQ(listRect.left - viewRect.left + 7, view->m_drag[2].x);
    // Without capture a message goes to the window it is for.
    SendMouseMessage(list, WM_MOUSEMOVE, 0, CPoint(1, 1));
    EXPECT_EQ(3u, view->m_drag.size());
}

TEST_F(ViewTest, PrintingDrawsEveryPageIntoThePdfTheDialogNames)
{
    const std::string pdf = Path("pages.pdf");
    CPagesView* view = PrintPages(pdf);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(std::vector<CString>{"3"}, m_offered);
    EXPECT_EQ((std::vector<std::string>{"begin", "page 1", "page 2", "page 3", "end"}), view->m_steps);
    // The drawing rectangle is the A4 page in the view's twips.
    EXPECT_EQ(0, view->m_drawRect.left);
    EXPECT_EQ(0, view->m_drawRect.top);
    EXPECT_NEAR(11906, view->m_drawRect.right, 3);
    EXPECT_NEAR(-16838, view->m_drawRect.bottom, 3);
    EXPECT_EQ(3, PdfPages(pdf));
    EXPECT_NE(std::string::npos, ProgramOutput({"pdfinfo", pdf}).find("TestDoc1"));
    EXPECT_NE(std::string::npos, ProgramOutput({"pdftotext", "-f", "2", "-l", "2", pdf, "-"}).find("Page 2 of 3"));

    // A page range prints only its pages; Cancel prints nothing.
    view->m_steps.clear();
    ChoosePrint(Path("range.pdf"), 2, 3);
    ChoosePrint("");
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ((std::vector<std::string>{"begin", "page 2", "page 3", "end"}), view->m_steps);
    EXPECT_EQ(2, PdfPages(Path("range.pdf")));
    view->m_steps.clear();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(view->m_steps.empty());

    // A file that cannot be written: the job does not start, and the user is told.
    HeadlessPrompt().Clear();
    ChoosePrint(Path("no/folder/x.pdf"));
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(view->m_steps.empty());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Could not start print job.", HeadlessPrompt().Messages()[0].text);
}

TEST_F(ViewTest, PrintingWithoutTheDialogGoesToTheDefaultDestination)
{
    Command(ID_FILE_NEW);
    CPagesView* view = PagesView();
    ASSERT_NE(nullptr, view);
    // No default destination: nothing is printed.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(view->m_steps.empty());
    const std::string pdf = Path("direct.pdf");
    SetDefaultPrintDestination({PrintSetup(), pdf.c_str()});
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    EXPECT_EQ(5u, view->m_steps.size());
    EXPECT_EQ(3, PdfPages(pdf));

    // A view that does not know its page count prints one page.
    CTestView* plain = ActiveView();
    const std::string one = Path("one.pdf");
    ChoosePrint(one);
    plain->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // The dialog proposed the last destination; its choice is the new default.
    ASSERT_EQ(1u, m_proposed.size());
    EXPECT_STREQ(pdf.c_str(), m_proposed[0]);
    EXPECT_STREQ(one.c_str(), GetDefaultPrintDestination().output);
    EXPECT_EQ(1, PdfPages(one));
    EXPECT_NE(std::string::npos, ProgramOutput({"pdftotext", one, "-"}).find("new"));
}

TEST_F(ViewTest, TheShellPrintsAFileWithoutTheDialogAndEnds)
{
    const std::string file = Path("print.tst");
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string("\x07printed", 8);
    }
    const std::string pdf = Path("shell.pdf");
    SetDefaultPrintDestination({PrintSetup(), pdf.c_str()});
    CCommandLineInfo print;
    print.m_nShellCommand = CCommandLineInfo::FilePrint;
    print.m_strFileName = file.c_str();
    EXPECT_FALSE(m_app->ProcessShellCommand(print));
    EXPECT_NE(std::string::npos, ProgramOutput({"pdftotext", pdf, "-"}).find("printed"));

    // Print to: the printer named after the file receives it.
    StandInSpooler("", 0);
    print.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    print.m_strPrinterName = "lab";
    EXPECT_FALSE(m_app->ProcessShellCommand(print));
    std::ifstream args(Path("lp-args"));
    std::string option, printer;
    std::getline(args, option);
    std::getline(args, printer);
    EXPECT_EQ("lab", printer);
    EXPECT_NE(std::string::npos, ProgramOutput({"pdftotext", Path("spooled.pdf"), "-"}).find("printed"));
}

TEST_F(ViewTest, ThePreviewShowsThePagesAsTheyArePrinted)
{
    const std::string pdf = Path("pages.pdf");
    CPagesView* view = PrintPages(pdf);
    ASSERT_NE(nullptr, view);
    view->m_steps.clear();

    // The preview opens on the first page without asking; its pages are A4 at 96 dots an inch.
    m_main->MoveWindow(500, 200, 1300, 800);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(1u, HeadlessDialogs().Runs().size());
    // Opening it again finds the preview that is open.
    CPreviewFrame* preview = CPreviewFrame::Open(view);
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(preview, CPreviewFrame::Open(view));
    EXPECT_EQ(1u, preview->GetCurrentPage());
    CString caption;
    preview->GetWindowText(caption);
    EXPECT_STREQ("TestDoc1 - Print Preview", caption);
    // Over the middle of the main window, not in the screen's corner.
    CRect main, placed;
    m_main->GetWindowRect(&main);
    preview->GetWindowRect(&placed);
    EXPECT_NEAR(main.CenterPoint().x, placed.CenterPoint().x, 1);
    EXPECT_NEAR(main.CenterPoint().y, placed.CenterPoint().y, 1);
    CBitmap* page2 = preview->GetPageImage(2);
    ASSERT_NE(nullptr, page2);
    BITMAP size{};
    page2->GetBitmap(&size);
    EXPECT_EQ(794, size.bmWidth);
    EXPECT_EQ(1123, size.bmHeight);
    EXPECT_EQ(nullptr, preview->GetPageImage(4));

    // Ink where the printed page has its text, and none far from it.
    const CRect points = TextBox(pdf, 2);

    ASSERT_LT(points.left, points.right);
    const CRect text(points.left * 96 / 72, points.top * 96 / 72, points.right * 96 / 72 + 1,
                     points.bottom * 96 / 72 + 1);
    EXPECT_GT(InkIn(*page2, text), 20);
    EXPECT_EQ(0, InkIn(*page2, CRect(0, 0, 794, text.top - 4)));
    EXPECT_EQ(0, InkIn(*page2, CRect(0, text.bottom + 4, 794, 1123)));
    EXPECT_EQ(0, InkIn(*page2, CRect(text.right + 4, 0, 794, 1123)));

    // Next and previous page through the bar's buttons, each disabled at its end.
    CWnd* bar = preview->GetDlgItem(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(nullptr, bar);
    EXPECT_FALSE(bar->GetDlgItem(AFX_ID_PREVIEW_PREV)->IsWindowEnabled());
    ClickButton(*bar, AFX_ID_PREVIEW_NEXT);
    ClickButton(*bar, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(3u, preview->GetCurrentPage());
    EXPECT_FALSE(bar->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled());
    ClickButton(*bar, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(2u, preview->GetCurrentPage());
    EXPECT_TRUE(bar->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled());
    EXPECT_TRUE(bar->GetDlgItem(AFX_ID_PREVIEW_PREV)->IsWindowEnabled());

    // The frame shows the page, white on grey, below the bar.
    CRect client;
    CDC* shown = PaintedPreview(*preview, client);
    EXPECT_EQ(RGB(128, 128, 128), shown->GetPixel(client.left + 2, client.bottom - 2));
    EXPECT_EQ(RGB(255, 255, 255), shown->GetPixel(client.CenterPoint().x, client.bottom - 20));
    preview->ReleaseDC(shown);

    // Close ends the run; each page was drawn once.
    ClickButton(*bar, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ((std::vector<std::string>{"begin", "page 1", "page 2", "page 3", "end"}), view->m_steps);
}

TEST_F(ViewTest, ThePreviewTakesTheKeysTheMainWindowGivesItsCommands)
{
    // The main window's keys: Page Down, Page Up and Esc for the preview, Ctrl+N for a new document.
    InstallAcceleratorResource(140, {{FVIRTKEY, WORD(VK_NEXT), WORD(AFX_ID_PREVIEW_NEXT)},
                                     {FVIRTKEY, WORD(VK_PRIOR), WORD(AFX_ID_PREVIEW_PREV)},
                                     {FVIRTKEY, WORD(VK_ESCAPE), WORD(AFX_ID_PREVIEW_CLOSE)},
                                     {FVIRTKEY, WORD('N'), WORD(ID_FILE_NEW)}});
    ASSERT_TRUE(m_main->LoadAccelTable(140));
    Command(ID_FILE_NEW);
    CPagesView* view = PagesView();
    ASSERT_NE(nullptr, view);
    CPreviewFrame* preview = CPreviewFrame::Open(view);
    ASSERT_NE(nullptr, preview);

    PressKey(*preview, VK_NEXT);
    PressKey(*preview, VK_NEXT);
    EXPECT_EQ(3u, preview->GetCurrentPage());
    PressKey(*preview, VK_PRIOR);
    EXPECT_EQ(2u, preview->GetCurrentPage());
    // The main window's other keys do nothing in the preview.
    const CDocument* document = ActiveDoc();
    PressKey(*preview, 'N');
    EXPECT_EQ(document, ActiveDoc());
    PressKey(*preview, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(preview));
}

// A page shown smaller than it is keeps its thin lines: each line of the shown page takes in all
// the rows of the page it covers, so none falls between two of them.
TEST_F(ViewTest, APageShownSmallerKeepsEveryThinLine)
{
    Command(ID_FILE_NEW);
    CPagesView* view = PagesView();
    ASSERT_NE(nullptr, view);
    for (int row = 300; row < 1100; row += 40)
        view->m_rules.push_back(row);
    CPreviewFrame* preview = CPreviewFrame::Open(view);
    ASSERT_NE(nullptr, preview);
    preview->MoveWindow(0, 0, 500, 600);
    CRect client;
    CDC* shown = PaintedPreview(*preview, client);
    ASSERT_LT(client.Height(), 1123);
    // Down the middle of the page, away from its text, from its first white below the bar to its
    // last: one dark stretch for each rule.
    const int x = client.CenterPoint().x;
    int top = client.top + CPreviewBar::Height, bottom = client.bottom - 1;
    while (top < bottom && shown->GetPixel(x, top) != RGB(255, 255, 255))
        ++top;
    while (bottom > top && shown->GetPixel(x, bottom) != RGB(255, 255, 255))
        --bottom;
    int rules = 0;
    bool dark = false;
    for (int y = top; y <= bottom; ++y) {
        const bool now = GetRValue(shown->GetPixel(x, y)) < 192;
        rules += now && !dark;
        dark = now;
    }
    preview->ReleaseDC(shown);
    EXPECT_EQ(int(view->m_rules.size()), rules);
}

TEST_F(ViewTest, APreviewClosesWithItsViewAndAViewOfUnknownLengthShowsOnePage)
{
    Command(ID_FILE_NEW);
    CTestView* view = ActiveView();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewFrame* preview = CPreviewFrame::Open(view);
    ASSERT_NE(nullptr, preview);
    ASSERT_NE(nullptr, preview->GetPageImage(1));
    EXPECT_EQ(nullptr, preview->GetPageImage(2));
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(1u, preview->GetCurrentPage());
    // The same command again brings the open preview to the front.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(preview, CPreviewFrame::Open(view));
    Command(ID_FILE_CLOSE);
    EXPECT_FALSE(IsWindow(preview));
}

TEST_F(ViewTest, APrinterReceivesTheFinishedFileThroughTheSpooler)
{
    Command(ID_FILE_NEW);
    CPagesView* view = PagesView();
    ASSERT_NE(nullptr, view);
    StandInSpooler("request id is office-1", 0);
    ChoosePrinter("office");
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    std::ifstream argsFile(Path("lp-args"));
    std::vector<std::string> args;
    for (std::string arg; std::getline(argsFile, arg);)
        args.push_back(arg);
    ASSERT_EQ(6u, args.size());
    EXPECT_EQ((std::vector<std::string>{"-d", "office", "-t", "TestDoc1", "--"}),
              std::vector<std::string>(args.begin(), args.begin() + 5));
    EXPECT_EQ(3, PdfPages(Path("spooled.pdf")));
    // The spooler's copy was a file of the run's own, removed after it.
    EXPECT_FALSE(std::filesystem::exists(args[5]));
    EXPECT_STREQ("office", GetDefaultPrintDestination().printer);

    // Printing without the dialog goes to the same printer; a job the spooler refuses is
    // reported with its reason.
    StandInSpooler("lp: The printer or class does not exist.", 1);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Failed to print document.\nlp: The printer or class does not exist.",
                 HeadlessPrompt().Messages()[0].text);

    // A name the spooler could take as an option is refused in the dialog.
    HeadlessPrompt().Clear();
    std::filesystem::remove(Path("lp-args"));
    ChoosePrinter("-oraw");
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("-oraw\nThe printer name is not valid.", HeadlessPrompt().Messages()[0].text);
    EXPECT_FALSE(std::filesystem::exists(Path("lp-args")));
}

TEST(PrinterNames, OnlyNamesTheSpoolerTakesAsNamesAreValid)
{
    for (const char* name : {"office", "HP_LaserJet-4", "lab@printserver", "a.b"})
        EXPECT_TRUE(IsValidPrinterName(name)) << name;
    for (const char* name : {"", "-d", "two words", "a/b", "a\\b", "a#b", "it's", "tab\t", "\x80x"})
        EXPECT_FALSE(IsValidPrinterName(name)) << name;
    EXPECT_TRUE(IsValidPrinterName(CString('p', 127)));
    EXPECT_FALSE(IsValidPrinterName(CString('p', 128)));
}
