// The distance and angle list on rock salt and on a monoclinic structure with uncertainties: the
// search, the rows of each display, the toggles, Add to the reported values and the settings.
#include "panefixture.h"

#include "analysis/views/distangdlg.h"
#include "model/base/valuetext.h"
#include "platform/ui/menu.h"
#include "resources/resourceids.h"

#include <cmath>
#include <map>

namespace panetest {
namespace {

// Checks the distance and angle list against crystals whose geometry is known in advance. The
// fixture writes the search settings, a test may change them or the structure, and then opens the
// pane, whose first search fills the rows. From there tests send the pane's own commands and
// compare the cells of the list control, the row data behind them, the stored settings, the
// messages and the document's undo list. The settings live in the shared theConf, so a value must
// be set before the search that is to use it.
class DistAngTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        auto& d = theConf.DistAngView;
        // The range 0 to 3 takes in only the nearest shell of rock salt: with a = 5.64 the nearest
        // neighbours are at 5.64 / 2 = 2.82, the next ones at 5.64 / √2 = 3.99. Most row counts
        // below rest on this.
        d.Distances[0] = 0;
        d.Distances[1] = 3;
        d.Esd = 1;
    }
    CDistAngView* Open(int width = 600)
    {
        // ASSERT macros return without a value and so cannot be used in a function that returns
        // one. A failed opening is only noted here, and each caller has to assert that the pointer
        // is not null before using it.
        CDistAngView* view = OpenPane<CDistAngView>(RUNTIME_CLASS(CDistAngView), width);
        EXPECT_NE(nullptr, view);
        return view;
    }
    // Every row's cells as the list shows them.
    static std::vector<std::vector<std::string>> Cells(CDistAngView& view)
    {
        std::vector<std::vector<std::string>> rows;
        CListCtrl& list = view.GetListCtrl();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::vector<std::string> cells;
            // Columns switched off have width 0 but keep their place, so a cell's index depends
            // only on the display type: in the distance display 3 is the distance and 4 the
            // coordination number, whether or not the symmetry code at 2 is shown.
            for (int c = 0; c < view.m_columnCount; ++c)
                cells.push_back(std::string(list.GetItemText(r, c)));
            rows.push_back(cells);
        }
        return rows;
    }
    // SendMessage returns only after the handler has run, so the rows can be checked on the next
    // line.
    static void Command(CDistAngView& view, UINT id) { view.SendMessage(WM_COMMAND, id, 0); }
};

// Two sites with six neighbours each give 12 rows: rows 0 to 5 are the chlorines around Na1, rows
// 6 to 11 the sodiums around Cl1.
TEST_F(DistAngTest, RockSaltListsSixChlorinesAroundSodiumWithUncertainties)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    const auto rows = Cells(*view);
    ASSERT_EQ(12u, rows.size());
    for (int r = 0; r < 6; ++r) {
        // The centre's label stands only in the first row of its group; the other rows leave the
        // cell empty.
        EXPECT_EQ(r == 0 ? "Na1" : "", rows[size_t(r)][0]);
        EXPECT_EQ("Cl1", rows[size_t(r)][1]);
        EXPECT_EQ("2.820(1)", rows[size_t(r)][3]) << r;
        EXPECT_EQ("Na1", rows[size_t(r + 6)][1]);
    }
    EXPECT_EQ("Cl1", rows[6][0]);
    // The finished search has to clear the structure's request for a new one.
    EXPECT_EQ(0, doc->m_structure.distanceListRefresh);
    ASSERT_FALSE(m_sink.messages.empty());
    EXPECT_EQ("12 distances and/or angles calculated.", m_sink.messages.back());
}

