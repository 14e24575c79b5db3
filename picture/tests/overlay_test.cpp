/*
 * Checks the overlay code through its two users, CLegend and CCoordSystem. The expected records
 * are put together byte by byte from PayloadBytes and Record and compared with what Serialize
 * stores; other bytes are loaded to test reading. The placement tests call GetPlacementRect
 * directly, with areas and scales chosen so that the pixels can be worked out by hand.
 */
#include "picture/coordsystem.h"
#include "picture/legend.h"

#include "model/base/conf.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace recordbytes;

namespace {

CLegend SampleLegend()
{
    CLegend legend;
    legend.type = 0x0103;
    legend.alignment = 2;
    legend.position[0] = -0.25f;
    legend.position[1] = 0.75f;
    legend.size[0] = 0.3f;
    legend.size[1] = 0.45f;
    legend.thickness = 0.02f;
    legend.colour = 0x00102030;
    // The whole array is cleared first, because all 32 bytes of the face are stored and compared,
    // including those after the terminator.
    std::memset(legend.fontFace, 0, sizeof legend.fontFace);
    std::strcpy(legend.fontFace, "Courier New");
    legend.fontAttributes = 5;
    // Not part of the record: it serves to show that Copy carries it while storing leaves it out.
    legend.screenRect = {1, 2, 3, 4};
    return legend;
}

// Builds the 64 bytes in stored order. The colour is 64 bits wide so that 0xFFFFFFFF can be passed
// without becoming negative.
Bytes PayloadBytes(int type, int align, float px, float py, float s1, float s2, float thickness, std::int64_t colour,
                   const std::string& face, int attributes)
{
    Bytes b;
    Put16(b, type);
    Put16(b, align);
    for (float v : {px, py, s1, s2, thickness})
        PutFloat(b, v);
    Put32(b, colour);
    PutText(b, face);
    // Pads the face to 32 bytes: "Courier New" has 11 characters and gets 21 zeros. A longer face
    // than 32 would make the count wrap, so callers must stay within it.
    b.insert(b.end(), 32 - face.size(), 0);
    Put32(b, attributes);
    return b;
}

Bytes Record(int tag, const Bytes& payload)
{
    Bytes b;
    // 68 is the version word plus the 64-byte payload.
    for (int v : {tag, 68, 1})
        Put32(b, v);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes SampleOverlayPayload()
{
    return PayloadBytes(0x0103, 2, -0.25f, 0.75f, 0.3f, 0.45f, 0.02f, 0x00102030, "Courier New", 5);
}

// Compares whole records, so the defaults of every stored field and the tags 325 and 326 are
// checked together.
TEST(OverlayTest, NewOverlaysTakeTheStoreDefaults)
{
    CLegend legend;
    CCoordSystem coords;
    EXPECT_EQ(Store([&](CArchive& ar) { legend.Serialize(ar, FALSE); }),
              Record(325, PayloadBytes(0, 4, -0.05f, 0.05f, 0.25f, 0.4f, 0.05f, 0xFFFFFFFF, "Arial", 0)));
    EXPECT_EQ(Store([&](CArchive& ar) { coords.Serialize(ar, FALSE); }),
              Record(326, PayloadBytes(128, 1, 1.5f, -1.5f, 1.0f, 0.4f, 0.01f, 0xFFFFFFFF, "Arial", 0)));
    EXPECT_EQ(legend.screenRect.left, 0);
    EXPECT_EQ(legend.screenRect.right, 0);
    EXPECT_EQ(coords.screenRect.bottom, 0);
}

TEST(OverlayTest, LongFontNamesKeepTheirTerminator)
{
    theConf.Legend.FontName = CString('x', 40);
    CLegend legend;
    // The legend has already copied the name, so the store can be reset before the check; these
    // tests have no fixture to do it.
    theConf.SetDefaults();
    EXPECT_EQ(std::strlen(legend.fontFace), 31u);
}

TEST(OverlayTest, RecordsAndRawPayloadsMatchTheLayout)
{
    const CLegend legend = SampleLegend();
    // Serialize is not const because the same call also loads, hence the copy.
    CLegend copy = legend;
    EXPECT_EQ(Store([&](CArchive& ar) { copy.Serialize(ar, FALSE); }), Record(325, SampleOverlayPayload()));
    EXPECT_EQ(Store([&](CArchive& ar) { copy.Serialize(ar, TRUE); }), SampleOverlayPayload());

    // Copying a legend into a coordinate system must change everything but the tag: the payload is
    // the same and only 325 becomes 326.
    CCoordSystem coords;
    coords.Copy(legend);
    EXPECT_EQ(coords.screenRect.right, 3);
    EXPECT_EQ(Store([&](CArchive& ar) { coords.Serialize(ar, FALSE); }), Record(326, SampleOverlayPayload()));
}

TEST(OverlayTest, ReadingTakesThePayloadWhateverTheVersionAndKeepsTheScreenRectangle)
{
    Bytes stored = Record(326, SampleOverlayPayload());
    // Drops the tag and length, as the caller of a loading Serialize has already taken them; the
    // version is now first.
    stored.erase(stored.begin(), stored.begin() + 8);
    stored[0] = 7;  // another version word
    CCoordSystem coords;
    // A recognisable rectangle that loading must leave untouched.
    coords.screenRect = {9, 9, 9, 9};
    Load(stored, [&](CArchive& ar) { coords.Serialize(ar, FALSE); });
    EXPECT_EQ(Store([&](CArchive& ar) { coords.Serialize(ar, TRUE); }), SampleOverlayPayload());
    EXPECT_EQ(coords.screenRect.top, 9);

    CLegend fromRaw;
    Load(SampleOverlayPayload(), [&](CArchive& ar) { fromRaw.Serialize(ar, TRUE); });
    EXPECT_STREQ(fromRaw.fontFace, "Courier New");
    EXPECT_EQ(fromRaw.alignment, 2);
    EXPECT_EQ(fromRaw.colour, 0x00102030u);
}

TEST(OverlayTest, AFaceWithoutTerminatorIsCutAndATruncatedRecordRaisesEndOfFile)
{
    // With 32 characters there is no room for a terminator in the stored field; loading keeps 31
    // and ends the string itself.
    Bytes payload = PayloadBytes(0, 0, 0, 0, 0, 0, 0, 0, std::string(32, 'F'), 0);
    CLegend legend;
    Load(payload, [&](CArchive& ar) { legend.Serialize(ar, TRUE); });
    EXPECT_EQ(std::string(legend.fontFace), std::string(31, 'F'));

    // The face occupies bytes 28 to 59 of the payload, so 40 bytes end in the middle of it.
    payload.resize(40);
    EXPECT_EQ(LoadFailure(payload, [&](CArchive& ar) { legend.Serialize(ar, TRUE); }), CArchiveException::endOfFile);
}

// One alignment value and the rectangle it must give for the fixed extent, area, position and
// scale of the test below.
struct PlacementCase {
    WORD alignment;
    RECT expected;
};

class OverlayPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(OverlayPlacementTest, PlacesTheOverlayAgainstItsCorner)
{
    CLegend legend;
    legend.alignment = GetParam().alignment;
    // At 40 pixels per cm this position is 2 pixels left and 2 pixels up.
    legend.position[0] = -0.05f;
    legend.position[1] = 0.05f;
    const float scale[2] = {40, 40};
    // Starts with values that no case expects, so the empty rectangle of the unknown alignment
    // must really have been written.
    RECT out = {-7, -7, -7, -7};
    legend.GetPlacementRect(&out, SIZE{100, 50}, RECT{0, 0, 400, 300}, scale);
    const RECT& e = GetParam().expected;
    EXPECT_EQ(out.left, e.left);
    EXPECT_EQ(out.top, e.top);
    EXPECT_EQ(out.right, e.right);
    EXPECT_EQ(out.bottom, e.bottom);
}

// Alignment 0 puts the centre at (200 - 2, 150 - 2) = (198, 148), and half of 100 x 50 around it
// gives {148, 123, 248, 173}. Alignment 5 is the unknown one.
INSTANTIATE_TEST_SUITE_P(Alignments, OverlayPlacementTest,
                         testing::Values(PlacementCase{0, {148, 123, 248, 173}}, PlacementCase{1, {-2, -2, 98, 48}},
                                         PlacementCase{2, {298, -2, 398, 48}}, PlacementCase{3, {-2, 248, 98, 298}},
                                         PlacementCase{4, {298, 248, 398, 298}}, PlacementCase{5, {0, 0, 0, 0}}));

TEST(OverlayPlacementTest, FractionsAreCutTowardZero)
{
    CCoordSystem coords;
    coords.position[0] = 0.35f;
    coords.position[1] = 0.35f;
    const float scale[2] = {10, 10};
    RECT out;
    coords.alignment = 0;
    coords.GetPlacementRect(&out, SIZE{5, 7}, RECT{0, 0, 101, 51}, scale);
    // centre (50 + 3.5, 25 - 3.5), half extents 2 and 3
    EXPECT_EQ(out.left, 51);
    EXPECT_EQ(out.top, 18);
    EXPECT_EQ(out.right, 55);
    EXPECT_EQ(out.bottom, 24);

    coords.alignment = 1;
    coords.position[0] = -0.35f;
    coords.GetPlacementRect(&out, SIZE{5, 7}, RECT{0, 0, 101, 51}, scale);
    // -3.5 becomes -3, where rounding down would give -4.
    EXPECT_EQ(out.left, -3);
    EXPECT_EQ(out.top, -3);
}

}  // namespace
