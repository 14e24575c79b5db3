// The calculated powder pattern of a structure (CStructure::CalcPowderPattern, declared with
// the structure) and the values it shares with its callers.
#pragma once

constexpr int IDS_REFLECTIONS_PROGRESS = 959;
constexpr int IDS_REFLECTIONS_DONE = 960;
constexpr int IDS_PATTERN_CANCELLED = 961;

// The lower 2Theta limit chosen when none is set: just below the largest axis spacing's peak,
// rounded down to 5 degrees, at most 5 below the upper limit, at least 0.01.
double AutomaticTwoThetaMin(double maxAxisSpacing, double lambda, double twoThetaMax);
