/*
 * Checks that CPowder stores and reads its data byte for byte, and what its constructor and
 * ClearCalculatedData leave in the fields. The expected bytes are put together by hand with the
 * Put functions, Store captures what a Serialize method writes, and Load runs a method over given
 * bytes. The numbered records hold a selection of the fields behind a head of record number and
 * length, while the snapshot of SerializeObject holds more and keeps reflections in double
 * precision. Writing a record includes the head but reading begins after it, so the tests cut it
 * off first.
 */
#include "powder/powder.h"

#include "model/base/conf.h"
#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace recordbytes;

namespace {

// Drops the record number and the length, four bytes each. The 1 that follows them stays, because
// the Serialize methods read it themselves. The record must have at least eight bytes.
Bytes WithoutHead(const Bytes& record)
{
    return Bytes(record.begin() + 8, record.end());
}

// Distinct values in every setting, so that a field written in the wrong place shows.
void FillSettings(CPowder& p)
{
    p.dataFormat = 7;
    p.twoThetaMin = 3.5f, p.twoThetaMax = 70.25f, p.twoThetaStep = 0.02f, p.fwhm = 0.15f, p.baseWidth = 6.0f;
    p.profileType = 3, p.defaultProfile = 2;
    p.pvWeight = 0.375f, p.background = 12.5f;
    p.radiationCode = 11, p.radiationElement = 42, p.radiationWave = 2;
    p.lambda1 = 0.70930f, p.lambda2 = 0.71359f, p.radiationRatio = 0.5f;
    p.xUnit = 4, p.imax1000 = 1, p.yScaling = 2, p.intScaling = 1, p.iObsStyle = 2, p.iCalcStyle = 1, p.peakStyle = 2;
    p.diffHeight = 0.25f;
    // The three bytes of each color differ, so a wrong byte order shows as well as a swapped
    // field.
    p.backgroundColor = 0x102030, p.borderColor = 0x405060, p.iCalcColor = 0x708090, p.iObsColor = 0xA0B0C0;
    p.diffColor = 0xD0E0F0, p.peakColor = 0x010203, p.gridColor = 0x040506;
    p.borderThickness = 1, p.iCalcThickness = 2, p.iObsThickness = 3, p.diffThickness = 4, p.peakThickness = 5;
    p.borderFrame = 0, p.drawGrid = 1, p.hints = 1, p.crosshair = 0;
}

// The 112 setting bytes of record 368, from its layout table.
Bytes SettingsBytes(const CPowder& p)
{
    // In the order of the statements the sizes add up as 2 + 20 + 4 + 8 + 6 + 12 + 14 + 4 + 28 +
    // 10 + 4 = 112. The R-factor is absent, since the record does not hold it.
    Bytes b;
    Put16(b, p.dataFormat);
    for (float v : {p.twoThetaMin, p.twoThetaMax, p.twoThetaStep, p.fwhm, p.baseWidth})
        PutFloat(b, v);
    Put16(b, p.profileType);
    Put16(b, p.defaultProfile);
    PutFloat(b, p.pvWeight);
    PutFloat(b, p.background);
    for (int v : {p.radiationCode, p.radiationElement, p.radiationWave})
        Put16(b, v);
    for (float v : {p.lambda1, p.lambda2, p.radiationRatio})
        PutFloat(b, v);
    for (int v : {p.xUnit, p.imax1000, p.yScaling, p.intScaling, p.iObsStyle, p.iCalcStyle, p.peakStyle})
        Put16(b, v);
    PutFloat(b, p.diffHeight);
    for (COLORREF v :
         {p.backgroundColor, p.borderColor, p.iCalcColor, p.iObsColor, p.diffColor, p.peakColor, p.gridColor})
        Put32(b, v);
    for (int v : {p.borderThickness, p.iCalcThickness, p.iObsThickness, p.diffThickness, p.peakThickness})
        Put16(b, v);
    for (int v : {p.borderFrame, p.drawGrid, p.hints, p.crosshair})
        Put8(b, v);
    return b;
}

// The calculated position lies 0.01 above the observed one, so a mix-up of the two shows. The
// other constants, such as 0.125 and 100.25, are exact in float and survive a record unchanged.
CRefl StoredReflection(int h, int k, int l, double twoTheta)
{
    CRefl r;
    r.h = SHORT(h), r.k = SHORT(k), r.l = SHORT(l), r.multiplicity = 6;
    r.twoThetaObs = twoTheta, r.twoThetaCalc = twoTheta + 0.01, r.sinSqTheta = 0.125, r.d = 3.25;
    r.fObs = 10.5, r.fCalc = 11.5, r.iObs = 100.25, r.iObsRel = 1000, r.iCalc = 99.75, r.iCalcRel = 995;
    r.fwhm = 0.0625;
    return r;
}

// The arguments come in the order in which the peak record stores them, calculated before
// observed.
CPeak StoredPeak(float calc, float obs, float iCalc, float iObs)
{
    CPeak p;
    p.twoThetaCalc = calc, p.twoThetaObs = obs, p.intensityCalc = iCalc, p.intensityObs = iObs;
    return p;
}

}  // namespace

