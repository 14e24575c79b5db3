/*
 * Recognises the layout of a diffraction text file, reads its reflections or peaks and loads them
 * into a powder pattern. DetectDiffractionFormat and GetDiffractionFileFormat give a layout code,
 * and ReadDiffractionFile hands the lines to the reader for that code. The readers share a
 * Reading, which checks values, counts refused lines and carries a result code. After reading,
 * reflections are sorted and merged by symmetry, then peaks are joined by position, and scaling
 * comes last because both steps change intensities. LoadDiffractionData runs this for a CPowder,
 * and ReportDiffractionReadResult turns the code into a message.
 */
#include "diffractiondata.h"

#include "angles.h"
#include "peakassignment.h"
#include "powder.h"
#include "reflectionlist.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Marks a missing value in doubles and floats alike: -999 is exact in single precision, so a value
// stored as float still compares equal to float(Unset). UnsetIndex is the same mark for indices.
constexpr double Unset = -999.0;
constexpr SHORT UnsetIndex = -999;
constexpr int MaxCifWords = 12;
constexpr double SameSpacing = 0.0001;
constexpr double SamePosition = 0.0001;

CString Trimmed(const CString& line)
{
    CString t = line;
    t.Trim();
    return t;
}

CString LeftTrimmed(const CString& line)
{
    CString t = line;
    t.TrimLeft();
    return t;
}

CString Lower(const CString& line)
{
    CString t = line;
    t.MakeLower();
    return t;
}

bool BeginsWith(const CString& text, const char* prefix)
{
    return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

bool Contains(const CString& text, const char* part)
{
    return text.Find(part) >= 0;
}

// Formatted input of blank-separated fields, as the C library reads them: kinds holds 'd' for
// an integer, 'f' for a single-precision and 'g' for a double-precision number, '*' for a word
// that is passed over. Returns the number of values stored; a field that does not read, or a
// single-precision number that is not finite, ends the scan. A double-precision field stores
// infinities and NaN as read, so that the readers refuse them by their range checks.
int Scan(const char* text, const char* kinds, double* out)
{
    // The count includes only stored values, so a passed-over word adds nothing. An integer field
    // stops at a decimal point: 10.5 read as two integers gives 10 and then fails at .5, which
    // keeps rows of decimal numbers out of the layouts that start with three integers.
    int stored = 0;
    for (const char* kind = kinds; *kind; ++kind) {
        int used = -1;
        if (*kind == 'd') {
            int value;
            if (std::sscanf(text, " %d%n", &value, &used) != 1 || used < 0)
                break;
            out[stored++] = value;
        } else if (*kind == 'f') {
            float value;
            if (std::sscanf(text, " %f%n", &value, &used) != 1 || used < 0 || !std::isfinite(value))
                break;
            out[stored++] = value;
        } else if (*kind == 'g') {
            double value;
            if (std::sscanf(text, " %lf%n", &value, &used) != 1 || used < 0)
                break;
            out[stored++] = value;
        } else {
            if (std::sscanf(text, " %*s%n", &used) != 0 || used < 0)
                break;
        }
        text += used;
    }
    return stored;
}

int ScanCount(const CString& line, const char* kinds)
{
    double values[8];
    return Scan(line.GetString(), kinds, values);
}

// The physical ranges of the values read; NaN fails each.
bool UsablePosition(double twoTheta)
{
    return twoTheta > 0 && twoTheta < 180;
}

bool UsableSpacing(double d)
{
    // The upper limit keeps the value finite when it is later narrowed to float.
    return d > 0 && d <= FLT_MAX;
}

bool UsableAmount(double v)
{
    return v >= 0 && v <= FLT_MAX;
}

bool UsableSquare(double v)
{
    return std::fabs(v) <= FLT_MAX;
}

SHORT IndexValue(double v)
{
    // The range is tested before the cast, since casting a double that does not fit is undefined.
    // NaN fails the test too, and an unset -999 lies inside the range and comes out as UnsetIndex.
    return v >= -32768 && v <= 32767 ? SHORT(v) : UnsetIndex;
}

// The 2Theta of a spacing, unset when lambda / 2d lies outside [-1, 1] or either is not above 0.
double TwoThetaOfSpacing(double lambda, double d)
{
    if (!(lambda > 0) || !(d > 0))
        return Unset;
    // With lambda 1 and d 1 the sine is 0.5 and the position 60 degrees; with lambda 1.54 and d
    // 0.7 it is 1.1, which no angle has, so the result is unset.
    const double s = lambda / (2 * d);
    return s <= 1 ? 2 * std::asin(s) * DegreesPerRadian : Unset;
}

double SpacingOfTwoTheta(double lambda, double twoTheta)
{
    // The reverse of TwoThetaOfSpacing: 60 degrees at lambda 1 gives a spacing of 1. An unset
    // position stays unset, as the sine of -499.5 degrees is about -0.65 and fails the test below.
    const double s = std::sin(twoTheta / 2 * RadiansPerDegree);
    return s > 0 && lambda > 0 ? lambda / (2 * s) : Unset;
}

// The words of a line split at blanks and tabs.
std::vector<CString> Words(const CString& text)
{
    std::vector<CString> words;
    const char* p = text.GetString();
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        if (p > start)
            words.emplace_back(CString(std::string(start, p).c_str()));
    }
    return words;
}

