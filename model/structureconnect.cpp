#include "structure.h"

#include "atomcodeindex.h"
#include "latticeimages.h"
#include "reachedimages.h"
#include "model/base/matrix.h"
#include "siteimagegrid.h"
#include "spatialgrid.h"

#include "platform/core/largeblocks.h"
#include "platform/ui/progress.h"
#include "powder/parallelblocks.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The bond search takes atoms in blocks of this many, each block on whichever thread is free.
constexpr int SearchBlockAtoms = 4096;
constexpr int MostSearchThreads = 8;

// For each pair of atom types the first bond type of a list that joins them, so that the pair
// loop does not search the list for every pair, with its squared distance window when it is
// enabled, so that the loop reads no bond type. Types outside the list's range have none.
class BondTypeTable {
public:
    struct Window {
        int index;  // in the list, -1 for none or a bond type switched off
        float min2;
        float max2;
    };

    explicit BondTypeTable(CArray<CBondType>& list) : m_list(list)
    {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            m_types = std::max({m_types, int(list[i].atomType1) + 1, int(list[i].atomType2) + 1});
        m_table.assign(size_t(m_types) * size_t(m_types), -1);
        for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
            const int t1 = list[i].atomType1, t2 = list[i].atomType2;
            if (t1 < 0 || t2 < 0)
                continue;
            m_table[size_t(t1) * size_t(m_types) + size_t(t2)] = int(i);
            m_table[size_t(t2) * size_t(m_types) + size_t(t1)] = int(i);
        }
        m_bonded.assign(size_t(m_types), 0);
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i].enabled)
                for (const int t : {int(list[i].atomType1), int(list[i].atomType2)})
                    if (t >= 0)
                        m_bonded[size_t(t)] = 1;
        m_windows.reserve(m_table.size());
        for (const int index : m_table) {
            const CBondType* type = index < 0 ? nullptr : &list[index];
            if (type == nullptr || !type->enabled)
                m_windows.push_back({-1, 0.0f, 0.0f});
            else
                m_windows.push_back(
                    {index, type->minDistance * type->minDistance, type->maxDistance * type->maxDistance});
        }
    }
    CBondType* Find(int t1, int t2) const
    {
        if (!Holds(t1, t2))
            return nullptr;
        const int index = m_table[size_t(t1) * size_t(m_types) + size_t(t2)];
        return index < 0 ? nullptr : &m_list[index];
    }
    // Null when the pair has no enabled bond type.
    const Window* EnabledWindow(int t1, int t2) const
    {
        if (!Holds(t1, t2))
            return nullptr;
        const Window& window = m_windows[size_t(t1) * size_t(m_types) + size_t(t2)];
        return window.index < 0 ? nullptr : &window;
    }
    const CBondType* TypeAt(int index) const { return &m_list[index]; }
    // Whether an enabled bond type of the list joins the atom type to any.
    bool IsBonded(int t) const { return t >= 0 && t < m_types && m_bonded[size_t(t)]; }

private:
    bool Holds(int t1, int t2) const { return t1 >= 0 && t2 >= 0 && t1 < m_types && t2 < m_types; }

    CArray<CBondType>& m_list;
    int m_types = 0;
    std::vector<int> m_table;
    std::vector<Window> m_windows;
    std::vector<char> m_bonded;
};

bool IsConnectable(const CAtom& atom)
{
    return !atom.IsHidden() && atom.code.parmIndex != -1;
}

// Sites that are alternatives of each other (two alternate locations of one residue) never stand
// together, so the distance rule joins none of their atoms.
bool AreAlternatives(const CParms& parms, LONG p, LONG q)
{
    const INT_PTR n = parms.sites.GetSize();
    return p >= 0 && q >= 0 && p < n && q < n && parms.sites[p].IsAlternativeOf(parms.sites[q]);
}

// The distance window of a bond type, both limits inclusive, in single precision with the cheap
// per-axis test first.
bool IsInBondWindow(const float* p, const float* q, const BondTypeTable::Window& window)
{
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    const float dx2 = dx * dx, dy2 = dy * dy, dz2 = dz * dz;
    if (dx2 > window.max2 || dy2 > window.max2 || dz2 > window.max2)
        return false;
    const float d2 = dx2 + dy2 + dz2;
    if (d2 > window.max2)
        return false;
    return window.min2 <= d2;
}

