/*
 * Derives the chemical summary of a structure from its parameter sites: formula sum and weight,
 * Pearson code and formula type. UpdateCrystalData runs these steps and stores the results in
 * biblio and crystalData, the weight before the density that depends on it. For the formula type,
 * sites are merged into positions, positions into species of equal element and charge, and the
 * species counts are reduced to a small whole ratio. BuildAtomTypePairs stands apart and works on
 * the atom types instead.
 */
#include "structure.h"

#include "model/base/crystalsystem.h"
#include "model/base/elements.h"
#include "model/base/tables.h"
#include "model/base/valuetext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Marks a value that was not given. It is assigned and compared as the same float constant, so the
// exact comparison holds.
constexpr float Undefined = -999.0f;
constexpr int MaxFormulaElements = 32;

bool IsElement(int element)
{
    return element >= 1 && element <= 109;
}

// 192 is the highest multiplicity a position can have in any space group.
bool HasMultiplicity(const CParm& site)
{
    return site.multiplicity >= 1 && site.multiplicity <= 192;
}

float OccupancyOrOne(const CParm& site)
{
    return site.occupancy == Undefined ? 1.0f : site.occupancy;
}

// Halves go towards plus infinity: 1.5 gives 2, but -1.5 gives -1.
int RoundHalfUp(float value)
{
    return int(std::floor(value + 0.5f));
}

bool SamePosition(const float* p, const float* q)
{
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(p[axis] - q[axis]) > 1e-4f)
            return false;
    return true;
}

// A position of the formula type: the species that dominates it and how much of it there is.
struct TypePosition {
    // Points into the site array, which must stay unchanged while positions are in use.
    const float* xyz;
    int multiplicity;
    int element = 0;
    int charge = 0;  // rounded
    float amount = 0;
    float tolerance = 0;
};

struct TypeSpecies {
    int element;
    int charge;
    float count = 0;
    float tolerance = 0;
    // Points into the vector given to GroupSpecies, so the caller has to keep that vector alive
    // and unchanged.
    std::vector<const TypePosition*> positions;
};

// Positions occupied by counted sites, each described by the sites there.
std::vector<TypePosition> CollectTypePositions(const CArray<CParm>& sites)
{
    std::vector<TypePosition> positions;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        const CParm& site = sites[i];
        // Such a site opens no position of its own, yet it still adds to the amount of a position
        // that another site opened at the same place.
        const bool hydrogenCation =
            (site.element == 1 || site.element == 108 || site.element == 109) && site.charge > 0;
        if (!IsElement(site.element) || !HasMultiplicity(site) || !site.HasCoordinates() || hydrogenCation ||
            !(site.occupancy == Undefined || site.occupancy > 0))
            continue;
        if (std::none_of(positions.begin(), positions.end(),
                         [&](const TypePosition& p) { return SamePosition(p.xyz, site.xyz); }))
            positions.push_back(TypePosition{site.xyz, site.multiplicity});
    }
    for (TypePosition& position : positions) {
        float best = 0;
        const CParm* dominant = nullptr;
        for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
            const CParm& site = sites[i];
            if (!IsElement(site.element) || !HasMultiplicity(site) || !SamePosition(position.xyz, site.xyz))
                continue;
            const float occupancy = OccupancyOrOne(site);
            // The strict comparison leaves the first of several equally occupied sites dominant.
            // Sites of occupancy 0.6 and 0.4 at one place give the element of the first and an
            // amount of 1.
            if (dominant == nullptr || occupancy > best) {
                dominant = &site;
                best = occupancy;
            }
            position.amount += occupancy;
            if (site.occupancyEsd > 0)
                position.tolerance += site.occupancyEsd * occupancy;
        }
        // There is always a dominant site, because the one that opened the position passes the
        // tests of the inner loop as well.
        position.element = dominant->element;
        position.charge = RoundHalfUp(dominant->charge == Undefined ? 0.0f : dominant->charge);
    }
    return positions;
}

