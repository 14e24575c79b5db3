// The atom and bond design sheets with their pages, and the previews beside them.
#include "picture/dialogs/designfields.h"
#include "picture/dialogs/editatomsheet.h"
#include "picture/dialogs/editbondsheet.h"
#include "picturedialogfixture.h"

#include "platform/gdi/recordingdc.h"
#include "platform/gdi/tests/dibsection.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/slider.h"
#include "platform/ui/userinput.h"

#include <algorithm>

namespace {

constexpr LONG Red = LONG(RGB(255, 0, 0));

using DesignSheetTest = picturedialogtest::DesignSheetDialogTest;

// The index of the named colour in a colour box.
int ColourIndex(CWnd& page, int id, const char* name)
{
    // The cast gives null for a missing control or one of another kind, and the function then
    // returns -1, the same value that FindStringExact gives for an unknown name. The start index
    // -1 makes the search cover the whole list.
    auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(id));
    return box ? box->FindStringExact(-1, name) : -1;
}

CString FieldText(CWnd& page, int id)
{
    // The control is used without a null check, so the id must belong to the page that is passed
    // in; pages other than the active one may not have been created yet.
    CString text;
    page.GetDlgItem(id)->GetWindowText(text);
    return text;
}

// A design with every field set, and one of two atoms differing in all but the interior colour.
CAtomDesign FullAtomDesign()
{
    CAtomDesign d;
    d.style = 4;
    d.pen = 3;
    d.brush = 6;
    d.interiorColour = Red;
    d.edgeColour = 0x112233;
    d.patternColour = -1;
    d.edgeThickness = 0.4f;
    d.patternThickness = 0.2f;
    d.ballRadius = 0.35f;
    d.spaceFillingRadius = 1.8f;
    d.noEllipsoid = 1;
    // Different channels are set for the two colours, so that a mix-up between specular and
    // emissive or between their indexes changes the result of a round trip.
    d.specular[0] = 0.5f;
    d.emissive[2] = 0.25f;
    d.opacity = 0.75f;
    d.shininess = 64;
    return d;
}

TEST_F(DesignSheetTest, AtomDesignsMapToPagesAndBackWithTheirMixedMarkers)
{
    CEditAtomSheet sheet;
    const CAtomDesign full = FullAtomDesign();
    sheet.SetAtomDesign(full);
    // The pages hold list positions and not the design's codes: style code 4 is at position 3 and
    // pen code 3 at position 1, while brush code 6 happens to be at position 6.
    EXPECT_EQ(3, sheet.m_designPage.m_style);  // "Octand"
    EXPECT_EQ(1, sheet.m_designPage.m_pen);  // "Dash"
    EXPECT_EQ(6, sheet.m_designPage.m_brush);
    // The page shows transparency, the complement of the design's opacity: 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, sheet.m_materialPage.m_transparency);
    EXPECT_EQ(1, sheet.m_radiiPage.m_noEllipsoid);
    CAtomDesign back;
    sheet.GetAtomDesign(back);
    EXPECT_TRUE(back.IsEqual(full));

    CAtomDesign mixed = full;
    // Intersect leaves the mixed marker in fields where the two designs differ, here the full
    // design against a default one.
    mixed.Intersect(CAtomDesign());
    sheet.SetAtomDesign(mixed);
    // Each kind of control has its own way to show a mixed value: a list has no selection (-1), a
    // check box takes its third state (2), and a number stays MixedValue.
    EXPECT_EQ(-1, sheet.m_designPage.m_style);
    EXPECT_EQ(2, sheet.m_radiiPage.m_noEllipsoid);
    // The marker must pass through unchanged in both directions. Treated as an ordinary number it
    // would become 1 - MixedValue and would no longer be recognised.
    EXPECT_EQ(MixedValue, sheet.m_materialPage.m_transparency);
    sheet.GetAtomDesign(back);
    EXPECT_TRUE(back.IsEqual(mixed));
    EXPECT_EQ(MixedByte, back.style);
    EXPECT_EQ(MixedByte, back.noEllipsoid);
    EXPECT_EQ(MixedValue, back.opacity);
}

// Each row is checked both ways, from code to position and back. The lists are not in code order:
// atom style 0 is at position 7 and style 1 at position 0.
TEST_F(DesignSheetTest, CodeTablesMatchTheirLists)
{
    const struct {
        std::span<const BYTE> codes;
        int code, position;
    } cases[] = {{AtomStyleCodes, 0, 7}, {AtomStyleCodes, 1, 0}, {AtomStyleCodes, 7, 6},   {PenCodes, 2, 4},
                 {PenCodes, 0, 3},       {BrushCodes, 0, 1},     {BrushCodes, 8, 8},       {BondStyleCodes, 0, 2},
                 {BondStyleCodes, 2, 1}, {HatchPenCodes, 4, 2},  {AtomStyleCodes, 255, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.position, PositionOfCode(c.codes, c.code)) << c.code;
        // The row with code 255 is in no list, so its position is -1, and the way back from -1
        // must give MixedByte.
        EXPECT_EQ(c.position < 0 ? MixedByte : c.code, CodeOfPosition(c.codes, c.position)) << c.code;
    }
}

