// The calculated powder pattern of a structure (CStructure::CalcPowderPattern, declared with
// the structure) and the values it shares with its callers.
#pragma once

constexpr int IDS_REFLECTIONS_PROGRESS = 959;
constexpr int IDS_REFLECTIONS_DONE = 960;
constexpr int IDS_PATTERN_CANCELLED = 961;

class CStructure;

// The recalculation run whenever the structure's pattern is outdated: the calculated pattern
// (its failures reported in a message box), the data reflections' geometry and matching, the
// peak assignment and both profile curves; the outdated flag is cleared. Returns the result of
// CStructure::CalcPowderPattern. The caller then asks the main frame for the R-factor.
int RecalculatePowderPattern(CStructure& structure);

// The lower 2Theta limit chosen when none is set: just below the largest axis spacing's peak,
// rounded down to 5 degrees, at most 5 below the upper limit, at least 0.01.
double AutomaticTwoThetaMin(double maxAxisSpacing, double lambda, double twoThetaMax);
