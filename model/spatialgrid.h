// CSpatialGrid: points bucketed in cubic cells at least as wide as the largest distance asked
// about, so that the points near a given one are found in the 27 cells around it instead of by
// looking at every point. Only occupied cells take memory, however far apart the points lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CSpatialGrid {
public:
    // reach: the largest distance a query will ask about.
    explicit CSpatialGrid(float reach);

    // Points with a coordinate that is not finite are not taken.
    void Insert(int index, const float* point);
    // The indices inserted in the cells around point, in no particular order: every point within
    // reach is among them, and the caller tests the distance itself.
    void GetCandidates(const float* point, std::vector<int>& out) const;
    // The same candidates in the same order, handed over without copying: visit(first, last) is
    // called with the indices of each occupied cell around point, in the order they were inserted.
    template <class Visit>
    void ForEachCandidateRun(const float* point, Visit visit) const;
    int GetCount() const { return m_count; }
    // Once the points are in: lays the cells out in one array when the box of occupied cells is
    // not much larger than the number of points, so that queries index it instead of hashing.
    // The candidates and their order stay the same; a later Insert returns to the hashed cells.
    void Pack();
    // Puts the points 0 … count - 1 into an empty grid and packs it, as Insert in that order and
    // Pack would, but without hashing each point when the box is small enough to be packed.
    // pointOf(i) gives the coordinates of point i, or null to leave it out.
    template <class PointOf>
    void InsertAll(int count, PointOf pointOf);

private:
    struct Placed {
        int index;
        std::int64_t cell[3];
    };
    void InsertAll(const std::vector<Placed>& placed);

    bool CellOf(const float* point, std::int64_t* cell) const;
    static std::uint64_t Key(const std::int64_t* cell);
    static void CellOfKey(std::uint64_t key, std::int64_t* cell);
    // The packed indices of a cell; false for a cell outside the box.
    bool PackedRun(const std::int64_t* cell, const int*& first, const int*& last) const;

    double m_cellSize;
    int m_count = 0;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    // The packed layout: the box's lowest cell and extent, and for each cell of the box (x
    // fastest) the start of its points in m_packed, with one start more for the end.
    std::int64_t m_low[3] = {};
    std::int64_t m_extent[3] = {};
    std::vector<int> m_starts;
    std::vector<int> m_packed;
};

template <class PointOf>
void CSpatialGrid::InsertAll(int count, PointOf pointOf)
{
    std::vector<Placed> placed;
    placed.reserve(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        const float* point = pointOf(i);
        Placed p{i, {}};
        if (point != nullptr && CellOf(point, p.cell))
            placed.push_back(p);
    }
    InsertAll(placed);
}

template <class Visit>
void CSpatialGrid::ForEachCandidateRun(const float* point, Visit visit) const
{
    std::int64_t cell[3];
    if (!CellOf(point, cell))
        return;
    std::int64_t around[3];
    for (around[2] = cell[2] - 1; around[2] <= cell[2] + 1; ++around[2])
        for (around[1] = cell[1] - 1; around[1] <= cell[1] + 1; ++around[1])
            for (around[0] = cell[0] - 1; around[0] <= cell[0] + 1; ++around[0]) {
                if (!m_starts.empty()) {
                    const int* first = nullptr;
                    const int* last = nullptr;
                    if (PackedRun(around, first, last) && first != last)
                        visit(first, last);
                    continue;
                }
                const auto found = m_cells.find(Key(around));
                if (found != m_cells.end())
                    visit(found->second.data(), found->second.data() + found->second.size());
            }
}