// Two atoms that differ in their radius: the radius shows empty, red and Apply hand over a
// design whose radius stays mixed, and the preview shows the design as not unique until then.
TEST_F(DesignSheetTest, ApplyHandsOverTheMergedDesignWithTheUserChanges)
{
    CAtomDesign merged = FullAtomDesign();
    CAtomDesign other = merged;
    // The two designs differ in ball radius and interior colour, so after the merge these two are
    // mixed, while the edge thickness, for example, remains 0.4.
    other.ballRadius = 0.5f;
    other.interiorColour = 0x00FF00;
    merged.Intersect(other);
    CEditAtomSheet sheet;
    sheet.SetAtomDesign(merged);
    std::vector<CAtomDesign> applied;
    // The callback does what an owner of the sheet would do: it reads the design back at the
    // moment of Apply. Keeping the results in a list also shows how often it was called.
    sheet.m_apply = [&] {
        CAtomDesign d;
        sheet.GetAtomDesign(d);
        applied.push_back(d);
    };
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CEditAtomSheet&>(d);
        ASSERT_NE(nullptr, s.GetPreview());
        // The odd form compares with null: the conditional gives null when the Unify button is
        // hidden, which is what this sheet, with its single design, must show.
        EXPECT_EQ(nullptr, s.m_designPage.GetDlgItem(IDC_DESIGN_UNIFY)->IsWindowVisible() ? &s : nullptr);
        CPropertyPage& page = *s.GetActivePage();
        // The mixed interior colour appears as a colour box without a selection.
        EXPECT_EQ(-1, dynamic_cast<CComboBox*>(page.GetDlgItem(IDC_DESIGN_INTERIOR))->GetCurSel());
        ChooseItem(page, IDC_DESIGN_INTERIOR, ColourIndex(page, IDC_DESIGN_INTERIOR, "Red"));
        // The choice has to reach the preview at once, before Apply is clicked.
        EXPECT_EQ(Red, sheet.m_preview.m_design.interiorColour);
        EXPECT_TRUE(d.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        ClickButton(d, ID_APPLY_NOW);
        // Apply clears the page's modified state. As nothing is changed after it, the later OK
        // must not call m_apply again, hence the single entry expected in applied.
        EXPECT_FALSE(s.m_designPage.IsModified());
        ASSERT_TRUE(s.SetActivePage(1));
        EXPECT_EQ(CString(""), FieldText(*s.GetActivePage(), IDC_RADII_BALL));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    ASSERT_EQ(1u, applied.size());
    EXPECT_EQ(Red, applied[0].interiorColour);
    // The radius edit was seen empty and left alone, so it goes back as mixed and not as 0.
    EXPECT_EQ(MixedValue, applied[0].ballRadius);
    EXPECT_FLOAT_EQ(0.4f, applied[0].edgeThickness);
    CAtomDesign after;
    sheet.GetAtomDesign(after);
    EXPECT_EQ(Red, after.interiorColour);
}

// The preview refresh exchanges the page, so a thickness of 6 is refused while it is typed; the
// material page's edit and slider follow each other.
TEST_F(DesignSheetTest, WrongValuesAreReportedWhileTypedAndSlidersFollowTheirEdits)
{
    CEditAtomSheet sheet;
    sheet.SetAtomDesign(FullAtomDesign());
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CEditAtomSheet&>(d);
        TypeText(*s.GetActivePage(), IDC_DESIGN_EDGE_THICKNESS, "6");
        ASSERT_TRUE(s.SetActivePage(2) == FALSE);  // the page refuses to be left as well
        // An empty edit is valid and means a mixed value. That lets the page be left, and it is
        // why the edge thickness comes back as MixedValue at the end.
        TypeText(*s.GetActivePage(), IDC_DESIGN_EDGE_THICKNESS, "");
        ASSERT_TRUE(s.SetActivePage(2));
        CPropertyPage& material = *s.GetActivePage();
        // The offset 1 selects the second channel for the edit and for its slider. The slider runs
        // in hundredths, so 0.7 puts it at 70.
        TypeText(material, IDC_MATERIAL_SPECULAR + 1, "0.7");
        EXPECT_EQ(70, dynamic_cast<CSliderCtrl*>(material.GetDlgItem(IDC_MATERIAL_SPECULAR_SLIDER + 1))->GetPos());
        // Out of range: the slider goes to the end, and the exchange refuses the text.
        TypeText(material, IDC_MATERIAL_SPECULAR + 1, "3");
        EXPECT_EQ(100, dynamic_cast<CSliderCtrl*>(material.GetDlgItem(IDC_MATERIAL_SPECULAR_SLIDER + 1))->GetPos());
        EXPECT_EQ(CString("Enter a number between 0 and 1."), MessageTexts().back());
        // A valid text again, since the refused 3 would keep OK from closing the sheet.
        TypeText(material, IDC_MATERIAL_SPECULAR + 1, "1");
        // One step to the right on a slider at 0 is one hundredth, which must show up in the edit
        // as 0.01.
        FocusControl(material, IDC_MATERIAL_EMISSIVE_SLIDER);
        PressKey(*material.GetDlgItem(IDC_MATERIAL_EMISSIVE_SLIDER), VK_RIGHT);
        EXPECT_EQ(CString("0.01"), FieldText(material, IDC_MATERIAL_EMISSIVE));
        TypeText(material, IDC_MATERIAL_TRANSPARENCY, "0.25");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    const std::vector<CString> messages = MessageTexts();
    ASSERT_FALSE(messages.empty());
    // The first message belongs to the thickness of 6 and its range of 0 to 5; the range of 0 to 1
    // was reported later.
    EXPECT_EQ(CString("Enter a number between 0 and 5."), messages.front());
    CAtomDesign d;
    sheet.GetAtomDesign(d);
    EXPECT_EQ(MixedValue, d.edgeThickness);
    EXPECT_FLOAT_EQ(1.0f, d.specular[1]);
    EXPECT_FLOAT_EQ(0.01f, d.emissive[0]);
    EXPECT_FLOAT_EQ(0.75f, d.opacity);
}

TEST_F(DesignSheetTest, BondPageEnablesThickFieldsAndReportsABadFragmentation)
{
    CBondDesign design;
    design.style = 2;
    design.fragmentation = 2;
    CEditBondSheet sheet;
    sheet.SetBondDesign(design);
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CEditBondSheet&>(d);
        CPropertyPage& page = *s.GetActivePage();
        EXPECT_EQ(CString("2"), FieldText(page, IDC_BOND_FRAGMENTATION));
        // Thin has no use for radius, edge and brush, so these are disabled, but the interior
        // colour stays available. Position 0 is style code 1, as checked after the dialog.
        ChooseItem(page, IDC_DESIGN_STYLE, 0);  // "Thin"
        for (const int id : {IDC_BOND_RADIUS, IDC_DESIGN_EDGE, IDC_DESIGN_BRUSH})
            EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(page.GetDlgItem(IDC_DESIGN_INTERIOR)->IsWindowEnabled());
        TypeText(page, IDC_BOND_FRAGMENTATION, "x");
        // Text that is no integer is reported while it is typed, and the preview's design then
        // holds the mixed marker instead of the former 2.
        EXPECT_EQ(MixedByte, s.m_preview.m_design.fragmentation);
        TypeText(page, IDC_BOND_FRAGMENTATION, "3");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(CString("Enter an integer."), MessageTexts().front());
    CBondDesign back;
    sheet.GetBondDesign(back);
    EXPECT_EQ(1, back.style);
    EXPECT_EQ(3, back.fragmentation);
    EXPECT_FLOAT_EQ(design.radius, back.radius);
}

// The colour of the pixel at (x, y), rows counted from the top, of a bottom-up 24-bit section.
COLORREF PixelAt(const DibSection& dib, int width, int height, int x, int y)
{
    // Row 0 from the top is the last one in memory, hence height - 1 - y. The stride is taken as
    // width * 3, which holds when that is a multiple of 4, as with 80 * 3 = 240; sections pad
    // other widths. The bytes of a pixel are in the order blue, green, red.
    const BYTE* p = dib.bits + (height - 1 - y) * width * 3 + x * 3;
    return RGB(p[2], p[1], p[0]);
}

TEST_F(DesignSheetTest, ARenderedPreviewIsALitSphereOnTheBackground)
{
    constexpr int size = 80;
    DibSection dib(size, size, 24);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&dib.bitmap);
    CAtomPreviewWnd preview;
    preview.m_design.interiorColour = Red;
    // A highlight would add green and blue near the centre; without it the pixel there has to be
    // almost pure red.
    preview.m_design.specular[0] = preview.m_design.specular[1] = preview.m_design.specular[2] = 0;
    preview.m_background = RGB(0, 0, 64);
    preview.m_rendered = TRUE;
    preview.Draw(&dc, CRect(0, 0, size, size));
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    // The lighting decides the exact shade, so the centre is checked by limits. The pixel at (1,
    // 1) lies outside the sphere and must be exactly the background.
    const COLORREF centre = PixelAt(dib, size, size, size / 2, size / 2);
    EXPECT_GT(GetRValue(centre), 100);
    EXPECT_LT(GetGValue(centre), 30);
    EXPECT_LT(GetBValue(centre), 30);
    EXPECT_EQ(RGB(0, 0, 64), PixelAt(dib, size, size, 1, 1));
}