double SquaredDistance(const float* p, const float* q)
{
    double d2 = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = double(p[axis]) - double(q[axis]);
        d2 += d * d;
    }
    return d2;
}

bool IsInBox(const float* p, const float* box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (p[axis] < box[axis] || p[axis] > box[3 + axis])
            return false;
    return true;
}

}  // namespace

BOOL CStructure::IsBuildFilterActive() const
{
    return symmetry.IsFilterActive() || parms.HasFilteredSites();
}

bool CStructure::IsSiteFiltered(const CAtomSite& site) const
{
    if (site.parmIndex >= 0 && site.parmIndex < parms.sites.GetSize() && parms.sites[site.parmIndex].filterExcluded)
        return true;
    if (site.op >= 0 && site.op < CSymmetry::MaxLibraryOperators && symmetry.operatorFilter[site.op])
        return true;
    return site.centring >= 0 && site.centring < CSymmetry::MaxCentrings && symmetry.centringFilter[site.centring];
}

void CStructure::PrepareSiteAtom(int parmIndex, CAtom& atom) const
{
    const CParm& parm = parms.sites[parmIndex];
    atom.typeIndex = parm.typeIndex;
    atom.designIndex = parm.typeIndex >= 0 && parm.typeIndex < atomTypes.types.GetSize()
                           ? atomTypes.types[parm.typeIndex].designIndex
                           : -1;
    atom.flags = 0;
    if (parm.ellipsoidValid)
        atom.flags |= AtomHasEllipsoid;
    if (parm.siteFlags & SiteMixedHead)
        atom.flags |= AtomMixedHead;
    atom.kind = AtomKindSite;
}

void CStructure::SetSiteImageCode(const CAtomSite& site, const int* translation, CAtom& atom)
{
    atom.code.parmIndex = site.parmIndex;
    for (int axis = 0; axis < 3; ++axis)
        atom.code.translation[axis] = static_cast<signed char>(translation[axis]);
    atom.code.SetOperation(site.op, site.centring);
}

