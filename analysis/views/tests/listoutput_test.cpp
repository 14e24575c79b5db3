// The distance and angle list as it leaves the program: the clipboard, the three text layouts,
// the save dialog's names, a file that cannot be written, and printed pages; and the data sheet
// saved and printed.
#include "panefixture.h"
#include "resources/resourceids.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace panetest {
namespace {

// Follows the distance list out of the program and reads each result back. The fixture opens the
// pane on rock salt, so every test starts from the same 12 rows, and Joined rebuilds from the list
// control the text that the separated layouts should have written. Clipboard and text files are
// compared with exact strings, while printed pages are turned back into text by external tools.
// The data sheet has a small fixture of its own below, as it needs no distance list.
class ListOutputTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // Set before the pane is opened, as the first search uses it. A fatal failure in SetUp
        // keeps the test body from running, so the tests can use the view without checking it
        // again.
        theConf.DistAngView.Distances[1] = 3;
        theConf.DistAngView.Esd = 1;
        view = OpenPane<CDistAngView>(RUNTIME_CLASS(CDistAngView));
        ASSERT_NE(nullptr, view);
    }
    // The cells of every row as the list shows them, joined as a layout joins them.
    std::string Joined(char separator) const
    {
        // Columns of width 0 are included as well, because the files contain them. Separators
        // stand only between cells, with none at the end of a line.
        std::string out;
        CListCtrl& list = view->GetListCtrl();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            for (int c = 0; c < view->m_columnCount; ++c) {
                if (c > 0)
                    out += separator;
                out += std::string(list.GetItemText(r, c));
            }
            out += '\n';
        }
        return out;
    }
    CDistAngView* view = nullptr;
};

TEST_F(ListOutputTest, CopyPutsTheSelectedRowsWithoutHeader)
{
    CListCtrl& list = view->GetListCtrl();
    // Rows 2 and 7 lie inside the groups of Na1 and Cl1, so their first cell is empty and is
    // copied empty, just as shown.
    for (int r : {0, 2, 7})
        list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    const std::string text = ClipboardText();
    // The two tabs in a row enclose the empty symmetry code, and the last tab precedes the empty
    // coordination number. Lines end in CR LF here, in the files in LF alone.
    EXPECT_EQ("Na1\tCl1\t\t2.820(1)\t\r\n\tCl1\t\t2.820(1)\t\r\n\tNa1\t\t2.820(1)\t\r\n", text);
}

TEST_F(ListOutputTest, SeparatedLayoutsWriteHeaderAndCellsAsShown)
{
    struct Case {
        int kind;
        char separator;
    };
    for (const Case& c : {Case{0, ';'}, Case{1, '\t'}}) {
        const std::string path = Path(c.kind ? "list.TXT" : "list.CSV");
        // The count includes the header: 1 + 12 lines.
        EXPECT_EQ(13, view->ExportList(c.kind, path.c_str()));
        std::string header = "Atom #1;Atom #2;SymmCode;Dist. [\xC5];C.N.\n";
        for (char& ch : header)
            if (ch == ';')
                ch = c.separator;
        EXPECT_EQ(header + Joined(c.separator), ReadFile(path));
    }
    EXPECT_NE(std::string::npos, ReadFile(Path("list.CSV")).find("Na1;Cl1;;2.820(1);\n"));
}

// A cell is quoted when it holds the layout's own separator or a line break, and quotes inside it
// are then doubled. So Na;"1 is quoted between semicolons but not between tabs, a line break is
// quoted in both, and a quote alone changes nothing.
TEST_F(ListOutputTest, ACellWithTheSeparatorIsQuotedOnlyWhereItSeparates)
{
    struct Case {
        const char* label;
        const char* csv;  // the first row's start in each layout
        const char* txt;
    };
    for (const Case& c : {Case{"Na;\"1", "\n\"Na;\"\"1\";Cl1;", "\nNa;\"1\tCl1\t"},
                          Case{"Na\n\"1", "\n\"Na\n\"\"1\";Cl1;", "\n\"Na\n\"\"1\"\tCl1\t"},
                          Case{"Na\"1", "\nNa\"1;Cl1;", "\nNa\"1\tCl1\t"}}) {
        std::strcpy(doc->m_structure.parms.sites[0].label, c.label);
        // The label was changed directly in the structure, so the rows have to be built again
        // before they are written.
        view->SendMessage(WM_COMMAND, ID_PANE_UPDATE);
        view->ExportList(0, Path("q.CSV").c_str());
        view->ExportList(1, Path("q.TXT").c_str());
        EXPECT_NE(std::string::npos, ReadFile(Path("q.CSV")).find(c.csv)) << c.label;
        EXPECT_NE(std::string::npos, ReadFile(Path("q.TXT")).find(c.txt)) << c.label;
    }
}

