/*
 * Holds parameters for pairs of atom types and descriptions of rigid groups, with -999 standing
 * for a value not yet set. Pairs start out unset, are matched without regard to the order of their
 * two partners, and can have their gaps filled from another pair. A rigid group returns to its
 * empty state through Reset, which its constructor also uses.
 */
#include "diff42parms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CDiff42AtomTypePair, CObject, 0)
IMPLEMENT_SERIAL(CDiff42CovalentParm, CObject, 0)
IMPLEMENT_SERIAL(CDiff42Rigid, CObject, 0)

namespace {

constexpr float Unset = -999.0f;

// The difference is taken in single precision, as the pair holds its charges.
bool CloseCharges(float a, float b)
{
    // The limit itself is excluded. Two unset charges differ by 0 and so match, while an unset
    // charge does not match an ordinary one.
    return std::fabs(double(float(a - b))) < 0.01;
}

}  // namespace

// ---- CDiff42AtomTypePair

CDiff42AtomTypePair::CDiff42AtomTypePair()
    : element1(0), element2(0), ljFitMode(0), spare(0), charge1(Unset), charge2(Unset), repulsionDistance(Unset),
      ljA(Unset), ljC(Unset), buckingham{Unset, Unset, Unset, Unset}
{
    // Starts empty, with room added in steps of 256 elements.
    values.SetSize(0, 256);
}

CDiff42AtomTypePair& CDiff42AtomTypePair::operator=(const CDiff42AtomTypePair& other)
{
    if (this == &other)
        return *this;
    element1 = other.element1;
    element2 = other.element2;
    ljFitMode = other.ljFitMode;
    spare = other.spare;
    charge1 = other.charge1;
    charge2 = other.charge2;
    repulsionDistance = other.repulsionDistance;
    ljA = other.ljA;
    ljC = other.ljC;
    std::copy_n(other.buckingham, 4, buckingham);
    values.Copy(other.values);
    return *this;
}

BOOL CDiff42AtomTypePair::IsSamePair(const CDiff42AtomTypePair& other) const
{
    // Each charge stays with its element, so the second test swaps both together: element 8 at -2
    // with 14 at 4 equals 14 at 4 with 8 at -2, but not 8 at 4 with 14 at -2.
    if (element1 == other.element1 && element2 == other.element2 && CloseCharges(charge1, other.charge1) &&
        CloseCharges(charge2, other.charge2))
        return TRUE;
    return element1 == other.element2 && element2 == other.element1 && CloseCharges(charge1, other.charge2) &&
           CloseCharges(charge2, other.charge1);
}

BOOL CDiff42AtomTypePair::FillUndefinedFrom(const CDiff42AtomTypePair& other)
{
    // Values already set win over the other pair's. Elements, charges, the fit mode and the values
    // array are left alone, and the result is TRUE only when at least one gap was really filled.
    bool taken = false;
    auto fill = [&](auto& mine, auto theirs) {
        if (mine == Unset && theirs != Unset) {
            mine = theirs;
            taken = true;
        }
    };
    fill(repulsionDistance, other.repulsionDistance);
    fill(ljA, other.ljA);
    fill(ljC, other.ljC);
    for (int i = 0; i < 4; ++i)
        fill(buckingham[i], other.buckingham[i]);
    return taken;
}

// ---- CDiff42CovalentParm

CDiff42CovalentParm::CDiff42CovalentParm()
    : element1(0), element2(0), charge1(Unset), charge2(Unset), covalentValues{Unset, Unset, Unset}
{
}

// ---- CDiff42Rigid

CDiff42Rigid::CDiff42Rigid()
{
    Reset();
}

void CDiff42Rigid::Reset()
{
    // -1 marks that there is no anchor atom, since 0 would be a valid index.
    copies = 0;
    placeFlags = 0;
    anchorAtom = -1;
    std::fill_n(position, 3, Unset);
    std::memset(name, 0, sizeof name);
    atoms.SetSize(0, 16);
    bonds.SetSize(0, 16);
}

CDiff42Rigid& CDiff42Rigid::operator=(const CDiff42Rigid& other)
{
    if (this == &other)
        return *this;
    copies = other.copies;
    placeFlags = other.placeFlags;
    anchorAtom = other.anchorAtom;
    std::copy_n(other.position, 3, position);
    std::memcpy(name, other.name, sizeof name);
    atoms.Copy(other.atoms);
    bonds.Copy(other.bonds);
    return *this;
}

int CDiff42Rigid::SetName(const char* text)
{
    // Clearing the whole field first leaves no rest of a longer old name and provides the closing
    // zero. The text must therefore not point into name itself. A null text just clears the name.
    std::memset(name, 0, sizeof name);
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    std::memcpy(name, text, std::min(length, sizeof name - 1));
    // 1 tells the caller that the name was cut to fit.
    return length > sizeof name - 1 ? 1 : 0;
}