// Painted with the first hatching, the atom's disc shows horizontal lines of its edge colour on
// its interior colour.
TEST_F(DesignSheetTest, APaintedPreviewShowsItsHatchLines)
{
    constexpr int size = 80;
    DibSection dib(size, size, 24);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&dib.bitmap);
    CAtomPreviewWnd preview;
    preview.m_design.style = 1;
    preview.m_design.brush = 3;
    preview.m_design.interiorColour = Red;
    // Edge and pattern are both blue, interior red and background black, so a pixel's colour tells
    // directly what was painted there.
    preview.m_design.edgeColour = LONG(RGB(0, 0, 255));
    preview.m_design.patternColour = LONG(RGB(0, 0, 255));
    preview.m_background = RGB(0, 0, 0);
    preview.Draw(&dc, CRect(0, 0, size, size));
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    int lineRows = 0;
    int interiorRows = 0;
    // The middle column is read from row 20 to 59, well inside the disc, so that its outline does
    // not count as a hatch line.
    for (int y = 20; y < 60; ++y) {
        const COLORREF c = PixelAt(dib, size, size, size / 2, y);
        // A comparison adds 0 or 1. Pixels of any other shade count for neither sum, which is why
        // the two are checked against minimums and not against the 40 rows.
        lineRows += c == RGB(0, 0, 255);
        interiorRows += c == RGB(255, 0, 0);
    }
    EXPECT_GE(lineRows, 3);
    EXPECT_GE(interiorRows, 10);
    EXPECT_EQ(RGB(0, 0, 0), PixelAt(dib, size, size, 1, 1));
}

