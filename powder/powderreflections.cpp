// The reflection operations of CPowder: geometry of data reflections, matching them to the
// calculated ones, expansion to P 1 and index transformation.
#include "powder.h"
#include "reflectionlist.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees of 2Theta on either side: data at 20.000 can match calculated positions from 19.999 to
// 20.001.
constexpr float MatchWindow = 0.001f;

// dataReflections rebuilt from the entries with a positive multiplicity.
int KeepPositiveMultiplicities(CArray<CRefl>& list)
{
    // Callers mark entries to drop with a negative multiplicity; a zero one is dropped as well.
    // The survivors keep their order.
    CArray<CRefl> kept;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].multiplicity > 0)
            kept.Add(list[i]);
    list.Copy(kept);
    return int(list.GetSize());
}

// A reflection and its opposite count as one: 1 2 -3 equals -1 -2 3, but not 1 2 3.
bool SameOrOpposite(const CRefl& a, int h, int k, int l)
{
    return (a.h == h && a.k == k && a.l == l) || (a.h == -h && a.k == -k && a.l == -l);
}

}  // namespace

int CPowder::RecalcReflectionGeometry(const CCell* cell)
{
    for (INT_PTR i = 0; i < dataReflections.GetSize(); ++i) {
        CRefl& r = dataReflections[i];
        // The tens of radiationCode select the Lorentz-polarisation mode: code 21 passes mode 2,
        // its units digit being the radiation kind.
        r.CalcGeometry(lambda1, cell, r.multiplicity, radiationCode / 10);
    }
    return int(dataReflections.GetSize());
}

int CPowder::MatchObservedReflections(const CSymmetry* symmetry)
{
    if (dataReflections.GetSize() == 0)
        return 0;
    // With nothing calculated, the data themselves become the calculated list; this path needs no
    // symmetry.
    if (calcReflections.GetSize() == 0) {
        calcReflections.RemoveAll();
        calcReflections.Copy(dataReflections);
        return int(calcReflections.GetSize());
    }
    // The first entry decides for the whole list: if its indices, fObs or position are unset,
    // nothing is matched.
    const CRefl& first = dataReflections[0];
    if (!symmetry || first.h == -999 || first.k == -999 || first.l == -999 || first.fObs == -999.0 ||
        first.twoThetaObs == -999.0)
        return 0;

    int assigned = 0;
    double largest = -999.0;
    ReflectionEquivalents equivalents;
    for (INT_PTR i = 0; i < dataReflections.GetSize(); ++i) {
        const CRefl& r = dataReflections[i];
        const float x = float(r.twoThetaObs);
        const double low = x - MatchWindow, high = x + MatchWindow;
        bool done = false;
        for (INT_PTR j = 0; j < calcReflections.GetSize() && !done; ++j) {
            const CRefl& entry = calcReflections[j];
            if (entry.fObs != -999.0 || entry.twoThetaCalc < low)
                continue;
            // Stopping here relies on calcReflections ascending in twoThetaCalc; in an unsorted
            // list, matches behind the first larger position would be missed.
            if (entry.twoThetaCalc > high)
                break;
            // Position alone does not identify a reflection, since different ones can share a
            // 2Theta, so the indices must also be equivalent under the symmetry.
            equivalents.Take(*symmetry, r.h, r.k, r.l);
            for (INT_PTR m = j; m < calcReflections.GetSize() && calcReflections[m].twoThetaCalc <= high; ++m) {
                CRefl& target = calcReflections[m];
                if (target.twoThetaCalc < low || !equivalents.Contains(target.h, target.k, target.l))
                    continue;
                target.twoThetaObs = r.twoThetaObs;
                // A value other than -999 also marks the entry as taken: the search for later data
                // reflections no longer starts at it.
                target.fObs = r.fObs;
                target.iObs = r.iObs;
                largest = std::max(largest, r.iObs);
                ++assigned;
                done = true;
                break;
            }
        }
    }
    // The strongest intensity assigned in this call becomes 1000: with a largest of 500, an iObs
    // of 250 gives 500. Entries without an observed intensity get -999.
    if (largest > 0)
        for (INT_PTR j = 0; j < calcReflections.GetSize(); ++j) {
            CRefl& r = calcReflections[j];
            r.iObsRel = r.iObs >= 0 ? r.iObs * 1000 / largest : -999.0;
        }
    return assigned;
}

