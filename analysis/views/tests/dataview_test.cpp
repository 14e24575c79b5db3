// The list pane's tables: columns by the list format, headers chosen from the data, cell texts of
// every kind, rows and their order, the selection exchanged with the picture, and updates that
// wait for the pane to get a width.
#include "listpanefixture.h"
#include "measuredsite.h"

#include "editing/polyhedra.h"

#include <cmath>

namespace panetest {

// These tests drive the list pane's view from opening to redrawing and compare what its list
// control shows with the document's structure. Formats in theConf and objects in the structure are
// mostly set before OpenList(kind), because columns and rows are built from them then; later
// changes reach the view through SwitchKind, SetupColumns or UpdateAllViews. A row carries its
// object's index as item data, which leads from a row back to the structure whatever the order or
// the hidden objects. The message map lets the main frame receive the two calculation requests,
// and the last tests count the R-factor ones in rFactorRuns.
BEGIN_MESSAGE_MAP(RecordingMainFrame, CMDIFrameWnd)
ON_MESSAGE(WM_CALCRFACTOR, &RecordingMainFrame::OnCalcRFactor)
ON_MESSAGE(WM_CALCCOSTFUNCTION, &RecordingMainFrame::OnCalcCostFunction)
END_MESSAGE_MAP()

namespace {

class DataViewColumns : public ListPaneTest {};

// One view passes through ten kinds in turn, so each SwitchKind must also clear away the columns
// of the kind before it. Whole header vectors are compared, so a missing, extra or misplaced
// column fails as well as a wrong text.
TEST_F(DataViewColumns, EveryKindShowsItsDefaultColumnsWithTheirHeaders)
{
    struct Case {
        int kind;
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {0, {"Parm no.", "Element", "Symbol", "Ox.", "Mult.", "Wyck.", "X", "Y", "Z", "Occ."}},
        {1, {"Atom no.", "Atom", "Symmetry", "XC", "YC", "ZC"}},
        {2, {"Bond no.", "Atom #1", "Atom code #1", "Atom #2", "Atom code #2", "Length"}},
        {3, {"Atom type no.", "Symbol", "EffRad", "DrawRad", "SpacFRad"}},
        {4, {"Bond type no.", "Symbol #1", "Symbol #2", "Enabled", "RMin", "RMax"}},
        {5, {"PolyNo", "Atom no.", "Symbol", "Ligands", "Faces", "RMin", "RMax"}},
        {6,
         {"Refl. no.", "2Theta(O)", "2Theta(C)", "Sin^2 (Th.)", "D-Value", "I(o)abs", "I(c)abs", "I(o)rel", "I(c)rel",
          "F(o)", "F(c)"}},
        {7, {"Int. no.", "2Theta", "I(o)abs", "I(c)abs"}},
        {8, {"Peak no.", "2Theta(O)", "2Theta(C)", "Int. obs.", "Int. calc."}},
        {9, {"Cfg. no.", "ID", "P-ID", "Method", "CF-Balance", "Seed", "R-factor (%)", "Cost function"}},
    };
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    for (const Case& c : cases) {
        view->SwitchKind(c.kind);
        std::vector<std::string> headers;
        for (int column = 0; column < view->m_nColumnCount; ++column) {
            // Starts empty for each column, so a GetColumn that fails leaves an empty header in
            // the result and not the text of the column before.
            char text[64] = "";
            LVCOLUMN info;
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = sizeof text;
            view->GetListCtrl().GetColumn(column, &info);
            headers.push_back(text);
        }
        EXPECT_EQ(c.headers, headers) << "kind " << c.kind;
    }
    // From the configurations back to the sites, without their row pictures.
    view->SwitchKind(0);
    EXPECT_EQ(ListParameters, view->m_nListKind);
    // In a report list the small image list takes up room beside the first column and affects the
    // row height, so it must go when a kind without pictures follows.
    EXPECT_EQ(nullptr, view->GetListCtrl().GetImageList(LVSIL_SMALL));
}

TEST_F(DataViewColumns, AutomaticWidthsHiddenSlotsAndAnEmptyFormat)
{
    // A format entry is a width in pixels, with two special values: -1 shows the column at an
    // automatic width and 0 hides it. Both are set before the view opens and reads them.
    theConf.ListView.ParmListFormat[6] = -1;  // "Symm.", hidden by default
    theConf.ListView.ParmListFormat[3] = 0;
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    // Slots number the entries of the format, columns only the visible ones. With slot 3 hidden,
    // slots 0, 1, 2, 4 and 5 take columns 0 to 4, and slot 6 lands in column 5.
    const int symmetry = ColumnOfSlot(view, 6);
    ASSERT_EQ(5, symmetry) << "slots 0, 1, 2, 4, 5 come first";
    EXPECT_EQ(-1, ColumnOfSlot(view, 3));
    // The sample's width, or more where the header and texts need it.
    const int automatic = AutomaticWidth(list, "xxxxxxx", "Symm.");
    EXPECT_EQ(automatic, list.GetColumnWidth(symmetry));
    // The way back: column 6 is the seventh visible one, after slots 0, 1, 2, 4, 5 and 6, hence
    // slot 7.
    EXPECT_EQ(7, view->SlotOfColumn(6)) << "a hidden slot keeps its number";
    // Saving replaces the -1 by the width measured on the screen, so from here on the format holds
    // an ordinary pixel width.
    view->SaveColumnWidths();
    EXPECT_EQ(automatic, theConf.ListView.ParmListFormat[6]);

    // With all 20 slots at 0 the type list has no column at all. Rows must still be inserted, one
    // for each atom type, and asking for a cell gives an empty text.
    std::fill_n(theConf.ListView.AtomTypeListFormat, 20, 0);
    view->SwitchKind(3);
    EXPECT_EQ(0, view->m_nColumnCount);
    EXPECT_EQ(int(doc->m_structure.atomTypes.types.GetSize()), list.GetItemCount());
    EXPECT_EQ("", std::string(list.GetItemText(0, 0)));
}

// A filled list widens every column its header or texts would overflow, whatever width the
// format kept: no number is cut. A column wide enough already keeps its width.
TEST_F(DataViewColumns, ColumnsWidenToTheirTextsWhenFilled)
{
    struct Case {
        int kind;
        int slot;
        int stored;
    };
    // The first four widths, 4 to 12 pixels, are too narrow for their columns and must grow; the
    // last, 400, is ample and must stay.
    const Case cases[] = {{0, 3, 4}, {0, 2, 6}, {0, 7, 10}, {1, 3, 12}, {0, 1, 400}};
    CDataView* view = OpenList(3);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    for (const Case& c : cases) {
        // The kind shown keeps its widths when it is left: the width is stored while another shows.
        view->SwitchKind(3);
        // Must come before the switch to c.kind, which reads the stored width while it builds the
        // columns.
        StoredListFormat(c.kind)[c.slot] = c.stored;
        view->SwitchKind(c.kind);
        const int column = ColumnOfSlot(view, c.slot);
        ASSERT_GE(column, 0) << c.kind << " " << c.slot;
        // The header is the starting value, so a column whose cells are all shorter than its title
        // is still measured correctly.
        int widest = list.GetStringWidth(ListColumnHeader(doc->m_structure, c.kind, c.slot));
        for (int row = 0; row < list.GetItemCount(); ++row)
            widest = std::max(widest, list.GetStringWidth(list.GetItemText(row, column)));
        // Strictly greater, since a list cell needs some margin around its text: a column exactly
        // as wide as the text would still cut it.
        EXPECT_GT(list.GetColumnWidth(column), widest) << c.kind << " " << c.slot;
        EXPECT_GE(list.GetColumnWidth(column), c.stored) << c.kind << " " << c.slot;
        // Applies where the stored width has plenty of room: with 400 stored and a widest text
        // under 200 pixels, the column must come back as exactly 400.
        if (c.stored > 2 * widest)
            EXPECT_EQ(c.stored, list.GetColumnWidth(column)) << c.kind << " " << c.slot;
    }
}

// The header of slot 11 follows the isotropic kind found among the sites and that of slot 12 the
// anisotropic kind, each chosen independently of the other.
TEST_F(DataViewColumns, DisplacementHeadersFollowTheSites)
{
    struct Case {
        int firstIsotropic;  // displacement kind of the site that carries one
        int anisotropic;  // 0: none
        const char* iso;
        const char* u11;
    };
    // Isotropic kind 4 gives the U header, 5 the B header; anisotropic kinds 1, 2 and 3 give the
    // three forms of the second header. The last row has neither and shows the defaults. The
    // literal is split after \xDF because a hex escape swallows the hex digits that follow, and
    // "11" would become part of it.
    const Case cases[] = {{4, 1, "Uiso/eq", "U11"},
                          {5, 2, "Biso/eq", "B11"},
                          {0, 3, "Biso/eq",
                           "\xDF"
                           "11"},
                          {0, 0, "Biso/eq",
                           "\xDF"
                           "11"}};
    // Slots 11 to 17 get a width so that they exist as columns; for a hidden slot ColumnOfSlot
    // gives -1 and there would be no header to read.
    for (int slot = 11; slot < 18; ++slot)
        theConf.ListView.ParmListFormat[slot] = 50;
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    CStructure& s = doc->m_structure;
    for (const Case& c : cases) {
        // The anisotropic kind sits on the first site and the isotropic one on the second, so the
        // choice of headers has to look past the first site.
        s.parms.sites[0].displacementKind = BYTE(c.anisotropic);
        s.parms.sites[1].displacementKind = BYTE(c.firstIsotropic);
        // Called directly because the headers are chosen while the columns are set up; both sites
        // must have their new kinds by then.
        view->SetupColumns();
        char text[16] = "";
        LVCOLUMN info;
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        view->GetListCtrl().GetColumn(ColumnOfSlot(view, 11), &info);
        EXPECT_STREQ(c.iso, text);
        view->GetListCtrl().GetColumn(ColumnOfSlot(view, 12), &info);
        EXPECT_STREQ(c.u11, text);
    }
}

class DataViewCells : public ListPaneTest {};

TEST_F(DataViewCells, SitesAtomsBondsAndTypesOfRockSalt)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    const std::vector<std::string> na = RowTexts(view, 0);
    // The default parameter list has ten columns; stopping here keeps the indexing below within
    // the vector.
    ASSERT_GE(na.size(), 10u);
    // Parameter rows are numbered from 0, the object's own index, unlike the powder and
    // configuration lists, which count from 1.
    EXPECT_EQ("0", na[0]);
    EXPECT_EQ("Na", na[1]);
    EXPECT_EQ("Na1", na[2]);
    EXPECT_EQ(" 1.000", na[3]);
    EXPECT_EQ("0.00000", na[6]);
    EXPECT_EQ("Cl1", RowTexts(view, 1)[2]);