int CStructure::ConnectAtoms(int count, const int* atomIndices, CArray<CBondType>* bondTypeList, int ruleIndex,
                             const CBondDesign* design)
{
    std::vector<int> all;
    if (count <= 0 || atomIndices == nullptr) {
        all.resize(size_t(atoms.atoms.GetSize()));
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        count = int(all.size());
        atomIndices = all.data();
    }
    for (int i = 0; i < count; ++i)
        if (atomIndices[i] < 0 || atomIndices[i] >= atoms.atoms.GetSize())
            return 0;

    BondTypeTable table(bondTypeList != nullptr ? *bondTypeList : bondTypes.bondTypes);
    int givenDesign = -1;
    auto bondDesignFor = [&](const CBondType* bondType) -> int {
        if (design != nullptr) {
            if (givenDesign < 0)
                givenDesign = bondDesigns.Add(*design);
            return givenDesign;
        }
        return bondType != nullptr ? int(bondType->designIndex) : -1;
    };
    int created = 0;
    auto connect = [&](int a, int c, const CBondType* bondType) {
        CBond bond(std::min(a, c), std::max(a, c));
        bond.ruleIndex = ruleIndex;
        bond.designIndex = bondDesignFor(bondType);
        if (bonds.InsertBond(bond, atoms) > 0)
            ++created;
    };

    if (bondTypeList == nullptr) {
        // Chosen atoms are joined whatever their distance: every pair, in array order.
        for (int i = 0; i < count; ++i) {
            if (CurrentProgress().StepProgress(i, count, created, 0) < 0)
                break;
            const int a = atomIndices[i];
            if (!IsConnectable(atoms.atoms[a]))
                continue;
            for (int j = i + 1; j < count; ++j) {
                const int c = atomIndices[j];
                if (!IsConnectable(atoms.atoms[c]))
                    continue;
                connect(a, c, table.Find(atoms.atoms[a].typeIndex, atoms.atoms[c].typeIndex));
            }
        }
        return created;
    }

    // With bond types only pairs within the longest enabled bond can be joined: the grid gives
    // those candidates, which are then taken in array order as the plain pair loop would.
    float reach = 0.0f;
    for (INT_PTR i = 0; i < bondTypeList->GetSize(); ++i)
        if ((*bondTypeList)[i].enabled)
            reach = std::max(reach, (*bondTypeList)[i].maxDistance);
    // The positions and types of the chosen atoms side by side, so that the candidate loop reads
    // a few bytes per atom instead of whole atoms.
    struct Point {
        float position[3];
        int typeIndex;
    };
    std::vector<Point, LargeBlockAllocator<Point>> points(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        const CAtom& atom = atoms.atoms[atomIndices[j]];
        points[size_t(j)] = {{atom.position[0], atom.position[1], atom.position[2]}, int(atom.typeIndex)};
    }
    CSpatialGrid grid(reach);
    grid.InsertAll(count, [&](int j) {
        return IsConnectable(atoms.atoms[atomIndices[j]]) ? points[size_t(j)].position : nullptr;
    });

    // The pairs are found first and joined after, in the same order, so that the bond list grows
    // once instead of moving its elements again and again.
    struct Pair {
        int a;
        int c;
        const CBondType* bondType;
    };
    using Pairs = std::vector<Pair, LargeBlockAllocator<Pair>>;
    // The pairs of the atoms from begin to end, each atom's in the order of its partners' indices.
    // With reporting, each atom is a step of the progress, and false is returned on a user break
    // with the pairs of the atoms before it.
    std::atomic<int> pairsFound{0};
    auto findPairs = [&](int begin, int end, Pairs& pairs, bool reporting) {
        // An atom's partners, sorted by index once found: far fewer than the candidates around it.
        std::vector<std::pair<int, const CBondType*>> partners;
        for (int i = begin; i < end; ++i) {
            if (reporting && CurrentProgress().StepProgress(i, count, pairsFound + int(pairs.size()), 0) < 0)
                return false;
            const int a = atomIndices[i];
            if (!IsConnectable(atoms.atoms[a]) || !table.IsBonded(atoms.atoms[a].typeIndex))
                continue;
            const Point& p = points[size_t(i)];
            partners.clear();
            // The atoms went into the grid in increasing order, so each cell's run is sorted and
            // its partners of higher index lie at its end.
            grid.ForEachCandidateRun(p.position, [&](const int* first, const int* last) {
                for (const int* j = std::upper_bound(first, last, i); j != last; ++j) {
                    const Point& q = points[size_t(*j)];
                    const BondTypeTable::Window* window = table.EnabledWindow(p.typeIndex, q.typeIndex);
                    if (window != nullptr && IsInBondWindow(p.position, q.position, *window) &&
                        !AreAlternatives(parms, atoms.atoms[a].code.parmIndex,
                                         atoms.atoms[atomIndices[*j]].code.parmIndex))
                        partners.emplace_back(*j, table.TypeAt(window->index));
                }
            });
            std::sort(partners.begin(), partners.end(),
                      [](const auto& left, const auto& right) { return left.first < right.first; });
            for (const auto& [j, bondType] : partners)
                pairs.push_back({a, atomIndices[j], bondType});
        }
        return true;
    };
    // Blocks of atoms are searched on several threads and their pairs joined in block order: the
    // bonds come out as one loop over the atoms makes them. Only this thread reports progress;
    // after a break the pairs before the atom it came at are joined.
    const int blockCount = (count + SearchBlockAtoms - 1) / SearchBlockAtoms;
    std::vector<Pairs> blockPairs(static_cast<size_t>(blockCount));
    std::vector<std::atomic<bool>> finished(static_cast<size_t>(blockCount));
    std::atomic<int> nextBlock{0};
    std::atomic<bool> broken{false};
    auto search = [&](bool reporting) {
        for (int b = nextBlock++; b < blockCount && !broken; b = nextBlock++) {
            const int begin = b * SearchBlockAtoms;
            if (!findPairs(begin, std::min(count, begin + SearchBlockAtoms), blockPairs[size_t(b)], reporting)) {
                broken = true;
                break;
            }
            pairsFound += int(blockPairs[size_t(b)].size());
            finished[size_t(b)] = true;
        }
    };
    const int threads =
        std::min({int(std::max(1u, std::thread::hardware_concurrency())), MostSearchThreads, blockCount});
    // The caller's thread reports progress; the others only search.
    const std::thread::id caller = std::this_thread::get_id();
    RunOnThreads(size_t(threads), [&] { search(std::this_thread::get_id() == caller); });

    size_t total = 0;
    for (const Pairs& pairs : blockPairs)
        total += pairs.size();
    bonds.bonds.Reserve(bonds.bonds.GetSize() + INT_PTR(total));
    // Up to the first block not finished, which holds the pairs before a break.
    for (int b = 0; b < blockCount; ++b) {
        for (const Pair& pair : blockPairs[size_t(b)])
            connect(pair.a, pair.c, pair.bondType);
        if (!finished[size_t(b)])
            break;
    }
    return created;
}

