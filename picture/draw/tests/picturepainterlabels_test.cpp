// Labels and user texts: anchors, alignments, turned bond labels, heights, colours and the
// rectangles left for picking.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include "model/formattedtext.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A carbon atom at the origin labelled with its element symbol, 0.5 high (20 device units,
// the recording device's characters 12 wide), offset (0.25, 0.5).
class LabelPicture : public testing::Test {
protected:
    // These are sites only; an atom exists once Place has been called. The second site lies 3 Å
    // above the first, at (200, 30) on the device.
    LabelPicture() : p({SiteAt(0, 0, 0), SiteAt(0, 0.3f, 0)}) {}

    // Places the first site and ties a new label to it through labelIndex. The label's size is
    // left at its default, which the tests see as a font height of 0.5 * 40 = 20.
    int LabelledAtom(SHORT alignment)
    {
        const int atom = p.Place(0);
        CLabel label;
        label.content = LabelElementSymbol;
        label.offset[0] = 0.25f;
        label.offset[1] = 0.5f;
        label.alignment = alignment;
        label.colour = LONG(PaintGreen);
        p.s.atomLabels.labels.Add(label);
        // The index is taken after Add, so it points at the label just stored.
        p.s.atoms.atoms[atom].labelIndex = LONG(p.s.atomLabels.labels.GetSize() - 1);
        return atom;
    }
    // Valid after LabelledAtom has run, as the label array is empty until then. Being a reference,
    // it lets a test change the label between draws and read back the rectangle the painter
    // stored.
    CLabel& AtomLabel() { return p.s.atomLabels.labels[0]; }

    PainterPicture p;
    CRecordingDC dc;
};

struct AlignmentCase {
    SHORT alignment;
    RECT rect;
};

TEST_F(LabelPicture, AtomLabelsSitAtTheirAnchorByAlignment)
{
    // Anchor (trunc(0.25 * 40 + 200), trunc(150 - 0.5 * 40)) = (210, 130); text 12 x 20.
    const AlignmentCase cases[] = {
        {LabelCentred, {204, 120, 216, 140}},
        {LabelRight, {210, 120, 222, 140}},
        {LabelLeft, {198, 120, 210, 140}},
        {LabelParallel, {210, 130, 222, 150}},  // along a bond means nothing for an atom
        {7, {210, 130, 222, 150}},
    };
    // The alignment passed here does not matter, because each row sets its own before drawing.
    const int atom = LabelledAtom(0);
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        AtomLabel().alignment = c.alignment;
        dc.ClearCalls();
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        ASSERT_TRUE(painter.DrawAtomLabel(atom));
        // Centred puts the anchor in the middle: 210 - 6 = 204 and 130 - 10 = 120. Right starts
        // the text at the anchor and Left ends it there, both centred in height. Other codes put
        // the top left corner on the anchor.
        EXPECT_EQ(CRect(AtomLabel().rect), CRect(c.rect));
        const auto texts = dc.CallsNamed("TextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "C");
        EXPECT_EQ(texts[0].state.logFont.lfHeight, 20);
        // An atom gives no direction to turn along, so LabelParallel leaves the text level too.
        EXPECT_EQ(texts[0].state.logFont.lfEscapement, 0);
        EXPECT_EQ(texts[0].state.textColor, PaintGreen);
    }
}

TEST_F(LabelPicture, TinyLabelsKeepHeightOneAndOpaqueOnesFillTheirBox)
{
    const int atom = LabelledAtom(LabelRight);
    // Truncated, 0.4 would become 0, and a zero lfHeight makes GDI choose its default size, so the
    // height is held at 1.
    AtomLabel().size = 0.01f;  // 0.4 device units
    AtomLabel().flags = LabelOpaque;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    // Set after the painter is built: the box takes whatever background colour the device context
    // has when the label is drawn.
    dc.SetBkColor(RGB(9, 8, 7));
    ASSERT_TRUE(painter.DrawAtomLabel(atom));
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.logFont.lfHeight, 1);
    const auto boxes = dc.CallsNamed("Polygon");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].state.logBrush.lbColor, RGB(9, 8, 7));
    EXPECT_EQ(boxes[0].state.logPen.lopnStyle, UINT(PS_NULL));
    const CRect& r = AtomLabel().rect;
    // The box runs clockwise from the top left corner through exactly the rectangle stored for
    // picking.
    EXPECT_EQ(boxes[0].args, (std::vector<LONG>{r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom}));

    // While painting is off only the rectangle is kept.
    dc.ClearCalls();
    // Emptied so that a filled rectangle can only come from the draw made with painting off.
    AtomLabel().rect = CRect();
    painter.painting = 0;
    ASSERT_TRUE(painter.DrawAtomLabel(atom));
    EXPECT_FALSE(CRect(AtomLabel().rect).IsRectEmpty());
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
}