    const CStructure& s = doc->m_structure;
    view->SwitchKind(1);
    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(FirstRealAtom, int(list.GetItemData(0))) << "the marker atoms are never rows";
    // Hidden atoms get no row, so row numbers and atom indices can drift apart. The loop below
    // therefore reaches each atom through the item data and never by its row.
    int visible = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        visible += !s.atoms.atoms[i].IsHidden();
    EXPECT_EQ(visible, list.GetItemCount());
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const CAtom& atom = s.atoms.atoms[INT_PTR(list.GetItemData(row))];
        const std::string label(list.GetItemText(row, 1));
        if (atom.kind == AtomKindCellPoint)
            EXPECT_EQ("<CELL>", label);
        else
            EXPECT_TRUE(label == "Na1" || label == "Cl1") << label;
        // Crystal coordinates from the Cartesian ones: the cell's edge is 5.64 Å.
        const double x = std::atof(list.GetItemText(row, 3));
        // Column 3 is the fraction of the cell edge: an atom at 2.82 Å along x shows 2.82 / 5.64 =
        // 0.5. The tolerance leaves room for the rounding of the text and of single precision.
        EXPECT_NEAR(atom.position[0] / 5.64, x, 2e-5);
    }

    view->SwitchKind(2);
    EXPECT_EQ(FirstRealBond, int(list.GetItemData(0)));
    const CBond& bond = s.bonds.bonds[INT_PTR(list.GetItemData(0))];
    CString length;
    // The length is not read from the bond but calculated from its two atoms, then formatted with
    // three decimals so that the texts can be compared exactly.
    length.Format("%5.3f", double(s.atoms.GetDistance(int(bond.atom1), int(bond.atom2))));
    EXPECT_EQ(std::string(length), RowTexts(view, 0)[5]);

