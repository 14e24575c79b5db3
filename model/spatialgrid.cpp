#include "spatialgrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells a little wider than the reach, so that rounding in the division never puts two points
// within reach two cells apart.
constexpr double CellWidening = 1.001;
// Below this a reach would make cells so small that the grid holds a cell per point.
constexpr double SmallestCell = 0.05;
// Cell indices are packed 21 bits per axis; points beyond share the outermost cells, which
// keeps neighbouring points in neighbouring cells.
constexpr std::int64_t CellLimit = (std::int64_t(1) << 20) - 2;

}  // namespace

CSpatialGrid::CSpatialGrid(float reach)
    : m_cellSize(std::max(std::isfinite(reach) ? double(reach) : 0.0, SmallestCell) * CellWidening)
{
}

bool CSpatialGrid::CellOf(const float* point, std::int64_t* cell) const
{
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(point[axis]))
            return false;
        const double c = std::floor(double(point[axis]) / m_cellSize);
        cell[axis] = std::int64_t(std::clamp(c, double(-CellLimit), double(CellLimit)));
    }
    return true;
}

std::uint64_t CSpatialGrid::Key(const std::int64_t* cell)
{
    constexpr std::uint64_t mask = (std::uint64_t(1) << 21) - 1;
    return (std::uint64_t(cell[0]) & mask) | ((std::uint64_t(cell[1]) & mask) << 21) |
           ((std::uint64_t(cell[2]) & mask) << 42);
}

void CSpatialGrid::Insert(int index, const float* point)
{
    std::int64_t cell[3];
    if (!CellOf(point, cell))
        return;
    m_cells[Key(cell)].push_back(index);
    ++m_count;
}

void CSpatialGrid::GetCandidates(const float* point, std::vector<int>& out) const
{
    out.clear();
    std::int64_t cell[3];
    if (!CellOf(point, cell))
        return;
    std::int64_t around[3];
    for (around[2] = cell[2] - 1; around[2] <= cell[2] + 1; ++around[2])
        for (around[1] = cell[1] - 1; around[1] <= cell[1] + 1; ++around[1])
            for (around[0] = cell[0] - 1; around[0] <= cell[0] + 1; ++around[0]) {
                const auto found = m_cells.find(Key(around));
                if (found != m_cells.end())
                    out.insert(out.end(), found->second.begin(), found->second.end());
            }
}