TEST_F(LabelPicture, LabelsAreDepthCuedAndUndefinedColoursContrast)
{
    const int atom = LabelledAtom(LabelCentred);
    // Writing the view position directly puts the atom 2 Å in front without a TransformView. Depth
    // cueing then adds 2 * 10 = 20 to each channel, turning 100 into 120.
    p.s.atoms.atoms[atom].viewPosition[2] = 2.0f;
    AtomLabel().colour = LONG(RGB(100, 100, 100));
    p.s.displayData.depthCueing = 1;
    p.s.displayData.depthCueingIntensity = 10.0f;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_TRUE(painter.DrawAtomLabel(atom));
    AtomLabel().colour = -1;
    ASSERT_TRUE(painter.DrawAtomLabel(atom));
    // The background is fixed at construction, so contrast on white needs a second painter. Its
    // label comes out exactly black although depth cueing is still on.
    CPicturePainter white(&p.s, &dc, Target, Scale, 1, PlainOptions());
    ASSERT_TRUE(white.DrawAtomLabel(atom));
    // Calls were not cleared in between, so the three texts stand in the order of the three draws.
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].state.textColor, RGB(120, 120, 120));
    EXPECT_EQ(texts[1].state.textColor, RGB(255, 255, 255));
    EXPECT_EQ(texts[2].state.textColor, RGB(0, 0, 0));
}

TEST_F(LabelPicture, AtomsWithoutLabelOrNearTheEyeDrawNoLabel)
{
    const int atom = LabelledAtom(LabelCentred);
    // Placed but never given a labelIndex, so it has no label to draw.
    const int plain = p.Place(1);
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    EXPECT_FALSE(painter.DrawAtomLabel(plain));
    p.s.displayData.centralProjection = 1;
    p.s.displayData.cameraDistance = 3.0f;  // the atom lies within 5 cm of the eye
    CPicturePainter near(&p.s, &dc, Target, Scale, 0, PlainOptions());
    EXPECT_FALSE(near.DrawAtomLabel(atom));
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    // A refused label keeps an empty rectangle, so there is nothing to pick where nothing was
    // drawn.
    EXPECT_TRUE(CRect(AtomLabel().rect).IsRectEmpty());
}

// A bond from (0, 0, 0) to (0, 3, 0) Å, or the other way, with a bond-length label.
int LabelledBond(PainterPicture& p, SHORT alignment, bool upward)
{
    const int low = p.Place(0), high = p.Place(1);
    // Swapping the ends leaves the line on the device the same but reverses its direction, which
    // turns a parallel label from 90 to 270 degrees.
    const int bond = upward ? p.Bond(low, high) : p.Bond(high, low);
    CLabel label;
    label.kind = BondLabelKind;
    label.content = LabelBondLength;
    label.alignment = alignment;
    p.s.bondLabels.labels.Add(label);
    // Index 0 is right only while this is the first bond label, so each picture can take one call
    // of this helper.
    p.s.bonds.bonds[bond].labelIndex = 0;
    return bond;
}

struct BondLabelCase {
    bool upward;
    SHORT alignment;
    // Tenths of a degree, counterclockwise, as in LOGFONT: 900 is a quarter turn.
    LONG escapement;
    RECT rect;
};

