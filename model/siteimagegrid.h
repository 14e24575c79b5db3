// CSiteImageGrid: the generated sites by where their lattice images fall, for searches that ask
// which sites have an image inside a small fractional box. Each site's coordinates are reduced into
// the cell and bucketed in a grid that wraps at the cell's faces, so that a box meets the few sites
// near it instead of every site of the structure.
#pragma once

#include <vector>

class CAtomSite;

class CSiteImageGrid {
public:
    // count sites; lengths: the cell's a, b and c, which shape the buckets (any positive values
    // work, the shape only changes how many sites a box meets).
    CSiteImageGrid(const CAtomSite* sites, int count, const float* lengths);

    // The indices of the sites that may have an image inside the fractional box (minimum x, y, z,
    // then maximum), each once, ascending unless not asked: every site with an image there is
    // among them. Sites whose coordinates are not finite have no image and are never given.
    void GetCandidates(const float* box, std::vector<int>& out, bool ascending = true) const;

private:
    int Bucket(const int* index) const { return (index[2] * m_buckets[1] + index[1]) * m_buckets[0] + index[0]; }

    int m_buckets[3] = {1, 1, 1};
    std::vector<int> m_starts;  // per bucket (x fastest) the start of its sites, one more for the end
    std::vector<int> m_sites;
};
