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
constexpr int KeyBits = 21;
// The packed layout is used while its box holds at most this many cells per point (or this
// floor of cells for a few points): a protein's filled cell, its atoms in a tilted box, needs
// about nine, and each cell costs one start.
constexpr std::int64_t PackedCellsPerPoint = 16;
constexpr std::int64_t PackedCellFloor = 4096;

// The extent of the box from low to high, false when it holds too many cells to be packed.
bool FitsPacked(const std::int64_t* low, const std::int64_t* high, int count, std::int64_t* extent, std::int64_t& cells)
{
    const std::int64_t limit = std::max(PackedCellFloor, PackedCellsPerPoint * std::int64_t(count));
    cells = 1;
    for (int axis = 0; axis < 3; ++axis) {
        extent[axis] = high[axis] - low[axis] + 1;
        cells *= extent[axis];
        if (cells > limit)
            return false;
    }
    return true;
}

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
    constexpr std::uint64_t mask = (std::uint64_t(1) << KeyBits) - 1;
    return (std::uint64_t(cell[0]) & mask) | ((std::uint64_t(cell[1]) & mask) << KeyBits) |
           ((std::uint64_t(cell[2]) & mask) << (2 * KeyBits));
}

void CSpatialGrid::CellOfKey(std::uint64_t key, std::int64_t* cell)
{
    constexpr std::int64_t mask = (std::int64_t(1) << KeyBits) - 1;
    constexpr std::int64_t half = std::int64_t(1) << (KeyBits - 1);
    for (int axis = 0; axis < 3; ++axis) {
        const std::int64_t bits = std::int64_t(key >> (axis * KeyBits)) & mask;
        cell[axis] = bits >= half ? bits - 2 * half : bits;
    }
}

void CSpatialGrid::Pack()
{
    m_starts.clear();
    m_packed.clear();
    if (m_cells.empty())
        return;
    std::int64_t high[3];
    bool first = true;
    for (const auto& entry : m_cells) {
        std::int64_t cell[3];
        CellOfKey(entry.first, cell);
        for (int axis = 0; axis < 3; ++axis) {
            m_low[axis] = first ? cell[axis] : std::min(m_low[axis], cell[axis]);
            high[axis] = first ? cell[axis] : std::max(high[axis], cell[axis]);
        }
        first = false;
    }
    std::int64_t cells = 0;
    if (!FitsPacked(m_low, high, m_count, m_extent, cells))
        return;
    m_starts.assign(size_t(cells) + 1, 0);
    std::vector<size_t> slots;
    slots.reserve(m_cells.size());
    for (const auto& entry : m_cells) {
        std::int64_t cell[3];
        CellOfKey(entry.first, cell);
        const size_t slot =
            size_t(((cell[2] - m_low[2]) * m_extent[1] + cell[1] - m_low[1]) * m_extent[0] + cell[0] - m_low[0]);
        m_starts[slot + 1] = int(entry.second.size());
        slots.push_back(slot);
    }
    for (size_t c = 1; c < m_starts.size(); ++c)
        m_starts[c] += m_starts[c - 1];
    m_packed.resize(size_t(m_count));
    size_t next = 0;
    for (const auto& entry : m_cells)
        std::copy(entry.second.begin(), entry.second.end(), m_packed.begin() + m_starts[slots[next++]]);
}

bool CSpatialGrid::PackedRun(const std::int64_t* cell, const int*& first, const int*& last) const
{
    std::int64_t offset[3];
    for (int axis = 0; axis < 3; ++axis) {
        offset[axis] = cell[axis] - m_low[axis];
        if (offset[axis] < 0 || offset[axis] >= m_extent[axis])
            return false;
    }
    const size_t slot = size_t((offset[2] * m_extent[1] + offset[1]) * m_extent[0] + offset[0]);
    first = m_packed.data() + m_starts[slot];
    last = m_packed.data() + m_starts[slot + 1];
    return true;
}

void CSpatialGrid::Insert(int index, const float* point)
{
    std::int64_t cell[3];
    if (!CellOf(point, cell))
        return;
    if (m_cells.empty() && !m_packed.empty()) {
        // Filled by InsertAll: its cells go back into the hashed layout first.
        std::int64_t at[3];
        size_t slot = 0;
        for (at[2] = m_low[2]; at[2] < m_low[2] + m_extent[2]; ++at[2])
            for (at[1] = m_low[1]; at[1] < m_low[1] + m_extent[1]; ++at[1])
                for (at[0] = m_low[0]; at[0] < m_low[0] + m_extent[0]; ++at[0], ++slot)
                    if (m_starts[slot] != m_starts[slot + 1])
                        m_cells[Key(at)].assign(m_packed.begin() + m_starts[slot],
                                                m_packed.begin() + m_starts[slot + 1]);
    }
    m_cells[Key(cell)].push_back(index);
    ++m_count;
    m_starts.clear();
    m_packed.clear();
}

void CSpatialGrid::GetCandidates(const float* point, std::vector<int>& out) const
{
    out.clear();
    ForEachCandidateRun(point, [&](const int* first, const int* last) { out.insert(out.end(), first, last); });
}

void CSpatialGrid::InsertAll(const std::vector<Placed>& placed)
{
    std::int64_t high[3] = {};
    for (size_t i = 0; i < placed.size(); ++i)
        for (int axis = 0; axis < 3; ++axis) {
            const std::int64_t c = placed[i].cell[axis];
            m_low[axis] = i == 0 ? c : std::min(m_low[axis], c);
            high[axis] = i == 0 ? c : std::max(high[axis], c);
        }
    std::int64_t cells = 0;
    if (m_count > 0 || placed.empty() || !FitsPacked(m_low, high, int(placed.size()), m_extent, cells)) {
        for (const Placed& p : placed) {
            m_cells[Key(p.cell)].push_back(p.index);
            ++m_count;
        }
        Pack();
        return;
    }
    // A counting sort by cell, stable, so that each cell keeps its points in insertion order.
    std::vector<size_t> slots(placed.size());
    m_starts.assign(size_t(cells) + 1, 0);
    for (size_t i = 0; i < placed.size(); ++i) {
        const std::int64_t* cell = placed[i].cell;
        slots[i] = size_t(((cell[2] - m_low[2]) * m_extent[1] + cell[1] - m_low[1]) * m_extent[0] + cell[0] - m_low[0]);
        ++m_starts[slots[i] + 1];
    }
    for (size_t c = 1; c < m_starts.size(); ++c)
        m_starts[c] += m_starts[c - 1];
    m_packed.resize(placed.size());
    std::vector<int> next(m_starts.begin(), m_starts.end() - 1);
    for (size_t i = 0; i < placed.size(); ++i)
        m_packed[size_t(next[slots[i]]++)] = placed[i].index;
    m_count = int(placed.size());
}
