// The list pane's commands: copy, select all and invert, Save List As in its three layouts,
// selecting the atoms and bonds of sites and types, the editors, deleting sites, printing.
#include "listpanefixture.h"
#include "resources/resourceids.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace panetest {
namespace {

// Sends the pane's commands as WM_COMMAND messages and checks each result where it ends up: the
// clipboard, a file, the structure's selection, a command posted to the main frame or a printed
// PDF. Dialogs are answered beforehand, so ChooseSave and ChoosePrint must come before the command
// that opens them, and messages to the user are collected by HeadlessPrompt. SelectRows sets the
// rows a command works on, and CommandEnabled asks whether the view would offer it.
class DataViewCommands : public ListPaneTest {};

TEST_F(DataViewCommands, CopyPutsTheSelectedRowsWithoutHeader)
{
    // All slots are hidden and two opened again, so that a copied line has exactly two cells,
    // whatever the default format shows.
    std::fill_n(theConf.ListView.AtomListFormat, 20, 0);
    theConf.ListView.AtomListFormat[0] = 40;
    theConf.ListView.AtomListFormat[1] = 60;
    CDataView* view = OpenList(1);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, CommandEnabled(view, ID_EDIT_COPY));
    // Rows 0, 3 and 4 leave a gap, so copying a continuous range from first to last would fail.
    SelectRows(view, {0, 3, 4});
    EXPECT_EQ(1, CommandEnabled(view, ID_EDIT_COPY));
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    CListCtrl& list = view->GetListCtrl();
    std::string expected;
    // Cells are parted by a tab and each line, the last included, ends in a carriage return and
    // line feed.
    for (int row : {0, 3, 4})
        expected += std::string(list.GetItemText(row, 0)) + "\t" + std::string(list.GetItemText(row, 1)) + "\r\n";
    EXPECT_EQ(expected, ClipboardText());
    // The text begins with the first row's atom index, which rules out a header line in front of
    // it.
    EXPECT_EQ(0u, expected.find(std::to_string(list.GetItemData(0)) + "\t"));
}

TEST_F(DataViewCommands, SelectAllAndInvertReachTheStructure)
{
    CDataView* view = OpenList(1);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    const int rows = list.GetItemCount();
    SelectRows(view, {1});
    // Row and structure agree on one selected atom at the start; selecting all must add the others
    // without entering this one twice.
    doc->m_structure.SelectObject(CObjectInfo(ObjectAtom, int(list.GetItemData(1))), 1);
    view->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(UINT(rows), list.GetSelectedCount());
    EXPECT_EQ(rows, doc->m_structure.selection.GetCount());
    SelectRows(view, {0, 2});
    view->SendMessage(WM_COMMAND, ID_EDIT_INVERT_SELECTION);
    EXPECT_EQ(UINT(rows - 2), list.GetSelectedCount());
    EXPECT_FALSE(list.GetItemState(0, LVIS_SELECTED));
    EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED));
    // The structure has to end with the same atoms as the rows: everything selected before the
    // inversion less the two rows that were highlighted.
    EXPECT_EQ(rows - 2, doc->m_structure.selection.GetCount());
}

TEST_F(DataViewCommands, SeparatedLayoutsQuoteWhereACellWouldSplit)
{
    CStructure& s = doc->m_structure;
    // This label holds both a semicolon and a quote, the next one only a quote. That separates the
    // two conditions: the separator forces quoting, the quote alone does not.
    std::strcpy(s.parms.sites[0].label, "Na;\"1");
    std::strcpy(s.parms.sites[1].label, "Cl\"1");
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    // The result counts the lines written: the header and two sites.
    EXPECT_EQ(3, view->WriteListFile(ListLayoutSemicolons, Path("q.CSV").c_str()));
    EXPECT_EQ(3, view->WriteListFile(ListLayoutTabs, Path("q.TXT").c_str()));
    const std::string csv = ReadFile(Path("q.CSV"));
    EXPECT_EQ(0u, csv.find("Parm no.;Element;Symbol;Ox.;Mult.;Wyck.;X;Y;Z;Occ.\n"));
    // The cell is put in quotes and its own quote doubled, so Na;"1 becomes "Na;""1".
    EXPECT_NE(std::string::npos, csv.find("\n0;Na;\"Na;\"\"1\";")) << csv;
    EXPECT_NE(std::string::npos, csv.find("\n1;Cl;Cl\"1;")) << "a quote alone is no reason to quote";
    // With tabs as separator the semicolon splits nothing, and the same label is written bare.
    EXPECT_NE(std::string::npos, ReadFile(Path("q.TXT")).find("\n0\tNa\tNa;\"1\t"));
}