// Every line has the same length, the header too, since a column takes up its width in average
// characters, rounded to the nearest whole number. With characters 6 pixels wide, 60 pixels would
// give 10 and 2 pixels would give 0.
TEST_F(ListOutputTest, FixedWidthLayoutPadsAndCutsEveryColumn)
{
    CListCtrl& list = view->GetListCtrl();
    list.SetColumnWidth(0, 60);
    list.SetColumnWidth(2, 2);
    const std::string path = Path("list.PRN");
    EXPECT_EQ(13, view->ExportList(2, path.c_str()));
    TEXTMETRIC metrics;
    CDC* dc = view->GetDC();
    dc->GetTextMetrics(&metrics);
    view->ReleaseDC(dc);
    std::vector<int> chars;
    for (int c = 0; c < view->m_columnCount; ++c)
        chars.push_back(int(std::floor(list.GetColumnWidth(c) / double(metrics.tmAveCharWidth) + 0.5)));
    EXPECT_EQ(0, chars[2]) << "a column narrower than half a character gives nothing";
    const std::string text = ReadFile(path);
    size_t width = 0;
    for (int w : chars)
        width += size_t(w);
    size_t lines = 0;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
        EXPECT_EQ(width, end - at) << text.substr(at, end - at);
    EXPECT_EQ(13u, lines);
    // The label column left-aligned, the distance right-aligned.
    const std::string first = text.substr(text.find('\n') + 1);
    EXPECT_EQ(0u, first.find("Na1 "));
    // The right edge of the distance column. The eight characters before it must be the value
    // itself, with no padding after it.
    const size_t distanceEnd = size_t(chars[0] + chars[1] + chars[2] + chars[3]);
    EXPECT_EQ("2.820(1)", first.substr(distanceEnd - 8, 8));
}

TEST_F(ListOutputTest, SaveDialogCompletesTheNameAndAFailedWriteIsTold)
{
    struct Case {
        const char* typed;
        int type;
        const char* written;
    };
    // The folder has a dot in its name to show that only a dot in the file name counts as an
    // extension: "v1.2/named" still gets .CSV.
    std::filesystem::create_directories(m_temp.Path() / "v1.2");
    // The file types count from 1, whereas the layouts of ExportList count from 0. A name that
    // already has its extension, like "other.csv", is kept as typed.
    for (const Case& c : {Case{"salt", 2, "salt.TXT"}, Case{"prn", 3, "prn.PRN"},
                          Case{"v1.2/named", 1, "v1.2/named.CSV"}, Case{"other.csv", 1, "other.csv"}}) {
        ChooseSave(Path(c.typed), c.type);
        view->SendMessage(WM_COMMAND, ID_LIST_SAVE_AS);
        EXPECT_TRUE(std::filesystem::exists(Path(c.written))) << c.typed;
    }
    // The header starts with "Atom #1", seven characters, so index 7 is the first separator; a tab
    // proves that the type chosen in the dialog also decided the layout.
    EXPECT_EQ('\t', ReadFile(Path("salt.TXT"))[7]);

    // A folder that is a file cannot take the list, whoever runs the test.
    std::ofstream(Path("plain")) << "x";
    const std::string target = Path("plain/list.CSV");
    // A failed write returns -1 and shows a single message that names the file.
    EXPECT_EQ(-1, view->ExportList(0, target.c_str()));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find(target.c_str()));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ListOutputTest, PrintedPagesCarryTitleAndPageNumbers)
{
    const std::string pdf = Path("list.pdf");
    ChoosePrint(pdf);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_LE(view->m_printing.fontHeight, 240);
    const std::string text = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(std::string::npos, text.find("Distances and angles of: " + std::string(doc->GetTitle())));
    EXPECT_NE(std::string::npos, text.find("Page 1 of 1"));
    EXPECT_NE(std::string::npos, text.find("Atom #1"));
    EXPECT_NE(std::string::npos, text.find("2.820(1)"));

    // Row 6 is the first one around Cl1 and so carries that label, which shows that the right row
    // was printed.
    view->GetListCtrl().SetItemState(6, LVIS_SELECTED, LVIS_SELECTED);
    ChoosePrint(pdf, true);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string selection = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(std::string::npos, selection.find("Cl1"));
    // The first and the last place of the text are the same only if it occurs once.
    EXPECT_EQ(selection.find("2.820(1)"), selection.rfind("2.820(1)")) << "only the selected row\n" << selection;
    EXPECT_EQ(1, view->m_printing.rows);
}