std::vector<TypeSpecies> GroupSpecies(const std::vector<TypePosition>& positions)
{
    std::vector<TypeSpecies> species;
    for (const TypePosition& position : positions) {
        auto found = std::find_if(species.begin(), species.end(), [&](const TypeSpecies& s) {
            return s.element == position.element && s.charge == position.charge;
        });
        if (found == species.end())
            found = species.insert(species.end(), TypeSpecies{position.element, position.charge, 0, 0, {}});
        found->count += float(position.multiplicity) * position.amount;
        found->tolerance += position.tolerance;
        found->positions.push_back(&position);
    }
    for (TypeSpecies& s : species) {
        // The mean over the positions, but at least 0.01, so that rounding noise does not make a
        // total fractional when no uncertainties are given.
        s.tolerance = std::max(s.tolerance / float(s.positions.size()), 0.01f);
        if (s.count - std::floor(s.count) <= s.tolerance)
            continue;
        // A fractional total beyond the uncertainties: positions whose own amount is not whole
        // count as fully occupied.
        s.count = 0;
        // Multiplicity 4 with amount 0.9 gives 3.6, which is not whole, so 4 is counted; with
        // amount 0.5 the product 2 stands.
        for (const TypePosition* p : s.positions) {
            const float product = float(p->multiplicity) * p->amount;
            s.count += product - std::floor(product) < s.tolerance ? product : float(p->multiplicity);
        }
    }
    return species;
}

struct TypeClass {
    size_t limit;
    const char* letters;
    std::vector<long long> counts;
    bool overflow = false;
};

}  // namespace

float CStructure::GetFormulaSum(CString& out) const
{
    // At least 1, since counts and weight are divided by it below.
    const int z = std::max<int>(crystalData.z, 1);
    int elements[MaxFormulaElements];
    float counts[MaxFormulaElements];
    int used = 0;
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
        const CParm& site = parms.sites[i];
        if (!IsElement(site.element))
            continue;
        // A site without a usable multiplicity counts once, one without an occupancy as fully
        // occupied.
        const float weight = float(HasMultiplicity(site) ? site.multiplicity : 1) * OccupancyOrOne(site);
        // An element not yet listed gives k == used, the next free slot.
        int k = int(std::find(elements, elements + used, site.element) - elements);
        if (k == used) {
            if (used == MaxFormulaElements)
                break;
            elements[used] = site.element;
            counts[used++] = 0;
        }
        counts[k] += weight;
    }
    // Without any element out keeps its former text.
    if (used == 0)
        return Undefined;

    float formulaWeight = 0;
    CString text, number;
    char symbol[3];
    for (int k = 0; k < used; ++k) {
        formulaWeight += counts[k] * AtomicWeights[elements[k]];
        // With z = 4, a count of 8 is written as 2, while a count of 4 gives 1, which is left out
        // after the symbol.
        number.Format("%5.3f", counts[k] / float(z));
        TrimTrailingZeros(number.GetBuffer());
        number.ReleaseBuffer();
        text += ElementNumberToSymbol(symbol, elements[k]);
        if (number != "1")
            text += number;
        text += ' ';
    }
    text.TrimRight();
    out = text;
    return formulaWeight / float(z);
}

int CStructure::UpdateCrystalData()
{
    const float weight = GetFormulaSum(biblio.formulaSum);
    crystalData.calculatedFormulaWeight = weight;
    // Without a weight there is no density either.
    if (weight == Undefined)
        crystalData.calculatedDensity = Undefined;
    else
        crystalData.UpdateCalculatedDensity();
    parms.GetWyckoffSequence(biblio.wyckoffSequence);
    GetFormulaType(biblio.formulaType);
    GetPearsonCode(biblio.pearsonCode);
    return 1;
}

