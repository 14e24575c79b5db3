#include "model/atomsites.h"
#include "model/latticeimages.h"
#include "model/siteimagegrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Sites inside and far outside the cell and on its faces, against boxes small and large, across
// the faces and wider than the cell: every site with a lattice image in the box is a candidate,
// the candidates ascend, and a site without a finite position is never one. Asked for in any
// order, the same sites come, each once.
TEST(SiteImageGridTest, EverySiteWithAnImageInTheBoxIsACandidate)
{
    std::uint32_t state = 7;
    auto random = [&state](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * double(state >> 8) / double(1u << 24);
    };
    CArray<CAtomSite> sites;
    for (int i = 0; i < 600; ++i) {
        CAtomSite site;
        for (float& v : site.xyz)
            v = float(random(-3.0, 4.0));
        sites.Add(site);
    }
    for (const float face : {0.0f, 1.0f, -1.0f, 0.5f}) {
        CAtomSite site;
        site.xyz[0] = site.xyz[1] = site.xyz[2] = face;
        sites.Add(site);
    }
    CAtomSite lost;
    lost.xyz[1] = std::numeric_limits<float>::quiet_NaN();
    const int lostIndex = int(sites.Add(lost));

    const float lengths[3] = {105.7f, 105.7f, 171.6f};
    const CSiteImageGrid grid(sites.GetData(), int(sites.GetSize()), lengths);
    std::vector<int> candidates;
    int withImage = 0;
    for (int q = 0; q < 300; ++q) {
        float box[6];
        const double width = q % 3 == 0 ? random(0.0, 0.05) : q % 3 == 1 ? random(0.05, 0.6) : random(0.9, 2.5);
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = float(random(-2.0, 2.0));
            box[3 + axis] = box[axis] + float(width);
        }
        if (q % 10 == 0)  // a box whose face lies on the sites of the cell's faces
            box[0] = 1.0f, box[3] = 1.01f;
        grid.GetCandidates(box, candidates);
        EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
        EXPECT_TRUE(std::adjacent_find(candidates.begin(), candidates.end()) == candidates.end());
        for (INT_PTR s = 0; s < sites.GetSize(); ++s) {
            bool inBox = false;
            ForEachLatticeImage(sites[s].xyz, box, [&](const float*, const int*) { inBox = true; });
            if (!inBox)
                continue;
            ++withImage;
            EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), int(s)))
                << "site " << s << " in box " << box[0] << " " << box[3];
        }
        EXPECT_FALSE(std::binary_search(candidates.begin(), candidates.end(), lostIndex));
        std::vector<int> unordered;
        grid.GetCandidates(box, unordered, false);
        std::sort(unordered.begin(), unordered.end());
        EXPECT_EQ(unordered, candidates);
    }
    EXPECT_GT(withImage, 1000);

    // A small box meets a small part of the sites.
    const float small[6] = {0.2f, 0.2f, 0.2f, 0.23f, 0.23f, 0.22f};
    grid.GetCandidates(small, candidates);
    EXPECT_LT(candidates.size(), size_t(60));
    // An empty box none.
    const float empty[6] = {0.5f, 0.5f, 0.5f, 0.4f, 0.6f, 0.6f};
    grid.GetCandidates(empty, candidates);
    EXPECT_TRUE(candidates.empty());
}

// The grid follows the list it was made of: a site added later is searched too.
TEST(SiteImageGridTest, TheSitesGridFollowsTheirList)
{
    CAtomSites list;
    CAtomSite site;
    for (int i = 0; i < 1000; ++i) {
        site.xyz[0] = site.xyz[1] = site.xyz[2] = 0.25f + 0.00001f * float(i);
        list.sites.Add(site);
    }
    const float lengths[3] = {10.0f, 10.0f, 10.0f};
    const float box[6] = {0.7f, 0.7f, 0.7f, 0.8f, 0.8f, 0.8f};
    std::vector<int> candidates;
    list.ImageGrid(lengths).GetCandidates(box, candidates);
    EXPECT_TRUE(candidates.empty());
    site.xyz[0] = site.xyz[1] = site.xyz[2] = -0.25f;
    list.sites.Add(site);
    list.ImageGrid(lengths).GetCandidates(box, candidates);
    EXPECT_EQ(candidates, std::vector<int>{1000});
}

}  // namespace