int FindLine(const CStringArray& lines, INT_PTR from, bool (*matches)(const CString&))
{
    for (INT_PTR i = std::max<INT_PTR>(from, 0); i < lines.GetSize(); ++i)
        if (matches(lines[i]))
            return int(i);
    return -1;
}

CRefl ReflectionFromIndices(const double* v)
{
    CRefl r;
    r.h = IndexValue(v[0]);
    r.k = IndexValue(v[1]);
    r.l = IndexValue(v[2]);
    return r;
}

// What one reading works on. The lists are references to the caller's, so a reader's additions
// land there directly, while skips and result are copied out after the reader returns. A result of
// 0 means nothing to report; the readers set negative codes, and these may stand beside data that
// were read.
struct Reading {
    CArray<CRefl>& reflections;
    CArray<CPeakObs>& peaks;
    const CStringArray& lines;
    const CCell* cell;
    float wavelength;
    int lpMode;
    BYTE options;
    CArray<CPeakD2ThInt>* imported;
    DiffractionReadSkips skips;
    int result = 0;

    // Each check counts the line it refuses.
    bool Position(double twoTheta) { return UsablePosition(twoTheta) || Refuse(skips.position); }
    bool Spacing(double d) { return UsableSpacing(d) || Refuse(skips.position); }
    bool Amount(double v) { return UsableAmount(v) || Refuse(skips.amount); }
    // F^2 of measured data may be a little negative.
    bool Square(double v) { return UsableSquare(v) || Refuse(skips.amount); }
    // A value that may be missing: unset passes.
    bool PositionOrUnset(double twoTheta) { return twoTheta == Unset || Position(twoTheta); }
    bool SpacingOrUnset(double d) { return d == Unset || Spacing(d); }
    bool AmountOrUnset(double v) { return v == Unset || Amount(v); }
    void Unreadable() { ++skips.unreadable; }

    // Returning false lets a check end in a call of Refuse and still give its verdict. The readers
    // stop at the first failing check, so a line with a bad position and a bad amount is counted
    // once, under position.
    static bool Refuse(int& count)
    {
        ++count;
        return false;
    }

    void AddPeak(double twoTheta, double intensity)
    {
        CPeakObs p;
        p.twoTheta = float(twoTheta);
        p.intensity = float(intensity);
        peaks.Add(p);
    }
};

// Reads the lines after the first one containing peaklist, in any case. The fields are d, 2Theta,
// relative intensity, intensity, width, h, k and l, and a line may stop early.
void ReadPeakList(Reading& in)
{
    const int start = FindLine(in.lines, 0, [](const CString& l) { return Contains(Lower(l), "peaklist"); });
    if (start < 0) {
        in.result = -1;
        return;
    }
    for (INT_PTR i = start + 1; i < in.lines.GetSize(); ++i) {
        const CString line = Trimmed(in.lines[i]);
        if (line.IsEmpty() || BeginsWith(line, "!"))
            continue;
        double v[8];
        std::fill(v, v + 8, Unset);
        const int n = Scan(line.GetString(), "gggggddd", v);
        if (n == 0) {
            in.Unreadable();
            continue;
        }
        if (!in.SpacingOrUnset(v[0]) || !in.PositionOrUnset(v[1]) || !in.AmountOrUnset(v[2]) ||
            !in.AmountOrUnset(v[3]) || !in.AmountOrUnset(v[4]))
            continue;
        // A short line is still added, but it leaves a code: -2 when the intensities are missing,
        // -3 when only the relative one was read. A later full line does not clear it.
        if (n <= 2)
            in.result = -2;
        else if (n == 3)
            in.result = -3;
        CRefl r;
        r.d = v[0];
        r.twoThetaObs = v[1];
        r.iObsRel = v[2];
        r.iObs = v[3];
        r.fwhm = v[4];
        r.h = IndexValue(v[5]);
        r.k = IndexValue(v[6]);
        r.l = IndexValue(v[7]);
        in.reflections.Add(r);
    }
}

void ReadEngineReflections(Reading& in)
{
    for (INT_PTR i = 1; i < in.lines.GetSize(); ++i) {
        double v[7];
        if (Scan(in.lines[i].GetString(), "ddddggg", v) != 7) {
            if (!Trimmed(in.lines[i]).IsEmpty())
                in.Unreadable();
            continue;
        }
        if (!in.Spacing(v[4]) || !in.Amount(v[5]) || !in.Amount(v[6]))
            continue;
        CRefl r = ReflectionFromIndices(v);
        r.multiplicity = IndexValue(v[3]);
        r.d = v[4];
        r.fCalc = v[5];
        r.fObs = v[6];
        if (in.cell)
            r.CalcGeometry(in.wavelength, in.cell, -999, in.lpMode);
        in.reflections.Add(r);
    }
}