// The six equal distances of each centre fall into one row, 12 rows becoming 2 with "6x". Symmetry
// codes differ between the six neighbours, so once the codes are shown a row can no longer stand
// for several atoms.
TEST_F(DistAngTest, CoordinationNumberMergesEqualDistancesUntilASymmetryCodeSplitsThem)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    Command(*view, ID_DISTANG_COORDINATION);
    auto rows = Cells(*view);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("6x", rows[0][4]);
    EXPECT_EQ("Na1", rows[0][0]);
    EXPECT_EQ(1, theConf.DistAngView.CoordCount);
    EXPECT_GT(view->GetListCtrl().GetColumnWidth(4), 0);

    Command(*view, ID_DISTANG_CODE_ATOM);
    rows = Cells(*view);
    ASSERT_EQ(12u, rows.size());
    EXPECT_EQ("1x", rows[0][4]) << "each row stands for one distance again";
    EXPECT_GT(view->GetListCtrl().GetColumnWidth(2), 0);
    // Starts as true so that the final check passes only if the update handler really calls Enable
    // with FALSE.
    bool enabled = true;
    // Stands in for a menu item: it records the state the handler asks for instead of changing a
    // window.
    struct Probe : CCmdUI {
        bool* enabled;
        void Enable(BOOL on) override { *enabled = on != 0; }
    } probe;
    probe.enabled = &enabled;
    probe.m_nID = ID_DISTANG_COORDINATION;
    // The null handler info makes OnCmdMsg run the update handler instead of only looking it up.
    view->OnCmdMsg(ID_DISTANG_COORDINATION, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_FALSE(enabled);
}

// The number of decimals moves with the unit, so the uncertainty keeps belonging to the last
// digit: 2.820(1) Å is 282.0(1) pm with one decimal and 0.2820(1) nm with four.
TEST_F(DistAngTest, UnitsScaleDistanceAndUncertainty)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    struct Case {
        UINT command;
        const char* text;
        const char* header;
    };
    // Ångström comes last so that it is a real change back from nanometres and not the unit the
    // pane opened with.
    for (const Case& c : {Case{ID_DISTANG_UNIT_PICOMETRE, "282.0(1)", "Dist. [pm]"},
                          Case{ID_DISTANG_UNIT_NANOMETRE, "0.2820(1)", "Dist. [nm]"},
                          Case{ID_DISTANG_UNIT_ANGSTROEM, "2.820(1)", "Dist. [\xC5]"}}) {
        Command(*view, c.command);
        EXPECT_EQ(c.text, Cells(*view)[0][3]) << c.header;
        LVCOLUMN column;
        char heading[64] = "";
        // With this mask GetColumn fills in only the text, so the other members of the structure
        // may stay unset.
        column.mask = LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        view->GetListCtrl().GetColumn(3, &column);
        EXPECT_STREQ(c.header, heading);
    }
}

// Six neighbours form 6 · 5 / 2 = 15 pairs around each atom: 12 at 90° and 3 at 180°. Over both
// atoms that is 24 and 6 angles. A minimum of 100° leaves just the 3 straight ones per atom.
TEST_F(DistAngTest, AnglesPairEveryTwoNeighboursWithinTheAngleRange)
{
    struct Case {
        float min;
        size_t rows;  // per atom
    };
    for (const Case& c : {Case{0, 15}, Case{100, 3}}) {
        theConf.DistAngView.Type = 1;
        theConf.DistAngView.Angles[0] = c.min;
        // Without uncertainties the angle cells are plain numbers such as "90.00", which serve as
        // keys of the map below.
        theConf.DistAngView.Esd = 0;
        CDistAngView* view = Open();
        ASSERT_NE(nullptr, view);
        const auto rows = Cells(*view);
        // Must hold before the cells are indexed, as rows[c.rows] below is the first row of the
        // second group.
        ASSERT_EQ(2 * c.rows, rows.size()) << c.min;
        std::map<std::string, int> angles;
        for (const auto& row : rows)
            ++angles[row[5]];
        if (c.min == 0) {
            EXPECT_EQ(24, angles["90.00"]);
            EXPECT_EQ(6, angles["180.00"]);
        } else {
            EXPECT_EQ(6, angles["180.00"]);
        }
        // The first row of each group carries the label, even when earlier pairs were left out.
        EXPECT_EQ("Na1", rows[0][0]);
        EXPECT_EQ("Cl1", rows[c.rows][0]);
        EXPECT_EQ("", rows[1][0]);
        // Closes the pane so that the next case opens a new one, which searches with that case's
        // settings.
        view->GetParentFrame()->DestroyWindow();
    }
}

