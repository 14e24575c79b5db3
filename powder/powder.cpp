/*
 * Sets up a powder pattern from the configuration and stores it in two forms. The record form
 * writes tagged pieces, each with tag, byte length and version, for the settings, three of the
 * lists and the reserved values. The snapshot form, SerializeObject, writes the fields and lists
 * in a row without tags. Both share TransferSettings and the element transfers, so a change to one
 * of those can alter both forms.
 */
#include "powder.h"

#include "model/base/recordfields.h"

#include "model/base/conf.h"

#include <cstring>

IMPLEMENT_SERIAL(CPowder, CObject, 0)

namespace {

constexpr LONG SettingsTag = 368;
// Written as a constant ahead of the data, so it must be kept equal to the bytes of the version
// and of what TransferSettings writes.
constexpr LONG SettingsLength = 116;
constexpr LONG ReflectionsTag = 369;
constexpr LONG ReflectionBytes = 24;
constexpr LONG ObservedPeaksTag = 370;
constexpr LONG ObservedPeakBytes = 8;
constexpr LONG PeaksTag = 371;
constexpr LONG PeakBytes = 16;
constexpr LONG ExtraTag = 372;
constexpr LONG ExtraLength = 36;
constexpr LONG RecordVersion = 1;

// Records 369 to 371: version, count and entries of a fixed size. An empty list writes nothing;
// a stored count of 0 leaves the list as it is.
template <typename T, typename Transfer>
void SerializeListRecord(CArchive& ar, LONG tag, LONG entryBytes, CArray<T>& list, Transfer transfer)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(list.GetSize());
        if (count == 0)
            return;
        // The length counts what follows it: 8 bytes for version and count, then the entries.
        // Three observed peaks give 8 + 3 * 8 = 32.
        ar << tag << LONG(8 + entryBytes * count) << RecordVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            transfer(ar, list[i]);
        return;
    }
    // Loading starts at the version, so the caller must already have read the tag and the length,
    // by which it knows which record this is.
    LONG version;
    ar >> version;
    const LONG count = ReadRecordCount(ar);
    if (count > 0)
        LoadArrayElements(ar, list, count, transfer);
}

void TransferWholeRefl(CArchive& ar, CRefl& r)
{
    r.SerializeWhole(ar);
}

void TransferWholeIntens(CArchive& ar, CIntens& p)
{
    for (float* v : {&p.twoTheta, &p.iObs, &p.iCalc, &p.iObsRel, &p.iCalcRel})
        TransferField(ar, *v);
}

void TransferPeak(CArchive& ar, CPeak& p)
{
    p.Serialize(ar);
}

void TransferObservedPeak(CArchive& ar, CPeakObs& p)
{
    p.Serialize(ar);
}

}  // namespace

CPowder::CPowder() : dataFormat(-1), profileMax(-999.0f), rFactor(-999.0f), reservedValue(-999.0f), reservedBlock{}
{
    // The defaults are copied once, so later changes to the configuration do not reach a pattern
    // that already exists. The casts narrow the values to the stored field sizes.
    const auto& p = theConf.PowderPattern;
    twoThetaMin = p.TwoThetaRange[0];
    twoThetaMax = p.TwoThetaRange[1];
    twoThetaStep = p.TwoThetaStep;
    fwhm = p.HWB;
    baseWidth = p.BaseWidth;
    profileType = SHORT(p.CurrentProfile);
    defaultProfile = SHORT(p.DefaultProfile);
    pvWeight = p.PVWeight;
    background = p.Background;
    radiationCode = SHORT(p.RadiationType);
    radiationElement = SHORT(p.RadiationElement);
    radiationWave = SHORT(p.RadiationWave);
    lambda1 = p.Lambda[0];
    lambda2 = p.Lambda[1];
    radiationRatio = p.RadiationRatio;
    xUnit = SHORT(p.XUnit);
    imax1000 = SHORT(p.Imax1000);
    yScaling = SHORT(p.YScaling);
    intScaling = SHORT(p.IntScaling);
    iObsStyle = SHORT(p.IObs);
    iCalcStyle = SHORT(p.ICalc);
    peakStyle = SHORT(p.Peaks);
    diffHeight = p.DiffHeight;
    backgroundColor = p.BackgroundColor;
    borderColor = p.BorderColor;
    iCalcColor = p.ICalcColor;
    iObsColor = p.IObsColor;
    diffColor = p.DiffColor;
    peakColor = p.PeakColor;
    gridColor = p.GridColor;
    borderThickness = SHORT(p.BorderThickness);
    iCalcThickness = SHORT(p.ICalcThickness);
    iObsThickness = SHORT(p.IObsThickness);
    diffThickness = SHORT(p.DiffThickness);
    peakThickness = SHORT(p.PeakThickness);
    borderFrame = BYTE(p.BorderFrame);
    drawGrid = BYTE(p.DrawGrid);
    hints = BYTE(p.Hints);
    crosshair = BYTE(p.Crosshair);
}