void ReadSifLines(Reading& in)
{
    for (INT_PTR i = 0; i < in.lines.GetSize(); ++i) {
        const CString line = Trimmed(in.lines[i]);
        if (Lower(line.Left(4)) != "pdif")
            continue;
        double v[5];
        if (Scan(line.GetString(), "*ggddd", v) != 5) {
            in.Unreadable();
            continue;
        }
        // The spacing is multiplied by ten both for the check and for the store, so 0.3135 in the
        // file is kept as 3.135. The position follows from it and stays unset without a
        // wavelength.
        if (!in.Spacing(v[0] * 10) || !in.Amount(v[1]))
            continue;
        CRefl r = ReflectionFromIndices(v + 2);
        r.d = v[0] * 10;
        r.iObs = v[1];
        r.twoThetaObs = TwoThetaOfSpacing(in.wavelength, r.d);
        in.reflections.Add(r);
    }
}

void ReadPeaksSection(Reading& in)
{
    const int start = FindLine(in.lines, 0, [](const CString& l) { return Trimmed(l).CompareNoCase("Peaks,/") == 0; });
    if (start < 0) {
        in.result = -1;
        return;
    }
    for (INT_PTR i = start + 1; i < in.lines.GetSize(); ++i) {
        const CString line = Trimmed(in.lines[i]);
        if (line == "/")
            break;
        if (line.IsEmpty())
            continue;
        double v[2] = {Unset, Unset};
        Scan(line.GetString(), "gg", v);
        if (in.PositionOrUnset(v[0]) && in.AmountOrUnset(v[1]))
            in.AddPeak(v[0], v[1]);
    }
}

// The words of an IDF value line: inside the outer parentheses when it has them.
std::vector<CString> IdfWords(const CString& line)
{
    const int open = line.Find('(');
    if (open < 0)
        return Words(line);
    const int close = line.ReverseFind(')');
    return Words(close > open ? line.Mid(open + 1, close - open - 1) : line.Mid(open + 1));
}

double LeadingNumber(const CString& word)
{
    // An unreadable word gives 0 instead of dropping out, so the words after it keep their places.
    // As a position, 0 is refused later by the range check.
    double v;
    return Scan(word.GetString(), "g", &v) == 1 ? v : 0.0;
}

void ReadIdfReflections(Reading& in)
{
    const int refl = FindLine(in.lines, 0, [](const CString& l) { return Trimmed(l).CompareNoCase("[REFL]") == 0; });
    if (refl < 0 || refl + 1 >= in.lines.GetSize()) {
        in.result = -1;
        return;
    }
    std::vector<double> positions;
    for (const CString& word : IdfWords(in.lines[refl + 1]))
        positions.push_back(LeadingNumber(word));
    std::vector<double> intensities(positions.size(), Unset);
    const int skal =
        FindLine(in.lines, refl + 2, [](const CString& l) { return Trimmed(l).CompareNoCase("[SKAL]") == 0; });
    if (skal >= 0 && skal + 1 >= in.lines.GetSize())
        in.result = -1;
    else if (skal >= 0) {
        const std::vector<CString> words = IdfWords(in.lines[skal + 1]);
        for (size_t i = 0; i < words.size() && i < positions.size(); ++i)
            intensities[i] = LeadingNumber(words[i]);
    }
    // The intensities pair with the positions by their order, so a peak is refused only now.
    for (size_t i = 0; i < positions.size(); ++i)
        if (in.Position(positions[i]) && in.AmountOrUnset(intensities[i]))
            in.AddPeak(positions[i], intensities[i]);
}

enum class CifColumn { None, TwoTheta, Spacing, Intensity, Width, H, K, L, FSquared };

CifColumn CifColumnOfTag(const CString& tag)
{
    struct Entry {
        const char* tag;
        CifColumn column;
    };
    static const Entry tags[] = {
        {"_pd_peak_2theta_centroid", CifColumn::TwoTheta},
        {"_pd_peak_d_spacing", CifColumn::Spacing},
        {"_pd_peak_intensity", CifColumn::Intensity},
        {"_pd_refln_i100_meas", CifColumn::Intensity},
        {"_pd_peak_width_2theta", CifColumn::Width},
        {"_pd_refln_index_h", CifColumn::H},
        {"_refln_index_h", CifColumn::H},
        {"_pd_refln_index_k", CifColumn::K},
        {"_refln_index_k", CifColumn::K},
        {"_pd_refln_index_l", CifColumn::L},
        {"_refln_index_l", CifColumn::L},
        {"_refln_F_squared_meas", CifColumn::FSquared},
    };
    for (const Entry& e : tags)
        if (tag == e.tag)
            return e.column;
    return CifColumn::None;
}

// A data word: its leading number, unset when it is missing, "?", "." or no number.
double CifValue(const std::vector<CString>& words, size_t column, const char* kind)
{
    if (column >= words.size() || column >= size_t(MaxCifWords) || words[column] == "?" || words[column] == ".")
        return Unset;
    double v;
    return Scan(words[column].GetString(), kind, &v) == 1 ? v : Unset;
}

