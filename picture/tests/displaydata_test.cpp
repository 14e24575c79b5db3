/*
 * Checks the binary records of CDisplayData, the defaults it takes from theConf, and
 * InitPictureOptions. Sample fills an object through its fields while SamplePayload places the
 * same values by byte offset, so the two descriptions of the layout check each other. Store and
 * Load run a serialising call against bytes in memory. Tests that alter theConf rely on the
 * fixture to restore it.
 */
#include "picture/displaydata.h"
#include "picture/pictureoptions.h"

#include "model/base/conf.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace recordbytes;

namespace {

// theConf is shared by all tests here, so each one ends by putting it back, even after a failed
// expectation.
class DisplayDataTest : public testing::Test {
protected:
    void TearDown() override
    {
        theConf.SetDefaults();
        // NewDataTakesTheStoreDefaults expects centralProjection 0, so the Perspective of 1 set by
        // another test must not remain.
        theConf.Perspective = 0;
    }
};

// A value of its own in every field, so that a field out of place shows.
CDisplayData Sample()
{
    CDisplayData d;
    for (int i = 0; i < 16; ++i)
        d.orientation[i] = 1.0f + i;
    d.rotationCentre[0] = -1.5f;
    d.rotationCentre[1] = 2.5f;
    d.rotationCentre[2] = 3.5f;
    // Listed in stored order: entry i holds 100 + i and belongs at offset 76 + 4 * i, which ends
    // at 132 where the light vector starts.
    float* scalars[] = {&d.enlargement,
                        &d.cameraDistance,
                        &d.shift[0],
                        &d.shift[1],
                        &d.radiusFactor,
                        &d.ellipsoidProbability,
                        &d.ellipsoidHatchDistance,
                        &d.stereoDistance,
                        &d.stereoAngle,
                        &d.depthCueingIntensity,
                        &d.frontEmphasizing,
                        &d.bondTapering,
                        &d.shadingEdge,
                        &d.lightIntensity};
    for (int i = 0; i < 14; ++i)
        *scalars[i] = 100.0f + i;
    // These four vectors are filled together but not stored together: the light vector sits at
    // 132, the other three from 502 on.
    for (int i = 0; i < 3; ++i) {
        d.lightVector[i] = 0.1f * (i + 1);
        d.ambientLight[i] = 0.2f * (i + 1);
        d.diffuseLight[i] = 0.3f * (i + 1);
        d.specularLight[i] = 0.4f * (i + 1);
    }
    d.ligandFactor = 0.7f;
    d.backgroundColour = 0x123456;
    for (int i = 0; i < 13; ++i)
        d.oxidationColours[i] = 0x10000 + i;
    for (int i = 0; i < 11; ++i)
        d.occupationColours[i] = 0x20000 + i;
    for (int i = 0; i < 48; ++i)
        d.symmetryColours[i] = 0x30000 + i;
    for (int i = 0; i < 4; ++i)
        d.bravaisColours[i] = 0x40000 + i;
    d.cellColours[0] = 0x50000;
    d.cellColours[1] = 0x50001;
    for (int i = 0; i < 27; ++i)
        d.wyckoffColours[i] = 0x60000 + i;
    // Negative values show that the sign survives: -3 must be stored as the byte 0xFD. They are
    // copied as raw bytes, so the element type of cellRange does not matter here.
    const signed char range[6] = {-3, -2, -1, 1, 2, 99};
    std::memcpy(d.cellRange, range, 6);
    d.model = 3;
    d.colourCriterion = 6;
    d.mixedSiteStyle = 2;
    d.ellipsoidFlags = 9;
    d.ellipsoidHatchNumber = 31;
    // In stored order again, one byte each from offset 480. The values 1 to 14 are not real on/off
    // states; they differ so that two swapped switches are noticed.
    BYTE* switches[] = {
        &d.centralProjection, &d.depthCueing,     &d.lighting,        &d.stereo,    &d.blackOnWhite,
        &d.coordSystemShown,  &d.ellipsoidsShown, &d.legendShown,     &d.axesShown, &d.polyhedronBondsShown,
        &d.backFaceDarkening, &d.rendered,        &d.superimposeMode, &d.sticks};
    for (int i = 0; i < 14; ++i)
        *switches[i] = BYTE(i + 1);
    d.stickRadius = 0.15f;
    d.superimposeFactor = 0.75f;
    const SHORT resolutions[4] = {2, 64, 1, 12};
    std::memcpy(d.resolutions, resolutions, sizeof resolutions);
    return d;
}

// The 546 bytes of Sample() placed by the offsets of the layout table.
Bytes SamplePayload()
{
    // The filler 0xEE marks bytes that no part below has covered, so a gap in the table would show
    // up as a mismatch.
    Bytes b(546, 0xEE);
    // Overwrites bytes in place and never grows the buffer, so offset plus part size must stay
    // within 546.
    auto at = [&](int offset, const Bytes& part) { std::copy(part.begin(), part.end(), b.begin() + offset); };
    auto floats = [](std::initializer_list<float> values) {
        Bytes p;
        for (float v : values)
            PutFloat(p, v);
        return p;
    };
    // Consecutive 32-bit values from first on, matching the numbered colours of Sample.
    auto words = [](int first, int count) {
        Bytes p;
        for (int i = 0; i < count; ++i)
            Put32(p, first + i);
        return p;
    };
    Bytes orientation;
    for (int i = 0; i < 16; ++i)
        PutFloat(orientation, 1.0f + i);
    at(0, orientation);
    at(64, floats({-1.5f, 2.5f, 3.5f}));
    // Fourteen floats fill 76 to 131.
    for (int i = 0; i < 14; ++i)
        at(76 + 4 * i, floats({100.0f + i}));
    at(132, floats({0.1f, 0.2f, 0.1f * 3}));
    at(144, floats({0.7f}));
    at(148, words(0x123456, 1));
    at(152, words(0x10000, 13));
    at(204, words(0x20000, 11));
    at(248, words(0x30000, 48));
    at(440, words(0x40000, 4));
    at(456, words(0x50000, 2));
    // The first three are -3, -2 and -1 as two's complement bytes.
    at(464, {0xFD, 0xFE, 0xFF, 1, 2, 99});
    Bytes shorts;
    for (int v : {3, 6, 2, 9, 31})
        Put16(shorts, v);
    // Five 16-bit values: model, colour criterion, mixed site style, ellipsoid flags and hatch
    // number, filling 470 to 479.
    at(470, shorts);
    for (int i = 0; i < 14; ++i)
        at(480 + i, {BYTE(i + 1)});
    // Offset 494 is not a multiple of 4: the record is packed, with no padding after the fourteen
    // switch bytes.
    at(494, floats({0.15f}));
    at(498, floats({0.75f}));
    at(502, floats({0.2f, 0.4f, 0.2f * 3}));
    // The third value is written as a product so that it rounds as in Sample: 0.3f * 3 is one
    // float step above 0.9f, and the comparison is byte for byte.
    at(514, floats({0.3f, 0.6f, 0.3f * 3}));
    at(526, floats({0.4f, 0.8f, 0.4f * 3}));
    Bytes resolutions;
    for (int v : {2, 64, 1, 12})
        Put16(resolutions, v);
    at(538, resolutions);
    return b;
}

// The 27 Wyckoff colours take 108 bytes. They form the second record's payload, and they also
// follow the first payload in raw mode.
Bytes SampleWyckoff()
{
    Bytes b;
    for (int i = 0; i < 27; ++i)
        Put32(b, 0x60000 + i);
    return b;
}

// The length passed in must include the 4-byte version that follows it: 546 + 4 gives 550, and 108
// + 4 gives 112.
Bytes Head(int tag, int length)
{
    Bytes b;
    for (int v : {tag, length, 1})
        Put32(b, v);
    return b;
}

Bytes Joined(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Expects two records with 12-byte heads, 12 + 546 = 558 and 12 + 108 = 120 bytes. Raw mode
// instead writes both payloads in one run without any head.
TEST_F(DisplayDataTest, RecordsMatchTheLayout)
{
    CDisplayData d = Sample();
    const Bytes display = Store([&](CArchive& ar) { d.Serialize(ar, FALSE); });
    EXPECT_EQ(display.size(), 558u);
    EXPECT_EQ(display, Joined(Head(336, 550), SamplePayload()));
    const Bytes extra = Store([&](CArchive& ar) { d.SerializeExtra(ar); });
    EXPECT_EQ(extra.size(), 120u);
    EXPECT_EQ(extra, Joined(Head(337, 112), SampleWyckoff()));
    EXPECT_EQ(Store([&](CArchive& ar) { d.Serialize(ar, TRUE); }), Joined(SamplePayload(), SampleWyckoff()));
}

TEST_F(DisplayDataTest, RecordsReadBackBitForBit)
{
    const CDisplayData sample = Sample();
    CDisplayData copy;
    // Going through Copy first means that a field it failed to carry over would also break the
    // comparison below.
    copy.Copy(sample);
    Bytes stream = Store([&](CArchive& ar) {
        copy.Serialize(ar, FALSE);
        copy.SerializeExtra(ar);
    });
    // The reader is handed each record after its tag and length; the version is not examined.
    stream.erase(stream.begin() + 558, stream.begin() + 566);
    // With the second record's tag and length gone, its version starts at 558. Setting its low
    // byte to 2 shows that another version is accepted.
    stream[558] = 2;
    // The first record's tag and length are removed last, because the offsets above count from the
    // untouched start.
    stream.erase(stream.begin(), stream.begin() + 8);
    CDisplayData read;
    Load(stream, [&](CArchive& ar) {
        read.Serialize(ar, FALSE);
        read.SerializeExtra(ar);
    });
    // Comparing the raw bytes covers the fields of both records at once.
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar, TRUE); }), Joined(SamplePayload(), SampleWyckoff()));

    // Raw mode must also load, taking both payloads from a single call.
    CDisplayData undo;
    Load(Joined(SamplePayload(), SampleWyckoff()), [&](CArchive& ar) { undo.Serialize(ar, TRUE); });
    EXPECT_EQ(std::memcmp(undo.resolutions, sample.resolutions, sizeof undo.resolutions), 0);
    EXPECT_EQ(undo.wyckoffColours[26], 0x6001Au);
    EXPECT_EQ(undo.cellRange[0], -3);
}

