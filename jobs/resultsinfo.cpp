/*
 * Stores, loads, copies and measures the result of one run, and converts its dates to and from
 * calendar parts. SerializeData serves both directions: the archive decides whether the Transfer
 * helpers read or write, so the order of calls there is the stored format. Its flag picks between
 * a record form and a whole-object form that also keeps the date status and the occupancies.
 * GetStoredSize repeats the layout of the record form by hand, so the two must change together.
 * Dates are day counts from 30 December 1899, converted through day numbers counted from 1970.
 */
#include "resultsinfo.h"

#include "model/base/recordfields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CDiff42ResultsInfo, CObject, 0)

namespace {

constexpr int MaxStoredLineLength = 0xFFFE;  // its length + 1 must fit the 16-bit length word
// Sum of the fields SerializeData moves between the comment and the pairs: 22 bytes from runNumber
// to rank, 28 for seven floats, 8 for four SHORTs, 16 for the four cost floats, 24 for the cell, 4
// for the space group code and 16 for its symbol.
constexpr int FixedBlockBytes = 118;
constexpr int PairBytes = 64;
constexpr int ScatteringBlockBytes = 76;
constexpr int StepBytes = 20;
constexpr int AtomBytes = 24;
constexpr int ConnBytes = 16;
constexpr int ReflectionBytes = 44;

void TransferStep(CArchive& ar, tagDIFF42STEPINFO& s)
{
    TransferField(ar, s.stepNumber);
    for (float* v : {&s.cost, &s.controlParameter, &s.rFactor, &s.percentFinished})
        TransferField(ar, *v);
}

void TransferAtom(CArchive& ar, tagDIFF42RESULTPARM& a)
{
    TransferField(ar, a.element);
    TransferField(ar, a.multiplicity);
    TransferField(ar, a.wyckoff);
    TransferField(ar, a.siteFlags);
    for (float* v : {&a.charge, &a.x, &a.y, &a.z})
        TransferField(ar, *v);
    TransferField(ar, a.rigidBody);
}

void TransferConn(CArchive& ar, tagDIFF42RESULTCONN& c)
{
    TransferField(ar, c.firstAtom);
    TransferField(ar, c.secondField);
    TransferField(ar, c.secondAtom);
    TransferField(ar, c.translation);
    TransferField(ar, c.lastHeadByte);
}

void TransferScatteringBlock(CArchive& ar, ScatteringFactorBlock& block)
{
    TransferField(ar, block.element);
    TransferField(ar, block.charge);
    for (double& c : block.coefficients)
        TransferField(ar, c);
}

// The record form holds only the 8-byte date, so a date loaded from it is marked valid whatever
// status the object held before.
void TransferDate(CArchive& ar, RunDateTime& time, BOOL wholeObject)
{
    TransferField(ar, time.date);
    if (wholeObject)
        TransferField(ar, time.status);
    else if (ar.IsLoading())
        time.status = RunDateTime::valid;
}

int StoredLineLength(const CString& line)
{
    return std::min(line.GetLength(), MaxStoredLineLength);
}

// uint16 length + 1, then the line and its zero byte unless it is empty.
void TransferProtocolLine(CArchive& ar, CString& line)
{
    if (ar.IsStoring()) {
        const int length = StoredLineLength(line);
        // The stored number counts the closing zero, so an empty line writes 1 and nothing after
        // it, while abc writes 4, its three letters and a zero.
        ar << WORD(length + 1);
        if (length > 0) {
            ar.Write(line.GetString(), UINT(length));
            ar << BYTE(0);
        }
        return;
    }
    WORD stored;
    ar >> stored;
    line = stored > 1 ? ReadTextBytes(ar, stored) : CString();
}

// uint32 length + 1, then the text and its zero byte unless it is empty.
void TransferCountedText(CArchive& ar, CString& text)
{
    if (ar.IsStoring()) {
        ar << LONG(text.GetLength() + 1);
        if (!text.IsEmpty())
            ar.Write(text.GetString(), UINT(text.GetLength() + 1));
        return;
    }
    const LONG count = ReadRecordCount(ar);
    text = count > 1 ? ReadTextBytes(ar, count) : CString();
}

// A plain function, so that both branches of the choice in SerializeData have the same function
// type.
void TransferString(CArchive& ar, CString& text)
{
    TransferField(ar, text);
}

}  // namespace

