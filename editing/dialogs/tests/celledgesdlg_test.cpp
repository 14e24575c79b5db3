// The cell-edge dialogs played by the user: the pen list against the stored line style, the
// range and thickness, the enhancing switch by picture, and the settings they leave.
#include "editing/dialogs/celledgesdlg.h"

#include "annotationfixture.h"

#include "model/designs.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "picture/displaydata.h"

namespace {

using CellEdgesDialogTest = AnnotationDialogTest;

// Checks the conversion between line styles and pen list entries, then plays the dialogs for
// adding and designing cell edges. The settings in theConf are both source and target:
// LoadSettings fills a dialog before it opens, and StoreSettings writes it back after it has
// closed. The stored range and style are also used to build edges in a rock-salt structure.
TEST_F(CellEdgesDialogTest, ThePenListStandsForTheLineStyles)
{
    const struct {
        // Only styles 1, 3 and 4 survive the round trip. Style 2 shares index 0 with style 1 and
        // comes back as 1, as do the unlisted 0 and 7.
        int style, index, storedBack;
    } cases[] = {{1, 0, 1}, {2, 0, 1}, {3, 1, 3}, {4, 2, 4}, {0, 0, 1}, {7, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.index, PenIndexOfStyle(c.style)) << c.style;
        EXPECT_EQ(c.storedBack, PenStyleOfIndex(PenIndexOfStyle(c.style))) << c.style;
    }
    // A list without a selection reports -1, which falls back to style 1.
    EXPECT_EQ(1, PenStyleOfIndex(-1));
}

// Stored pen 2 opens on "Solid"; the range, "Dot" and the thickness go back into the settings.
TEST_F(CellEdgesDialogTest, AddingTakesTheRangeAndStyleFromAndToTheSettings)
{
    theConf.CellEdges.Pen = 2;
    theConf.CellEdges.Thickness = 0.25f;
    theConf.CellEdges.Color = RGB(255, 0, 0);
    CAddCellEdgesDlg dialog;
    dialog.LoadSettings();
    const INT_PTR result = RunDialog(dialog, IDD_ADD_CELL_EDGES, [](CDialog& d) {
        EXPECT_STREQ("Solid", TextOf(d, IDC_EDGES_PEN));
        EXPECT_EQ((std::vector<CString>{"Solid", "Dash", "Dot"}), Lines(d, IDC_EDGES_PEN));
        // The six range fields have consecutive ids, three minima and then three maxima, so + 4 is
        // the second maximum.
        EXPECT_STREQ("1", TextOf(d, IDC_EDGES_X_MIN + 4));
        EXPECT_EQ(COLORREF(RGB(255, 0, 0)),
                  static_cast<CColorComboBox*>(d.GetDlgItem(IDC_EDGES_COLOR))->GetSelectedColor());
        for (UINT i = 0; i < 3; ++i)
            TypeText(d, int(IDC_EDGES_X_MIN + i), "-1");
        ChooseItem(d, IDC_EDGES_PEN, 2);
        TypeText(d, IDC_EDGES_THICKNESS, "0");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    dialog.StoreSettings();
    // Only the minima were typed; the maxima keep the 1 they opened with.
    const int range[6] = {-1, -1, -1, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(range[i], theConf.CellEdges.Range[i]) << i;
    EXPECT_EQ(4, theConf.CellEdges.Pen);
    EXPECT_EQ(0.0f, theConf.CellEdges.Thickness);
    const CBondDesign design = CellEdgeDesignFromSettings();
    EXPECT_EQ(4, design.pen);
    EXPECT_EQ(LONG(RGB(255, 0, 0)), design.interiorColour);

    // The range of the dialog adds the edges of eight cells.
    CStructure s;
    DefineRockSalt(s);
    s.UpdateFromParameters();
    // From -1 to 1 there are 3 points and 2 steps along each axis, so each direction has 2 x 3 x 3
    // = 18 edges and the three have 54. Edges shared by neighbouring cells count once; 8 x 12
    // would be 96.
    EXPECT_EQ(54, s.AddCellEdges(theConf.CellEdges.Range, design));
    int corners = 0;
    // Shared corners must exist once too: 3 x 3 x 3 = 27 visible points.
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
        corners += s.atoms.atoms[i].kind == AtomKindCellPoint && !s.atoms.atoms[i].IsHidden();
    EXPECT_EQ(27, corners);
}

TEST_F(CellEdgesDialogTest, RangesAreRefusedWithTheFrameworksMessage)
{
    const struct {
        UINT field;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_EDGES_THICKNESS, "5.5", "Enter a number between 0 and 5."},
        {IDC_EDGES_X_MIN + 5, "100", "Enter an integer between -99 and 99."},
        {IDC_EDGES_X_MIN, "a", "Enter an integer."},
    };
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        CAddCellEdgesDlg dialog;
        dialog.LoadSettings();
        // The script clicks only OK. A refused value keeps the dialog open, and it then ends as
        // IDCANCEL when the script is over; an accepted value would give IDOK.
        EXPECT_EQ(IDCANCEL, RunDialog(dialog, IDD_ADD_CELL_EDGES, [&](CDialog& d) {
                      TypeText(d, int(c.field), c.text);
                      ClickButton(d, IDOK);
                  }));
        EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts()) << c.text;
    }
}

// Enhancing is offered only to the painted ball-and-stick and space-filling pictures; where it is
// not, the switch keeps its stored value.
TEST_F(CellEdgesDialogTest, EnhancingIsOfferedByPicture)
{
    const struct {
        BYTE rendered;
        SHORT model;
        BOOL available;
    } cases[] = {{0, 2, TRUE}, {0, 3, TRUE}, {0, 1, FALSE}, {1, 2, FALSE}, {1, 3, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rendered) << " " << c.model);
        CDisplayData display;
        display.rendered = c.rendered;
        display.model = c.model;
        EXPECT_EQ(c.available, IsCellEdgeEnhancingAvailable(display));
        // Stored as on, so a switch that is disabled and wrongly read back as off would show.
        theConf.Display.EnhanceCellEdges = 1;
        CCellEdgesDesignDlg dialog;
        dialog.LoadSettings();
        // Set before the dialog opens, because the settings know nothing of the picture.
        dialog.m_enhanceAvailable = IsCellEdgeEnhancingAvailable(display);
        RunDialog(dialog, IDD_CELL_EDGES_DESIGN, [&](CDialog& d) {
            EXPECT_EQ(bool(c.available), IsEnabled(d, IDC_EDGES_ENHANCE));
            ClickButton(d, IDC_EDGES_SHOW_AXES);
            ClickButton(d, IDOK);
        });
        dialog.StoreSettings();
        EXPECT_EQ(1, theConf.Display.EnhanceCellEdges);
        EXPECT_EQ(1, theConf.Display.ShowAxes);
        // The click toggles the switch, so each case has to start from 0; otherwise the second
        // would turn the axes off again.
        theConf.Display.ShowAxes = 0;
    }
}

}  // namespace