TEST_F(DataViewCommands, FixedWidthLayoutCutsEachFieldToItsColumn)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    const int average = AverageCharWidth(*view);
    const int symbol = ColumnOfSlot(view, 2);
    list.SetColumnWidth(symbol, 2 * average);  // "Na1" cut to two characters
    const std::string path = Path("list.PRN");
    EXPECT_EQ(3, view->WriteListFile(ListLayoutFixed, path.c_str()));
    const std::string text = ReadFile(path);
    size_t width = 0;
    std::vector<int> chars;
    for (int c = 0; c < view->m_nColumnCount; ++c) {
        // A column's width in characters is its pixel width divided by the average character
        // width, rounded to the nearest whole: 52 pixels at an average of 7 give 7.43, so 7
        // characters.
        chars.push_back(int(std::floor(list.GetColumnWidth(c) / double(average) + 0.5)));
        width += size_t(chars.back());
    }
    EXPECT_EQ(2, chars[size_t(symbol)]);
    size_t lines = 0;
    // Walks from one line end to the next. Every line, header included, must be exactly the sum of
    // the column widths, with short texts padded and long ones cut.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
        EXPECT_EQ(width, end - at) << text.substr(at, end - at);
    EXPECT_EQ(3u, lines);
    const std::string first = text.substr(text.find('\n') + 1);
    // The symbol is the third column, so its field starts after the first two.
    const size_t symbolStart = size_t(chars[0] + chars[1]);
    EXPECT_EQ("Na", first.substr(symbolStart, 2));
    EXPECT_EQ(std::string(size_t(chars[0] - 1), ' ') + "0", first.substr(0, size_t(chars[0])))
        << "the number is right-aligned";
}

TEST_F(DataViewCommands, SaveListAsCompletesTheNameAndTellsAFailedWrite)
{
    CDataView* view = OpenList(3);
    ASSERT_NE(nullptr, view);
    struct Case {
        const char* typed;
        int type;
        const char* written;
        char separator;
    };
    std::filesystem::create_directories(m_temp.Path() / "v1.2");
    // File types 1, 2 and 3 stand for semicolons, tabs and fixed width. A name that has an
    // extension, kept.dat, is left alone, and the type still decides the layout.
    for (const Case& c : {Case{"types", 2, "types.TXT", '\t'}, Case{"types", 3, "types.PRN", ' '},
                          Case{"v1.2/named", 1, "v1.2/named.CSV", ';'}, Case{"kept.dat", 2, "kept.dat", '\t'}}) {
        ChooseSave(Path(c.typed), c.type);
        view->SendMessage(WM_COMMAND, ID_LIST_SAVE_AS);
        const std::string text = ReadFile(Path(c.written));
        ASSERT_FALSE(text.empty()) << c.written;
        // The fixed layout has no separator to look for. In the others it is the character
        // straight after the first header, at the position given by that header's length.
        if (c.separator == ' ')
            EXPECT_EQ(std::string::npos, text.find_first_of(";\t")) << c.written;
        else
            EXPECT_EQ(c.separator, text[std::string("Atom type no.").size()]) << c.written;
    }
    // A plain file takes the name that the next path uses as a folder, so opening the target must
    // fail. The temporary stream closes at the end of the statement, so the file exists by then.
    std::ofstream(Path("plain")) << "x";
    const std::string target = Path("plain/list.CSV");
    ChooseSave(target, 1);
    view->SendMessage(WM_COMMAND, ID_LIST_SAVE_AS);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find(target.c_str()));
    // Called directly, the writer reports the failure as -1 in place of a line count.
    EXPECT_EQ(-1, view->WriteListFile(ListLayoutSemicolons, target.c_str()));
}