class SheetOutputTest : public PaneTest {};

TEST_F(SheetOutputTest, SavedNamesAndPrintedPagesOfTheDataSheet)
{
    CDataSheetView* sheet = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, sheet);
    std::filesystem::create_directories(m_temp.Path() / "v1.2");
    ChooseSave(Path("sheet"), 1);
    sheet->SendMessage(WM_COMMAND, ID_LIST_SAVE_AS);
    // The saved file must begin with the RTF signature, not merely contain it.
    EXPECT_EQ(0u, ReadFile(Path("sheet.RTF")).find("{\\rtf1"));
    ChooseSave(Path("v1.2/sheet"), 2);
    sheet->SendMessage(WM_COMMAND, ID_LIST_SAVE_AS);
    EXPECT_NE(std::string::npos, ReadFile(Path("v1.2/sheet.TXT")).find("Crystal data"));

    // Enough sites for several pages.
    CStructure& s = doc->m_structure;
    CArray<CParm> sites;
    // The two sites are copied in turn under the labels X0 to X149, each shifted by 0.001 along x
    // against the one before, so that no two share a position.
    for (int i = 0; i < 150; ++i) {
        CParm p = s.parms.sites[i % 2];
        std::snprintf(p.label, sizeof p.label, "X%d", i);
        p.xyz[0] = 0.001f * float(i);
        sites.Add(p);
    }
    s.ApplyAtomParameters(sites, CArray<CTherm>());
    // The sheet shows the new sites only after it has been told to build its text again.
    doc->UpdateAllViews(nullptr, HINT_DATASHEET);
    const std::string pdf = Path("sheet.pdf");
    ChoosePrint(pdf);
    sheet->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string info = ProgramOutput({"pdfinfo", pdf});
    // Skips the six characters of "Pages:"; atoi passes over the blanks that follow it.
    const int pages = std::atoi(info.c_str() + info.find("Pages:") + 6);
    // With three pages or more the loop also sees a page that is neither the first nor the last.
    ASSERT_GE(pages, 3);
    const std::string title = "Data sheet of: " + std::string(doc->GetTitle());
    for (int page = 1; page <= pages; ++page) {
        const std::string text =
            ProgramOutput({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-layout", pdf, "-"});
        EXPECT_NE(std::string::npos, text.find(title)) << page;
        EXPECT_NE(std::string::npos, text.find("Page " + std::to_string(page))) << page;
    }
    const std::string all = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    // The first and the last site must both be printed, so the table is not cut off at a page end.
    EXPECT_NE(std::string::npos, all.find("X0 "));
    EXPECT_NE(std::string::npos, all.find("X149 "));

    // The selection alone: from the crystal data's heading to its end.
    const std::string& plain = sheet->RichEdit().Content().Text();
    // Positions are taken from the control's plain text, as the selection counts characters and
    // not RTF codes.
    const long from = long(plain.find("Crystal data"));
    sheet->RichEdit().SetSel(from, long(plain.find("Atomic coordinates")));
    ChoosePrint(pdf, true);
    sheet->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string selected = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(std::string::npos, selected.find("Crystal data"));
    // Sections on both sides of the selection must be missing: the bibliographic data before it
    // and the atom table after it.
    EXPECT_EQ(std::string::npos, selected.find("Bibliographic"));
    EXPECT_EQ(std::string::npos, selected.find("X149"));
}

}  // namespace
}  // namespace panetest