// Finds the first _pd_peak_ tag, or else the first _pd_refln_ tag, goes back to the loop_ line
// above it, collects the tags of that loop as columns and then reads its data lines up to the next
// tag or loop_.
void ReadCifLoop(Reading& in)
{
    int found = FindLine(in.lines, 0, [](const CString& l) { return BeginsWith(LeftTrimmed(l), "_pd_peak_"); });
    if (found < 0)
        found = FindLine(in.lines, 0, [](const CString& l) { return BeginsWith(LeftTrimmed(l), "_pd_refln_"); });
    if (found < 0) {
        in.result = -1;
        return;
    }
    INT_PTR i = 0;
    for (int j = found; j >= 0; --j)
        if (BeginsWith(LeftTrimmed(in.lines[j]), "loop_")) {
            i = j + 1;
            break;
        }
    std::vector<CifColumn> columns;
    for (; i < in.lines.GetSize(); ++i) {
        const CString line = Trimmed(in.lines[i]);
        if (line.IsEmpty())
            continue;
        if (!BeginsWith(line, "_"))
            break;
        // A tag with no meaning here still takes a place as None, so that column c of the tags
        // matches word c of the data lines.
        columns.push_back(CifColumnOfTag(line));
    }
    for (; i < in.lines.GetSize(); ++i) {
        const CString line = Trimmed(in.lines[i]);
        if (BeginsWith(line, "_") || line == "loop_")
            break;
        if (line.IsEmpty())
            continue;
        std::vector<CString> words = Words(line);
        if (words.size() > size_t(MaxCifWords))
            words.resize(MaxCifWords);
        CRefl r;
        for (size_t c = 0; c < columns.size(); ++c) {
            switch (columns[c]) {
            case CifColumn::TwoTheta:
                r.twoThetaObs = CifValue(words, c, "g");
                break;
            case CifColumn::Spacing:
                r.d = CifValue(words, c, "g");
                break;
            case CifColumn::Intensity:
                r.iObs = CifValue(words, c, "g");
                break;
            case CifColumn::Width:
                r.fwhm = CifValue(words, c, "g");
                break;
            case CifColumn::H:
                r.h = IndexValue(CifValue(words, c, "d"));
                break;
            case CifColumn::K:
                r.k = IndexValue(CifValue(words, c, "d"));
                break;
            case CifColumn::L:
                r.l = IndexValue(CifValue(words, c, "d"));
                break;
            case CifColumn::FSquared:
                r.fObs = CifValue(words, c, "g");
                break;
            case CifColumn::None:
                break;
            }
        }
        if (!in.PositionOrUnset(r.twoThetaObs) || !in.SpacingOrUnset(r.d) || !in.AmountOrUnset(r.iObs) ||
            !in.AmountOrUnset(r.fwhm) || !(r.fObs == Unset || in.Square(r.fObs)))
            continue;
        // A missing position is derived in two steps: first the spacing from the indices and the
        // cell when the file gives none, then 2Theta from the spacing. The three indices must all
        // be set, or the spacing stays unset too.
        if (r.twoThetaObs == Unset) {
            if (r.d == Unset && r.h != UnsetIndex && r.k != UnsetIndex && r.l != UnsetIndex && in.cell)
                r.d = in.cell->GetDSpacing(r.h, r.k, r.l);
            if (r.d != Unset && in.wavelength != float(Unset))
                r.twoThetaObs = TwoThetaOfSpacing(in.wavelength, r.d);
        }
        in.reflections.Add(r);
    }
}

// Reads lines of h, k, l and one value, with a sigma as fifth field in formats 72 and 73. Formats
// 67 and 72 hold squares, 74 holds intensities, and the values of 69 and 73 go into fObs
// unchanged.
void ReadHklList(Reading& in, int format, const CSymmetry* symmetry)
{
    for (INT_PTR i = 0; i < in.lines.GetSize(); ++i) {
        const CString line = Trimmed(in.lines[i]);
        if (line.IsEmpty() || BeginsWith(line, "#"))
            continue;
        double v[5];
        // The sigma is checked but not stored. A line ending after the fourth word passes as sigma
        // 0, while a fifth word such as abc becomes NaN, which Amount refuses and counts.
        const bool sigma = format == 72 || format == 73;
        const int n = Scan(line.GetString(), sigma ? "dddgg" : "dddg", v);
        if (n < 4) {
            in.Unreadable();
            continue;
        }
        if (!(format == 67 || format == 72 ? in.Square(v[3]) : in.Amount(v[3])))
            continue;
        // A fifth word that is no number is a sigma that cannot be read.
        if (sigma && !in.Amount(n == 5 ? v[4] : Words(line).size() > 4 ? NAN : 0))
            continue;
        // A square may be slightly negative, so the root is taken of its size: -4 in format 72
        // gives an fObs of 2.
        CRefl r = ReflectionFromIndices(v);
        if (format == 67 || format == 72)
            r.fObs = std::sqrt(std::fabs(v[3]));
        else if (format == 74)
            r.iObs = v[3];
        else
            r.fObs = v[3];
        if (in.cell)
            r.CalcGeometry(in.wavelength, in.cell, symmetry ? 1 : -999, in.lpMode);
        in.reflections.Add(r);
    }
}

void ReadTwoThetaRanges(Reading& in, int format)
{
    // Format 80 starts with a title line and has four columns, of which the third is passed over;
    // both formats therefore store three values. The peak goes to the middle of its range, so 20.0
    // to 20.4 gives 20.2.
    for (INT_PTR i = format == 80 ? 1 : 0; i < in.lines.GetSize(); ++i) {
        const CString line = LeftTrimmed(in.lines[i]);
        if (line.IsEmpty())
            continue;
        double v[3];
        if (Scan(line.GetString(), format == 80 ? "gg*g" : "ggg", v) < 3)
            in.Unreadable();
        else if (in.Position(v[0]) && in.Position(v[1]) && in.Amount(v[2]))
            in.AddPeak((v[0] + v[1]) / 2, v[2]);
    }
}