TEST_F(DataViewCommands, SitesAndTypesSelectTheirAtomsAndBonds)
{
    CStructure& s = doc->m_structure;
    // Counts the selected objects of one kind that pass a test; GetNext moves the position on, and
    // the loop ends when it becomes null.
    auto countSelected = [&s](LONG kind, auto test) {
        int n = 0;
        for (POSITION pos = s.selection.GetHeadPosition(); pos;) {
            const CObjectInfo* entry = s.selection.GetNext(pos);
            n += entry->kind == kind && test(int(entry->index));
        }
        return n;
    };
    // The kind is checked first, because only an atom generated from a site is to be judged by its
    // site index; index 1 is the chlorine site.
    auto isChlorine = [&s](int atom) {
        return s.atoms.atoms[atom].kind == AtomKindSite && s.atoms.atoms[atom].code.parmIndex == 1;
    };
    // The expected number leaves out hidden atoms, as the command is expected to select visible
    // ones only.
    int chlorines = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        chlorines += !s.atoms.atoms[i].IsHidden() && isChlorine(int(i));
    ASSERT_GT(chlorines, 0);

    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, CommandEnabled(view, ID_LIST_SELECT_SITE_ATOMS));
    SelectRows(view, {1});
    view->SendMessage(WM_COMMAND, ID_LIST_SELECT_SITE_ATOMS);
    EXPECT_EQ(chlorines, countSelected(ObjectAtom, isChlorine));
    // The two counts together show that every visible chlorine is selected and nothing else is.
    EXPECT_EQ(chlorines, s.selection.GetCount());

    view->SwitchKind(3);
    int chlorineType = -1;
    for (INT_PTR t = 0; t < s.atomTypes.types.GetSize(); ++t)
        if (s.atomTypes.types[t].element == 17)
            chlorineType = int(t);
    // The row is looked up from the type's index, since a sorted list need not show types in their
    // stored order.
    SelectRows(view, {view->FindRowByIndex(chlorineType)});
    view->SendMessage(WM_COMMAND, ID_LIST_SELECT_TYPE_ATOMS);
    // The atom type leads to the same atoms as the site did, so the total must not grow.
    EXPECT_EQ(chlorines, s.selection.GetCount());

    // All bonds of the bond list's own command: ordinary bonds only, never the cell's edges.
    view->SwitchKind(2);
    view->SendMessage(WM_COMMAND, ID_LIST_SELECT_ALL_BONDS);
    CListCtrl& list = view->GetListCtrl();
    int edges = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const CBond& bond = s.bonds.bonds[INT_PTR(list.GetItemData(row))];
        EXPECT_EQ(bond.kind == BondKindOrdinary, list.GetItemState(row, LVIS_SELECTED) != 0);
        edges += bond.kind == BondKindCellEdge;
    }
    // Without at least one cell edge in the list, the check that edges stay unselected would prove
    // nothing.
    EXPECT_GT(edges, 0);
}

