// The wizard's atom types, bond types and potential pairs, rebuilt from the composition whenever
// the atoms or molecules change, and the pair parameters completed from the program's defaults.
#include "setup/diff42wizsheet.h"
#include "setup/repulsiontable.h"

#include "model/base/conf.h"
#include "model/resources.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Marks a charge or a Lennard-Jones parameter without a value; it is compared exactly, so it must
// be stored unrounded.
constexpr float UnsetValue = -999.0f;
constexpr float DefaultTypeRadius = 1.2f;
constexpr int MaxPolyhedronCentres = 20;
// The Lennard-Jones A of two anions that have no parameters: a strong repulsion keeps them apart.
constexpr double AnionPairRepulsion = 100000.0;

// Appends a type for the element and charge unless one is there; its radius is that of the
// program's default type of exactly that element and charge.
void AddCompositionType(CArray<CAtomType>& types, int element, float charge)
{
    if (FindAtomTypeIndex(types, element, charge) >= 0)
        return;
    CAtomType type(element, charge);
    const int defaultType = FindAtomTypeIndex(theResources.AtomTypes, element, charge);
    type.radius = defaultType >= 0 ? theResources.AtomTypes[defaultType].radius : DefaultTypeRadius;
    types.Add(type);
}

// Bond lengths of deuterium and tritium are those of hydrogen.
int BondLengthElement(int element)
{
    return element == 108 || element == 109 ? 1 : element;
}

}  // namespace

// Composition types come first and molecule types after them, and bond types refer to them by
// index. One double loop appends to both the bond and the pair list, so equal positions in the two
// lists describe the same two types. Three types give six entries: 0-0, 0-1, 0-2, 1-1, 1-2, 2-2.
void CDiff42WizSheet::BuildAtomTypes()
{
    // Taken before the lists are cleared, because parameters already entered for a pair are
    // carried over from this copy below.
    CArray<CDiff42AtomTypePair> oldPairs;
    oldPairs.Copy(m_atomTypePairs);
    m_atomTypes.RemoveAll();
    m_atomTypePairs.RemoveAll();
    m_bondTypes.RemoveAll();
    m_hasDummyAtoms = 0;

    const CArray<CParm>& composition = m_atomsPage.m_composition;
    for (INT_PTR i = 0; i < composition.GetSize(); ++i) {
        if (composition[i].element == 0)
            m_hasDummyAtoms = 1;
        AddCompositionType(m_atomTypes, composition[i].element, composition[i].charge);
    }
    const CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i)
        for (INT_PTR a = 0; a < molecules[i].atoms.GetSize(); ++a)
            AddCompositionType(m_atomTypes, molecules[i].atoms[a].element, molecules[i].atoms[a].charge);

    // Cations and neutral species are the candidates for polyhedron centres.
    BYTE* centres = m_environmentPage.m_autoBuildSettings.block;
    std::fill_n(centres, MaxPolyhedronCentres, BYTE(0));
    int centreCount = 0;
    for (INT_PTR i = 0; i < m_atomTypes.GetSize() && centreCount < MaxPolyhedronCentres; ++i) {
        const CAtomType& type = m_atomTypes[i];
        const BYTE element = BYTE(type.element);
        // An element goes in once whatever its charges: iron as 2+ and 3+ gives a single 26. An
        // unset charge is negative and so makes no candidate.
        if (type.charge >= 0 && std::find(centres, centres + centreCount, element) == centres + centreCount)
            centres[centreCount++] = element;
    }

    const float* factors = theConf.Build.BondSphereFactors;
    for (INT_PTR n = 0; n < m_atomTypes.GetSize(); ++n) {
        for (INT_PTR i = n; i < m_atomTypes.GetSize(); ++i) {
            const CAtomType& first = m_atomTypes[n];
            const CAtomType& second = m_atomTypes[i];
            CBondType bond;
            bond.atomType1 = LONG(n);
            bond.atomType2 = LONG(i);
            const int entry =
                theResources.FindBondLength(BondLengthElement(first.element), BondLengthElement(second.element));
            // The sum of the radii is the fallback, 1.2 + 1.2 = 2.4 for two types without a
            // default; a tabulated length replaces it unless that is negative.
            float length = first.radius + second.radius;
            if (entry >= 0 && theResources.BondLengths[entry].length >= 0)
                length = theResources.BondLengths[entry].length;
            bond.minDistance = length * factors[0];
            bond.maxDistance = length * factors[1];
            bond.SetDefaultEnabled(first, second);
            m_bondTypes.Add(bond);

            CDiff42AtomTypePair pair;
            pair.element1 = BYTE(first.element);
            pair.element2 = BYTE(second.element);
            pair.charge1 = first.charge;
            pair.charge2 = second.charge;
            for (INT_PTR o = 0; o < oldPairs.GetSize(); ++o) {
                // Old pairs are matched by species and not by index, since the indices shift when
                // a type is added or removed. A pair without a match keeps its initial values.
                if (!oldPairs[o].IsSamePair(pair))
                    continue;
                pair.repulsionDistance = oldPairs[o].repulsionDistance;
                pair.ljA = oldPairs[o].ljA;
                pair.ljC = oldPairs[o].ljC;
                std::copy(std::begin(oldPairs[o].buckingham), std::end(oldPairs[o].buckingham), pair.buckingham);
                break;
            }
            m_atomTypePairs.Add(pair);
        }
    }
}

// Returns how many pairs the stored parameters served. They are asked for first; the fallbacks
// below then fill just what is still unset, so a distance or a full Lennard-Jones set already
// there survives them.
int CDiff42WizSheet::CompleteAtomTypePairs()
{
    int stored = 0;
    for (INT_PTR i = 0; i < m_atomTypePairs.GetSize(); ++i) {
        CDiff42AtomTypePair& pair = m_atomTypePairs[i];
        if (theResources.GetPotentialParameters(pair))
            ++stored;
        if (pair.repulsionDistance < 0) {
            // Rounds to hundredths: 2.347 becomes 235.2, is cut to 235 and gives 2.35. A result of
            // zero is not stored, so the distance stays negative, that is, unset.
            const float value =
                float(int(DefaultRepulsionDistance(pair.element1, pair.element2) * 100.0f + 0.5f)) / 100.0f;
            if (value > 0)
                pair.repulsionDistance = value;
        }
        // The two parameters are replaced together: if one is unset, a value held by the other is
        // dropped too.
        if (pair.ljA == UnsetValue || pair.ljC == UnsetValue) {
            pair.ljC = 0;
            // The unset mark is itself negative, so without the extra comparisons a species of
            // unknown charge would count as an anion.
            const bool anions =
                pair.charge1 < 0 && pair.charge1 != UnsetValue && pair.charge2 < 0 && pair.charge2 != UnsetValue;
            pair.ljA = anions ? AnionPairRepulsion : 0;
        }
    }
    return stored;
}