BOOL CStructure::ComputeBondSearchExtent()
{
    float minDistance = 0.0f, maxDistance = 0.0f;
    if (!bondTypes.GetEnabledRange(minDistance, maxDistance))
        return FALSE;
    const float cube[6] = {-maxDistance, -maxDistance, -maxDistance, maxDistance, maxDistance, maxDistance};
    float box[6];
    TransformBoundingBox(cube, box, cell.inverse);
    for (int axis = 0; axis < 3; ++axis)
        build.bondSearchExtents[axis] = box[3 + axis];
    return TRUE;
}

int CStructure::AddBondedNeighbours(int centre, int* added, int cage, int ligandTypeCount, const int* ligandTypes,
                                    int brokenOff, int* neighbours, const float* window)
{
    CAtomCodeIndex index(atoms);
    return AddBondedNeighbours(centre, added, cage, ligandTypeCount, ligandTypes, brokenOff, neighbours, window, index,
                               IsBuildFilterActive() != FALSE);
}

template <class Site, class Reached>
bool CStructure::SearchNeighbourImages(const CAtom& c, int cage, int ligandTypeCount, const int* ligandTypes,
                                       const float* window, bool filterActive, bool everySite,
                                       std::vector<int>& candidates, Site siteTaken, Reached reached)
{
    float f[3];
    TransformPoint(cell.inverse, c.position, f);
    if (cage) {
        const float* cages = build.cages;
        if ((build.cageMask & 0x02) && !IsInBox(c.position, cages + 6))
            return false;
        if (build.cageMask & 0x04) {
            const double d2 = SquaredDistance(c.position, cages + 12);
            if (d2 < double(cages[15]) * cages[15] || d2 > double(cages[16]) * cages[16])
                return false;
        }
        if ((build.cageMask & 0x01) && !IsInBox(f, cages))
            return false;
    }

    float box[6];
    if (window != nullptr) {
        const float r = window[1];
        const float cube[6] = {c.position[0] - r, c.position[1] - r, c.position[2] - r,
                               c.position[0] + r, c.position[1] + r, c.position[2] + r};
        TransformBoundingBox(cube, box, cell.inverse);
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = f[axis] - build.bondSearchExtents[axis];
            box[3 + axis] = f[axis] + build.bondSearchExtents[axis];
        }
    }
    if (cellValid && !SearchBoxFitsCodes(box))
        return false;

    // An empty list of ligand types counts as none.
    const bool byLigandType = !cage && ligandTypes != nullptr && ligandTypeCount > 0;
    // With a cell only the sites with an image inside the box can give a neighbour. They are
    // taken as a walk over every site takes them: the grid names them in the list's order, or,
    // where only sites with an image in reach are taken, in any order, and the few images found
    // are put in the sites' order at the end.
    candidates.clear();
    if (cellValid) {
        const float lengths[3] = {cell.a, cell.b, cell.c};
        atomSites.ImageGrid(lengths).GetCandidates(box, candidates, everySite);
    }
    const bool gathered = cellValid && !everySite;
    thread_local std::vector<ReachedImage> found;
    found.clear();
    const INT_PTR siteCount = cellValid ? INT_PTR(candidates.size()) : atomSites.sites.GetSize();
    for (INT_PTR k = 0; k < siteCount; ++k) {
        const int siteIndex = cellValid ? candidates[size_t(k)] : int(k);
        const CAtomSite& site = atomSites.sites[siteIndex];
        if (filterActive && IsSiteFiltered(site))
            continue;
        if (site.parmIndex < 0 || site.parmIndex >= parms.sites.GetSize())
            continue;
        const int type = parms.sites[site.parmIndex].typeIndex;
        if (type < 0 || AreAlternatives(parms, c.code.parmIndex, site.parmIndex))
            continue;
        if (byLigandType &&
            std::find(ligandTypes, ligandTypes + ligandTypeCount, type) == ligandTypes + ligandTypeCount)
            continue;
        const CBondType* bondType = bondTypes.FindBondType(c.typeIndex, type);
        double rmin, rmax;
        if (window == nullptr) {
            if (bondType == nullptr || !bondType->enabled)
                continue;
            rmin = bondType->minDistance;
            rmax = bondType->maxDistance;
        } else {
            rmin = window[0];
            rmax = window[1];
        }
        const LONG bondDesign = bondType != nullptr ? bondType->designIndex : -1;
        if (!gathered)
            siteTaken(site);

        // The image, when it lies in the window.
        auto take = [&](const float* position, const int* translation) {
            const double d2 = SquaredDistance(position, c.position);
            if (d2 < rmin * rmin || d2 > rmax * rmax)
                return;
            ReachedImage image{{position[0], position[1], position[2]},
                               siteIndex,
                               {translation[0], translation[1], translation[2]},
                               bondDesign};
            if (gathered)
                found.push_back(image);
            else
                reached(image);
        };

        if (!cellValid) {
            // Without a cell the site's coordinates are the position.
            const int none[3] = {0, 0, 0};
            take(site.xyz, none);
            continue;
        }
        ForEachLatticeImage(site.xyz, box, [&](const float* image, const int* t) {
            float position[3];
            TransformPoint(cell.matrix, image, position);
            take(position, t);
        });
    }
    // A site's images follow one another in the order the lattice walk found them; an insertion
    // sort by site keeps that order and needs no memory.
    for (size_t k = 1; k < found.size(); ++k)
        for (size_t j = k; j > 0 && found[j - 1].site > found[j].site; --j)
            std::swap(found[j - 1], found[j]);
    for (size_t k = 0; k < found.size(); ++k) {
        if (k == 0 || found[k].site != found[k - 1].site)
            siteTaken(atomSites.sites[found[k].site]);
        reached(found[k]);
    }
    return true;
}