TEST(PowderTest, NewObjectTakesTheSettingsOfItsMoment)
{
    auto& settings = theConf.PowderPattern;
    const auto saved = settings;
    settings.HWB = 0.35f;
    settings.RadiationElement = 42;
    settings.BorderFrame = 0;
    settings.GridColor = 0x123456;
    CPowder powder;
    // The shared configuration is restored before the checks, so they read the object's own copies
    // and a failed check leaves nothing behind for other tests.
    settings = saved;

    EXPECT_EQ(powder.fwhm, 0.35f);
    EXPECT_EQ(powder.radiationElement, 42);
    EXPECT_EQ(powder.borderFrame, 0);
    EXPECT_EQ(powder.gridColor, 0x123456u);
    EXPECT_EQ(powder.twoThetaMin, 5.0f);
    EXPECT_EQ(powder.lambda1, 1.540598f);
    EXPECT_EQ(powder.defaultProfile, 3);
    EXPECT_EQ(powder.dataFormat, -1);
    EXPECT_EQ(powder.rFactor, -999.0f);
    EXPECT_EQ(powder.profileMax, -999.0f);
    EXPECT_TRUE(powder.peakList.IsEmpty());
}

TEST(PowderRecordTest, SettingsRecordFollowsTheLayout)
{
    CPowder powder;
    FillSettings(powder);
    powder.rFactor = 12.5f;
    Bytes expected;
    Put32(expected, 368);
    // The length counts what follows it: 4 bytes for the 1 and 112 for the settings.
    Put32(expected, 116);
    Put32(expected, 1);
    const Bytes settings = SettingsBytes(powder);
    ASSERT_EQ(settings.size(), 112u);
    expected.insert(expected.end(), settings.begin(), settings.end());
    const Bytes written = Store([&](CArchive& ar) { powder.SerializeSettings(ar, FALSE); });
    EXPECT_EQ(written, expected);

    // The record reads back exactly its payload, and the R-factor is not part of it.
    Bytes stream = WithoutHead(written);
    // A marker right behind the record: if the reading took a byte too many or too few, next would
    // hold something else.
    Put32(stream, 0x5A5A5A5A);
    CPowder read;
    LONG next = 0;
    Load(stream, [&](CArchive& ar) {
        read.SerializeSettings(ar, FALSE);
        ar >> next;
    });
    EXPECT_EQ(next, 0x5A5A5A5A);
    EXPECT_EQ(SettingsBytes(read), settings);
    EXPECT_EQ(read.rFactor, -999.0f);

    // With TRUE the settings go out without the head and the 1, followed by the R-factor and one
    // more float that is unset here, 120 bytes in total.
    Bytes whole = settings;
    PutFloat(whole, 12.5f);
    PutFloat(whole, -999.0f);
    EXPECT_EQ(Store([&](CArchive& ar) { powder.SerializeSettings(ar, TRUE); }), whole);
}

TEST(PowderRecordTest, ExtraRecordKeepsTheReservedBytes)
{
    Bytes record;
    Put32(record, 372);
    // 36 is 4 for the 1, 4 for the float and 28 for the block, so PowderReservedBlockSize has to
    // be 28.
    Put32(record, 36);
    Put32(record, 1);
    PutFloat(record, 2.5f);
    for (int i = 0; i < PowderReservedBlockSize; ++i)
        Put8(record, 0x30 + i);
    CPowder powder;
    Load(WithoutHead(record), [&](CArchive& ar) { powder.SerializeExtraRecord(ar); });
    EXPECT_EQ(powder.reservedValue, 2.5f);
    EXPECT_EQ(Store([&](CArchive& ar) { powder.SerializeExtraRecord(ar); }), record);

    // An object that has not read this record still writes it, with -999 and zero bytes, unlike
    // the list records, which are left out when empty.
    CPowder fresh;
    Bytes empty;
    Put32(empty, 372);
    Put32(empty, 36);
    Put32(empty, 1);
    PutFloat(empty, -999.0f);
    empty.resize(empty.size() + PowderReservedBlockSize, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { fresh.SerializeExtraRecord(ar); }), empty);
}

