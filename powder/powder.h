// CPowder: the powder pattern of one structure: its settings (2Theta window, profile, radiation,
// diagram appearance), the observed and assigned peaks, reflections read from files, the
// reflections and profile the program calculates, and the stored R-factor. New objects take their
// settings from the program-wide "PowderPattern" defaults.
#pragma once

#include "intens.h"
#include "peaks.h"
#include "refl.h"

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

constexpr int PowderReservedBlockSize = 28;

class CPowder : public CObject {
    DECLARE_SERIAL(CPowder)
public:
    CPowder();
    CPowder(const CPowder&) = delete;
    CPowder& operator=(const CPowder&) = delete;

    // Empties the calculated reflections and the profile; observed data and settings stay.
    void ClearCalculatedData();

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