CStructure::CReachedImages::CReachedImages(CStructure& s, bool filterActive) : m_count(int(s.atoms.atoms.GetSize()))
{
    // The grid is made here, once, before the threads read it.
    if (s.cellValid) {
        const float lengths[3] = {s.cell.a, s.cell.b, s.cell.c};
        s.atomSites.ImageGrid(lengths);
    }
    const int blockCount = (m_count + SearchBlockAtoms - 1) / SearchBlockAtoms;
    m_blocks.resize(size_t(blockCount));
    std::atomic<int> nextBlock{0};
    auto search = [&] {
        std::vector<int> candidates;
        for (int b = nextBlock++; b < blockCount; b = nextBlock++) {
            Block& block = m_blocks[size_t(b)];
            const int begin = b * SearchBlockAtoms;
            const int end = std::min(m_count, begin + SearchBlockAtoms);
            block.begins.reserve(size_t(end - begin) + 1);
            block.searches.resize(size_t(end - begin), NotMade);
            for (int a = begin; a < end; ++a) {
                block.begins.push_back(int(block.images.size()));
                const CAtom& c = s.atoms.atoms[a];
                // A visible atom's complete shell stays complete. A hidden atom is searched when
                // the completion revives it, from where it is then.
                if (c.code.parmIndex == -1 || c.typeIndex < 0 || c.IsHidden() || (c.flags & AtomShellComplete))
                    continue;
                block.searches[size_t(a - begin)] =
                    s.SearchNeighbourImages(
                        c, 1, 0, nullptr, nullptr, filterActive, false, candidates, [](const CAtomSite&) {},
                        [&](const ReachedImage& image) { block.images.push_back(image); })
                        ? Made
                        : NoBox;
            }
            block.begins.push_back(int(block.images.size()));
        }
    };
    const int threads =
        std::min({int(std::max(1u, std::thread::hardware_concurrency())), MostSearchThreads, blockCount});
    RunOnThreads(size_t(threads), search);
}

