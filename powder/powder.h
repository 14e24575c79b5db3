// CPowder: the powder pattern of one structure: its settings (2Theta window, profile, radiation,
// diagram appearance), the observed and assigned peaks, reflections read from files, the
// reflections and profile the program calculates, and the stored R-factor. New objects take their
// settings from the program-wide "PowderPattern" defaults.
#pragma once

#include "intens.h"
#include "peaks.h"
#include "refl.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

constexpr int PowderReservedBlockSize = 28;

class CCell;
class CSymmetry;

class CPowder : public CObject {
    DECLARE_SERIAL(CPowder)
public:
    CPowder();
    CPowder(const CPowder&) = delete;
    CPowder& operator=(const CPowder&) = delete;

    // Empties the calculated reflections and the profile; observed data and settings stay.
    void ClearCalculatedData();

    // Reflection data read from files. Each returns the number of entries handled, 0 (nothing
    // changed) without cell or symmetry.
    // d, positions and intensity conversions of every data reflection.
    int RecalcReflectionGeometry(const CCell* cell);
    // The observed values of the data reflections into the matching calculated ones; returns the
    // number of assignments (the copy count when there were no calculated reflections).
    int MatchObservedReflections(const CSymmetry* symmetry);
    // The data reflections replaced by all their equivalents, each pair of opposites once.
    int ExpandReflectionsToP1(const CSymmetry* symmetry);
    // Indices transformed by the 4 x 4 column-major matrix, then merged under the symmetry.
    int TransformReflections(const float* matrix, const CSymmetry* symmetry);

    // The profile grid over the 2Theta window; returns its point count, 0 for a stick pattern.
    int InitProfileGrid();
    // which 0: the observed curve, 1: the calculated curve, from the assigned peaks. Returns the
    // number of grid points.
    int CalcProfilePattern(int which);

    // Pairs observed and calculated peaks into assignedPeaks; returns its pair or entry count.
    int BuildPeakAssignment();
    // Bit 0 some observed intensity, bit 1 some calculated one, bit 2 the largest is 1001 or
    // more, bit 3 it is below 1001.
    int GetPeakIntensityFlags() const;

    // Reads diffraction-data lines (format -1: detect it) into the observed data and rebuilds
    // the assignment and the observed profile. With finish, the 2Theta window is set from the
    // data. Returns the read result.
    int LoadDiffractionData(const CStringArray& lines, int format, const CCell* cell, const CSymmetry* symmetry,
                            float wavelength, BOOL finish, int merge, BYTE readOptions);

    // Export texts of the reflection list (origin 0) or the peaks (origin 1), experimental or
    // calculated, absolute or relative intensities, in the layout of the format code: 2Theta
    // ('@') or d ('F') lists, CIF loops ('A'), a peak-list text with a header ('B', reflections
    // only) and hkl lists ('C', 'E', 'G', 'H', 'I', 'J'). lines is emptied first; notes receives
    // one line per 2Theta block written at its mean position. Returns the line count, 0 for a
    // format or origin that writes nothing.
    int WriteDiffractionData(int origin, int calculated, int relative, int format, CStringArray& lines,
                             const char* title, const CCell* cell, CStringArray& notes) const;
    // The engine's observed peaks (".dif"): start, end and intensity of every complete peak of
    // peakList, the ends rounded outward to the three decimals written. A peak at a position is
    // written over the reflections the nearest of positions (the cell the engine is given, as
    // BuildReflectionList makes them) stands for, a block over its range. Returns the line count.
    int FormatPeakLines(CStringArray& lines, const CArray<CPeak>* positions = nullptr) const;
    // The engine's observed reflections (".hkl"): h, k, l and |F|, or the intensity for data of
    // format 'J', of every data reflection with a value. Returns the line count.
    int FormatReflectionLines(CStringArray& lines) const;
    // The value kind the engine is told for the lines FormatReflectionLines writes: 2 intensities
    // (format 'J'), else 0 (|F|).
    int GetEngineReflectionKind() const;
    // The engine's comparison list (".dff", header first) as reflections (mode 1) or as peaks
    // and blocks (mode 0), then its profile (".epr", header first) or, without one, the profiles
    // from the peaks. Returns the entries read; -1, nothing changed, when a peak line does not
    // give four numbers.
    int ReadEngineReflections(const CStringArray& comparison, int reflectionMode, const CCell* cell, float wavelength,
                              const CStringArray& profile);
    // A stored run's entries as the data reflections (mode 1) or as assigned peaks (mode 0), and
    // as peak list and observed peaks too when the pattern holds none. Returns the entries taken.
    int TakeResultData(const CArray<CRefl>& entries, int reflectionMode);