TEST_F(DisplayDataTest, WithoutTheExtraRecordTheWyckoffColoursStayAndTruncationRaises)
{
    // The leading four bytes are the version, which Serialize reads itself when raw is not set.
    Bytes payload = Joined(Bytes{1, 0, 0, 0}, SamplePayload());
    CDisplayData d;
    const COLORREF before = d.wyckoffColours[3];
    Load(payload, [&](CArchive& ar) { d.Serialize(ar, FALSE); });
    // The first record has no Wyckoff colours, so the ones set at construction must remain.
    EXPECT_EQ(d.wyckoffColours[3], before);
    EXPECT_EQ(d.model, 3);

    // One byte less cuts the last resolution in half, so the end is met inside a field.
    payload.resize(payload.size() - 1);
    try {
        Load(payload, [&](CArchive& ar) { d.Serialize(ar, FALSE); });
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST_F(DisplayDataTest, NewDataTakesTheStoreDefaults)
{
    CDisplayData d;
    // The default orientation is the 4 x 4 identity: the indices divisible by 5, namely 0, 5, 10
    // and 15, are its diagonal.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(d.orientation[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(d.ellipsoidProbability, 50.0f);
    EXPECT_EQ(d.ellipsoidHatchDistance, 0.05f);
    EXPECT_EQ(d.stereoDistance, 12.0f);
    EXPECT_EQ(d.depthCueingIntensity, 0.1f);
    EXPECT_EQ(d.lightVector[2], 1.0f);
    EXPECT_EQ(d.ligandFactor, 0.3f);
    EXPECT_EQ(d.backgroundColour, 0u);
    EXPECT_EQ(d.symmetryColours[47], 0xFFFFFFu);
    EXPECT_EQ(d.wyckoffColours[0], RGB(255, 0, 0));
    EXPECT_EQ(d.wyckoffColours[26], RGB(92, 255, 64));
    EXPECT_EQ(d.model, 2);
    EXPECT_EQ(d.centralProjection, 0);
    EXPECT_EQ(d.ellipsoidHatchNumber, 4);
    EXPECT_EQ(d.depthCueing, 1);
    EXPECT_EQ(d.coordSystemShown, 1);
    EXPECT_EQ(d.legendShown, 1);
    EXPECT_EQ(d.backFaceDarkening, 1);
    EXPECT_EQ(d.rendered, 1);
    EXPECT_EQ(d.stickRadius, 0.1f);
    EXPECT_EQ(d.diffuseLight[1], 0.8f);
    EXPECT_EQ(d.resolutions[1], 20);
    EXPECT_EQ(d.resolutions[3], 20);
}

TEST_F(DisplayDataTest, SomeFieldsIgnoreTheStoreAndOthersAreClamped)
{
    auto& display = theConf.Display;
    // This criterion and the radius factor after it must have no effect: new data is expected to
    // hold 0 and 1 instead of 4 and 2.
    display.ColorDifferentiation.Criterion = 4;
    display.OverallRadiusFactor = 2.0f;
    // From here to the light intensity each value lies outside its range and must come back as the
    // nearest limit, for example 150 as 100 and -100 as -64.
    display.Ellipsoids.Probability = 150;
    display.DepthCueing.Intensity = -100;
    display.ShadingEdge = 9;
    display.FrontEmphasizing = -1;
    display.BondTapering = 3;
    display.Lighting.Intensity = 1.5f;
    // The store keeps the range in unsigned bytes, so -5 is held as 251 and must read as -5 again
    // in the display data.
    display.ColorDiffCellRange[0] = BYTE(-5);
    display.Model = 3;
    theConf.Perspective = 1;
    CDisplayData d;
    EXPECT_EQ(d.colourCriterion, 0);
    EXPECT_EQ(d.radiusFactor, 1.0f);
    EXPECT_EQ(d.enlargement, 0.5f);
    EXPECT_EQ(d.cameraDistance, 30.0f);
    EXPECT_EQ(d.ellipsoidProbability, 100.0f);
    EXPECT_EQ(d.depthCueingIntensity, -64.0f);
    EXPECT_EQ(d.shadingEdge, 4.0f);
    EXPECT_EQ(d.frontEmphasizing, 0.0f);
    EXPECT_EQ(d.bondTapering, 1.0f);
    EXPECT_EQ(d.lightIntensity, 1.0f);
    EXPECT_EQ(d.cellRange[0], -5);
    EXPECT_EQ(d.model, 3);
    EXPECT_EQ(d.centralProjection, 1);
}

TEST_F(DisplayDataTest, PictureOptionsTakeTheGridAndClearTheHideSwitches)
{
    theConf.Display.Grid = {1, 1, 2, 2.5f, 0.5f};
    PictureOptions options;
    // Every byte is made nonzero first, so a field left unwritten cannot pass for a cleared one.
    std::memset(&options, 0x11, sizeof options);
    InitPictureOptions(&options);
    EXPECT_EQ(options.gridShown, 1);
    EXPECT_EQ(options.gridUnit, 1);
    EXPECT_EQ(options.gridOrigin, 2);
    EXPECT_EQ(options.gridStepAngstrom, 2.5f);
    EXPECT_EQ(options.gridStepCm, 0.5f);
    for (int hidden :
         {options.hideAtoms, options.hideBonds, options.hideCellEdges, options.hidePolyhedra,
          options.hidePolyhedronFrontFaces, options.hideAtomLabels, options.hideBondLabels, options.hideUserTexts})
        EXPECT_EQ(hidden, 0);
}

}  // namespace