TEST_F(DistAngTest, AddPutsNewDistancesIntoTheReportedValuesOnce)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    CStructure& s = doc->m_structure;
    // A chlorine of the filled cell, bonded to the sodium at the origin, and one outside it.
    int inside = -1, outside = -1;
    // The conditional picks the variable to assign, so each ends with the last row of its kind
    // among the six chlorines. FindByCode gives a negative index for an atom that is not among the
    // structure's atoms.
    for (int r = 0; r < 6; ++r)
        (s.atoms.FindByCode(view->Rows()[r].code) >= 0 ? inside : outside) = r;
    ASSERT_GE(inside, 0);
    ASSERT_GE(outside, 0);
    list.SetItemState(inside, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(outside, LVIS_SELECTED, LVIS_SELECTED);
    const int undo = doc->GetUndoCount();
    // The return value counts the entries really added: 2 now, and 0 below when both are already
    // there.
    EXPECT_EQ(2, view->AddSelectedToReported());
    ASSERT_EQ(2, s.geomInfos.distances.GetSize());
    EXPECT_NEAR(2.82f, s.geomInfos.distances[0].distance, 1e-4f);
    // The first code is the centre's, which is the site itself with no symmetry operation applied.
    EXPECT_TRUE(s.geomInfos.distances[0].codes[0].IsIdentity());
    // Entries are added in row order, whatever the order of selection, so the lower row becomes
    // entry 0. The bond flag is 1 for the neighbour found among the atoms and 0 for the one
    // outside.
    EXPECT_EQ(inside < outside ? 1 : 0, s.geomInfos.distances[0].bondFlag);
    EXPECT_EQ(inside < outside ? 0 : 1, s.geomInfos.distances[1].bondFlag);
    EXPECT_EQ(113, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());

    // Cleared so that the second attempt can show that adding nothing leaves the document
    // unmodified.
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(0, view->AddSelectedToReported()) << "an equal entry is not added again";
    EXPECT_FALSE(doc->IsModified());
    // Each added distance is an undo step of its own and the refused attempt adds none, which is
    // why two undo commands are needed to empty the list again.
    EXPECT_EQ(undo + 2, doc->GetUndoCount());

    doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(0, doc->m_structure.geomInfos.distances.GetSize());
}

TEST_F(DistAngTest, ContextMenuOffersTheListsCommandsAndRunsTheChosenOne)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    // The pane's frame stands in for the main window, through which the menu's commands reach the
    // active view.
    m_app->m_pMainWnd = view->GetParentFrame();
    HeadlessMenu().Clear();
    HeadlessMenu().Choose({ID_DISTANG_COORDINATION});
    // The position (-1, -1) is what Windows sends when the menu is called up from the keyboard.
    view->SendMessage(WM_CONTEXTMENU, WPARAM(view->GetSafeHwnd()), MAKELPARAM(-1, -1));
    // Put back before the first assertion, since a failing ASSERT leaves the test at once and
    // would keep the pane's frame as main window.
    m_app->m_pMainWnd = m_frame;
    ASSERT_EQ(1u, HeadlessMenu().Menus().size());
    const auto& menu = HeadlessMenu().Menus()[0];
    std::vector<std::string> texts;
    // Only the top level is compared; the entries inside the submenus have a greater depth and are
    // left out.
    for (const auto& line : menu.lines)
        if (line.depth == 0 && line.id)
            texts.push_back(std::string(line.text));
    EXPECT_EQ((std::vector<std::string>{"&Copy", "&Add", "&Settings...", "Standard &Uncertainties",
                                        "Coordination &Number", "&Repeat First Symbol", "U&nit", "S&ymmetry Code",
                                        "Sa&ve List As...", "&Print List...", "List", "Data Sheet", "&Update"}),
              texts);
    EXPECT_EQ(2, view->GetListCtrl().GetItemCount()) << "the chosen command ran";
    HeadlessMenu().Clear();
}