    // -999 marks an undefined value. An R-factor of -999 leaves its cell empty in the
    // configuration list, whereas here it is printed like any other distance.
    doc->m_structure.bondTypes.bondTypes[0].minDistance = -999.0f;
    view->SwitchKind(4);
    EXPECT_EQ("-999.000", RowTexts(view, 0)[4]) << "bond-type distances are shown even when undefined";
    EXPECT_TRUE(RowTexts(view, 0)[3] == "yes" || RowTexts(view, 0)[3] == "no");
}

// A coordinate is shown with its uncertainty at the decimals the uncertainty calls for, as the
// data sheet shows it.
TEST_F(DataViewCells, CoordinatesShowTheirUncertainties)
{
    measuredsite::GiveCoordinates(doc->m_structure.parms.sites[1]);
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    const std::vector<std::string> cl = RowTexts(view, 1);
    ASSERT_GE(cl.size(), 9u);
    // X, Y and Z are cells 6 to 8 of the default columns, which is why at least nine cells are
    // required above.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(measuredsite::Texts[axis], cl[size_t(6 + axis)]);
}

TEST_F(DataViewCells, PowderDataAndConfigurationsCountFromOneAndLeaveUndefinedValuesEmpty)
{
    CStructure& s = doc->m_structure;
    // With the flag set, opening the reflection list would recalculate the pattern and the
    // reflection added by hand would not be the one shown.
    s.powderRecalculation = 0;
    // Only the indices, the calculated angle, the spacing and the calculated intensity are given;
    // the fields left at their defaults must come out as empty cells.
    CRefl r;
    r.h = 1;
    r.k = 1;
    r.l = 1;
    r.twoThetaCalc = 27.3456;
    r.d = 3.2562;
    r.iCalc = 1234.5;
    s.powder.calcReflections.Add(r);
    CIntens point;
    point.twoTheta = 10.0f;
    point.iObs = 12.5f;
    s.powder.profilePoints.Add(point);
    CPeak range;
    // A negative observed angle marks a range: its size is one end, 31.5, and the calculated angle
    // is the other, 31.25. Both angle cells then read 31.25..31.50, lower end first.
    range.twoThetaObs = -31.5f;
    range.twoThetaCalc = 31.25f;
    range.intensityCalc = 99.94f;
    s.powder.peakList.Add(range);
    CPeak plain;
    plain.twoThetaObs = 45.5f;
    s.powder.peakList.Add(plain);
    CDiff42ResultsInfo run;
    run.runNumber = 7;
    run.startRun = 3;
    run.kind = 1;
    run.seed = 42;
    run.rFactor = -999.0f;
    run.paretoParameter = 0.5f;
    run.totalCost = 1.25f;
    run.startTime.date = 1000.0;
    // Times are in days, so seconds are divided by 86400. The span is 3600 + 120 + 5 = 3725
    // seconds, shown as 01:02:05.
    run.endTime.date = 1000.0 + (3600.0 + 2 * 60 + 5) / 86400.0;
    run.comment = "first";
    s.diff42.results.Add(run);
    // These slots are not among the default columns. Slots 11 to 13 hold h, k and l; slot 14 is
    // opened to see it stay empty.
    for (int slot : {11, 12, 13, 14})
        theConf.ListView.ReflectionListFormat[slot] = 30;
    theConf.ListView.ConfigurationListFormat[8] = 60;
    theConf.ListView.ConfigurationListFormat[9] = 60;

    CDataView* view = OpenList(6);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(
        (std::vector<std::string>{"1", "", "27.346", "", "3.2562", "", "1234.50", "", "", "", "", "1", "1", "1", ""}),
        RowTexts(view, 0));
    view->SwitchKind(7);
    EXPECT_EQ((std::vector<std::string>{"1", "10.000", "12.50", ""}), RowTexts(view, 0));
    view->SwitchKind(8);
    EXPECT_EQ((std::vector<std::string>{"1", "31.25..31.50", "31.25..31.50", "", "99.9"}), RowTexts(view, 0));
    EXPECT_EQ((std::vector<std::string>{"2", "45.500", "", "", ""}), RowTexts(view, 1));
    view->SwitchKind(9);
    // In column order: count, run number 7, start run 3, method for kind 1, balance 0.50, seed 42,
    // an empty cell for the undefined R-factor, cost, duration and comment.
    EXPECT_EQ((std::vector<std::string>{"1", "7", "3", "Loc.", "0.50", "42", "", "1.25000", "01:02:05", "first"}),
              RowTexts(view, 0));
}