TEST(PowderRecordTest, ListRecordsFollowTheLayout)
{
    CPowder powder;
    // Empty lists write no record at all, not even a head.
    const Bytes none = Store([&](CArchive& ar) {
        powder.SerializeReflectionsRecord(ar);
        powder.SerializeObservedPeaksRecord(ar);
        powder.SerializePeaksRecord(ar);
    });
    EXPECT_TRUE(none.empty());

    powder.dataReflections.Add(StoredReflection(1, 0, 0, 10.5));
    powder.dataReflections.Add(StoredReflection(-1, 2, -3, 33.25));
    CPeakObs obs;
    obs.twoTheta = 12.5f, obs.intensity = 340.0f;
    powder.observedPeaks.Add(obs);
    powder.peakList.Add(StoredPeak(20.0f, 20.05f, 50.0f, 55.0f));
    powder.peakList.Add(StoredPeak(30.0f, -31.5f, -999.0f, 80.0f));  // a 2Theta block from 30 to 31.5

    Bytes reflections;
    Put32(reflections, 369);
    // 8 bytes for the 1 and the count, then 24 per reflection: four 16-bit values and four floats.
    // That makes 56 for two.
    Put32(reflections, 8 + 24 * 2);
    Put32(reflections, 1);
    Put32(reflections, 2);
    for (const CRefl* r : {&powder.dataReflections[0], &powder.dataReflections[1]}) {
        for (int v : {r->h, r->k, r->l, r->multiplicity})
            Put16(reflections, v);
        for (double v : {r->twoThetaObs, r->fObs, r->iObs, r->fwhm})
            PutFloat(reflections, float(v));
    }
    Bytes observed;
    Put32(observed, 370);
    Put32(observed, 16);
    Put32(observed, 1);
    Put32(observed, 1);
    PutFloat(observed, 12.5f);
    PutFloat(observed, 340.0f);
    Bytes peaks;
    Put32(peaks, 371);
    // A peak is four floats, 16 bytes, so two peaks give 40.
    Put32(peaks, 8 + 16 * 2);
    Put32(peaks, 1);
    Put32(peaks, 2);
    for (float v : {20.0f, 20.05f, 50.0f, 55.0f, 30.0f, -31.5f, -999.0f, 80.0f})
        PutFloat(peaks, v);

    EXPECT_EQ(Store([&](CArchive& ar) { powder.SerializeReflectionsRecord(ar); }), reflections);
    EXPECT_EQ(Store([&](CArchive& ar) { powder.SerializeObservedPeaksRecord(ar); }), observed);
    EXPECT_EQ(Store([&](CArchive& ar) { powder.SerializePeaksRecord(ar); }), peaks);

    CPowder read;
    read.peakList.Add(StoredPeak(1, 2, 3, 4));  // replaced by the record
    Load(WithoutHead(reflections), [&](CArchive& ar) { read.SerializeReflectionsRecord(ar); });
    Load(WithoutHead(observed), [&](CArchive& ar) { read.SerializeObservedPeaksRecord(ar); });
    Load(WithoutHead(peaks), [&](CArchive& ar) { read.SerializePeaksRecord(ar); });
    ASSERT_EQ(read.dataReflections.GetSize(), 2);
    const CRefl& r = read.dataReflections[1];
    EXPECT_EQ(r.h, -1);
    EXPECT_EQ(r.l, -3);
    EXPECT_EQ(r.twoThetaObs, 33.25);
    EXPECT_EQ(r.iObs, 100.25);
    // The record stores the observed position, fObs, iObs and fwhm of a reflection. What it leaves
    // out must read as unset, not as zero.
    for (double v : {r.twoThetaCalc, r.d, r.sinSqTheta, r.fCalc, r.iCalc, r.iObsRel, r.iCalcRel})
        EXPECT_EQ(v, -999.0);
    ASSERT_EQ(read.observedPeaks.GetSize(), 1);
    EXPECT_EQ(read.observedPeaks[0].intensity, 340.0f);
    ASSERT_EQ(read.peakList.GetSize(), 2);
    EXPECT_EQ(read.peakList[1].twoThetaObs, -31.5f);
    EXPECT_EQ(read.peakList[1].twoThetaCalc, 30.0f);

    // A stored count of 0 leaves the list as it was.
    Bytes zero;
    Put32(zero, 1);
    Put32(zero, 0);
    // A record with peaks replaced the list above, but a count of 0 must not clear it.
    Load(zero, [&](CArchive& ar) { read.SerializePeaksRecord(ar); });
    EXPECT_EQ(read.peakList.GetSize(), 2);
}