TEST_F(LabelPicture, BondLabelsShowTheLengthAndTurnAlongTheBond)
{
    // Device points (200, 150) and (200, 30); midpoint (200, 90); "3.000" is 60 x 20. Along the
    // bond at 90 degrees: p = floor(0.5 - 30) = -30, q = 20, theta = -90 degrees, so the anchor
    // moves by (floor(-20 + 0.5), -floor(-30 + 0.5)) = (-20, 30); at 270 by (20, -30).
    const BondLabelCase cases[] = {
        {true, LabelCentred, 0, {170, 80, 230, 100}},
        {true, LabelParallel, 900, {180, 120, 240, 140}},
        {false, LabelParallel, 2700, {220, 60, 280, 80}},
    };
    for (const BondLabelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upward << " " << c.alignment);
        // A new picture for each row, because LabelledBond places the atoms again and expects an
        // empty label list.
        PainterPicture q({SiteAt(0, 0, 0), SiteAt(0, 0.3f, 0)});
        const int bond = LabelledBond(q, c.alignment, c.upward);
        dc.ClearCalls();
        CPicturePainter painter(&q.s, &dc, Target, Scale, 0, PlainOptions());
        ASSERT_TRUE(painter.DrawBondLabel(bond));
        const auto texts = dc.CallsNamed("TextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "3.000");
        EXPECT_EQ(texts[0].state.logFont.lfEscapement, c.escapement);
        // The stored rectangle keeps the unturned 60 x 20 size and starts at the moved anchor:
        // (200 - 20, 90 + 30) = (180, 120) at 90 degrees, (200 + 20, 90 - 30) = (220, 60) at 270.
        EXPECT_EQ(CRect(q.s.bondLabels.labels[0].rect), CRect(c.rect));
    }
}

CUserText MakeUserText(const char* text, float x, float y)
{
    CUserText t;
    t.text = text;
    // Centimetres from the centre of the target with y upward, so (1, 1) becomes (200 + 40, 150 -
    // 40).
    t.position[0] = x;
    t.position[1] = y;
    t.size = 0.5f;
    t.colour = LONG(PaintBlue);
    // Clears the whole font first, so the fields not set below, such as italic and character set,
    // are zero.
    t.font = LOGFONTA();
    std::strcpy(t.font.lfFaceName, "Arial");
    t.font.lfWeight = 400;
    return t;
}

TEST(UserTexts, StayFixedOnThePaperWithTheirBaselineAtThePosition)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    // Replaces the {FIELD=TITLE} part of the first text, which therefore has six characters when
    // drawn.
    p.s.biblio.title = "Salt";
    p.s.userTexts.userTexts.Add(MakeUserText("{FIELD=TITLE} 1", 1.0f, 1.0f));
    CUserText symbol = MakeUserText("a", -2.0f, 0.0f);
    // The symbol character set overrides the Arial face name set by the helper; the font selected
    // is Symbol.
    symbol.font.lfCharSet = SYMBOL_CHARSET;
    symbol.font.lfWeight = 700;
    symbol.font.lfItalic = 1;
    symbol.colour = -1;
    p.s.userTexts.userTexts.Add(symbol);

    // The expected positions and heights are the same at both enlargements, which shows that user
    // texts do not grow or move with the structure.
    for (float enlargement : {1.0f, 3.0f}) {
        SCOPED_TRACE(enlargement);
        p.s.displayData.enlargement = enlargement;
        CRecordingDC dc;
        // Colour and mode are given known values so that the checks at the end can tell whether
        // DrawUserTexts restores them.
        dc.SetTextColor(RGB(1, 1, 1));
        dc.SetBkMode(OPAQUE);
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        EXPECT_EQ(painter.DrawUserTexts(), 2);
        const auto texts = dc.CallsNamed("TextOut");
        ASSERT_EQ(texts.size(), 2u);
        // (200 + 40, 150 - 40), height 20, ascent 16: the top lies at 94.
        EXPECT_EQ(texts[0].text, "Salt 1");
        EXPECT_EQ(texts[0].args, (std::vector<LONG>{240, 94}));
        EXPECT_EQ(texts[0].state.logFont.lfHeight, 20);
        EXPECT_EQ(texts[0].state.textColor, PaintBlue);
        EXPECT_EQ(CRect(p.s.userTexts.userTexts[0].rect), CRect(240, 94, 240 + 6 * 12, 114));
        // The baseline lies at y = 150, so the top is 150 - 16 = 134, and x is 200 - 2 * 40 = 120.
        EXPECT_EQ(texts[1].args, (std::vector<LONG>{120, 134}));
        EXPECT_STREQ(texts[1].state.logFont.lfFaceName, "Symbol");
        EXPECT_EQ(texts[1].state.logFont.lfWeight, FW_BOLD);
        EXPECT_EQ(texts[1].state.logFont.lfItalic, 1);
        EXPECT_EQ(texts[1].state.textColor, RGB(255, 255, 255));
        EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }
}