class DataViewSorting : public ListPaneTest {};

TEST_F(DataViewSorting, HeaderClicksSortUpThenDownAndAnotherHeaderUp)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    const int symbol = ColumnOfSlot(view, 2);
    list.ClickColumn(symbol, CPoint(0, 0));
    // The sort key is the slot number plus one, so that even slot 0 can carry a sign for the
    // direction: slot 2 sorts up as 3 and down as -3. The view's key and the one kept in theConf
    // must agree.
    EXPECT_EQ(3, view->m_SortKey[0]);
    EXPECT_EQ(3, theConf.ListView.Sort[0]);
    EXPECT_EQ("Cl1", std::string(list.GetItemText(0, symbol)));
    list.ClickColumn(symbol, CPoint(0, 0));
    EXPECT_EQ(-3, theConf.ListView.Sort[0]);
    EXPECT_EQ("Na1", std::string(list.GetItemText(0, symbol)));
    // Another header starts upwards again, key 1, and does not inherit the downward direction of
    // the previous column.
    list.ClickColumn(ColumnOfSlot(view, 0), CPoint(0, 0));
    EXPECT_EQ(1, theConf.ListView.Sort[0]);
    EXPECT_EQ("0", std::string(list.GetItemText(0, 0)));
}

// Works on the structure without a view: CollectListRows fills in the object indices of a kind,
// SortListRows orders them by a signed key, and CompareListObjects compares two objects directly.
TEST_F(DataViewSorting, ComparisonsOfTheTables)
{
    CStructure& s = doc->m_structure;
    // Only the first bond type is disabled.
    const int types = int(s.bondTypes.bondTypes.GetSize());
    ASSERT_GE(types, 2);
    for (int i = 0; i < types; ++i)
        s.bondTypes.bondTypes[i].enabled = i > 0;
    CDiff42ResultsInfo run;
    // The four runs get ids 10, 9, 8, 7, R-factors 20, -999, 18, 17 and spans of 1 to 4 seconds,
    // the third with an invalid end time.
    for (int i = 0; i < 4; ++i) {
        run.runNumber = SHORT(10 - i);
        run.comment = i % 2 ? "beta" : "Alpha";
        run.rFactor = i == 1 ? -999.0f : 20.0f - float(i);
        run.startTime.date = 0;
        run.endTime.date = double(i + 1) / 86400.0;
        run.endTime.status = i == 2 ? RunDateTime::invalid : RunDateTime::valid;
        s.diff42.results.Add(run);
    }
    struct Case {
        int kind;
        int key;
        std::vector<int> order;  // object indices
    };
    // By R-factor the order is -999, 17, 18, 20, that is runs 1, 3, 2, 0. By comment, runs 0 and 2
    // tie, as do 1 and 3, and tied runs stay in the order they were collected.
    const Case cases[] = {
        {9, 2, {3, 2, 1, 0}},  // configuration ids
        {9, 7, {1, 3, 2, 0}},  // R-factor, -999 first
        {9, 10, {0, 2, 1, 3}},  // comments, case-insensitive
        {0, 2, {1, 0}},  // element symbols
    };
    for (const Case& c : cases) {
        std::vector<int> rows;
        CollectListRows(s, c.kind, rows);
        SortListRows(s, c.kind, c.key, rows);
        EXPECT_EQ(c.order, rows) << "kind " << c.kind << " key " << c.key;
    }
    // "no" before "yes".
    for (int key : {4, -4}) {
        std::vector<int> rows;
        CollectListRows(s, 4, rows);
        SortListRows(s, 4, key, rows);
        // Only type 0 is disabled, so its place is certain: first upwards and last downwards. The
        // enabled types tie among themselves and are not checked.
        EXPECT_EQ(0, key > 0 ? rows.front() : rows.back());
    }
    // A run without a valid time span compares equal to every other.
    for (int other : {0, 1, 3})
        EXPECT_EQ(0, CompareListObjects(s, 9, 8, 2, other));
    // This function takes the plain slot, here 8 for the time span, and not the key, which would
    // be 9. Run 0 took one second and run 1 two, so the result is negative.
    EXPECT_LT(CompareListObjects(s, 9, 8, 0, 1), 0);
}