CDiff42ResultsInfo::CDiff42ResultsInfo()
    : runNumber(0), startRun(0), kind(0), reflectionListKind(-1), paretoParameter(-999.0f), optSpeed(-999), seed(-999),
      reservedRank(-1), rank(-1), rankingKey(-999.0f), wavelength(-999.0f), background(-999.0f), twoThetaMin(-999.0f),
      twoThetaMax(-999.0f), twoThetaResolution(-999.0f), tLimit(-999.0f), potentialKind(-999), radiationCode(-999),
      ewaldFlag(0), endReason(-1), scatteringFactors{}, scatteringCount(0), totalCost(-999.0f), twoBodyEnergy(-999.0f),
      rFactor(-999.0f), bestTempFactor(-999.0f), cell{-999.0f, -999.0f, -999.0f, -999.0f, -999.0f, -999.0f},
      spaceGroupCode(0), spaceGroupSymbol{}
{
}

// The copy constructor also goes through here, so a field added to the class but not to this list
// would keep its unset default in a copied object.
CDiff42ResultsInfo& CDiff42ResultsInfo::operator=(const CDiff42ResultsInfo& other)
{
    if (this == &other)
        return *this;
    protocolLines.Copy(other.protocolLines);
    startTime = other.startTime;
    endTime = other.endTime;
    comment = other.comment;
    runNumber = other.runNumber;
    startRun = other.startRun;
    kind = other.kind;
    reflectionListKind = other.reflectionListKind;
    paretoParameter = other.paretoParameter;
    optSpeed = other.optSpeed;
    seed = other.seed;
    reservedRank = other.reservedRank;
    rank = other.rank;
    rankingKey = other.rankingKey;
    wavelength = other.wavelength;
    background = other.background;
    twoThetaMin = other.twoThetaMin;
    twoThetaMax = other.twoThetaMax;
    twoThetaResolution = other.twoThetaResolution;
    tLimit = other.tLimit;
    potentialKind = other.potentialKind;
    radiationCode = other.radiationCode;
    ewaldFlag = other.ewaldFlag;
    endReason = other.endReason;
    pairs.Copy(other.pairs);
    std::copy_n(other.scatteringFactors, MaxResultScatteringFactors, scatteringFactors);
    scatteringCount = other.scatteringCount;
    totalCost = other.totalCost;
    twoBodyEnergy = other.twoBodyEnergy;
    rFactor = other.rFactor;
    bestTempFactor = other.bestTempFactor;
    steps.Copy(other.steps);
    std::copy_n(other.cell, 6, cell);
    spaceGroupCode = other.spaceGroupCode;
    std::memcpy(spaceGroupSymbol, other.spaceGroupSymbol, ResultSymbolSize);
    atoms.Copy(other.atoms);
    occupancies.Copy(other.occupancies);
    connectivity.Copy(other.connectivity);
    rigidBodies.Copy(other.rigidBodies);
    reflections.Copy(other.reflections);
    return *this;
}

