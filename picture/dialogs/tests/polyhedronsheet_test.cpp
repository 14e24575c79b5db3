// The polyhedron design sheet, its preview and the polyhedra's global settings.
#include "picture/dialogs/polyhedronsheet.h"
#include "picturedialogfixture.h"

#include "model/structure.h"

#include "platform/gdi/recordingdc.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/userinput.h"

namespace {

using PolyhedronSheetTest = picturedialogtest::DesignSheetDialogTest;

// Tests the sheet that edits a polyhedron's design at three levels: values copied in with
// SetPolyhedron and out with GetPolyhedron while no window exists, the preview drawn into a
// recording device context, and the whole sheet run modally. HatchedDesign gives the design the
// tests start from, so each changes just the fields it is about. A modal test queues its script
// before DoModal; the script runs inside that call and leaves its findings in locals, which are
// checked after it returns.
CPolyhedron HatchedDesign()
{
    CPolyhedron p;
    p.Style = 1;
    p.Fill = 4;
    p.Edge = 2;
    p.FillColor = 0x00AA00;
    p.EdgeColor = 0;
    p.EdgeThick = 0.3f;
    p.FrontAngle = 30;
    p.HatchWhat = 3;
    p.HatchPen = 3;
    p.HatchDist = 0.5f;
    p.HatchLambda = 0.5f;
    p.HatchThick = 0.2f;
    p.HatchColor = 0x0000FF;
    p.Transparency = 0.75f;
    return p;
}

TEST_F(PolyhedronSheetTest, DesignsGoToThePagesAndBack)
{
    CPolyhedronSheet sheet(IDS_POLYHEDRON_DESIGN);
    const CPolyhedron design = HatchedDesign();
    sheet.SetPolyhedron(design);
    EXPECT_EQ(1, sheet.m_designPage.m_style);
    EXPECT_EQ(4, sheet.m_designPage.m_brush);
    // The page holds a list position, not the stored number: Edge 2 is entry 4 here, and HatchPen
    // 3 is entry 1 on the hatching page. GetPolyhedron has to map both back.
    EXPECT_EQ(4, sheet.m_designPage.m_pen);  // "Background"
    EXPECT_EQ(1, sheet.m_hatchingPage.m_pen);  // "Dash"
    // The page holds the complement of the stored value: 1 - 0.75 = 0.25. The way back turns it
    // into 0.75 again.
    EXPECT_FLOAT_EQ(0.25f, sheet.m_materialPage.m_transparency);
    CPolyhedron back;
    // Set before the call to show that GetPolyhedron fills in the design and leaves the central
    // atom as the caller had it.
    back.CentralAtom = 17;
    sheet.GetPolyhedron(back);
    EXPECT_EQ(17, back.CentralAtom);
    // The first element is spelled out as a pair of ints and gives the braced ones after it their
    // type. In each, the value that came back stands before the one expected.
    for (auto [a, b] :
         {std::pair{int(back.Style), 1}, {back.Fill, 4}, {back.Edge, 2}, {back.HatchWhat, 3}, {back.HatchPen, 3}})
        EXPECT_EQ(b, a);
    EXPECT_FLOAT_EQ(0.75f, back.Transparency);

    CPolyhedron mixed = design;
    CPolyhedron other = design;
    other.Style = 2;
    other.Fill = 1;
    other.HatchWhat = 0;
    other.Transparency = 0.5f;
    // The two designs differ in Style (1 and 2), Fill (4 and 1), HatchWhat (3 and 0) and
    // Transparency (0.75 and 0.5), so these four come out as mixed.
    mixed.Intersect(other);
    sheet.SetPolyhedron(mixed);
    EXPECT_EQ(-1, sheet.m_designPage.m_style);
    EXPECT_EQ(-1, sheet.m_designPage.m_brush);
    EXPECT_EQ(-1, sheet.m_hatchingPage.m_style);
    // A mixed transparency bypasses the 1 - t conversion, otherwise the marker would be lost on
    // its way to the page or back.
    EXPECT_EQ(MixedValue, sheet.m_materialPage.m_transparency);
    // The design still holds the values of the first round trip, such as Style 1, so the checks
    // below also show that mixed fields are written over and not skipped. A list without a choice,
    // -1 on the page, is stored as 255.
    sheet.GetPolyhedron(back);
    EXPECT_EQ(255, back.Style);
    EXPECT_EQ(255, back.Fill);
    EXPECT_EQ(255, back.HatchWhat);
    EXPECT_EQ(MixedValue, back.Transparency);
}

// Two triangles, and four hatch lines while painted; rendered, no edges and no hatch lines.
TEST_F(PolyhedronSheetTest, ThePreviewDrawsTwoFacesWithTheirHatchLines)
{
    CRecordingDC dc(100, 100);
    const CRect client(0, 0, 80, 80);
    CPolyhedronPreviewWnd preview;
    preview.m_polyhedron = HatchedDesign();
    preview.Draw(&dc, client);
    const auto polygons = dc.CallsNamed("Polygon");
    ASSERT_EQ(2u, polygons.size());
    // The corners are the middle of the left side, of the top and of the right side, each 4 inside
    // the 80 by 80 client area: 4, 80 / 2 = 40 and 80 - 4 = 76.
    EXPECT_EQ(std::vector<LONG>({4, 40, 40, 4, 76, 40}), polygons[0].args);
    const auto lines = dc.CallsNamed("LineTo");
    ASSERT_EQ(4u, lines.size());
    // s = 13; the first pair at 40 -/+ 13, shortened by half of 40 - 13 - 4.
    const auto moves = dc.CallsNamed("MoveTo");
    ASSERT_EQ(4u, moves.size());
    // At height 27 the triangle's left edge, where x + y = 44, is at x = 17. Half of 23 is 11.5,
    // taken as 12, so the line starts at 29 and by symmetry ends at 80 - 29 = 51.
    EXPECT_EQ(std::vector<LONG>({13 + 4 + 12, 27}), moves[0].args);
    EXPECT_EQ(std::vector<LONG>({80 - 13 - 4 - 12, 27}), lines[0].args);
    EXPECT_EQ(53, lines[1].args[1]);

    // The context collects calls across drawings, so without this the counts below would include
    // the first picture.
    dc.ClearCalls();
    preview.m_rendered = TRUE;
    preview.Draw(&dc, client);
    EXPECT_EQ(2u, dc.CallsNamed("Polygon").size());
    EXPECT_TRUE(dc.CallsNamed("LineTo").empty());

    dc.ClearCalls();
    // With a mixed colour there is no single design to show, so the text replaces both faces.
    preview.m_polyhedron.FillColor = MixedColour;
    preview.Draw(&dc, client);
    EXPECT_TRUE(dc.CallsNamed("Polygon").empty());
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Not unique", texts[0].text);
}

TEST_F(PolyhedronSheetTest, NewPolyhedraHaveNoApplyAndAlwaysSaveTheDefault)
{
    CPolyhedronSheet sheet(IDS_NEW_POLYHEDRA_DESIGN);
    // Forcing shows as a box that is checked and disabled, so the user can't clear it.
    sheet.m_saveForced = TRUE;
    sheet.SetPolyhedron(HatchedDesign());
    HeadlessDialogs().Add([&](CDialog& d) {
        EXPECT_EQ(nullptr, d.GetDlgItem(ID_APPLY_NOW));
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(CString("Design for new polyhedra"), caption);
        auto* save = dynamic_cast<CButton*>(d.GetDlgItem(IDC_POLYHEDRON_SAVE_DEFAULT));
        ASSERT_NE(nullptr, save);
        EXPECT_EQ(BST_CHECKED, save->GetCheck());
        EXPECT_FALSE(save->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_POLYHEDRON_UPDATE)->IsWindowVisible());
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
}

// The pages' rules: the opening angle only for "Front open", the interior colour not while the
// central atom's colour is used, the hatching fields only with hatching; a value out of range is
// reported while typed.
TEST_F(PolyhedronSheetTest, PagesEnableTheirFieldsAndCheckTheirRanges)
{
    CPolyhedronSheet sheet(IDS_POLYHEDRON_DESIGN);
    CPolyhedron design = HatchedDesign();
    // Starts without hatching, so that the distance field is seen disabled before a style is
    // chosen.
    design.HatchWhat = 0;
    sheet.SetPolyhedron(design);
    std::vector<CPolyhedron> applied;
    // Reads the sheet at the moment Apply is pressed, so the copy holds what the pages had then,
    // whatever the later Cancel does.
    sheet.m_apply = [&] {
        CPolyhedron p;
        sheet.GetPolyhedron(p);
        applied.push_back(p);
    };
    HeadlessDialogs().Add([&](CDialog& d) {
        // Controls are looked up on the page, not on the sheet, because the design page and the
        // hatching page both have an IDC_DESIGN_STYLE.
        CPropertyPage& page = *sheet.GetActivePage();
        EXPECT_TRUE(page.GetDlgItem(IDC_POLYHEDRON_OPENING_ANGLE)->IsWindowEnabled());
        ChooseItem(page, IDC_DESIGN_STYLE, 2);
        EXPECT_FALSE(page.GetDlgItem(IDC_POLYHEDRON_OPENING_ANGLE)->IsWindowEnabled());
        ClickButton(page, IDC_POLYHEDRON_USE_ATOM_COLOR);
        EXPECT_FALSE(page.GetDlgItem(IDC_DESIGN_INTERIOR)->IsWindowEnabled());
        TypeText(page, IDC_DESIGN_EDGE_THICKNESS, "7");
        EXPECT_EQ(CString("Enter a number between 0 and 5."), MessageTexts().back());
        // Emptying the refused field makes it acceptable again, so the change of page below
        // succeeds. An empty thickness comes back as MixedValue.
        TypeText(page, IDC_DESIGN_EDGE_THICKNESS, "");
        ASSERT_TRUE(sheet.SetActivePage(2));
        CPropertyPage& hatching = *sheet.GetActivePage();
        EXPECT_FALSE(hatching.GetDlgItem(IDC_HATCH_DISTANCE)->IsWindowEnabled());
        ChooseItem(hatching, IDC_DESIGN_STYLE, 1);
        EXPECT_TRUE(hatching.GetDlgItem(IDC_HATCH_PEN)->IsWindowEnabled());
        ClickButton(d, ID_APPLY_NOW);
        ClickButton(d, IDCANCEL);
    });
    sheet.DoModal();
    ASSERT_EQ(1u, applied.size());
    EXPECT_EQ(2, applied[0].Style);
    EXPECT_EQ(MixedValue, applied[0].EdgeThick);
    EXPECT_EQ(1, applied[0].HatchWhat);
    EXPECT_EQ(1, sheet.m_designPage.m_useAtomColour);
}

// "Options..." starts from the structure's settings and sends what OK takes to the main window.
TEST_F(PolyhedronSheetTest, OptionsGoToTheMainWindow)
{
    CStructure structure;
    structure.displayData.ligandFactor = 0.7f;
    // This setting isn't touched in the dialog and has to reach the request unchanged, while the
    // bonds switch goes from 0 to 1 with one click.
    structure.displayData.backFaceDarkening = 1;
    structure.displayData.polyhedronBondsShown = 0;
    CPolyhedronSheet sheet(IDS_POLYHEDRON_DESIGN);
    sheet.m_structure = &structure;
    sheet.SetPolyhedron(HatchedDesign());
    PolyhedraOptionsRequest sent;
    int sentCount = 0;
    // Copies the whole request while the message is being handled, since the sender's record is
    // valid only then. The frame's own list keeps no numbers for this message.
    m_frame->onMessage = [&](UINT message, LPARAM lParam) {
        if (message == WM_POLYHEDRAOPTIONS) {
            sent = *reinterpret_cast<const PolyhedraOptionsRequest*>(lParam);
            ++sentCount;
        }
    };
    CString factorShown;
    // Queued under its template's ID and before the sheet runs, because this dialog opens from
    // within the sheet's script.
    HeadlessDialogs().Add(IDD_POLYHEDRA_OPTIONS, [&](CDialog& d) {
        d.GetDlgItem(IDC_OPTIONS_LIGAND_FACTOR)->GetWindowText(factorShown);
        // 10 is above the limit of 9.99, so the first OK sends nothing and leaves the dialog open
        // for the second try.
        TypeText(d, IDC_OPTIONS_LIGAND_FACTOR, "10");
        ClickButton(d, IDOK);
        TypeText(d, IDC_OPTIONS_LIGAND_FACTOR, "0.5");
        ClickButton(d, IDC_OPTIONS_BONDS);
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([&](CDialog& d) {
        ClickButton(d, IDC_POLYHEDRON_OPTIONS);
        // Cancelling the sheet doesn't take back the options, which were already sent when their
        // own dialog closed.
        ClickButton(d, IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(CString("0.7"), factorShown);
    ASSERT_EQ(1, sentCount);
    EXPECT_EQ(1, sent.showBonds);
    EXPECT_EQ(1, sent.darkenBackFaces);
    EXPECT_FLOAT_EQ(0.5f, sent.ligandFactor);
    EXPECT_EQ(CString("Enter a number between 0 and 9.99."), MessageTexts().front());
}

}  // namespace
