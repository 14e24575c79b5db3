// The neighbour searches over the lattice images of the generated sites, and the distance range
// of a polyhedron.
#include "structure.h"

#include "latticeimages.h"
#include "model/base/matrix.h"
#include "spatialgrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Marks a coordinate that was never set. It is compared exactly, so it must be assigned as this
// value and not computed.
constexpr float UnsetCoordinate = -999.0f;

bool HasUnsetCoordinate(const float* p)
{
    return p[0] == UnsetCoordinate || p[1] == UnsetCoordinate || p[2] == UnsetCoordinate;
}

// The image of a site coordinate under a whole translation. Both searches take it so, which the
// search box's stepping gives too, up to rounding.
void ImageOf(const float* xyz, const int* t, float* out)
{
    // Adding in double means the sum is rounded to float just once.
    for (int k = 0; k < 3; ++k)
        out[k] = float(double(xyz[k]) + t[k]);
}

double SquaredLength(const float* a, const float* b)
{
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = double(a[k]) - b[k];
        sum += d * d;
    }
    return sum;
}

// Both ends count as inside, so a minimum of 0 also accepts an image lying on the centre.
bool InRange(float d, float min, float max)
{
    return d >= min && d <= max;
}

// A null list accepts every type, including unset ones. With a list, a negative type is refused,
// and an empty list accepts nothing.
bool TypeListed(LONG type, int count, const int* types)
{
    if (types == nullptr)
        return true;
    if (type < 0)
        return false;
    return std::find(types, types + count, int(type)) != types + count;
}

// The translations are narrowed to signed char, so callers must already have limited them, by
// SearchBoxFitsCodes or FitsCodeTranslation.
SymmetryCode ImageCode(const CAtomSite& site, const int* t)
{
    SymmetryCode code;
    code.parmIndex = site.parmIndex;
    code.SetOperation(site.op, site.centring);
    for (int k = 0; k < 3; ++k)
        code.translation[k] = static_cast<signed char>(t[k]);
    return code;
}

// One accepted image of a search around a parameter atom, kept until its entries are ordered as
// the plain search makes them: by site, then z, y and x translation.
struct FoundImage {
    int site;
    std::array<int, 3> t;
    float distance;
    bool operator<(const FoundImage& other) const
    {
        if (site != other.site)
            return site < other.site;
        // The z translation is compared first, so (5,0,0) comes before (0,0,1).
        for (int k = 2; k >= 0; --k)
            if (t[size_t(k)] != other.t[size_t(k)])
                return t[size_t(k)] < other.t[size_t(k)];
        return false;
    }
};

}  // namespace

// Hands take the site index, fractional image and translation of each image in the box around a
// Cartesian centre. The box is larger than the sphere of the given reach, so the callers test the
// distance themselves.
template <class Take>
void CStructure::ForEachSiteImageAround(const float* centre, float reach, Take take) const
{
    // Without a cell there are no lattice images: each site is passed once with a zero
    // translation, however far away it lies.
    if (!cellValid) {
        const int none[3] = {0, 0, 0};
        for (INT_PTR i = 0; i < atomSites.sites.GetSize(); ++i)
            take(int(i), atomSites.sites[i].xyz, none);
        return;
    }
    const float cube[6] = {centre[0] - reach, centre[1] - reach, centre[2] - reach,
                           centre[0] + reach, centre[1] + reach, centre[2] + reach};
    // The cube becomes a box in cell fractions. For a cubic cell of edge 10, a centre at (5,5,5)
    // and a reach of 3 give 0.2 to 0.8 on each axis.
    float box[6];
    TransformBoundingBox(cube, box, cell.inverse);
    // A box beyond what codes can name is refused, as the building operations refuse it.
    if (!SearchBoxFitsCodes(box))
        return;
    for (INT_PTR i = 0; i < atomSites.sites.GetSize(); ++i) {
        const CAtomSite& site = atomSites.sites[i];
        // The image passed in is ignored and made again by ImageOf, so that a distance at the edge
        // of the range comes out the same here as in the grid search.
        ForEachLatticeImage(site.xyz, box, [&](const float*, const int* t) {
            float image[3];
            ImageOf(site.xyz, t, image);
            take(int(i), image, t);
        });
    }
}