void CDiff42ResultsInfo::SerializeData(CArchive& ar, BOOL wholeObject)
{
    TransferArray(ar, protocolLines, wholeObject ? TransferString : TransferProtocolLine);
    TransferDate(ar, startTime, wholeObject);
    TransferDate(ar, endTime, wholeObject);
    if (wholeObject)
        TransferField(ar, comment);
    else
        TransferCountedText(ar, comment);

    for (SHORT* v : {&runNumber, &startRun, &kind, &reflectionListKind})
        TransferField(ar, *v);
    TransferField(ar, paretoParameter);
    TransferField(ar, optSpeed);
    TransferField(ar, seed);
    TransferField(ar, reservedRank);
    TransferField(ar, rank);
    for (float* v : {&rankingKey, &wavelength, &background, &twoThetaMin, &twoThetaMax, &twoThetaResolution, &tLimit})
        TransferField(ar, *v);
    for (SHORT* v : {&potentialKind, &radiationCode, &ewaldFlag, &endReason})
        TransferField(ar, *v);
    for (float* v : {&totalCost, &twoBodyEnergy, &rFactor, &bestTempFactor})
        TransferField(ar, *v);
    for (float& v : cell)
        TransferField(ar, v);
    TransferField(ar, spaceGroupCode);
    if (ar.IsStoring())
        ar.Write(spaceGroupSymbol, ResultSymbolSize);
    else if (ar.Read(spaceGroupSymbol, ResultSymbolSize) != ResultSymbolSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // A loaded symbol may fill all 16 bytes, so the last one is forced to zero before anything
    // reads it as a string.
    spaceGroupSymbol[ResultSymbolSize - 1] = 0;

    TransferArray(ar, pairs, [](CArchive& a, CDiff42AtomTypePair& p) { p.Serialize(a); });

    // A result holds at most 16 blocks; a larger stored count is a damaged record.
    TransferField(ar, scatteringCount);
    // The check has to come before the loop, which indexes the fixed array with this count.
    // Setting it to 0 before the throw leaves no count that GetStoredSize or the report could
    // follow past the end.
    if (scatteringCount < 0 || scatteringCount > MaxResultScatteringFactors) {
        scatteringCount = 0;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    for (int i = 0; i < scatteringCount; ++i)
        TransferScatteringBlock(ar, scatteringFactors[i]);

    TransferArray(ar, steps, TransferStep);
    TransferArray(ar, atoms, TransferAtom);
    // The record form passes over the occupancies, and loading it leaves whatever the array held
    // before.
    if (wholeObject)
        TransferArray(ar, occupancies, [](CArchive& a, float& v) { TransferField(a, v); });
    TransferArray(ar, connectivity, TransferConn);
    TransferArray(ar, rigidBodies, [](CArchive& a, CDiff42Rigid& r) { r.Serialize(a); });
    if (wholeObject)
        TransferArray(ar, reflections, [](CArchive& a, CRefl& r) { r.SerializeWhole(a); });
    else
        TransferArray(ar, reflections, [](CArchive& a, CRefl& r) { r.Serialize(a); });
}

int CDiff42ResultsInfo::GetStoredSize() const
{
    // The 4 is the count stored in front of an array. Two protocol lines, ab and an empty one, add
    // 2 + 3 and 2 bytes, so the whole section takes 11.
    int size = 4;
    for (INT_PTR i = 0; i < protocolLines.GetSize(); ++i) {
        const int length = StoredLineLength(protocolLines[i]);
        size += 2 + (length > 0 ? length + 1 : 0);
    }
    size += 8 + 8;
    size += 4 + (comment.IsEmpty() ? 0 : comment.GetLength() + 1);
    size += FixedBlockBytes;
    size += 4 + PairBytes * int(pairs.GetSize());
    size += 2 + ScatteringBlockBytes * scatteringCount;
    size += 4 + StepBytes * int(steps.GetSize());
    size += 4 + AtomBytes * int(atoms.GetSize());
    size += 4 + ConnBytes * int(connectivity.GetSize());
    size += 4;
    for (INT_PTR i = 0; i < rigidBodies.GetSize(); ++i)
        size += rigidBodies[i].GetStoredSize();
    size += 4 + ReflectionBytes * int(reflections.GetSize());
    return size;
}

namespace {

// Days from 1 March of year 0 style civil counting (proleptic Gregorian) to 1970-01-01 = 0.
long long DaysFromCivil(long long y, int m, int d)
{
    // The year is taken to start in March, which puts a leap day at its very end; January and
    // February therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // The fraction gives the days before the month, counted from 1 March: April has (153 * 1 + 2)
    // / 5 = 31, May (153 * 2 + 2) / 5 = 61.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1 January 1970 the sum is 4 * 146097 + 135080 =
    // 719468, which leaves 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

const long long OleEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

RunDateTime MakeRunDateTime(int year, int month, int day, int hour, int minute, int second)
{
    RunDateTime time;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        time.status = RunDateTime::invalid;
        return time;
    }
    // The time of day is added forwards, also before the epoch: 1 January 1900 06:00 gives 2.25,
    // and 29 December 1899 06:00 gives -1 + 0.25 = -0.75.
    time.date = double(DaysFromCivil(year, month, day) - OleEpoch) + (hour * 3600 + minute * 60 + second) / 86400.0;
    return time;
}

void SplitRunDateTime(const RunDateTime& time, int parts[6])
{
    // Whole days, then the time of day counted forwards, as MakeRunDateTime adds them; a date
    // far outside the years it makes is taken as the epoch.
    const double date = std::isfinite(time.date) && std::fabs(time.date) < 4.0e6 ? time.date : 0.0;
    // Rounding the whole date to seconds first lets a fraction just short of a full minute or day
    // carry over, instead of giving a part of 60.
    const long long seconds = std::llround(date * 86400.0);
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // For a negative date the remainder is negative too: -0.75 gives 0 days and -64800 seconds,
    // which becomes day -1 and 21600 seconds, 06:00 on 29 December 1899.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilFromDays(days + OleEpoch, parts[0], parts[1], parts[2]);
    parts[3] = int(rest / 3600);
    parts[4] = int(rest / 60 % 60);
    parts[5] = int(rest % 60);
}
