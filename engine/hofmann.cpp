/*
 * Looks up and interpolates a tabulated pair energy. build_hofmann_pairs turns the atoms into
 * element codes and stores for each pair the block of table entries that belongs to it;
 * hofmann_energy then needs only that block and a distance. The blocks are positions in
 * hofmann_table, and the matrix is laid out with the current atom_count, so a change of the table,
 * the atoms or a hydrogen's first bond calls for another build before energies are asked for.
 */
#include "hofmann.h"

#include "elements.h"
#include "energies.h"
#include "model.h"
#include "reporter.h"

#include <algorithm>
#include <cstdlib>

std::span<const hofmann_entry> hofmann_table = builtin_hofmann_entries;
std::vector<hofmann_range> hofmann_pair_ranges;

namespace {

constexpr int hydrogen = 1, carbon = 6, nitrogen = 7, oxygen = 8;

// The energy of the block's entry with grid number n; where the block has none (a gap, a block
// starting above 3, or past its last grid number) the entry of the nearest grid number.
double grid_energy(const hofmann_range& block, int n)
{
    int nearest = block.first;
    for (int e = block.first; e <= block.last; ++e) {
        if (hofmann_table[e].grid == n)
            return hofmann_table[e].energy;
        // The strict comparison keeps the earlier entry on a tie: in a block with 5 and 7 but no
        // 6, grid number 6 takes the energy of 5.
        if (std::abs(hofmann_table[e].grid - n) < std::abs(hofmann_table[nearest].grid - n))
            nearest = e;
    }
    return hofmann_table[nearest].energy;
}

}  // namespace

int hofmann_code(int atom)
{
    const atom_record& record = atoms[atom];
    const int element = atom_types[record.type_index].element;
    if (element != hydrogen || record.bond_count == 0)
        return element;
    const int partner = record.bonds[0].partner;
    switch (atom_types[atoms[partner].type_index].element) {
    case carbon:
        return 2;
    case nitrogen:
        return 10;
    case oxygen:
        return 18;
    default:
        return hydrogen;
    }
}

hofmann_range find_hofmann_entries(int code, int other_code)
{
    if (code > other_code)
        std::swap(code, other_code);
    const auto by_first = [](const hofmann_entry& entry, int c) { return entry.first < c; };
    // The binary search compares first codes alone and relies on the table's sorting; the second
    // code is then found by walking through the entries of the first.
    const auto block = std::lower_bound(hofmann_table.begin(), hofmann_table.end(), code, by_first);
    if (block == hofmann_table.end() || block->first != code)
        stop("No Hofmann potenial available for element %s.", element_symbols[code]);
    auto start = block;
    while (start != hofmann_table.end() && start->first == code && start->second < other_code)
        ++start;
    if (start == hofmann_table.end() || start->first != code || start->second != other_code)
        stop("No Hofmann potenial available for element combination %s / %s.", element_symbols[code],
             element_symbols[other_code]);
    auto end = start;
    while (end + 1 != hofmann_table.end() && (end + 1)->first == code && (end + 1)->second == other_code)
        ++end;
    return {static_cast<short>(start - hofmann_table.begin()), static_cast<short>(end - hofmann_table.begin())};
}

void build_hofmann_pairs()
{
    hofmann_pair_ranges.assign(static_cast<std::size_t>(atom_count) * atom_count, hofmann_range{0, -1});
    std::vector<int> codes(static_cast<std::size_t>(atom_count));
    for (int i = 0; i < atom_count; ++i)
        codes[i] = hofmann_code(i);
    for (int i = 0; i < atom_count; ++i)
        for (int j = 0; j <= i; ++j)
            hofmann_pair_ranges[i * atom_count + j] = hofmann_pair_ranges[j * atom_count + i] =
                find_hofmann_entries(codes[i], codes[j]);
}

double hofmann_energy(int a, int b, double r)
{
    const hofmann_range& block = hofmann_pair_ranges[a * atom_count + b];
    // Grid numbers rise as distances fall, so the block's first entry is its widest and the last
    // its closest.
    const hofmann_entry& widest = hofmann_table[block.first];
    const hofmann_entry& closest = hofmann_table[block.last];
    double v;
    if (r > widest.distance) {
        v = 0;
    } else if (r < closest.distance) {
        v = closest.energy + short_range_wall(r, closest.distance - r);
    } else {
        // Inverts r = 10 / sqrt(n): r = 4 gives x = 6.25, so n = 6, g = 0.25, and v is 0.75 of the
        // energy at 6 plus 0.25 of that at 7.
        const double x = 100 / (r * r);
        const int n = static_cast<int>(x);
        const double g = x - n;
        v = (1 - g) * grid_energy(block, n) + g * grid_energy(block, n + 1);
    }
    return 0.1 * v;
}