// Joins crystal system, lattice letter and atom count: system 7, lattice type 2 and two sites of
// multiplicity 4 give cF8. Values outside the tables show as a question mark.
BOOL CStructure::GetPearsonCode(CString& out) const
{
    out.Empty();
    if (!cellValid)
        return FALSE;
    static const char systems[] = "?amothhc";
    const int system = SpaceGroupToCrystalSystem(symmetry.number);
    static const char lattices[] = "?PFABCIRR";
    const int lattice = symmetry.latticeType;
    const bool rhombohedral = lattice == 7 || lattice == 8;
    int atoms = 0;
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
        const CParm& site = parms.sites[i];
        // Occupancy plays no part: a half occupied site adds its full multiplicity.
        if (site.HasCoordinates() && !(site.siteFlags & SiteMixedMember) && HasMultiplicity(site))
            atoms += site.multiplicity;
    }
    // The triple hexagonal cell of an R lattice holds three lattice points, so 18 atoms become 6.
    if (rhombohedral)
        atoms /= 3;
    out.Format("%c%c%d", systems[system >= 1 && system <= 7 ? system : 0],
               lattices[lattice >= 1 && lattice <= 8 ? lattice : 0], atoms);
    return !out.IsEmpty();
}

BOOL CStructure::GetFormulaType(CString& out) const
{
    out.Empty();
    const std::vector<TypePosition> positions = CollectTypePositions(parms.sites);
    const std::vector<TypeSpecies> species = GroupSpecies(positions);
    if (species.empty())
        return FALSE;

    // Each limit equals the length of its letter string, which keeps the index k below within it.
    // The classes take positive, neutral and negative species in this order.
    TypeClass classes[3] = {{13, "ABCDEFGHIJKLM", {}}, {5, "NOPQR", {}}, {8, "XYZWVUTS", {}}};
    for (const TypeSpecies& s : species) {
        TypeClass& c = classes[s.charge > 0 ? 0 : s.charge == 0 ? 1 : 2];
        // A species beyond the limit takes no part in the ratio and shows only as the dots after
        // its class.
        if (c.counts.size() == c.limit)
            c.overflow = true;
        else
            c.counts.push_back(std::llround(std::floor(double(s.count) + 0.5)));
    }
    long long smallest = 0;
    for (TypeClass& c : classes) {
        // Ascending order gives the first letter of a class to its rarest species, and front() is
        // the minimum only after this sort.
        std::sort(c.counts.begin(), c.counts.end());
        if (!c.counts.empty() && (smallest == 0 || c.counts.front() < smallest))
            smallest = c.counts.front();
    }
    // Counts can round to 0, and the remainder below needs a divisor of at least 1.
    smallest = std::max<long long>(smallest, 1);
    long long factor = 1;
    auto divisible = [&](long long r) {
        return std::all_of(std::begin(classes), std::end(classes), [&](const TypeClass& c) {
            return std::all_of(c.counts.begin(), c.counts.end(), [&](long long n) { return r * n % smallest == 0; });
        });
    };
    // Finds the least factor that makes every ratio whole; it ends at factor == smallest at the
    // latest. Counts 8 and 12 fail with 1, as 12 % 8 is 4, and pass with 2, giving 2 and 3: A2X3
    // for a cation and an anion.
    while (!divisible(factor))
        ++factor;

    CString number;
    for (TypeClass& c : classes) {
        for (size_t k = 0; k < c.counts.size(); ++k) {
            const long long n = factor * c.counts[k] / smallest;
            out += c.letters[k];
            if (n > 1) {
                number.Format("%lld", n);
                out += number;
            }
        }
        if (c.overflow)
            out += "...";
    }
    return !out.IsEmpty();
}

// Lists each unordered pair once, a type with itself included: three unmixed types give six pairs.
// They are appended, so the result also counts entries the array already held.
int CStructure::BuildAtomTypePairs(CArray<CDiff42AtomTypePair>& pairs) const
{
    const INT_PTR count = atomTypes.types.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        const CAtomType& first = atomTypes.types[i];
        if (first.element == MixedElement)
            continue;
        for (INT_PTR j = i; j < count; ++j) {
            const CAtomType& second = atomTypes.types[j];
            if (second.element == MixedElement)
                continue;
            CDiff42AtomTypePair pair;
            pair.element1 = BYTE(first.element);
            pair.charge1 = first.charge;
            pair.element2 = BYTE(second.element);
            pair.charge2 = second.charge;
            pairs.Add(pair);
        }
    }
    return int(pairs.GetSize());
}