int CPowder::ExpandReflectionsToP1(const CSymmetry* symmetry)
{
    if (!symmetry)
        return 0;
    CArray<CRefl> expanded;
    ReflectionEquivalents equivalents;
    for (INT_PTR i = 0; i < dataReflections.GetSize(); ++i) {
        const CRefl& r = dataReflections[i];
        if (r.h == -999 || r.k == -999 || r.l == -999)
            continue;
        equivalents.Take(*symmetry, r.h, r.k, r.l);
        for (int e = 0; e < equivalents.count; ++e) {
            // Each copy keeps the measured values of its source; just the indices and multiplicity
            // change. The 2 stands for the reflection and its opposite, which are equivalent
            // without further symmetry.
            CRefl copy = r;
            copy.h = equivalents.hkl[e][0];
            copy.k = equivalents.hkl[e][1];
            copy.l = equivalents.hkl[e][2];
            copy.multiplicity = 2;
            expanded.Add(copy);
        }
    }
    for (INT_PTR i = 0; i < expanded.GetSize(); ++i) {
        // A marked entry has an earlier equal that has already marked the later ones, so the first
        // occurrence survives, even across different source reflections.
        if (expanded[i].multiplicity < 0)
            continue;
        for (INT_PTR j = i + 1; j < expanded.GetSize(); ++j)
            if (SameOrOpposite(expanded[j], expanded[i].h, expanded[i].k, expanded[i].l))
                expanded[j].multiplicity = -2;
    }
    dataReflections.Copy(expanded);
    return KeepPositiveMultiplicities(dataReflections);
}

int CPowder::TransformReflections(const float* matrix, const CSymmetry* symmetry)
{
    if (!matrix || !symmetry)
        return 0;
    const float* m = matrix;
    for (INT_PTR i = 0; i < dataReflections.GetSize(); ++i) {
        CRefl& r = dataReflections[i];
        // The old indices are copied first because r.h and r.k are overwritten while later rows
        // still need them. In column-major order m[4] weights k in the new h, and m[12] is added
        // to it.
        const float h = r.h, k = r.k, l = r.l;
        r.h = SHORT(std::trunc(m[0] * h + m[4] * k + m[8] * l + m[12]));
        r.k = SHORT(std::trunc(m[1] * h + m[5] * k + m[9] * l + m[13]));
        r.l = SHORT(std::trunc(m[2] * h + m[6] * k + m[10] * l + m[14]));
    }
    ReflectionEquivalents equivalents;
    for (INT_PTR p = 0; p < dataReflections.GetSize(); ++p) {
        CRefl& r = dataReflections[p];
        if (r.multiplicity < 0)
            continue;
        equivalents.Take(*symmetry, r.h, r.k, r.l);
        // Merging keeps the entry met first with its own intensities; those of its equivalents are
        // discarded, not averaged.
        if (equivalents.count >= 2)
            for (INT_PTR q = 0; q < dataReflections.GetSize(); ++q) {
                CRefl& other = dataReflections[q];
                // Passing over marked entries also protects the mark: a second negation would turn
                // the multiplicity positive and bring the entry back.
                if (other.multiplicity < 0)
                    continue;
                for (int e = 1; e < equivalents.count; ++e)
                    if (SameOrOpposite(other, equivalents.hkl[e][0], equivalents.hkl[e][1], equivalents.hkl[e][2])) {
                        other.multiplicity = SHORT(-other.multiplicity);
                        break;
                    }
            }
        // Assigned after the search, so that r stays positive even if it matched one of its own
        // equivalents and was negated there.
        r.multiplicity = SHORT(equivalents.count);
    }
    return KeepPositiveMultiplicities(dataReflections);
}