TEST_F(DistAngTest, AddInTheAngleDisplayReportsTheAngleAtItsVertex)
{
    // In this display each row holds two neighbours with their distances and the angle between
    // them, yet Add takes only the angle from it: the reported distances stay empty.
    theConf.DistAngView.Type = 2;
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    view->GetListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(1, view->AddSelectedToReported());
    const CStructure& s = doc->m_structure;
    ASSERT_EQ(1, s.geomInfos.angles.GetSize());
    const CGeomAngle& angle = s.geomInfos.angles[0];
    // The vertex stands in the middle of the three codes, with the row's two neighbours at 0 and 2
    // in the order in which the row shows them.
    EXPECT_TRUE(angle.codes[1].IsIdentity());
    EXPECT_EQ(0, angle.codes[1].parmIndex) << "Na1 is the vertex";
    EXPECT_EQ(view->Rows()[0].code, angle.codes[0]);
    EXPECT_EQ(view->Rows()[0].atom3, angle.codes[2]);
    EXPECT_NEAR(view->Rows()[0].angle, angle.angle, 1e-4);
    EXPECT_EQ(114, doc->LastUndoCode());
    EXPECT_EQ(0, s.geomInfos.distances.GetSize());
}

TEST_F(DistAngTest, AHiddenPaneIsSearchedOnlyWhenShownAgain)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(12, view->GetListCtrl().GetItemCount());
    // Width 0 is how the pane counts as hidden; its window still exists and still receives
    // updates.
    view->MoveWindow(0, 0, 0, 300);
    doc->m_structure.cell.a = doc->m_structure.cell.b = doc->m_structure.cell.c = 5.0f;
    doc->m_structure.UpdateAfterCellChange();
    doc->UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
    // The update only marks the list as out of date. The rows keep the old 5.64 / 2 = 2.820 until
    // the pane gets a width again, and the search then gives 5.0 / 2 = 2.500.
    EXPECT_EQ(1, view->m_dirty);
    EXPECT_EQ("2.820(1)", std::string(view->CellText(0, 3))) << "not searched while hidden";
    view->MoveWindow(0, 0, 500, 300);
    EXPECT_EQ(0, view->m_dirty);
    EXPECT_EQ("2.500(1)", std::string(view->GetListCtrl().GetItemText(0, 3)));
}

TEST_F(DistAngTest, FirstAtomSelectionLeavesOtherTypesOut)
{
    CStructure& s = doc->m_structure;
    const int chlorine = s.parms.sites[1].typeIndex;
    ASSERT_GE(chlorine, 0);
    // The selection holds atom types and works on the centre alone: the group around Na1
    // disappears, while sodiums are still listed as neighbours of Cl1. It is set before opening
    // because the first search reads it.
    s.distanceAtoms.Add(chlorine);
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    const auto rows = Cells(*view);
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ("Cl1", rows[0][0]);
}

TEST_F(DistAngTest, SettingsDialogAppliesModeRangesAndTypes)
{
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    // The script has to be queued before the command is sent, as the command returns only when the
    // dialog has closed.
    HeadlessDialogs().Add([](CDialog& d) {
        ChooseItem(d, IDC_DISTANG_DISPLAY, 2);
        TypeText(d, IDC_DISTANG_DISTANCE_MAX, "4.1");
        TypeText(d, IDC_DISTANG_ANGLE_MIN, "100");
        // Apply takes the values over at once, so the Cancel that follows only closes the dialog
        // and must not take them back.
        ClickButton(d, IDC_DISTANG_APPLY);
        ClickButton(d, IDCANCEL);
    });
    Command(*view, ID_DISTANG_SETTINGS);
    EXPECT_EQ(2, view->m_mode);
    EXPECT_FLOAT_EQ(4.1f, theConf.DistAngView.Distances[1]);
    EXPECT_EQ(8, view->m_columnCount);
    // Rock salt to 4.1 Å: six chlorines at 2.82 and twelve sodiums at 3.99; angles from 100° on.
    for (const auto& row : Cells(*view))
        EXPECT_GE(std::atof(row[7].c_str()), 100.0) << row[7];

    // The maximum is 4.1 by now, so a minimum of 7 cannot stand. The refused OK leaves the dialog
    // open, and Cancel ends it.
    HeadlessDialogs().Add([](CDialog& d) {
        TypeText(d, IDC_DISTANG_DISTANCE_MIN, "7");
        ClickButton(d, IDOK);
        ClickButton(d, IDCANCEL);
    });
    Command(*view, ID_DISTANG_SETTINGS);
    EXPECT_FLOAT_EQ(0.0f, theConf.DistAngView.Distances[0]) << "a value out of range is refused";
}