TEST_F(DataViewCommands, EditorsStartOnTheFocusedRow)
{
    struct Case {
        int kind;
        UINT command;
        UINT posted;
        // A pointer to member names the document field in which each editor's starting object is
        // kept, so one loop can check all three.
        int CPelorinDoc::*remembered;
    };
    const Case cases[] = {{0, ID_EDIT_ATOM_PARAMETERS, ID_ATOMIC_PARAMETERS, &CPelorinDoc::m_currentParameter},
                          {3, ID_LIST_EDIT_ATOM_TYPES, ID_EDIT_ATOM_TYPES, &CPelorinDoc::m_currentAtomType},
                          {4, ID_LIST_EDIT_BOND_TYPES, ID_EDIT_BOND_TYPES, &CPelorinDoc::m_currentBondType}};
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    for (const Case& c : cases) {
        view->SwitchKind(c.kind);
        // Row 1 and not row 0, so a command that ignored the focus and took the first row would be
        // noticed.
        view->GetListCtrl().ClickItem(1, 0, 0, CPoint(0, 0));
        // Takes out whatever was posted while switching and clicking, so that the comparison below
        // sees only what the command posted.
        m_main->TakePostedCommands();
        view->SendMessage(WM_COMMAND, c.command);
        // The document remembers the object's index from the item data, not the row number.
        EXPECT_EQ(int(view->GetListCtrl().GetItemData(1)), doc->*c.remembered);
        EXPECT_EQ(std::vector<UINT>{c.posted}, m_main->TakePostedCommands());
    }
}

TEST_F(DataViewCommands, DeletingSitesIsOneUndoStep)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, CommandEnabled(view, ID_LIST_DELETE_SITES));
    EXPECT_EQ(0, CommandEnabled(view, ID_LIST_SAVE_SCAN_DATA)) << "nothing writes scan data";
    SelectRows(view, {0});
    EXPECT_EQ(1, CommandEnabled(view, ID_LIST_DELETE_SITES));
    view->SendMessage(WM_COMMAND, ID_LIST_DELETE_SITES);
    CStructure& s = doc->m_structure;
    ASSERT_EQ(1, s.parms.sites.GetSize());
    // The remaining site moves up to index 0, so indices held from before the deletion no longer
    // fit.
    EXPECT_STREQ("Cl1", s.parms.sites[0].label);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(1, view->GetListCtrl().GetItemCount());
    EXPECT_EQ("Cl1", RowTexts(view, 0)[2]);
    // Sent straight to the document. A single undo must bring the site back, and the list must
    // refill without being told by the test.
    doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(2, doc->m_structure.parms.sites.GetSize());
    EXPECT_EQ(2, view->GetListCtrl().GetItemCount());
}

TEST_F(DataViewCommands, PrintingTheSelectionPrintsOnlyItsRows)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    const std::string pdf = Path("sites.pdf");
    ChoosePrint(pdf);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_LE(view->m_printing.fontHeight, 240);
    // The final "-" makes pdftotext write to standard output, and -layout keeps the columns side
    // by side. The program must be installed for this test to run.
    std::string text = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(std::string::npos, text.find("Atomic parameter list of: " + std::string(doc->GetTitle())));
    EXPECT_NE(std::string::npos, text.find("Page 1 of 1"));
    // The last of the default columns; finding it shows that the table was printed to its right
    // edge.
    EXPECT_NE(std::string::npos, text.find("Occ.")) << text;
    EXPECT_NE(std::string::npos, text.find("Na1"));
    EXPECT_NE(std::string::npos, text.find("Cl1"));

    SelectRows(view, {1});
    // The second argument limits printing to the selection. The same file is written again, so the
    // absence of Na1 below shows that the full list was replaced.
    ChoosePrint(pdf, true);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    text = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_EQ(1, view->m_printing.rows);
    EXPECT_NE(std::string::npos, text.find("Cl1"));
    EXPECT_EQ(std::string::npos, text.find("Na1")) << text;
}