void ReadTwoColumns(Reading& in, int format)
{
    // Each pair of option bits selects what happens to a doubtful row: neither bit keeps it
    // silently, the skip bit alone drops it and sets a code, and with the report bit set it is
    // kept and a code is set.
    const int zeroBits = in.options & (ReadReportZeroIntensity | ReadSkipZeroIntensity);
    const int spacingBits = in.options & (ReadReportUnconvertible | ReadSkipUnconvertible);
    for (INT_PTR i = 0; i < in.lines.GetSize(); ++i) {
        const CString line = LeftTrimmed(in.lines[i]);
        double v[2];
        if (line.IsEmpty())
            continue;
        if (Scan(line.GetString(), "gg", v) != 2) {
            in.Unreadable();
            continue;
        }
        const double x = v[0], intensity = v[1];
        if (!(format == 70 ? in.Spacing(x) : in.Position(x)) || !in.Amount(intensity))
            continue;
        if (intensity <= 0 && zeroBits) {
            // The codes about spacings, -10 and -11, outrank those about zero intensities and are
            // not overwritten here.
            if (in.result != -10 && in.result != -11)
                in.result = -12;
            if (zeroBits == ReadSkipZeroIntensity) {
                if (in.result == -12)
                    in.result = -13;
                continue;
            }
        }
        double twoTheta, d;
        if (format == 70) {
            d = x;
            twoTheta = TwoThetaOfSpacing(in.wavelength, x);
            if (twoTheta == Unset && spacingBits) {
                in.result = -10;
                if (spacingBits == ReadSkipUnconvertible) {
                    in.result = -11;
                    continue;
                }
            }
        } else {
            twoTheta = x;
            d = SpacingOfTwoTheta(in.wavelength, x);
        }
        if (in.imported) {
            CPeakD2ThInt peak;
            peak.twoTheta = float(twoTheta);
            peak.d = float(d);
            peak.intensity = float(intensity);
            in.imported->Add(peak);
        }
        in.AddPeak(twoTheta, intensity);
    }
}

// Reflections with a position first (by 2Theta), then those with a spacing (larger first), then
// the rest; within equal values larger l, k, h first. A total order, whatever the values.
bool ReflectionReadOrder(const CRefl& a, const CRefl& b)
{
    // MergeEquivalents relies on this order to find equal spacings next to each other. A
    // reflection at 30 degrees comes before one at 40, and both before one with only a spacing.
    auto rank = [](const CRefl& r) { return r.twoThetaObs >= 0 ? 0 : r.d >= 0 ? 1 : 2; };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb;
    if (ra == 0 && a.twoThetaObs != b.twoThetaObs)
        return a.twoThetaObs < b.twoThetaObs;
    if (ra == 1 && a.d != b.d)
        return a.d > b.d;
    if (a.l != b.l)
        return a.l > b.l;
    if (a.k != b.k)
        return a.k > b.k;
    return a.h > b.h;
}

// Sums b into a when both are set; an unset one leaves the sum unset.
void AddInto(double& sum, double value)
{
    sum = sum == Unset || value == Unset ? Unset : sum + value;
}

// Merges each reflection with the later ones that are symmetry equivalents at the same spacing.
// The list must be sorted by ReflectionReadOrder. fObs becomes the mean, and iObs the mean times
// the number n of equivalents: with n = 8, intensities 10 and 14 give 24 * 8 / 2 = 96. A
// reflection with no partner has its intensity multiplied by n as well.
void MergeEquivalents(CArray<CRefl>& reflections, const CSymmetry& symmetry, int& result)
{
    ReflectionEquivalents equivalents;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
        CRefl& r = reflections[i];
        if (!(r.d >= 0))
            continue;
        const int n = equivalents.Take(symmetry, r.h, r.k, r.l);
        double sumF = r.fObs, sumI = r.iObs;
        int count = 1;
        for (INT_PTR j = i + 1; j < reflections.GetSize(); ++j) {
            CRefl& other = reflections[j];
            // Absorbed reflections carry a negative spacing. They must be passed over before the
            // distance test, since -2.5 against 2.5 differs by 5 and would end the search too
            // soon.
            if (other.d < 0)
                continue;
            if (std::fabs(other.d - r.d) > SameSpacing)
                break;
            if (!equivalents.Contains(other.h, other.k, other.l))
                continue;
            AddInto(sumF, other.fObs);
            AddInto(sumI, other.iObs);
            other.d = -other.d;
            ++count;
        }
        if (sumF != Unset)
            r.fObs = sumF / count;
        if (sumI != Unset)
            r.iObs = sumI * n / count;
        if (count > n)
            result = -17;
    }
    CArray<CRefl> kept;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i)
        if (!(reflections[i].d < 0))
            kept.Add(reflections[i]);
    if (kept.GetSize() != reflections.GetSize() && result != -17)
        result = -16;
    reflections.Copy(kept);
}

