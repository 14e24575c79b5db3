/*
 * Files boxes in a uniform grid so that a query looks only at the cells it covers. The constructor
 * sizes the grid and packs the box indices of all cells into one array; Query collects them again
 * without repeats. CellsOf serves both sides, so boxes that overlap share at least one cell. The
 * result holds candidates, which are not tested for a real overlap. Queries on one grid share its
 * marks and must not run at the same time.
 */
#include "boxgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A box over more cells than this is returned by every query rather than filed in each cell.
constexpr double MaxCellsPerBox = 256;
constexpr int MaxCellsPerAxis = 512;

bool IsFinite(const CBoxGrid::Box& box)
{
    return std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right) && std::isfinite(box.bottom);
}

}  // namespace

CBoxGrid::CBoxGrid(const std::vector<Box>& boxes) : seen(boxes.size(), 0)
{
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    size_t finite = 0;
    for (const Box& box : boxes) {
        if (!IsFinite(box))
            continue;
        ++finite;
        low[0] = std::min(low[0], box.left), high[0] = std::max(high[0], box.right);
        low[1] = std::min(low[1], box.top), high[1] = std::max(high[1], box.bottom);
    }
    // The square root aims at about one cell per box: 100 finite boxes give 10 x 10 cells. From
    // 262144 boxes on, the limit of 512 per axis holds.
    const int perAxis = std::clamp(int(std::sqrt(double(finite))), 1, MaxCellsPerAxis);
    for (int axis = 0; axis < 2 && finite > 0; ++axis) {
        origin[axis] = low[axis];
        const double extent = double(high[axis]) - double(low[axis]);
        counts[axis] = extent > 0 ? perAxis : 1;
        cellSize[axis] = extent > 0 ? float(extent / perAxis) : 1.0f;
        // Narrowing to float can turn a tiny size into 0 or a huge one into infinity; a single
        // cell then covers the axis, and CellsOf never divides by zero.
        if (!(cellSize[axis] > 0) || !std::isfinite(cellSize[axis]))
            counts[axis] = 1, cellSize[axis] = 1.0f;
    }
    // Two passes: the entries per cell, then the entries in their cells.
    const size_t cellCount = size_t(counts[0]) * size_t(counts[1]);
    std::vector<int> filed(cellCount + 1, 0);
    std::vector<char> spread(boxes.size(), 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            if (pass == 0 && IsFinite(box)) {
                const CellRange range = CellsOf(box);
                // A set mark means the box is filed in cells: 16 x 16 = 256 cells still are, 16 x
                // 17 = 272 are not. Boxes that are not finite keep 0 and join the list returned by
                // every query.
                spread[i] = double(range.last[0] - range.first[0] + 1) * double(range.last[1] - range.first[1] + 1) <=
                            MaxCellsPerBox;
            }
            if (!spread[i]) {
                if (pass == 0)
                    everywhere.push_back(int(i));
                continue;
            }
            ForEachCell(CellsOf(box), [&](size_t cell) {
                if (pass == 0)
                    ++filed[cell + 1];
                else
                    entries[size_t(filed[cell]++)] = int(i);
            });
        }
        if (pass == 0) {
            // Running sums turn counts into start positions: counts of 2, 0, 3 become 0, 2, 2, 5,
            // so the third cell owns entries 2 to 4. The second pass advances these positions as
            // it writes, which is why cellStart keeps a copy.
            for (size_t c = 0; c < cellCount; ++c)
                filed[c + 1] += filed[c];
            cellStart = filed;
            entries.resize(size_t(filed[cellCount]));
        }
    }
}

CBoxGrid::CellRange CBoxGrid::CellsOf(const Box& box) const
{
    const auto cell = [&](float v, int axis) {
        const double c = std::floor((double(v) - double(origin[axis])) / double(cellSize[axis]));
        // The clamp comes before the cast, since a double too large for int has no defined
        // conversion. It also puts an edge lying exactly on the grid's far side into the last
        // cell: index 10 of 10 cells becomes 9.
        return int(std::clamp(c, 0.0, double(counts[axis] - 1)));
    };
    return {{cell(box.left, 0), cell(box.top, 1)}, {cell(box.right, 0), cell(box.bottom, 1)}};
}

void CBoxGrid::Query(const Box& query, std::vector<int>& out) const
{
    out.clear();
    if (!IsFinite(query)) {
        // A query that is no finite box may meet any box.
        out.resize(seen.size());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int(i);
        return;
    }
    // A box is already in the result when its mark equals the current stamp, so no clearing is
    // needed between queries. When the stamp wraps to 0, old marks could match again and are
    // reset.
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0u);
        stamp = 1;
    }
    out.insert(out.end(), everywhere.begin(), everywhere.end());
    ForEachCell(CellsOf(query), [&](size_t cell) {
        for (int e = cellStart[cell]; e < cellStart[cell + 1]; ++e) {
            const int i = entries[size_t(e)];
            if (seen[size_t(i)] != stamp) {
                seen[size_t(i)] = stamp;
                out.push_back(i);
            }
        }
    });
    // Cells deliver boxes in grid order; sorting returns them in the order of the vector given to
    // the constructor.
    std::sort(out.begin(), out.end());
}