TEST(UserTexts, AMetafileConvertsTheAscentFromItsReferenceResolutionAndPaintingOffOnlyMeasures)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    p.s.userTexts.userTexts.Add(MakeUserText("T", 0.0f, 0.0f));
    // Different scales for x and y show which one counts: the height is 0.5 * 20 = 10, from the
    // vertical scale.
    const float scale[2] = {40.0f, 20.0f};
    CRecordingDC dc;
    dc.SetTechnology(DT_METAFILE);
    CPicturePainter painter(&p.s, &dc, Target, scale, 0, PlainOptions());
    painter.DrawUserTexts();
    // Height 10, ascent 8, as 8 * 20 / (96 / 2.54) = 4.2 on the metafile.
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].args, (std::vector<LONG>{200, 146}));

    dc.ClearCalls();
    painter.painting = 0;
    p.s.userTexts.userTexts[0].rect = CRect();
    EXPECT_EQ(painter.DrawUserTexts(), 1);
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    // The rectangle starts at the converted top, 150 - 4 = 146, but keeps the measured text size
    // of 6 x 10. The text is still counted in the result.
    EXPECT_EQ(CRect(p.s.userTexts.userTexts[0].rect), CRect(200, 146, 206, 156));
}

struct LoopCase {
    SHORT model;
    int hideAtomLabels, hideBondLabels, hideUserTexts;
    std::vector<std::string> texts;
};

TEST(LabelOrder, EveryModelDrawsLabelsAfterTheirObjectsAndUserTextsLast)
{
    const LoopCase cases[] = {
        {2, 0, 0, 0, {"3.000", "C", "C", "note"}},  // an atom, its bonds, its label
        {3, 0, 0, 0, {"C", "C", "note"}},  // space filling draws no ordinary bonds
        {1, 0, 0, 0, {"C", "3.000", "C", "note"}},  // the wire model labels the atom first
        {2, 1, 0, 0, {"3.000", "note"}},           {2, 0, 1, 1, {"C", "C"}},
    };
    // Labels come out as their atoms and bonds are drawn. In model 2 the bond goes with the first
    // atom and precedes its label; in model 1 the label goes first. The second atom does not
    // repeat the shared bond.
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " hide " << c.hideAtomLabels << c.hideBondLabels
                                        << c.hideUserTexts);
        PainterPicture p({SiteAt(0, 0, 0), SiteAt(0, 0.3f, 0)});
        const int bond = LabelledBond(p, LabelCentred, true);
        CLabel label;
        label.content = LabelElementSymbol;
        p.s.atomLabels.labels.Add(label);
        // Both ends point at the same label, so "C" appears twice although the list holds one
        // entry.
        p.s.atoms.atoms[p.s.bonds.bonds[bond].atom1].labelIndex = 0;
        p.s.atoms.atoms[p.s.bonds.bonds[bond].atom2].labelIndex = 0;
        p.s.userTexts.userTexts.Add(MakeUserText("note", 0, 0));
        p.s.displayData.model = c.model;
        PictureOptions options = PlainOptions();
        options.hideAtomLabels = c.hideAtomLabels;
        options.hideBondLabels = c.hideBondLabels;
        options.hideUserTexts = c.hideUserTexts;
        CRecordingDC dc;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        painter.Draw();
        std::vector<std::string> texts;
        for (const DCCall& call : dc.CallsNamed("TextOut"))
            texts.push_back(call.text);
        EXPECT_EQ(texts, c.texts);
    }
}

}  // namespace