TEST_F(DesignSheetTest, PaintedPreviewsDrawTheirPiecesOrATextInstead)
{
    // This context records the drawing calls, so the previews can be checked by the names and
    // arguments of the calls instead of by pixels.
    CRecordingDC dc(100, 100);
    const CRect client(0, 0, 80, 80);
    CBondPreviewWnd bond;
    bond.m_design.style = 2;
    bond.m_design.fragmentation = 3;
    bond.m_design.brush = 0;
    bond.Draw(&dc, client);
    // A fragmentation of 3 is drawn as four rectangles, and no text goes with them.
    EXPECT_EQ(4u, dc.CallsNamed("Rectangle").size());
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());

    // Calls add up until they are cleared, so each drawing starts from an empty record.
    dc.ClearCalls();
    bond.m_design.style = 1;
    bond.m_design.fragmentation = 0;
    bond.Draw(&dc, client);
    const auto lines = dc.CallsNamed("LineTo");
    ASSERT_EQ(1u, lines.size());
    // An unbroken thin bond is a single line that ends at x = 80, the right edge of the client
    // area.
    EXPECT_EQ(80, lines[0].args[0]);

    // The second case has both an invisible style and a mixed radius and must say "Not unique", so
    // the mixed check takes precedence over the style.
    const struct {
        BYTE style;
        bool mixed;
        const char* text;
    } cases[] = {{0, false, "Invisible"}, {0, true, "Not unique"}, {2, true, "Not unique"}};
    for (const auto& c : cases) {
        dc.ClearCalls();
        bond.m_design.style = c.style;
        // One mixed field is enough to make the whole design not unique.
        bond.m_design.radius = c.mixed ? MixedValue : 0.1f;
        bond.Draw(&dc, client);
        const auto texts = dc.CallsNamed("TextOut");
        ASSERT_EQ(1u, texts.size()) << c.text;
        EXPECT_EQ(c.text, texts[0].text);
        EXPECT_TRUE(dc.CallsNamed("Rectangle").empty());
    }

    CAtomPreviewWnd atom;
    // The atom's preview follows the same rule: a mixed radius gives one text, and once the radius
    // is a number again the disc takes its place.
    atom.m_design.ballRadius = MixedValue;
    dc.ClearCalls();
    atom.Draw(&dc, client);
    ASSERT_EQ(1u, dc.CallsNamed("TextOut").size());
    atom.m_design.ballRadius = 0.3f;
    dc.ClearCalls();
    atom.Draw(&dc, client);
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    EXPECT_FALSE(dc.CallsNamed("Ellipse").empty());
}

}  // namespace