TEST(PowderRecordTest, DamagedCountsFailTheLoad)
{
    using Reader = std::function<void(CPowder&, CArchive&)>;
    const Reader readers[] = {
        [](CPowder& p, CArchive& ar) { p.SerializeReflectionsRecord(ar); },
        [](CPowder& p, CArchive& ar) { p.SerializeObservedPeaksRecord(ar); },
        [](CPowder& p, CArchive& ar) { p.SerializePeaksRecord(ar); },
    };
    // The negative count is refused with genericException. The huge one has to run into the end of
    // the data: at 16 bytes a peak it would claim about 34 GB, so the list cannot be sized from
    // the count before the elements are read.
    for (std::int64_t count : {std::int64_t(-1), std::int64_t(0x7FFFFFF0)}) {
        for (const Reader& read : readers) {
            Bytes bytes;
            Put32(bytes, 1);
            Put32(bytes, count);
            // These four bytes are fewer than one element of the three records needs, which is 24,
            // 8 or 16.
            Put32(bytes, 0);
            CPowder powder;
            try {
                Load(bytes, [&](CArchive& ar) { read(powder, ar); });
                ADD_FAILURE() << "no exception for count " << count;
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, count < 0 ? CArchiveException::genericException : CArchiveException::endOfFile);
            }
        }
    }
    // The settings form followed by -3 makes a damaged snapshot. SerializeObject has to throw on
    // it, but the cause is not checked.
    Bytes snapshot = Store([](CArchive& ar) {
        CPowder powder;
        powder.SerializeSettings(ar, TRUE);
    });
    Put32(snapshot, -3);
    CPowder powder;
    EXPECT_THROW(Load(snapshot, [&](CArchive& ar) { powder.SerializeObject(ar); }), CArchiveException);
}

TEST(PowderTest, ClearingKeepsObservedDataAndSettings)
{
    CPowder powder;
    FillSettings(powder);
    powder.dataReflections.Add(StoredReflection(1, 1, 1, 20));
    powder.uniqueReflections.Add(StoredReflection(1, 1, 0, 15));
    powder.calcReflections.Add(StoredReflection(1, 1, 0, 15));
    powder.peakList.Add(StoredPeak(1, 2, 3, 4));
    powder.assignedPeaks.Add(StoredPeak(1, 2, 3, 4));
    powder.observedPeaks.Add(CPeakObs());
    powder.spareIntensities.Add(CIntens());
    powder.profilePoints.Add(CIntens());
    powder.profileMax = 500;
    powder.rFactor = 7.5f;
    const Bytes settings = SettingsBytes(powder);

    powder.ClearCalculatedData();
    EXPECT_TRUE(powder.uniqueReflections.IsEmpty());
    EXPECT_TRUE(powder.calcReflections.IsEmpty());
    EXPECT_TRUE(powder.spareIntensities.IsEmpty());
    EXPECT_TRUE(powder.profilePoints.IsEmpty());
    EXPECT_EQ(powder.profileMax, -999.0f);
    // The peak list, the assigned peaks and the R-factor outlive the calculated reflections, so a
    // caller that needs them renewed has to see to that separately.
    EXPECT_EQ(powder.dataReflections.GetSize(), 1);
    EXPECT_EQ(powder.peakList.GetSize(), 1);
    EXPECT_EQ(powder.assignedPeaks.GetSize(), 1);
    EXPECT_EQ(powder.observedPeaks.GetSize(), 1);
    EXPECT_EQ(powder.rFactor, 7.5f);
    EXPECT_EQ(SettingsBytes(powder), settings);
}