// A break during the search leaves the list empty and shows no row count; Update searches again.
TEST_F(DistAngTest, ABreakLeavesTheListEmptyUntilTheNextSearch)
{
    // With 0 the search is broken off, with -1 it runs to its end.
    m_breakAfter = 0;
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, view->GetListCtrl().GetItemCount());
    EXPECT_EQ(0, view->Rows().GetSize());
    EXPECT_EQ(0, view->RawList().GetSize());
    // A broken search reports -1, which keeps it apart from a search that finds nothing.
    EXPECT_EQ(-1, view->Refresh(TRUE));
    for (const CString& message : m_sink.messages)
        EXPECT_EQ(-1, message.Find("calculated.")) << message.GetString();

    m_breakAfter = -1;
    Command(*view, ID_PANE_UPDATE);
    EXPECT_EQ(12, view->GetListCtrl().GetItemCount());
    EXPECT_EQ("12 distances and/or angles calculated.", m_sink.messages.back());
}

// The display toggles rebuild the rows from the kept search: a cell changed behind the list's
// back shows only when the uncertainties are switched on, which needs a new search.
TEST_F(DistAngTest, TogglesRebuildFromTheKeptSearchButUncertaintiesSearchAgain)
{
    theConf.DistAngView.Esd = 0;
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    CStructure& s = doc->m_structure;
    // No view is told of this change. A toggle that searched again would show 2.500 instead of
    // 2.820 and so give itself away.
    s.cell.a = s.cell.b = s.cell.c = 5.0f;
    s.UpdateAfterCellChange();
    struct Case {
        UINT command;
        const char* distance;
    };
    for (const Case& c : {Case{ID_DISTANG_COORDINATION, "2.820"}, Case{ID_DISTANG_REPEAT_SYMBOL, "2.820"},
                          Case{ID_DISTANG_UNIT_PICOMETRE, "282.0"}, Case{ID_DISTANG_UNIT_ANGSTROEM, "2.820"},
                          Case{ID_DISTANG_CODE_MATRIX, "2.820"}, Case{ID_DISTANG_CODE_NONE, "2.820"}}) {
        Command(*view, c.command);
        EXPECT_EQ(c.distance, std::string(view->GetListCtrl().GetItemText(0, 3))) << c.command;
    }
    Command(*view, ID_DISTANG_ESD);
    EXPECT_EQ("2.500(1)", std::string(view->GetListCtrl().GetItemText(0, 3)));
    Command(*view, ID_DISTANG_ESD);
    EXPECT_EQ("2.500", std::string(view->GetListCtrl().GetItemText(0, 3)));
}