// The observed peaks, the peak list, the assignment and dataReflections stay. profileMax is reset
// together with the profile points, so no maximum outlives them.
void CPowder::ClearCalculatedData()
{
    uniqueReflections.RemoveAll();
    calcReflections.RemoveAll();
    spareIntensities.RemoveAll();
    profilePoints.RemoveAll();
    profileMax = -999.0f;
}

// One sequence serves loading and storing, so the two directions cannot drift apart. The loops
// only group neighbouring fields of one type; the order across them is the stored layout, and a
// moved or added field changes both the settings record and the snapshot.
void CPowder::TransferSettings(CArchive& ar)
{
    TransferField(ar, dataFormat);
    for (float* v : {&twoThetaMin, &twoThetaMax, &twoThetaStep, &fwhm, &baseWidth})
        TransferField(ar, *v);
    TransferField(ar, profileType);
    TransferField(ar, defaultProfile);
    TransferField(ar, pvWeight);
    TransferField(ar, background);
    for (SHORT* v : {&radiationCode, &radiationElement, &radiationWave})
        TransferField(ar, *v);
    for (float* v : {&lambda1, &lambda2, &radiationRatio})
        TransferField(ar, *v);
    for (SHORT* v : {&xUnit, &imax1000, &yScaling, &intScaling, &iObsStyle, &iCalcStyle, &peakStyle})
        TransferField(ar, *v);
    TransferField(ar, diffHeight);
    for (COLORREF* v : {&backgroundColor, &borderColor, &iCalcColor, &iObsColor, &diffColor, &peakColor, &gridColor})
        TransferField(ar, *v);
    for (SHORT* v : {&borderThickness, &iCalcThickness, &iObsThickness, &diffThickness, &peakThickness})
        TransferField(ar, *v);
    for (BYTE* v : {&borderFrame, &drawGrid, &hints, &crosshair})
        TransferField(ar, *v);
}

void CPowder::SerializeSettings(CArchive& ar, BOOL wholeObject)
{
    if (!wholeObject) {
        if (ar.IsStoring()) {
            ar << SettingsTag << SettingsLength << RecordVersion;
        } else {
            LONG version;
            ar >> version;
        }
        TransferSettings(ar);
        return;
    }
    // The snapshot has neither tag nor version here, and adds two values which the settings record
    // leaves out; reservedValue goes into the extra record instead.
    TransferSettings(ar);
    TransferField(ar, rFactor);
    TransferField(ar, reservedValue);
}

void CPowder::SerializeExtraRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << ExtraTag << ExtraLength << RecordVersion << reservedValue;
        ar.Write(reservedBlock, PowderReservedBlockSize);
        return;
    }
    LONG version;
    ar >> version >> reservedValue;
    // A short read is raised as an error, since Read only reports how many bytes it got and the
    // block would otherwise be left partly filled.
    if (ar.Read(reservedBlock, PowderReservedBlockSize) != PowderReservedBlockSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CPowder::SerializeReflectionsRecord(CArchive& ar)
{
    // Reflections use their short form here, which must fill ReflectionBytes for each entry or the
    // written length is wrong. The snapshot uses the whole form.
    SerializeListRecord(ar, ReflectionsTag, ReflectionBytes, dataReflections,
                        [](CArchive& a, CRefl& r) { r.SerializeShort(a); });
}

void CPowder::SerializeObservedPeaksRecord(CArchive& ar)
{
    SerializeListRecord(ar, ObservedPeaksTag, ObservedPeakBytes, observedPeaks, TransferObservedPeak);
}

void CPowder::SerializePeaksRecord(CArchive& ar)
{
    SerializeListRecord(ar, PeaksTag, PeakBytes, peakList, TransferPeak);
}

// Nothing here marks where one list ends and the next begins, so loading depends on the same order
// as storing. Unlike the records, this also holds the assignment and the calculated lists, so a
// restored pattern needs no new calculation to have them.
void CPowder::SerializeObject(CArchive& ar)
{
    SerializeSettings(ar, TRUE);
    TransferArray(ar, observedPeaks, TransferObservedPeak);
    TransferArray(ar, peakList, TransferPeak);
    TransferArray(ar, assignedPeaks, TransferPeak);
    TransferArray(ar, dataReflections, TransferWholeRefl);
    TransferArray(ar, uniqueReflections, TransferWholeRefl);
    TransferArray(ar, calcReflections, TransferWholeRefl);
    TransferArray(ar, spareIntensities, TransferWholeIntens);
    TransferArray(ar, profilePoints, TransferWholeIntens);
    // Not named by the record forms, but a snapshot restores every field.
    TransferField(ar, profileMax);
    if (ar.IsStoring())
        ar.Write(reservedBlock, PowderReservedBlockSize);
    else if (ar.Read(reservedBlock, PowderReservedBlockSize) != PowderReservedBlockSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}
