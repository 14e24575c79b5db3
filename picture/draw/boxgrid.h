// CBoxGrid: axis-aligned boxes filed by the cells of a uniform grid over their extent, so that
// the boxes a query box may meet are found among the cells it covers instead of among all boxes.
// A query returns a superset of the boxes that meet it; the caller makes the exact test.
#pragma once

#include <cstddef>
#include <vector>

class CBoxGrid {
public:
    struct Box {
        float left, top, right, bottom;  // right >= left, bottom >= top
    };

    // Files the boxes, numbered by their place; a box with a coordinate that is no finite number
    // is returned by every query.
    explicit CBoxGrid(const std::vector<Box>& boxes);

    // The numbers of the boxes that may meet the query box (edges included), ascending, in out.
    void Query(const Box& query, std::vector<int>& out) const;

private:
    // The cells a finite box covers, clamped to the grid.
    struct CellRange {
        int first[2];
        int last[2];
    };
    CellRange CellsOf(const Box& box) const;
    // Calls visit with the number of each cell of the range.
    template <class Visit>
    void ForEachCell(const CellRange& range, Visit visit) const
    {
        for (int y = range.first[1]; y <= range.last[1]; ++y)
            for (int x = range.first[0]; x <= range.last[0]; ++x)
                visit(std::size_t(y) * std::size_t(counts[0]) + std::size_t(x));
    }

    float origin[2] = {0, 0};
    float cellSize[2] = {1, 1};
    int counts[2] = {1, 1};
    std::vector<int> cellStart;  // per cell, the first entry in entries; one more at the end
    std::vector<int> entries;
    std::vector<int> everywhere;  // boxes returned by every query
    mutable std::vector<unsigned> seen;
    mutable unsigned stamp = 0;
};