// A stored width of -1 is measured on the column's sample text, and never left narrower than the
// column's header; a column switched on by a toggle gets its sample's width.
TEST_F(DistAngTest, AutomaticWidthsAreMeasuredOnSampleTexts)
{
    auto& stored = theConf.DistAngView.ColumnWidths3;
    // These are the eight widths of the combined display, which is chosen below as type 2.
    std::fill(stored, stored + 8, -1);
    theConf.DistAngView.Type = 2;
    theConf.DistAngView.Code = 1;
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    CListCtrl& list = view->GetListCtrl();
    // Repeats the rule independently: the wider of sample and header, plus the cell padding on
    // both sides.
    const auto sampleWidth = [&list](const char* sample, int column) {
        char header[64] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = header;
        info.cchTextMax = sizeof header;
        list.GetColumn(column, &info);
        return std::max(list.GetStringWidth(sample), list.GetStringWidth(header)) + 2 * LIST_CELL_PADDING;
    };
    struct Case {
        int column;
        const char* sample;
    };
    for (const Case& c :
         {Case{0, "XXXXXX"}, Case{1, "XXXXXX"}, Case{2, "x+1/2,y+1/2,z+1/2"}, Case{3, "123.456(7)"}, Case{4, "XXXXXX"},
          Case{5, "x+1/2,y+1/2,z+1/2"}, Case{6, "123.456(7)"}, Case{7, "123.456(7)"}})
        EXPECT_EQ(sampleWidth(c.sample, c.column), list.GetColumnWidth(c.column)) << c.column;

    Command(*view, ID_DISTANG_CODE_NONE);
    EXPECT_EQ(0, list.GetColumnWidth(2));
    EXPECT_EQ(0, list.GetColumnWidth(5));
    Command(*view, ID_DISTANG_CODE_ATOM);
    // The sample follows the form of the code: nine digits are measured here, where the operator
    // form above used "x+1/2,y+1/2,z+1/2".
    EXPECT_EQ(sampleWidth("123555011", 2), list.GetColumnWidth(2));
    EXPECT_EQ(sampleWidth("123555011", 5), list.GetColumnWidth(5));
}