void SetMultiplicities(CArray<CRefl>& reflections, const CSymmetry& symmetry)
{
    ReflectionEquivalents equivalents;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i)
        reflections[i].multiplicity =
            SHORT(equivalents.Take(symmetry, reflections[i].h, reflections[i].k, reflections[i].l));
}

// Sorts the peaks by position and joins those closer than 0.0001 degrees.
void JoinPeaks(CArray<CPeakObs>& peaks)
{
    std::stable_sort(peaks.GetData(), peaks.GetData() + peaks.GetSize(),
                     [](const CPeakObs& a, const CPeakObs& b) { return a.twoTheta < b.twoTheta; });
    CArray<CPeakObs> joined;
    for (INT_PTR i = 0; i < peaks.GetSize();) {
        CPeakObs peak = peaks[i];
        INT_PTR j = i + 1;
        // The distance is measured from the first peak of a group, not from the last one joined,
        // so groups cannot creep along: of 20.00000, 20.00008 and 20.00016 the first two join and
        // the third starts anew. The joined peak keeps the first position, and the set intensities
        // are added.
        while (j < peaks.GetSize() && peak.twoTheta >= 0 && peaks[j].twoTheta >= 0 &&
               std::fabs(peaks[j].twoTheta - peak.twoTheta) < SamePosition) {
            if (peaks[j].intensity != float(Unset))
                peak.intensity =
                    peak.intensity == float(Unset) ? peaks[j].intensity : peak.intensity + peaks[j].intensity;
            ++j;
        }
        joined.Add(peak);
        i = j;
    }
    peaks.Copy(joined);
}

// The layouts that a line of text marks, in the order detection tries them.
struct LayoutMarker {
    bool (*matches)(const CString&);
    int code;
};

// The order matters in DetectDiffractionFormat, which searches the whole file for one entry before
// trying the next: an earlier entry wins even if its line stands further down.
const LayoutMarker LayoutMarkers[] = {
    {[](const CString& l) { return Contains(Lower(l), "peaklist"); }, 66},
    {[](const CString& l) { return Trimmed(l).CompareNoCase("Peaks,/") == 0; }, 68},
    {[](const CString& l) {
         CString t = Trimmed(l);
         t.MakeUpper();
         return BeginsWith(t, "[ANZAHLATOME]");
     },
     17},
    {[](const CString& l) {
         const CString t = Trimmed(l);
         return BeginsWith(t, "_refln_index_") || BeginsWith(t, "_refln_F_") || BeginsWith(t, "_pd_peak_");
     },
     65},
};

// The layout the line marks, -1 for none.
int MarkedLayout(const CString& line)
{
    for (const LayoutMarker& marker : LayoutMarkers)
        if (marker.matches(line))
            return marker.code;
    return -1;
}

// Stands for the count of a line that marks a layout: it reads as no layout of numbers.
constexpr int MarkingLine = -1;

// The counts of the lines that hold the data of a layout of numbers, given the counts of the
// non-empty lines. The data end the file: from the first line that reads as the layout on, when
// every line from there reads (a title or stray lines above are passed over); else the lines after
// the last that does not read, when they are most of the file (at least three quarters), so that a
// few junk lines near the top do not hide the layout. A line that marks another layout is never
// passed over. Empty: no data.
std::vector<int> LayoutData(const std::vector<int>& counts, bool (*reads)(int))
{
    // The search also stops at a marking line, so rows of numbers under a peaklist line are
    // refused here and left to the markers.
    const auto first = std::find_if(counts.begin(), counts.end(), [&](int n) { return reads(n) || n == MarkingLine; });
    // The base of the reverse search is the place after the last line that does not read. For
    // three columns, counts 3 0 3 3 3 3 3 3 leave six of eight lines, and 24 is not below 24, so
    // they are accepted; with one line fewer, 20 is below 21 and the result is empty.
    const auto end = std::find_if_not(counts.rbegin(), counts.rend(), reads).base();
    if (first < end) {
        const bool marked = std::find(counts.begin(), end, MarkingLine) != end;
        if (marked || 4 * size_t(counts.end() - end) < 3 * counts.size())
            return {};
    }
    return std::vector<int>(std::max(first, end), counts.end());
}

float LargestIntensity(const CArray<CPeakObs>& peaks)
{
    float largest = float(Unset);
    for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
        largest = std::max(largest, peaks[i].intensity);
    return largest;
}

}  // namespace

