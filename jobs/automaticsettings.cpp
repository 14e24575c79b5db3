// The job settings the program chooses from the problem itself, with the check that the observed
// peaks fit the cell.
#include "diff42.h"

#include "powder/peaks.h"
#include "powder/reflectionlist.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SpaceGroupP1 = 100;
// An observed peak and a calculated one closer than this belong together.
constexpr double CorrelationWindow = 0.3;
// Strong peaks at or below this angle get more weight at large angles.
constexpr double LargeAngleLimit = 35.0;

const char* const UncorrelatedText =
    "The peak(s) at 2theta = %1 deg.\r\nin your experimental diffraction pattern could not be correlated with any "
    "peak posisition calculated from the given unit cell parameters. Potential reasons are:\r\n";
// Joined in this order after UncorrelatedText. The last entry is the closing request, so a further
// reason belongs before it.
const char* const UncorrelatedReasons[] = {
    "    - Diffraction pattern contains more than a single phase\r\n",
    "    - Significant 2theta error (e.g. zero point shift, specimen displacement)\r\n",
    "    - Unit cell parameters are incorrect\r\n",
    "    - Wavelength does not correspond to diffraction experiment\r\n",
    "Please check your indexing protocol!\r\n",
};

}  // namespace

// Works in stages: general settings, then those drawn from the observed peaks, then those drawn
// from the molecules. The middle stage is skipped when there are no observed peaks. An error
// return adds a message and leaves what was set up to that point in place, with the molecule stage
// not run. Peaks without a calculated partner are no such error: the remaining settings are still
// made and only the result tells.
int CDiff42::SetAutomaticSettings(const double* cell, int spaceGroupCode, int generalOperations,
                                  const CArray<CDiff42Rigid>& molecules, std::span<const AutomaticSettingsAtom> atoms,
                                  const CArray<CPeakObs>& observed, double wavelength, BOOL local,
                                  CStringArray& messages)
{
    // An existing object is kept, so the parameters not assigned on the path taken below hold
    // their earlier values.
    if (!extraParams)
        extraParams = std::make_unique<CDiff42ExtraParams>();
    CDiff42ExtraParams& params = *extraParams;

    potentialKind = 0;
    cfWeight = 0.5f;
    seed = 1;
    runCount = local ? 1 : 5;
    optSpeed = 8;
    // The total is cut to a whole number after each addition, so fractions never add up: two atoms
    // of count 0.5 give 0. A total of 15 still gives 8, 16 to 20 give 6, and more gives 4.
    if (spaceGroupCode == SpaceGroupP1) {
        float total = 0;
        for (const AutomaticSettingsAtom& atom : atoms)
            total = float(int(total + atom.count));
        optSpeed = SHORT(total <= 15 ? 8 : total <= 20 ? 6 : 4);
    }
    repulsionUsesCharges =
        std::any_of(atoms.begin(), atoms.end(), [](const AutomaticSettingsAtom& atom) { return atom.charge != 0; });

    bool uncorrelated = false;
    if (observed.GetSize() > 0) {
        float lo = 180.0f;
        float hi = 0.0f;
        for (INT_PTR i = 0; i < observed.GetSize(); ++i) {
            lo = std::min(lo, observed[i].twoTheta);
            hi = std::max(hi, observed[i].twoTheta);
        }
        // A single peak, or several at one angle, spans no range and ends here too.
        if (!(lo < hi)) {
            messages.Add("Error in evaluation 2theta range of diffraction pattern!");
            return AutomaticNoPeakRange;
        }
        // The half degree exceeds CorrelationWindow, so partners just outside the outermost peaks
        // are calculated as well. The conditions keep the window between 0 and 180: 10.2 becomes
        // 9.7, while 0.4 stays.
        if (lo > 0.5f)
            lo -= 0.5f;
        if (hi < 179.5f)
            hi += 0.5f;
        // The cell a little larger, so that a peak on the window's edge is not lost to rounding.
        float widened[6];
        for (int i = 0; i < 6; ++i)
            widened[i] = float(cell[i] + 5e-5);
        const float window[2] = {lo, hi};
        CArray<CPeak> calculated;
        if (BuildReflectionList(window, widened, spaceGroupCode, float(wavelength), calculated) ==
            ReflectionLimitExceeded) {
            messages.Add(ReflectionLimitMessage(ExpectedReflectionCount(window, widened, float(wavelength))));
            return AutomaticNoCalculatedPeak;
        }
        const INT_PTR count = calculated.GetSize();

        params.peak_triangles = 0;
        CString uncorrelatedList;
        for (INT_PTR i = 0; i < observed.GetSize(); ++i) {
            const double x = observed[i].twoTheta;
            INT_PTR nearest = -1;
            double best = 0;
            for (INT_PTR c = 0; c < count; ++c) {
                const double distance = std::fabs(calculated[c].twoThetaCalc - x);
                // Stopping at the first entry no closer than the one before relies on calculated
                // being in strictly ascending order of angle.
                if (nearest >= 0 && distance >= best)
                    break;
                nearest = c;
                best = distance;
            }
            // Only an empty calculated list leads here, since the first entry is always taken.
            if (nearest < 0) {
                CString message;
                message.Format("No next peak to exp. peak at 2theta=%6.2f\xB0!", x);
                messages.Add(message);
                return AutomaticNoCalculatedPeak;
            }
            // Counts outwards from the nearest peak in both directions. For x = 20.00 and
            // calculated peaks at 19.80, 20.10 and 20.50, the nearest is 20.10, 19.80 also counts
            // and 20.50 does not: two within the window, so peak_triangles becomes 1. One such
            // observed peak is enough to set it for the whole pattern.
            int within = 0;
            for (INT_PTR c = nearest; c >= 0 && std::fabs(calculated[c].twoThetaCalc - x) < CorrelationWindow; --c)
                ++within;
            for (INT_PTR c = nearest + 1; c < count && std::fabs(calculated[c].twoThetaCalc - x) < CorrelationWindow;
                 ++c)
                ++within;
            if (within > 1)
                params.peak_triangles = 1;
            if (within == 0) {
                CString value;
                value.Format("%6.2f", x);
                if (!uncorrelatedList.IsEmpty())
                    uncorrelatedList += ", ";
                uncorrelatedList += value;
            }
        }
        if (!uncorrelatedList.IsEmpty()) {
            CString message = UncorrelatedText;
            message.Replace("%1", uncorrelatedList);
            for (const char* reason : UncorrelatedReasons)
                message += reason;
            messages.Add(message);
            uncorrelated = true;
        }

        float largest = 0;
        for (INT_PTR i = 0; i < observed.GetSize(); ++i)
            largest = std::max(largest, observed[i].intensity);
        // Also keeps the division by largest below away from zero.
        if (largest < 1e-5f) {
            messages.Add("Error in intensities of experimental diffraction pattern!");
            return AutomaticNoIntensities;
        }
        // Ends as the last peak in list order with at least a tenth of the largest intensity: with
        // a largest of 500, a peak of 50 still counts.
        INT_PTR strong = -1;
        for (INT_PTR i = 0; i < observed.GetSize(); ++i)
            if (observed[i].intensity * 1000.0f / largest >= 100.0f)
                strong = i;
        params.increase_large_2theta_contribution = 0;
        // The inflection point is written only together with the flag; otherwise it keeps its
        // earlier value.
        if (strong >= 0 && observed[strong].twoTheta <= LargeAngleLimit) {
            params.increase_large_2theta_contribution = 1;
            params.point_of_inflection = observed[strong].twoTheta;
        }
    }

    params.intermediate_quenches = 0;
    INT_PTR largestMolecule = 0;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i)
        largestMolecule = std::max(largestMolecule, molecules[i].atoms.GetSize());
    // Without molecules the largest size is 0, and the number of general operations decides alone.
    if (largestMolecule > 5 || generalOperations >= 5)
        params.intermediate_quenches = 1;
    if (largestMolecule > 5) {
        params.find_tinit_automatically = 1;
        params.min_start_acc_rate = 95;
    }
    return uncorrelated ? AutomaticUncorrelatedPeaks : AutomaticSettingsMade;
}
