// Diffraction-data files: recognising the layout of a file's lines and reading them into
// reflections and observed peaks, with the message that belongs to each outcome. Nothing here
// touches the file system: the caller reads the file's lines.
#pragma once

#include "peaks.h"
#include "refl.h"

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CCell;
class CSymmetry;

// Messages of the reading results.
constexpr UINT IDS_DIFFRACTION_SYNTAX_ERROR = 746;
constexpr UINT IDS_DIFFRACTION_KEPT_INDIVIDUALLY = 958;
constexpr UINT IDS_DIFFRACTION_MERGED = 1120;
constexpr UINT IDS_DIFFRACTION_NOTHING_FOUND = 1121;
constexpr UINT IDS_DIFFRACTION_D_KEPT = 1136;
constexpr UINT IDS_DIFFRACTION_D_SKIPPED = 1137;
constexpr UINT IDS_DIFFRACTION_ZERO_KEPT = 1147;
constexpr UINT IDS_DIFFRACTION_ZERO_SKIPPED = 1148;

// Read options: bits 0-1 for d-spacings that give no 2Theta, bits 2-3 for zero intensities.
constexpr BYTE ReadReportUnconvertible = 0x01;
constexpr BYTE ReadSkipUnconvertible = 0x02;
constexpr BYTE ReadReportZeroIntensity = 0x04;
constexpr BYTE ReadSkipZeroIntensity = 0x08;

// The lines a read left out, by reason: lines of the layout's part that give too few numbers,
// positions outside the physical range (2Theta outside (0, 180), d-spacings not above 0), and
// negative or unusable amounts (intensities, |F|, F^2, sigma, widths; infinities and NaN too).
struct DiffractionReadSkips {
    int unreadable = 0;
    int position = 0;
    int amount = 0;

    int Total() const { return unreadable + position + amount; }
};

// A peak as the import wizard shows it before the import.
class CPeakD2ThInt : public CObject {
public:
    CPeakD2ThInt() = default;
    CPeakD2ThInt(const CPeakD2ThInt&) = default;
    CPeakD2ThInt& operator=(const CPeakD2ThInt&) = default;
    ~CPeakD2ThInt() override = default;
    void Serialize(CArchive&) override {}

    float twoTheta = -999.0f;
    float d = -999.0f;
    float intensity = -999.0f;
};

// The format code of the lines, -1 when no layout matches, -2 without lines. 71, 75 and 76 are
// the ambiguous two-column, four-column and five-column layouts. The layouts of numbers look past
// leading lines that do not read as them (a title, a stray line), and past a few junk lines near
// the top when the lines below them read as the layout and are most of the file; never past a
// line that marks another layout.
int DetectDiffractionFormat(const CStringArray& lines);
// The same with the ambiguous codes resolved: 71 to d-spacings (70) or 2Theta (64), 75 to 69,
// 76 to 72.
int GetDiffractionFileFormat(const CStringArray& lines);
bool IsReflectionFormat(int code);

// Reads the lines as the format says into reflections or observed peaks (both emptied first);
// range receives the smallest and largest observed 2Theta. A line whose values lie outside their
// physical range is left out and counted in skips, when given; a wavelength not above 0 converts
// nothing. Returns the number of items read, 0 for none, or a negative result code; what was read
// stays whatever the code.
int ReadDiffractionFile(CArray<CRefl>& reflections, CArray<CPeakObs>& peaks, const CStringArray& lines, int format,
                        const CCell* cell, const CSymmetry* symmetry, float wavelength, int lpMode, int merge,
                        float* range, BYTE readOptions, CArray<CPeakD2ThInt>* imported,
                        DiffractionReadSkips* skips = nullptr);

// The message box of a reading result; nothing for a positive one.
void ReportDiffractionReadResult(int result, const char* path, int merge);