// Decides the layout from the lines alone, with -2 for no lines and -1 for an unknown layout.
// Titles are tried first, then layouts of numbers from most columns to fewest, then the markers.
// The order from most to fewest is needed because Scan ignores what follows its last field: 1 0 0
// 25.5 0.3 reads as five fields, but also as three or two.
int DetectDiffractionFormat(const CStringArray& lines)
{
    if (lines.GetSize() == 0)
        return -2;
    const CString& first = lines[0];
    if (Contains(first, "Mult") && Contains(first, "|Fcalc|") && Contains(first, "|Fexp|"))
        return 81;
    if (Contains(first, "2theta(min)") && Contains(first, "2theta(max)") && Contains(first, "I(calc)") &&
        Contains(first, "I(exp)"))
        return 80;

    // The number counts (fields as in kinds) of the lines that hold the layout's data, none when
    // the lines hold no data of the layout; and whether any non-empty line exists.
    auto counts = [&lines](const char* kinds, bool (*reads)(int)) {
        std::vector<int> found;
        bool any = false;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            if (const CString line = Trimmed(lines[i]); !line.IsEmpty()) {
                any = true;
                found.push_back(MarkedLayout(line) < 0 ? ScanCount(line, kinds) : MarkingLine);
            }
        return std::make_pair(LayoutData(found, reads), any);
    };

    auto hkl = [](int n) { return n == 4 || n == 5; };
    const auto [hklCounts, anyLine] = counts("dddff", hkl);
    // The last data line decides whether the layout has the fifth column.
    if (!hklCounts.empty())
        return hklCounts.back() == 5 ? 76 : 75;
    // A file of empty lines is taken for three columns.
    auto three = [](int n) { return n == 3; };
    if (!anyLine || !counts("fff", three).first.empty())
        return 82;
    auto two = [](int n) { return n == 2; };
    if (!counts("ff", two).first.empty())
        return 71;

    for (const LayoutMarker& marker : LayoutMarkers)
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            if (marker.matches(lines[i]))
                return marker.code;
    return -1;
}

int GetDiffractionFileFormat(const CStringArray& lines)
{
    const int code = DetectDiffractionFormat(lines);
    if (code == 75)
        return 69;
    if (code == 76)
        return 72;
    if (code != 71)
        return code;
    double smallest = 999999, largest = -999999;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        double v[2];
        if (Scan(lines[i].GetString(), "ff", v) == 2) {
            smallest = std::min(smallest, v[0]);
            largest = std::max(largest, v[0]);
        }
    }
    // Two columns are told apart by the first one: values from 0.9 to 4.2 span 3.3 and start below
    // 2.5, so they are read as spacings, format 70; values from 10 to 90 are read as 2Theta,
    // format 64.
    return largest - smallest < 15 && smallest < 2.5 ? 70 : 64;
}

// These are the codes that ReadDiffractionFile sends to ReadHklList; the two lists have to agree.
bool IsReflectionFormat(int code)
{
    return code == 67 || code == 69 || code == 72 || code == 73 || code == 74;
}

// Empties both lists, runs the reader for the format and brings the result into its final form. It
// returns 0 for no lines, a negative code when there is something to report, and otherwise the
// larger of the two list sizes. A negative return does not mean empty lists: -16, for one, comes
// with the reflections in place. The range argument must have room for two values and is written
// in every case.
int ReadDiffractionFile(CArray<CRefl>& reflections, CArray<CPeakObs>& peaks, const CStringArray& lines, int format,
                        const CCell* cell, const CSymmetry* symmetry, float wavelength, int lpMode, int merge,
                        float* range, BYTE readOptions, CArray<CPeakD2ThInt>* imported, DiffractionReadSkips* skips)
{
    reflections.RemoveAll();
    peaks.RemoveAll();
    range[0] = range[1] = float(Unset);
    if (skips)
        *skips = DiffractionReadSkips{};
    if (lines.GetSize() == 0)
        return 0;
    // A wavelength not above 0 (or not a number) converts nothing.
    if (!(wavelength > 0 && wavelength <= FLT_MAX))
        wavelength = float(Unset);
    Reading in{reflections, peaks, lines, cell, wavelength, lpMode, readOptions, imported, {}};
    switch (format) {
    case 66:
        ReadPeakList(in);
        break;
    case 81:
        ReadEngineReflections(in);
        break;
    case 37:
        ReadSifLines(in);
        break;
    case 68:
        ReadPeaksSection(in);
        break;
    case 17:
        ReadIdfReflections(in);
        break;
    case 65:
        ReadCifLoop(in);
        break;
    case 67:
    case 69:
    case 72:
    case 73:
    case 74:
        ReadHklList(in, format, symmetry);
        break;
    case 80:
    case 82:
        ReadTwoThetaRanges(in, format);
        break;
    case 64:
    case 70:
        ReadTwoColumns(in, format);
        break;
    default:
        break;
    }
    int result = in.result;
    if (skips)
        *skips = in.skips;

    // Only the two-column reader fills the imported list itself. For the others it is made here,
    // before joining and scaling, so it holds the peaks as read.
    if (imported && imported->GetSize() == 0 && peaks.GetSize() > 0 && wavelength > 0)
        for (INT_PTR i = 0; i < peaks.GetSize(); ++i) {
            CPeakD2ThInt peak;
            peak.twoTheta = peaks[i].twoTheta;
            peak.d = float(SpacingOfTwoTheta(wavelength, peaks[i].twoTheta));
            peak.intensity = peaks[i].intensity;
            imported->Add(peak);
        }

    // Taken before peaks are derived from reflections, so a file of reflections gives -999 here:
    // nothing is scaled and the factor below is 1. Peaks are scaled only when their largest
    // intensity lies between 0.01 and 1001.
    const float largestRead = LargestIntensity(peaks);
    const bool scaling = largestRead > 0.01f && largestRead < 1001;

    // It takes at least two reflections to have equivalents. Without merge they stay separate and
    // only the code tells of them. The -16 set here replaces a code left by the reader.
    if (reflections.GetSize() >= 2 && symmetry) {
        std::stable_sort(reflections.GetData(), reflections.GetData() + reflections.GetSize(), ReflectionReadOrder);
        if (HasEquivalentReflections(reflections, symmetry)) {
            if (merge == 1)
                MergeEquivalents(reflections, *symmetry, result);
            else
                result = -16;
        } else {
            SetMultiplicities(reflections, *symmetry);
        }
    }

    // Peaks are derived after the merge, so that they carry the merged intensities.
    if (peaks.GetSize() == 0)
        for (INT_PTR i = 0; i < reflections.GetSize(); ++i)
            if (reflections[i].twoThetaObs != Unset && reflections[i].iObs != Unset)
                in.AddPeak(reflections[i].twoThetaObs, reflections[i].iObs);

    JoinPeaks(peaks);
    // When no peak has a position the range stays at 999 to -999, with the lower end above the
    // upper.
    range[0] = 999.0f;
    for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
        if (peaks[i].twoTheta >= 0) {
            range[0] = std::min(range[0], peaks[i].twoTheta);
            range[1] = std::max(range[1], peaks[i].twoTheta);
        }

    float reference = largestRead;
    if (scaling) {
        // Joining may have raised the largest intensity, so it is looked up again. If 500 and 300
        // were joined to 800, the factor is 1000 / 800 = 1.25 and the strongest peak ends at 1000.
        reference = LargestIntensity(peaks);
        for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
            if (peaks[i].intensity != float(Unset))
                peaks[i].intensity *= 1000 / reference;
    }
    const double factor = reference > 0 ? 1000 / reference : 1.0;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
        CRefl& r = reflections[i];
        r.iObs = r.iObsRel = r.iObs < 0 ? Unset : factor * r.iObs;
    }

    if (result < 0)
        return result;
    return int(std::max(peaks.GetSize(), reflections.GetSize()));
}

