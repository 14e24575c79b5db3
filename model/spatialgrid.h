// CSpatialGrid: points bucketed in cubic cells at least as wide as the largest distance asked
// about, so that the points near a given one are found in the 27 cells around it instead of by
// looking at every point. Only occupied cells take memory, however far apart the points lie.
#pragma once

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
    int GetCount() const { return m_count; }
    // Once the points are in: lays the cells out in one array when the box of occupied cells is
    // not much larger than the number of points, so that queries index it instead of hashing.
    // The candidates and their order stay the same; a later Insert returns to the hashed cells.
    void Pack();

private:
    bool CellOf(const float* point, std::int64_t* cell) const;
    static std::uint64_t Key(const std::int64_t* cell);
    static void CellOfKey(std::uint64_t key, std::int64_t* cell);
    void AppendPacked(const std::int64_t* cell, std::vector<int>& out) const;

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