// Save Reflection Parameters and Save Peaks write through the document's diffraction export in the
// format of the chosen file type, complete a name without a dot by that type's extension and keep
// the type for the next time; a type without a format writes nothing and says so.
TEST_F(DataViewCommands, ReflectionsAndPeaksAreSavedAsDiffractionData)
{
    struct Case {
        int kind;
        UINT command;
        int type;
        const char* typed;
        const char* written;
        int format;  // -1: nothing written
    };
    // Names without a dot get the extension of their type, while spacing.txt keeps its own. Type
    // 10 has no format, so its file must not appear under any name.
    const Case cases[] = {
        {6, ID_LIST_SAVE_REFLECTIONS, 1, "fabs", "fabs.hkl", 69},
        {6, ID_LIST_SAVE_REFLECTIONS, 2, "fsquared", "fsquared.hkl", 67},
        {6, ID_LIST_SAVE_REFLECTIONS, 4, "shelx4", "shelx4.hkl", 72},
        {6, ID_LIST_SAVE_REFLECTIONS, 6, "twotheta", "twotheta.dif", 64},
        {6, ID_LIST_SAVE_REFLECTIONS, 7, "spacing.txt", "spacing.txt", 70},
        {6, ID_LIST_SAVE_REFLECTIONS, 8, "refln", "refln.cif", 65},
        {6, ID_LIST_SAVE_REFLECTIONS, 10, "any", "any", -1},
        {8, ID_LIST_SAVE_PEAKS, 1, "peaks", "peaks.dif", 64},
        {8, ID_LIST_SAVE_PEAKS, 2, "spacings", "spacings.dif", 70},
    };
    // The pattern is calculated as the list opens; then its peaks, assigned with calculated
    // intensities, so that the export writes calculated values without asking.
    CDataView* view = OpenList(6);
    ASSERT_NE(nullptr, view);
    CStructure& s = doc->m_structure;
    ASSERT_GT(s.powder.calcReflections.GetSize(), 0);
    CPeak assigned;
    assigned.twoThetaCalc = 31.7f;
    assigned.intensityCalc = 100.0f;
    s.powder.assignedPeaks.Add(assigned);
    // Each angle is entered twice, as an observed peak and as a row of the peak list; the rows are
    // what the list shows for kind 8.
    for (const float twoTheta : {27.4f, 31.7f, 45.5f}) {
        CPeakObs observed;
        observed.twoTheta = twoTheta;
        observed.intensity = 50.0f;
        s.powder.observedPeaks.Add(observed);
        CPeak peak;
        peak.twoThetaObs = twoTheta;
        s.powder.peakList.Add(peak);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        view->SwitchKind(c.kind);
        EXPECT_EQ(1, CommandEnabled(view, c.command));
        // Messages are collected across the cases, so they are cleared here for the counts below
        // to concern this command alone.
        HeadlessPrompt().Clear();
        ChooseSave(Path(c.typed), c.type);
        view->SendMessage(WM_COMMAND, c.command);
        // Checked before the branch, because the chosen type is kept even when it has no format
        // and nothing is written.
        EXPECT_EQ(c.type,
                  c.command == ID_LIST_SAVE_PEAKS ? theConf.Files.SavePeaksFormat : theConf.Files.SaveReflFormat);
        if (c.format < 0) {
            // Neither the name as typed nor one completed with an extension may exist.
            EXPECT_FALSE(std::filesystem::exists(Path(c.written)));
            EXPECT_FALSE(std::filesystem::exists(Path(c.written) + ".hkl"));
            ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
            EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find(Path(c.written).c_str()));
            continue;
        }
        EXPECT_TRUE(HeadlessPrompt().Messages().empty());
        const std::string written = ReadFile(Path(c.written));
        ASSERT_FALSE(written.empty());
        // The same as the document's export of that data in that format.
        const std::string direct = Path("direct");
        // The first argument chooses between peaks and reflections. The comparison file is written
        // anew in every case, so it holds only the current export.
        ASSERT_TRUE(doc->ExportDiffractionData(c.command == ID_LIST_SAVE_PEAKS, c.format, direct.c_str()));
        EXPECT_EQ(ReadFile(direct), written);
    }

    // Without rows there is nothing to save.
    s.powder.peakList.RemoveAll();
    // Kind 8 is already showing after the last case; the switch is made again so that the list is
    // built from the emptied peaks.
    view->SwitchKind(8);
    EXPECT_EQ(0, CommandEnabled(view, ID_LIST_SAVE_PEAKS));
}

}  // namespace
}  // namespace panetest
