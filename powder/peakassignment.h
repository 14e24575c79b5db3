// Pairing observed with calculated peaks, and the small numerical services that go with it:
// position deviations, the zero-point shift, display ranges and particle wavelengths.
#pragma once

#include "peaks.h"

#include "platform/core/array.h"

class CRefl;

// Fills out with one row per observed peak (with the nearest calculated peak within the
// tolerance that no closer observed peak claims) and one per unclaimed calculated peak, sorted
// by position; an observed peak keeps its measured position, also when given to a calculated
// 2Theta block, and an unclaimed block stays a position. With scale, calculated intensities are
// scaled to the largest observed one when that is above 0. Returns the rows holding both positions.
int AssignPeaks(const CArray<CPeakObs>& observed, const CArray<CPeak>& calculated, float tolerance, CArray<CPeak>& out,
                BOOL scale);
// The observed peaks of an assignment (AssignPeaks) left without a calculated peak, which the
// engine is not given, by reason.
struct LeftOutPeaks {
    int outside = 0;  // outside the 2Theta range the calculated peaks were worked out in
    int unmatched = 0;  // no calculated peak within the tolerance
    int taken = 0;  // the calculated peaks within the tolerance went to closer observed peaks
    int Count() const { return outside + unmatched + taken; }
};
LeftOutPeaks CountLeftOutPeaks(const CArray<CPeak>& assignment, const CArray<CPeak>& calculated, float tolerance,
                               const float range[2]);
// Appends the calculated peaks an assignment was made from: each row with a calculated position,
// without its observed side; a 2Theta block keeps its range.
void CalculatedPeaksOf(const CArray<CPeak>& assignment, CArray<CPeak>& calculated);
// Appends the reflections to peaks as peaks: reflections less than 0.001 degrees apart are summed
// into one peak at the first one's position, reflections without a position are left out.
void PeaksFromReflections(const CArray<CRefl>& reflections, CArray<CPeak>& peaks);
// By twoThetaCalc, or twoThetaObs when that is unset; ascending.
int ComparePeaksByPosition(const CPeak& a, const CPeak& b);
// The mean |twoThetaObs - twoThetaCalc| of the pairs with a positive observed intensity; n, or
// -n when the mean exceeds limit, 0 (mean 0) without pairs.
int AveragePeakDeviation(const CArray<CPeak>& peaks, double& mean, float limit);
// Estimates a 2Theta zero shift from first- and second-order peak pairs and applies it.
// Returns 1 when a shift was applied, else 0 with shift 0.
int EstimateZeroPointShift(CArray<CPeakObs>& observed, float& shift, float lambda);
// The theta shift (degrees) that makes the two positions first and second orders of one spacing.
double ZeroShiftFromPeakPair(double twoTheta1, double twoTheta2);
// Rounds a 2Theta range outward for display; returns 1 when the lower limit was written.
int RoundTwoThetaRange(float& lowerOut, float& upperOut, float lower, float upper);
// The relativistic wavelength (Å) of a particle (an electron's rest mass) of energy keV.
double WavelengthFromEnergy(double energy);