// Replaces the pattern's data by those in the lines. With no lines it returns 0 before anything is
// changed. Otherwise the old data are gone even when reading fails, and the return value is that
// of ReadDiffractionFile.
int CPowder::LoadDiffractionData(const CStringArray& lines, int format, const CCell* cell, const CSymmetry* symmetry,
                                 float wavelength, BOOL finish, int merge, BYTE readOptions)
{
    if (lines.GetSize() == 0)
        return 0;
    observedPeaks.RemoveAll();
    ClearCalculatedData();
    // Detection resolves the ambiguous layouts, which no reader takes as they are.
    if (format == -1)
        format = GetDiffractionFileFormat(lines);
    dataFormat = SHORT(format);
    float range[2];
    const int result = ReadDiffractionFile(dataReflections, observedPeaks, lines, format, cell, symmetry, wavelength,
                                           radiationCode / 10, merge, range, readOptions, nullptr);
    calcReflections.Copy(dataReflections);
    assignedPeaks.SetSize(0, 64);
    for (INT_PTR i = 0; i < observedPeaks.GetSize(); ++i) {
        CPeak peak;
        peak.twoThetaObs = observedPeaks[i].twoTheta;
        peak.intensityObs = observedPeaks[i].intensity;
        assignedPeaks.Add(peak);
    }
    if (finish) {
        // The range starts below the first peak when the position for the cell's largest axis
        // spacing is lower: with peaks from 20 and that position at 8, it is rounded from 8. The
        // cell counts only when all six of its parameters are set.
        float lower = range[0];
        const bool cellSet = cell && cell->a != float(Unset) && cell->b != float(Unset) && cell->c != float(Unset) &&
                             cell->alpha != float(Unset) && cell->beta != float(Unset) && cell->gamma != float(Unset);
        if (cellSet && wavelength > 0) {
            const double axisTwoTheta = TwoThetaFromD(cell->GetMaxAxisDSpacing(), wavelength);
            if (axisTwoTheta < lower)
                lower = float(axisTwoTheta);
        }
        RoundTwoThetaRange(twoThetaMin, twoThetaMax, lower, range[1]);
    }
    InitProfileGrid();
    CalcProfilePattern(0);
    return result;
}

// A positive result is silent. The merge argument must be the value the file was read with, as it
// decides between the two texts for -16. Codes without a case, such as -1 for a section not found,
// keep the syntax error text and get the exclamation icon.
void ReportDiffractionReadResult(int result, const char* path, int merge)
{
    if (result > 0)
        return;
    UINT id = IDS_DIFFRACTION_SYNTAX_ERROR;
    UINT icon = MB_ICONINFORMATION;
    switch (result) {
    case -16:
        id = merge == 1 ? IDS_DIFFRACTION_MERGED : IDS_DIFFRACTION_KEPT_INDIVIDUALLY;
        break;
    case -10:
        id = IDS_DIFFRACTION_D_KEPT;
        break;
    case -11:
        id = IDS_DIFFRACTION_D_SKIPPED;
        break;
    case -12:
        id = IDS_DIFFRACTION_ZERO_KEPT;
        break;
    case -13:
        id = IDS_DIFFRACTION_ZERO_SKIPPED;
        break;
    case 0:
        id = IDS_DIFFRACTION_NOTHING_FOUND, icon = MB_ICONEXCLAMATION;
        break;
    default:
        icon = MB_ICONEXCLAMATION;
        break;
    }
    CString text;
    AfxFormatString1(text, id, path);
    AfxMessageBox(text, MB_OK | icon);
}