bool CStructure::CReachedImages::Covers(int atom) const
{
    return atom >= 0 && atom < m_count &&
           m_blocks[size_t(atom / SearchBlockAtoms)].searches[size_t(atom % SearchBlockAtoms)] != NotMade;
}

bool CStructure::CReachedImages::Images(int atom, const ReachedImage*& first, const ReachedImage*& last) const
{
    const Block& block = m_blocks[size_t(atom / SearchBlockAtoms)];
    const size_t k = size_t(atom % SearchBlockAtoms);
    first = block.images.data() + block.begins[k];
    last = block.images.data() + block.begins[k + 1];
    return block.searches[k] == Made;
}

int CStructure::AddBondedNeighbours(int centre, int* added, int cage, int ligandTypeCount, const int* ligandTypes,
                                    int brokenOff, int* neighbours, const float* window, CAtomCodeIndex& index,
                                    bool filterActive, const CReachedImages* known)
{
    if (centre < 0 || centre >= atoms.atoms.GetSize())
        return 0;
    // The list grows below, so the centre is copied rather than referred to.
    const CAtom c = atoms.atoms[centre];
    if (c.code.parmIndex == -1 || c.IsHidden() || c.typeIndex < 0)
        return 0;
    if ((c.flags & AtomShellComplete) && neighbours == nullptr)
        return 0;

    int counted = 0;
    int stored = 0;
    int listed = 0;
    CAtom atom;
    // The image created and bonded or listed.
    auto take = [&](const ReachedImage& image) {
        const CAtomSite& site = atomSites.sites[image.site];
        if (cellValid) {
            SetSiteImageCode(site, image.translation, atom);
        } else {
            // Without a cell the code is the site's own.
            CAtomSite own = site;
            own.op = 0;
            own.centring = 0;
            SetSiteImageCode(own, image.translation, atom);
        }
        std::copy_n(image.position, 3, atom.position);
        int found = -1;
        const bool isNew = index.AddAtom(atom, &found) >= 0;
        bool bonded = false;
        if (neighbours != nullptr) {
            if (found != centre) {
                if (listed < MaxNeighbours)
                    neighbours[listed] = found;
                ++listed;
            }
        } else if (found != centre) {
            CBond bond(std::min(centre, found), std::max(centre, found));
            bond.designIndex = image.bondDesign;
            bonded = bonds.InsertBond(bond, atoms) >= 0;
        }
        if (isNew || bonded) {
            ++counted;
            if (added != nullptr && stored < MaxNeighbours)
                added[stored++] = found;
        }
    };

    if (known != nullptr && known->Covers(centre)) {
        const ReachedImage* first = nullptr;
        const ReachedImage* last = nullptr;
        if (!known->Images(centre, first, last))
            return 0;
        for (const ReachedImage* image = first; image != last; ++image) {
            PrepareSiteAtom(atomSites.sites[image->site].parmIndex, atom);
            take(*image);
        }
    } else {
        std::vector<int> candidates;
        auto prepare = [&](const CAtomSite& site) {
            PrepareSiteAtom(site.parmIndex, atom);
            if (brokenOff && !cage && atom.designIndex >= 0 && atom.designIndex < atomDesigns.atomDesigns.GetSize()) {
                // A ligand cut off from its own neighbours is created but not drawn.
                CAtomDesign invisible = atomDesigns.atomDesigns[atom.designIndex];
                invisible.style = 0;
                atom.designIndex = atomDesigns.Add(invisible);
            }
        };
        // A ligand cut off is prepared with a design of its own even where no image is in reach.
        const bool everySite = brokenOff && !cage;
        if (!SearchNeighbourImages(c, cage, ligandTypeCount, ligandTypes, window, filterActive, everySite, candidates,
                                   prepare, take))
            return 0;
    }

    const bool hasLigandTypes = ligandTypes != nullptr && ligandTypeCount > 0;
    if (neighbours == nullptr && !filterActive && (!hasLigandTypes || ligandTypeCount == atomTypes.types.GetSize()))
        atoms.atoms[centre].flags |= AtomShellComplete;
    return neighbours != nullptr ? listed : counted;
}