    // Record 368 (wholeObject FALSE: tag, length and version on store, the version on load),
    // or the settings followed by rFactor and reservedValue.
    void SerializeSettings(CArchive& ar, BOOL wholeObject);
    // Record 372: reservedValue and reservedBlock as held.
    void SerializeExtraRecord(CArchive& ar);
    // Records 369, 370 and 371; an empty list writes nothing, a stored count of 0 leaves the list
    // as it is.
    void SerializeReflectionsRecord(CArchive& ar);
    void SerializeObservedPeaksRecord(CArchive& ar);
    void SerializePeaksRecord(CArchive& ar);
    // Everything, for undo snapshots.
    void SerializeObject(CArchive& ar);

    SHORT dataFormat;  // letter code of the data last loaded, -1 none
    float twoThetaMin;  // negative: the calculation chooses the limit
    float twoThetaMax;
    float twoThetaStep;
    float fwhm;
    float baseWidth;  // profile cut-off in multiples of fwhm
    SHORT profileType;  // 0 stick pattern, 1 Gaussian, 2 Lorentzian, 3 pseudo-Voigt, 4 intermediate
    SHORT defaultProfile;
    float pvWeight;
    float background;
    SHORT radiationCode;  // units: 0 X-ray, 1 neutron, 2 electron; tens: Lorentz-polarisation mode
    SHORT radiationElement;  // anode element
    SHORT radiationWave;
    float lambda1;
    float lambda2;
    float radiationRatio;
    SHORT xUnit;  // 0 Theta, 1 2Theta, 2 4Theta, 3 sin^2(Theta), 4 d
    SHORT imax1000;
    SHORT yScaling;  // 0 linear, 1 square root, 2 logarithmic
    SHORT intScaling;  // 0 absolute, 1 relative, 2 none
    SHORT iObsStyle;
    SHORT iCalcStyle;
    SHORT peakStyle;
    float diffHeight;
    COLORREF backgroundColor;
    COLORREF borderColor;
    COLORREF iCalcColor;
    COLORREF iObsColor;
    COLORREF diffColor;
    COLORREF peakColor;
    COLORREF gridColor;
    SHORT borderThickness;  // tenths of a millimetre
    SHORT iCalcThickness;
    SHORT iObsThickness;
    SHORT diffThickness;
    SHORT peakThickness;
    BYTE borderFrame;
    BYTE drawGrid;
    BYTE hints;
    BYTE crosshair;

    CArray<CPeakObs> observedPeaks;
    CArray<CPeak> peakList;  // may hold 2Theta blocks
    CArray<CPeak> assignedPeaks;  // never stored
    CArray<CRefl> dataReflections;
    CArray<CRefl> uniqueReflections;
    CArray<CRefl> calcReflections;
    CArray<CIntens> spareIntensities;
    CArray<CIntens> profilePoints;
    float profileMax;
    float rFactor;  // as last computed by an engine run, -999 when none
    float reservedValue;  // stored and kept, never used
    BYTE reservedBlock[PowderReservedBlockSize];

private:
    void TransferSettings(CArchive& ar);
};