// Tells the centre atom itself from its images. With a cell only the identity with no translation
// matches, so a translated copy of the centre remains a neighbour.
bool CStructure::IsCentreImage(const CAtomSite& site, int centre, const int* t) const
{
    if (site.parmIndex != centre)
        return false;
    if (!cellValid)
        return true;
    return site.op == 0 && site.centring == 0 && t[0] == 0 && t[1] == 0 && t[2] == 0;
}

// Without a cell the coordinates are already Cartesian, so the plain length is used.
float CStructure::FractionalDistance(const float* a, const float* b) const
{
    if (!cellValid)
        return float(std::sqrt(SquaredLength(a, b)));
    return cell.GetLength(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
}

// Appends to the list without clearing it, and returns the number added or -1 when the centre has
// an unset coordinate.
int CStructure::CollectNeighbourDistances(CArray<CDist>& list, int centre, float min, float max, int typeCount,
                                          const int* types, BOOL withEsd) const
{
    const float* f0 = parms.sites[centre].xyz;
    if (HasUnsetCoordinate(f0))
        return -1;
    float q[3];
    FractionalToCartesian(f0, q);
    SymmetryCode own;
    own.parmIndex = centre;
    int appended = 0;
    ForEachSiteImageAround(q, max, [&](int siteIndex, const float* image, const int* t) {
        const CAtomSite& site = atomSites.sites[siteIndex];
        if (!TypeListed(parms.sites[site.parmIndex].typeIndex, typeCount, types))
            return;
        const float d = FractionalDistance(f0, image);
        if (!InRange(d, min, max) || IsCentreImage(site, centre, t))
            return;
        const SymmetryCode code = cellValid ? ImageCode(site, t) : SymmetryCode{site.parmIndex, {}, 0};
        const float esd = withEsd ? CalcDistanceEsd(own, code, f0, image, d) : -999.0f;
        list.Add(CDist(centre, code, d, esd));
        ++appended;
    });
    return appended;
}

// Gives the entries of CollectNeighbourDistances for all parameter atoms, in the same order, but
// shares one grid of images between the centres instead of walking the lattice for each.
int CStructure::CollectAllNeighbourDistances(CArray<CDist>& list, float min, float max, int typeCount, const int* types,
                                             BOOL withEsd) const
{
    const INT_PTR parmCount = parms.sites.GetSize();
    float reach[6] = {-max, -max, -max, max, max, max};
    float pad[6];
    TransformBoundingBox(reach, pad, cell.inverse);
    // Falls back to one search per centre when the grid cannot serve. The negated comparison also
    // catches a maximum that is not a number, and std::max keeps the -1 of an unset centre out of
    // the total.
    if (!cellValid || !(max > 0) || !SearchBoxFitsCodes(pad)) {
        int total = 0;
        for (INT_PTR p = 0; p < parmCount; ++p)
            total += std::max(CollectNeighbourDistances(list, int(p), min, max, typeCount, types, withEsd), 0);
        return total;
    }

    // Every image of every site in the cell widened by the reach, in a grid of that reach: a
    // centre moved into the cell finds all its neighbours among them, and the whole translation
    // that moved it gives theirs back.
    struct Image {
        int site;
        std::array<int, 3> t;
    };
    std::vector<Image> images;
    CSpatialGrid grid(max);
    // A little more than the reach, so that rounding at its edge loses no neighbour.
    constexpr float Margin = 1e-4f;
    // For a cubic cell of edge 10 and a maximum of 3 the padding is 0.3, so images from -0.3001 to
    // 1.3001 are gathered on each axis.
    const float widened[6] = {pad[0] - Margin,        pad[1] - Margin,        pad[2] - Margin,
                              1.0f + pad[3] + Margin, 1.0f + pad[4] + Margin, 1.0f + pad[5] + Margin};
    for (INT_PTR i = 0; i < atomSites.sites.GetSize(); ++i) {
        const CAtomSite& site = atomSites.sites[i];
        // Unwanted types are left out of the grid here, so the loop over candidates needs no type
        // test.
        if (!TypeListed(parms.sites[site.parmIndex].typeIndex, typeCount, types))
            continue;
        ForEachLatticeImage(site.xyz, widened, [&](const float*, const int* t) {
            float image[3], position[3];
            ImageOf(site.xyz, t, image);
            TransformPoint(cell.matrix, image, position);
            // The grid stores the image's place in images, so the insertion must come before the
            // push_back.
            grid.Insert(int(images.size()), position);
            images.push_back({int(i), {t[0], t[1], t[2]}});
        });
    }

    int total = 0;
    std::vector<int> candidates;
    std::vector<FoundImage> found;
    for (INT_PTR p = 0; p < parmCount; ++p) {
        const float* f0 = parms.sites[p].xyz;
        if (HasUnsetCoordinate(f0))
            continue;
        int shift[3];
        float inCell[3], q[3];
        for (int k = 0; k < 3; ++k) {
            // Floor also brings negative coordinates into the cell: -0.25 gives a shift of -1 and
            // 0.75 inside. A candidate stored with translation 1 then becomes translation 0 for
            // the real centre.
            shift[k] = int(std::floor(f0[k]));
            inCell[k] = f0[k] - float(shift[k]);
        }
        TransformPoint(cell.matrix, inCell, q);
        grid.GetCandidates(q, candidates);
        found.clear();
        for (const int c : candidates) {
            const Image& candidate = images[size_t(c)];
            const CAtomSite& site = atomSites.sites[candidate.site];
            int t[3];
            for (int k = 0; k < 3; ++k)
                t[k] = candidate.t[size_t(k)] + shift[k];
            // The centre's shift can carry a translation beyond what a code can hold, and such an
            // image is dropped before ImageCode would narrow it.
            if (!FitsCodeTranslation(t[0]) || !FitsCodeTranslation(t[1]) || !FitsCodeTranslation(t[2]))
                continue;
            float image[3];
            ImageOf(site.xyz, t, image);
            // Measured from the unshifted centre to the image made anew, not from the grid
            // positions, so that the value matches the plain search.
            const float d = FractionalDistance(f0, image);
            if (InRange(d, min, max) && !IsCentreImage(site, int(p), t))
                found.push_back({candidate.site, {t[0], t[1], t[2]}, d});
        }
        // The candidates come in the grid's order, so sorting restores the order by site and
        // translation.
        std::sort(found.begin(), found.end());
        SymmetryCode own;
        own.parmIndex = LONG(p);
        for (const FoundImage& f : found) {
            const CAtomSite& site = atomSites.sites[f.site];
            const SymmetryCode code = ImageCode(site, f.t.data());
            float image[3];
            ImageOf(site.xyz, f.t.data(), image);
            const float esd = withEsd ? CalcDistanceEsd(own, code, f0, image, f.distance) : -999.0f;
            list.Add(CDist(LONG(p), code, f.distance, esd));
        }
        total += int(found.size());
    }
    return total;
}

// Searches around a free Cartesian point, so the entries carry -1 as their centre and no atom is
// left out as being the centre itself. The list is emptied first and ends up sorted by distance.
int CStructure::FindNeighboursInRange(CArray<CDist>& list, const float* centre, float min, float max) const
{
    list.SetSize(0, 16);
    ForEachSiteImageAround(centre, max, [&](int siteIndex, const float* image, const int* t) {
        const CAtomSite& site = atomSites.sites[siteIndex];
        float position[3];
        FractionalToCartesian(image, position);
        const float d = float(std::sqrt(SquaredLength(centre, position)));
        if (InRange(d, min, max))
            list.Add(CDist(-1, cellValid ? ImageCode(site, t) : SymmetryCode{site.parmIndex, {}, 0}, d, -999.0f));
    });
    // A stable sort keeps images at equal distance in the order the search found them.
    std::stable_sort(list.GetData(), list.GetData() + list.GetSize(),
                     [](const CDist& a, const CDist& b) { return a.distance < b.distance; });
    return int(list.GetSize());
}

// Counts the images of one type around a Cartesian point and, when out is given, appends their
// distances. With stopAtFirst it answers only 1 or 0.
int CStructure::CollectDistancesAround(CArray<float>* out, const float* centre, float min, float max, const int* types,
                                       BOOL stopAtFirst) const
{
    if (types == nullptr || !(max > min))
        return 0;
    // Only the first entry of types is read.
    const int wanted = types[0];
    int count = 0;
    bool stopped = false;
    ForEachSiteImageAround(centre, max, [&](int siteIndex, const float* image, const int*) {
        // The walk cannot be broken off from inside, so after a hit the remaining calls return at
        // once.
        if (stopped)
            return;
        const LONG type = parms.sites[atomSites.sites[siteIndex].parmIndex].typeIndex;
        if (type < 0 || type != wanted)
            return;
        float position[3];
        FractionalToCartesian(image, position);
        const float d = float(std::sqrt(SquaredLength(centre, position)));
        if (!InRange(d, min, max))
            return;
        ++count;
        if (out != nullptr)
            out->Add(d);
        stopped = stopAtFirst != FALSE;
    });
    return stopped ? 1 : count;
}

// Searches from each parameter atom of the first type to all images of the second. If both types
// are the same, a pair of different parameter atoms is therefore met from both ends.
int CStructure::CollectPairDistances(CArray<float>* out, const CBondType& rule, BOOL stopAtFirst) const
{
    int total = 0;
    const int second = int(rule.atomType2);
    for (INT_PTR p = 0; p < parms.sites.GetSize(); ++p) {
        const CParm& site = parms.sites[p];
        if (site.typeIndex != rule.atomType1 || HasUnsetCoordinate(site.xyz) || (site.siteFlags & SiteMixedMember))
            continue;
        float q[3];
        FractionalToCartesian(site.xyz, q);
        const int found = CollectDistancesAround(out, q, rule.minDistance, rule.maxDistance, &second, stopAtFirst);
        if (stopAtFirst && found > 0)
            return 1;
        total += found;
    }
    return total;
}

// Appends to each pair's own values. A pair counts as used once both its atom types exist, even if
// no distance is found for it.
int CStructure::CollectReferenceDistances(float max, CArray<CDiff42AtomTypePair>& pairs, int& pairsUsed) const
{
    pairsUsed = 0;
    int total = 0;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        CDiff42AtomTypePair& pair = pairs[i];
        const int first = FindAtomTypeIndex(atomTypes.types, pair.element1, pair.charge1);
        const int second = FindAtomTypeIndex(atomTypes.types, pair.element2, pair.charge2);
        if (first < 0 || second < 0)
            continue;
        CBondType rule;
        rule.atomType1 = first;
        rule.atomType2 = second;
        // The search has no test for the centre itself, so this small minimum keeps an atom of a
        // like pair from being listed at distance 0.
        rule.minDistance = 0.001f;
        rule.maxDistance = max;
        total += CollectPairDistances(&pair.values, rule, FALSE);
        ++pairsUsed;
    }
    return total;
}

// Writes the shortest and longest distance from centre to vertex. Without vertices the starting
// values remain, with the minimum above the maximum, and an invalid atom index enters the range as
// -999.
void CStructure::GetPolyhedronDistanceRange(const CPolyhedron& polyhedron, float* range) const
{
    range[0] = 999999.0f;
    range[1] = -999999.0f;
    std::vector<int> vertices(size_t(polyhedron.Faces.GetSize()) * 8 + 1);
    constexpr int MaxVertices = 128;
    // At most the first 128 vertices are measured.
    const int count = std::min(polyhedron.GetVertexAtoms(vertices.data()), MaxVertices);
    const INT_PTR atomCount = atoms.atoms.GetSize();
    const LONG centre = polyhedron.CentralAtom;
    for (int i = 0; i < count; ++i) {
        const int v = vertices[size_t(i)];
        float d = -999.0f;
        if (v >= 0 && v < atomCount && centre >= 0 && centre < atomCount)
            d = float(std::sqrt(SquaredLength(atoms.atoms[v].position, atoms.atoms[centre].position)));
        range[0] = std::min(range[0], d);
        range[1] = std::max(range[1], d);
    }
}