class DataViewSelection : public ListPaneTest {};

TEST_F(DataViewSelection, ARowSelectsItsAtomAndThePictureSelectsTheRow)
{
    CDataView* view = OpenList(1);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    CStructure& s = doc->m_structure;
    list.ClickItem(2, 0, 0, CPoint(0, 0));
    const int atom = int(list.GetItemData(2));
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectAtom, atom)));

    // The picture toggles another atom: its row follows, and the list's own change goes nowhere.
    const int other = int(list.GetItemData(5));
    CObjectInfo picked(ObjectAtom, other);
    // The mode is -1 to toggle, 1 to select and 0 to deselect. The structure changes first; the
    // hint then tells the views which object it was.
    s.SelectObject(picked, -1);
    doc->UpdateAllViews(nullptr, HINT_SELECTION_TOGGLED, &picked);
    EXPECT_EQ((std::vector<int>{2, 5}), SelectedRows(view));
    // If highlighting the row were passed back to the structure as a click, the atom just picked
    // could be toggled a second time and the count would not be 2.
    EXPECT_EQ(2, s.selection.GetCount());

    // A rebuilt selection: every row as the structure says.
    s.SelectObject(CObjectInfo(ObjectAtom, atom), 0);
    // This hint names no object, so the view has to compare each row with the structure: row 2
    // loses its highlight and row 5 keeps it.
    doc->UpdateAllViews(nullptr, HINT_SELECTION_REBUILT);
    EXPECT_EQ((std::vector<int>{5}), SelectedRows(view));

    // The bond list takes no notice of atoms, and its rows still reach the structure.
    view->SwitchKind(2);
    const std::vector<int> before = SelectedRows(view);
    CObjectInfo another(ObjectAtom, int(s.atoms.atoms.GetSize()) - 1);
    s.SelectObject(another, -1);
    doc->UpdateAllViews(nullptr, HINT_SELECTION_TOGGLED, &another);
    EXPECT_EQ(before, SelectedRows(view));
    list.ClickItem(0, 0, 0, CPoint(0, 0));
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectBond, int(list.GetItemData(0)))));
}