// A monoclinic cell with uncertainties and two sites in general positions: each listed distance
// and its uncertainty against a recomputation by another road: the distance from the metric
// tensor, its uncertainty by numerical derivatives of it by every cell constant and coordinate,
// added in quadrature.
TEST_F(DistAngTest, UncertaintiesAgreeWithNumericalPropagation)
{
    CStructure& s = doc->m_structure;
    s.Clear();
    const float cellValues[6] = {5.4307f, 9.12f, 7.001f, 90, 105.12f, 90};
    CArray<CParm> sites;
    struct Site {
        const char* label;
        int element;
        float xyz[3], esd[3];
    };
    for (const Site& site : {Site{"N1", 7, {0.2345f, 0.1123f, 0.3456f}, {0.0003f, 0.0002f, 0.0002f}},
                             Site{"C1", 6, {0.4012f, 0.2201f, 0.4012f}, {0.0004f, 0.0002f, 0.0003f}}}) {
        CParm p;
        std::strcpy(p.label, site.label);
        p.element = BYTE(site.element);
        for (int k = 0; k < 3; ++k) {
            p.xyz[k] = site.xyz[k];
            p.esd[k] = site.esd[k];
        }
        sites.Add(p);
    }
    ASSERT_TRUE(s.DefineStructure("P 1 21/c 1", cellValues, sites));
    s.UpdateFromParameters();
    // Set after DefineStructure, which is given only the cell's values. The uncertainty of beta is
    // in degrees, as the derivatives below are taken per degree.
    s.cell.esdA = 0.0002f;
    s.cell.esdB = 0.0004f;
    s.cell.esdC = 0.0003f;
    s.cell.esdBeta = 0.01f;
    // N1 and C1 as given are about 1.324 Å apart, well inside this limit.
    theConf.DistAngView.Distances[1] = 2.0f;
    CDistAngView* view = Open();
    ASSERT_NE(nullptr, view);
    ASSERT_GT(view->Rows().GetSize(), 0);

    const double p0[6] = {5.4307, 9.12, 7.001, 90, 105.12, 90};
    // The zeros belong to alpha and gamma, which monoclinic symmetry holds at exactly 90°, so they
    // add nothing to the variance.
    const double sigmaCell[6] = {0.0002, 0.0004, 0.0003, 0, 0.01, 0};
    for (INT_PTR r = 0; r < view->Rows().GetSize(); ++r) {
        const CDistAngInfo& row = view->Rows()[r];
        // The second atom's fractional position, from the list's own code.
        float image[3];
        ASSERT_TRUE(s.GetFractionalPosition(row.code, image));
        const CParm& a = s.parms.sites[row.centre];
        const CParm& b = s.parms.sites[row.code.parmIndex];
        ASSERT_NE(row.centre, row.code.parmIndex) << "within 2 A only N1-C1 bonds";
        // The image moves with its site through the operator's rotation, which for P 21/c only
        // changes signs: probed by moving the site.
        double sign[3];
        for (int k = 0; k < 3; ++k) {
            float& coordinate = s.parms.sites[row.code.parmIndex].xyz[k];
            const float before = coordinate;
            // A shift of 0.01 moves the image by +0.01 or -0.01 on the same axis, and rounding the
            // quotient removes the float noise, leaving 1 or -1. The coordinate is put back before
            // anything else reads it.
            coordinate = before + 0.01f;
            float moved[3];
            s.GetFractionalPosition(row.code, moved);
            coordinate = before;
            sign[k] = std::lround((moved[k] - image[k]) / 0.01f);
        }
        // The shifts are given in each site's own coordinates. The centre moves directly, the
        // second atom through the signs found above, so that the derivatives belong to the
        // parameters that carry the uncertainties.
        auto distance = [&](const double* cell, const double* da, const double* db) {
            const double ca = std::cos(cell[3] * M_PI / 180), cb = std::cos(cell[4] * M_PI / 180),
                         cg = std::cos(cell[5] * M_PI / 180);
            double d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = (image[k] + sign[k] * db[k]) - (a.xyz[k] + da[k]);
            // The metric tensor gives the squared length of a fractional difference d as the sum
            // of d[i] · g[i][j] · d[j], with no need for Cartesian axes.
            const double g[3][3] = {{cell[0] * cell[0], cell[0] * cell[1] * cg, cell[0] * cell[2] * cb},
                                    {cell[0] * cell[1] * cg, cell[1] * cell[1], cell[1] * cell[2] * ca},
                                    {cell[0] * cell[2] * cb, cell[1] * cell[2] * ca, cell[2] * cell[2]}};
            double sum = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    sum += d[i] * g[i][j] * d[j];
            return std::sqrt(sum);
        };
        const double zero[3] = {0, 0, 0};
        const double d0 = distance(p0, zero, zero);
        EXPECT_NEAR(d0, row.distance, 2e-4);
        double variance = 0;
        for (int k = 0; k < 6; ++k) {
            if (sigmaCell[k] == 0)
                continue;
            double p[6];
            std::copy(p0, p0 + 6, p);
            // The step is 1e-5 Å for a length and 1e-4° for an angle. Going up by h and then down
            // by 2h gives a central difference over 2h.
            const double h = 1e-5 * (k < 3 ? 1 : 10);
            p[k] += h;
            const double up = distance(p, zero, zero);
            p[k] -= 2 * h;
            const double down = distance(p, zero, zero);
            variance += std::pow((up - down) / (2 * h) * sigmaCell[k], 2);
        }
        // Site 0 is the centre, site 1 the second atom. For the pair at 1.324 Å the distance
        // changes by about 6.77 Å per unit of y, so an uncertainty of 0.0002 in y contributes
        // about 0.00135 Å before squaring.
        for (int site = 0; site < 2; ++site)
            for (int k = 0; k < 3; ++k) {
                double shift[3] = {0, 0, 0};
                shift[k] = 1e-6;
                const double up = site == 0 ? distance(p0, shift, zero) : distance(p0, zero, shift);
                shift[k] = -1e-6;
                const double down = site == 0 ? distance(p0, shift, zero) : distance(p0, zero, shift);
                const double sigma = site == 0 ? a.esd[k] : b.esd[k];
                variance += std::pow((up - down) / 2e-6 * sigma, 2);
            }
        const double expected = std::sqrt(variance);
        // The tolerance is 5 per cent plus a small absolute part, which covers float arithmetic in
        // the list against double here.
        EXPECT_NEAR(expected, row.esd, 0.05 * expected + 2e-5)
            << s.parms.sites[row.centre].label << "-" << b.label << " " << row.distance;
        CString recomputed;
        // The displayed text has to agree too, so the rounding of value and uncertainty is checked
        // along with the numbers.
        EXPECT_EQ(std::string(FormatValueEsd(recomputed, 3, float(d0), float(expected))),
                  std::string(view->FormatDistance(row.distance, row.esd)));
    }
}

}  // namespace
}  // namespace panetest
