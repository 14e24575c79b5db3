// The calculated powder pattern of a structure (CStructure::CalcPowderPattern, declared with
// the structure) and the values it shares with its callers.
#pragma once

#include "resources/resourceids.h"

constexpr int IDS_REFLECTIONS_PROGRESS = 959;
constexpr int IDS_REFLECTIONS_DONE = 960;

#include <memory>

class CStructure;

// The calculated pattern in three steps, so that the long middle one may run on a worker
// thread: the constructor copies what the pattern reads from the structure (and sets the
// automatic lower 2Theta limit when none is set), Run works on that copy alone, and Install
// puts the result into the structure's powder data. Constructor and Install belong to the
// thread that owns the structure; Run to any one thread at a time.
class CPatternCalculation {
public:
    explicit CPatternCalculation(CStructure& structure);
    ~CPatternCalculation();
    CPatternCalculation(const CPatternCalculation&) = delete;
    CPatternCalculation& operator=(const CPatternCalculation&) = delete;

    // About how many site terms the sums will take: what decides whether to wait for them.
    double Work() const;
    // With progress, the status bar shows the reflections' enumeration and a user break stops it
    // (only on the user-interface thread).
    void Run(bool progress);
    // Returns what CStructure::CalcPowderPattern returns; the structure is left as that says.
    int Install(CStructure& structure, int* missingElement);

private:
    struct Input;
    struct Output;
    int Calculate();
    // The calculated reflections into their list, once the unique ones are in theirs.
    void FillCalculatedList();

    std::unique_ptr<Input> m_in;
    std::unique_ptr<Output> m_out;
};

// The recalculation run whenever the structure's pattern is outdated: the calculated pattern
// (its failures reported in a message box), the data reflections' geometry and matching, the
// peak assignment and both profile curves; the outdated flag is cleared. Returns the result of
// CStructure::CalcPowderPattern. The caller then asks the main frame for the R-factor.
int RecalculatePowderPattern(CStructure& structure);
// Its steps after the calculated pattern, for a result of CStructure::CalcPowderPattern (or of
// CPatternCalculation::Install) with the element it names.
void FinishPowderPattern(CStructure& structure, int result, int missingElement);

// The lower 2Theta limit chosen when none is set: just below the largest axis spacing's peak,
// rounded down to 5 degrees, at most 5 below the upper limit, at least 0.01.
double AutomaticTwoThetaMin(double maxAxisSpacing, double lambda, double twoThetaMax);