TEST_F(DataViewSelection, APolyhedronRowStandsForItsCentralAtom)
{
    CStructure& s = doc->m_structure;
    int centre = -1;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize() && centre < 0; ++i)
        if (s.atoms.atoms[i].kind == AtomKindSite)
            centre = int(i);
    ASSERT_GE(centre, 0);
    CPolyhedron octahedron;
    // The polyhedron refers to its centre by atom index. It is added before the view opens so that
    // the list finds it when collecting rows.
    octahedron.CentralAtom = centre;
    octahedron.LigandCount = 6;
    s.polyhedra.polyhedra.Add(octahedron);
    CDataView* view = OpenList(5);
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    ASSERT_EQ(1, list.GetItemCount());
    EXPECT_EQ(std::to_string(centre), std::string(list.GetItemText(0, 1)));
    list.ClickItem(0, 0, 0, CPoint(0, 0));
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectAtom, centre)));
    CObjectInfo picked(ObjectAtom, centre);
    // The click has already selected the atom, so this toggle deselects it, and the polyhedron's
    // row must follow although the hint names an atom.
    s.SelectObject(picked, -1);
    doc->UpdateAllViews(nullptr, HINT_SELECTION_TOGGLED, &picked);
    EXPECT_TRUE(SelectedRows(view).empty());
}

