// CStructure::CReachedImages: the images of sites each atom of a list reaches within bonding
// distance, found for all of them at once (on several threads) before fragments are completed.
#pragma once

#include "structure.h"

#include <vector>

class CStructure::CReachedImages {
public:
    // Searches from the atoms of the list as it is now, with cage 1 and no ligand types.
    CReachedImages(CStructure& s, bool filterActive);

    // Whether the atom's search was made beforehand.
    bool Covers(int atom) const;
    // The covered atom's images in creation order; false when its search found no box (outside
    // the cages, or beyond what a code can name), which ends a search without a result.
    bool Images(int atom, const ReachedImage*& first, const ReachedImage*& last) const;

private:
    enum Search : char { NotMade, Made, NoBox };
    // A block of atoms searched on one thread: their images one after the other, where each
    // atom's begin (one more entry for the end), and how each search went.
    struct Block {
        std::vector<ReachedImage> images;
        std::vector<int> begins;
        std::vector<Search> searches;
    };

    int m_count = 0;
    std::vector<Block> m_blocks;
};