TEST(PowderTest, SnapshotRestoresEveryField)
{
    CPowder powder;
    FillSettings(powder);
    powder.rFactor = 8.25f;
    powder.reservedValue = 1.5f;
    // This is the last of the 28 bytes, so a block cut short shows.
    powder.reservedBlock[27] = 0xEE;
    powder.profileMax = 1234.5f;
    CPeakObs obs;
    obs.twoTheta = 5.5f;
    powder.observedPeaks.Add(obs);
    powder.peakList.Add(StoredPeak(30.0f, -31.5f, -999.0f, 80.0f));
    powder.assignedPeaks.Add(StoredPeak(10, 10.1f, 5, 6));
    powder.dataReflections.Add(StoredReflection(2, 0, 0, 21.125));
    // 15.0000001 needs double precision; as a float it would come back as 15.
    powder.uniqueReflections.Add(StoredReflection(1, 1, 0, 15.0000001));
    powder.calcReflections.Add(StoredReflection(0, 0, 2, 40.5));
    CIntens point;
    point.twoTheta = 10.0f, point.iObs = 5, point.iCalc = 6, point.iObsRel = 7, point.iCalcRel = 8;
    powder.spareIntensities.Add(point);
    powder.profilePoints.Add(point);
    // A second point gives this list another count than the spare intensities, so a swap of the
    // two lists shows.
    powder.profilePoints.Add(CIntens());

    const Bytes bytes = Store([&](CArchive& ar) { powder.SerializeObject(ar); });
    CPowder read;
    // Loading must replace this entry, not add to it.
    read.dataReflections.Add(StoredReflection(9, 9, 9, 9));
    Load(bytes, [&](CArchive& ar) { read.SerializeObject(ar); });
    // Storing the copy again finds a field that is written but not restored. A field missing from
    // both directions would pass, hence the single checks below.
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeObject(ar); }), bytes);
    EXPECT_EQ(SettingsBytes(read), SettingsBytes(powder));
    EXPECT_EQ(read.rFactor, 8.25f);
    EXPECT_EQ(read.reservedValue, 1.5f);
    EXPECT_EQ(read.reservedBlock[27], 0xEE);
    EXPECT_EQ(read.profileMax, 1234.5f);
    ASSERT_EQ(read.dataReflections.GetSize(), 1);
    EXPECT_EQ(read.dataReflections[0].h, 2);
    // Full precision and the fields the records leave out.
    EXPECT_EQ(read.uniqueReflections[0].twoThetaObs, 15.0000001);
    EXPECT_EQ(read.calcReflections[0].iCalcRel, 995.0);
    EXPECT_EQ(read.assignedPeaks[0].twoThetaObs, 10.1f);
    EXPECT_EQ(read.profilePoints.GetSize(), 2);
    EXPECT_EQ(read.spareIntensities[0].iCalcRel, 8.0f);
}

TEST(PowderElementTest, ReflectionAndPeakForms)
{
    CRefl r = StoredReflection(3, -2, 1, 25.5);
    r.multiplicity = -12;  // merged into an equivalent of multiplicity 12
    // Four 16-bit values and nine floats make 44 bytes. This form has observed and calculated
    // values but not the relative intensities, and it is longer than an entry of record 369, which
    // keeps four of the floats.
    Bytes expected;
    for (int v : {3, -2, 1, -12})
        Put16(expected, v);
    for (double v : {r.twoThetaObs, r.twoThetaCalc, r.sinSqTheta, r.d, r.fObs, r.fCalc, r.iObs, r.iCalc, r.fwhm})
        PutFloat(expected, float(v));
    ASSERT_EQ(expected.size(), 44u);
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar); }), expected);
    CRefl read;
    read.iObsRel = 5;
    Load(expected, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.multiplicity, -12);
    // 25.5 + 0.01 passes through a float, so what is read is 25.51 rounded to float, not the
    // double that was stored.
    EXPECT_EQ(read.twoThetaCalc, double(float(25.51)));
    EXPECT_EQ(read.iObsRel, 5.0);  // not part of the form
    EXPECT_EQ(read.iCalcRel, -999.0);

    CAssignPeak fresh;
    EXPECT_EQ(fresh.twoThetaObs, -999.0f);
    EXPECT_EQ(fresh.lineEnd.y, -999);
    EXPECT_EQ(fresh.pairRect.right, 0);
    // The MFC run-time class query answers CPeak, so it cannot tell the two types apart.
    EXPECT_EQ(fresh.GetRuntimeClass(), RUNTIME_CLASS(CPeak));
    // Building from a CPeak takes over its positions and intensities and leaves the start of the
    // line at -999.
    const CAssignPeak copied(StoredPeak(20, 21, 22, 23));
    EXPECT_EQ(copied.twoThetaCalc, 20.0f);
    EXPECT_EQ(copied.intensityObs, 23.0f);
    EXPECT_EQ(copied.lineStart.x, -999);
}