TEST_F(DataViewSelection, UpdatesWaitWhileThePaneHasNoWidth)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    CFrameWnd* frame = view->GetParentFrame();
    // At width 0 the view only notes that an update is due; the resize to 600 below is what
    // carries it out.
    frame->MoveWindow(0, 0, 0, 300);
    CStructure& s = doc->m_structure;
    CArray<CParm> sites;
    sites.Add(s.parms.sites[0]);
    // Leaves one of the two sites, so the row count tells whether the list was refilled: 2 while
    // the update waits, 1 afterwards.
    s.ApplyAtomParameters(sites, CArray<CTherm>());
    doc->UpdateAllViews(nullptr, 0);
    EXPECT_TRUE(view->m_bUpdatePending);
    EXPECT_EQ(2, view->GetListCtrl().GetItemCount()) << "nothing refilled yet";
    frame->MoveWindow(0, 0, 600, 300);
    EXPECT_FALSE(view->m_bUpdatePending);
    EXPECT_EQ(1, view->GetListCtrl().GetItemCount());
}

TEST_F(DataViewSelection, ThePatternIsRecalculatedBeforeReflectionsAreShown)
{
    CStructure& s = doc->m_structure;
    s.powderRecalculation = 1;
    CDataView* view = OpenList(6);
    ASSERT_NE(nullptr, view);
    // The view clears the flag once it has recalculated, so the switch to the profile below starts
    // no second calculation and sends no second R-factor request.
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_GT(view->GetListCtrl().GetItemCount(), 0);
    EXPECT_EQ(s.powder.calcReflections.GetSize(), view->GetListCtrl().GetItemCount());
    ASSERT_EQ(1u, m_main->rFactorRuns.size());
    EXPECT_EQ(doc, m_main->rFactorRuns[0]);
    view->SwitchKind(7);
    EXPECT_EQ(1u, m_main->rFactorRuns.size()) << "the flag stays clear";
    EXPECT_EQ(s.powder.profilePoints.GetSize(), view->GetListCtrl().GetItemCount());
}

TEST_F(DataViewSelection, ACancelledPatternIsToldAndTheListStillShown)
{
    CStructure& s = doc->m_structure;
    s.powderRecalculation = 1;
    // Makes the calculation break off, so the view has to cope with a pattern that was not
    // finished.
    m_breakAfter = 0;
    CDataView* view = OpenList(6);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ("Calculation of powder pattern has been cancelled.", std::string(HeadlessPrompt().Messages()[0].text));
    EXPECT_EQ(1u, m_main->rFactorRuns.size());
    // The flag is cleared after a cancelled run too, so showing the list again does not start the
    // calculation anew. The R-factor is requested and whatever reflections exist are listed.
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_EQ(s.powder.calcReflections.GetSize(), view->GetListCtrl().GetItemCount());
}

}  // namespace
}  // namespace panetest
