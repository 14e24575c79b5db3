#include "scattering.h"

#include "cellatoms.h"
#include "cost.h"
#include "diffraction.h"
#include "elements.h"
#include "metric.h"
#include "model.h"
#include "parallel.h"
#include "parameters.h"
#include "phasefactors.h"
#include "processorfeatures.h"
#include "reporter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int deuterium = 200;

// The hot loop runs over reflections for one atom image at a time, so the indices and the factors
// of each type live in contiguous arrays beside the records, as the parts do (a_parts, b_parts).
struct structure_factor_arrays {
    std::vector<double> h, k, l;
    std::vector<double> factors[max_atom_types];
};
structure_factor_arrays arrays;

// exp(-B s2) of every reflection for the temperature factors B used since the reflections were
// last loaded: the temperature-factor search visits the same values of B step after step. Its
// walks in steps of 0.1 from rounded values reach a few hundred distinct doubles, so the memo
// keeps many rows (within a memory budget) and lets the least recently used one go when full.
// The rows are found by their values' bits (0 and -0 alike, as they compare equal) in a table of
// slots probed one after the other from the bits' hash, at most half of them taken: a lookup
// reads a slot or two side by side, where a map of nodes took a division and a walk through
// separately allocated nodes.
struct temperature_factor_memo {
    struct slot {
        std::uint64_t key;
        std::int64_t row;  // -1: empty
    };
    std::vector<slot> slots;  // a power of two of them
    std::vector<double> b;
    std::vector<std::vector<double>> factors;  // one row of the whole list for each b
    std::vector<std::uint64_t> last_use;
    std::uint64_t clock = 0;
    std::vector<double> scratch;  // for a value that cannot be a key

    void clear()
    {
        slots.clear();
        b.clear();
        factors.clear();
        last_use.clear();
    }
};
temperature_factor_memo memo;
constexpr std::size_t memo_budget = std::size_t{1} << 21;  // doubles, all rows together

std::uint64_t memo_key(double b)
{
    return b == 0 ? 0 : std::bit_cast<std::uint64_t>(b);
}

// The slot where the search for a key starts.
std::size_t memo_home(std::uint64_t key)
{
    return static_cast<std::size_t>((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull >> 32) & (memo.slots.size() - 1);
}

// The slot that holds the key, or the empty one where its search ends.
std::size_t memo_slot(std::uint64_t key)
{
    const std::size_t mask = memo.slots.size() - 1;
    std::size_t i = memo_home(key);
    while (memo.slots[i].row >= 0 && memo.slots[i].key != key)
        i = (i + 1) & mask;
    return i;
}

// Notes the row of a key not in the table, with twice as many slots as keys at the least.
void memo_insert(std::uint64_t key, std::size_t row)
{
    if (2 * memo.b.size() > memo.slots.size()) {
        memo.slots.assign(std::max<std::size_t>(64, 2 * memo.slots.size()), {0, -1});
        for (std::size_t n = 0; n < memo.b.size(); ++n)
            if (n != row)
                memo.slots[memo_slot(memo_key(memo.b[n]))] = {memo_key(memo.b[n]), static_cast<std::int64_t>(n)};
    }
    memo.slots[memo_slot(key)] = {key, static_cast<std::int64_t>(row)};
}

// Takes a key out of the table; the keys after it whose search passes its slot move back, so that
// no search ends early.
void memo_erase(std::uint64_t key)
{
    const std::size_t mask = memo.slots.size() - 1;
    std::size_t hole = memo_slot(key);
    for (std::size_t i = (hole + 1) & mask; memo.slots[i].row >= 0; i = (i + 1) & mask) {
        // The key moves into the hole when the hole lies on its way from its home slot to i.
        if (((i - memo_home(memo.slots[i].key)) & mask) >= ((i - hole) & mask)) {
            memo.slots[hole] = memo.slots[i];
            hole = i;
        }
    }
    memo.slots[hole].row = -1;
}

void fill_temperature_factors(double b, std::vector<double>& row)
{
    row.resize(reflections.size());
    for (std::size_t r = 0; r < row.size(); ++r)
        row[r] = std::exp(-b * reflections[r].s2);
}

// How a stored contribution sums images: one image, an image with its inversion partner, or every
// image of an atom at once (stored in the rows of the atom's first image).
enum class unit_kind { alone, paired, grouped };

// What a stored contribution was calculated from.
// The position first: a moved image's key differs from its stored ones there, and the comparison
// stops at the first difference.
struct contribution_key {
    double x = 0, y = 0, z = 0, occupancy = 0;
    int type = 0, first = 0, last = 0;
    unit_kind kind = unit_kind::alone;
    bool valid = false;
};

contribution_key key_of(const atom_record& image, int type, unit_kind kind, int first, int last)
{
    return {image.x, image.y, image.z, image.occupancy, type, first, last, kind, true};
}

// Whether the key is that of the image with the type, kind and range, compared field by field in
// the key's order: no key is built for a comparison.
bool is_key_of(const contribution_key& key, const atom_record& image, int type, unit_kind kind, int first, int last)
{
    return key.x == image.x && key.y == image.y && key.z == image.z && key.occupancy == image.occupancy &&
           key.type == type && key.first == first && key.last == last && key.kind == kind && key.valid;
}

// The last contributions of each cell atom: two rows per atom, so that after a rejected move the
// one at the saved position is still there to be taken off instead of being calculated again.
struct contribution_store {
    std::vector<contribution_key> keys;
    std::vector<double> a, b;  // one row of the list's length for each key
    std::vector<double> scratch_a, scratch_b;
};
contribution_store store;

void forget_contributions()
{
    store.keys.clear();
    store.a.clear();
    store.b.clear();
}

// The sums of all images of an atom for the current reflections and group; usable when all of its
// operators keep the axes.
struct grouped_images {
    bool loaded = false;  // decided, and prepared, for the reflections loaded last
    bool usable = false;
    std::uint64_t group_changes = 0;  // the count of group changes it was decided at
    std::vector<axis_operator> ops;
    image_phase_sums sums;
};
grouped_images grouped;

void load_arrays()
{
    const std::size_t count = reflections.size();
    memo.clear();
    forget_contributions();
    grouped.loaded = false;
    arrays.h.resize(count);
    arrays.k.resize(count);
    arrays.l.resize(count);
    for (int t = 0; t < max_atom_types; ++t)
        arrays.factors[t].resize(count);
    for (std::size_t r = 0; r < count; ++r) {
        const reflection_record& record = reflections[r];
        arrays.h[r] = record.h;
        arrays.k[r] = record.k;
        arrays.l[r] = record.l;
        for (int t = 0; t < atom_type_count; ++t)
            arrays.factors[t][r] = record.f[t];
    }
}

// The contribution of an image of the type at (x, y, z) to the parts of the reflections
// [first, last], into rows a and b of the list's length; paired, that of the image and its
// partner at (-x, -y, -z): twice the cosine term and no sine term. add_to_parts also adds it to the
// parts in the same pass.
void image_contribution(const atom_record& image, int type, bool paired, int first, int last, double* a, double* b,
                        bool add_to_parts = false)
{
    const phase_rows rows{arrays.h.data(), arrays.k.data(), arrays.l.data(), arrays.factors[type].data()};
    const double position[3] = {image.x, image.y, image.z};
    double* sum_a = add_to_parts ? a_parts.data() : nullptr;
    double* sum_b = add_to_parts ? b_parts.data() : nullptr;
    if (paired)
        paired_phase_terms(rows, image.occupancy, position, first, last, a, b, sum_a, sum_b);
    else
        phase_terms(rows, image.occupancy, position, first, last, a, b, sum_a, sum_b);
}

// |v - round(v)|, the distance to the nearest whole number, to the bit: below 2^52 from the whole
// part that truncation leaves and the fraction, which both subtractions give exactly, without the
// library call that std::round is on processors without SSE4.1.
double whole_distance(double v)
{
    if (!(std::fabs(v) < 0x1p52))
        return std::fabs(v - std::round(v));
    const double fraction = std::fabs(v - static_cast<double>(static_cast<std::int64_t>(v)));
    return std::min(fraction, 1 - fraction);
}

// Whether two images stand at minus each other's position, modulo whole cells, with the same type
// and occupancy: in a group with a centre of symmetry at the origin the images of an atom off the
// centres come in such pairs.
bool inversion_partners(const atom_record& one, const atom_record& other)
{
    constexpr double tolerance = 1e-12;
    if (one.type_index != other.type_index || one.occupancy != other.occupancy)
        return false;
    for (double sum : {one.x + other.x, one.y + other.y, one.z + other.z})
        if (whole_distance(sum) > tolerance)
            return false;
    return true;
}

// Splits the cell atoms' images into units: each image with its inversion partner, an image of
// the same atom among those after it, or alone. partner[i] is the index in images of i's
// partner, -1 alone, -2 taken.
void pair_images(const std::vector<int>& images, const std::vector<atom_record>& records, std::vector<int>& partner)
{
    partner.assign(images.size(), -1);
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (partner[i] != -1)
            continue;
        for (std::size_t p = i + 1; p < images.size(); ++p)
            if (partner[p] == -1 && cell_atom_parent[images[i]] == cell_atom_parent[images[p]] &&
                inversion_partners(records[images[i]], records[images[p]])) {
                partner[i] = static_cast<int>(p);
                partner[p] = -2;
                break;
            }
    }
}

// The images of an atom in the whole cell's sum and their partners.
std::vector<int> unit_images;
std::vector<int> unit_partners;

// Makes room for the rows of every cell atom.
void size_store()
{
    const std::size_t count = reflections.size();
    const std::size_t rows = 2 * static_cast<std::size_t>(cell_atom_count);
    if (store.keys.size() < rows) {
        store.keys.resize(rows);
        store.a.resize(rows * count);
        store.b.resize(rows * count);
    }
    store.scratch_a.resize(count);
    store.scratch_b.resize(count);
}

// The stored row of the cell atom's image of the type, kind and range; -1 when it is not stored.
int stored_row(int j, const atom_record& image, int type, unit_kind kind, int first, int last)
{
    for (int row = 2 * j; row < 2 * j + 2; ++row)
        if (is_key_of(store.keys[row], image, type, kind, first, last))
            return row;
    return -1;
}

double* row_a(int row)
{
    return store.a.data() + static_cast<std::size_t>(row) * reflections.size();
}

double* row_b(int row)
{
    return store.b.data() + static_cast<std::size_t>(row) * reflections.size();
}

// Where the contribution of cell atom j's image is: a stored row, or, when it is not stored, a row
// to calculate it into (to compute set): put on (sign > 0), it is stored over the row that does not
// hold the atom's saved position; taken off, it goes to the scratch row.
struct contribution_rows {
    double* a;
    double* b;
    bool compute;
};

contribution_rows rows_for(int j, const atom_record& image, unit_kind kind, double sign, int first, int last)
{
    const int type = cell_atoms[j].type_index;
    int row = stored_row(j, image, type, kind, first, last);
    if (row >= 0)
        return {row_a(row), row_b(row), false};
    if (sign < 0)
        return {store.scratch_a.data(), store.scratch_b.data(), true};
    const bool saved_first = j < static_cast<int>(cell_atoms_saved.size()) &&
                             is_key_of(store.keys[2 * j], cell_atoms_saved[j], type, kind, first, last);
    row = 2 * j + (saved_first ? 1 : 0);
    store.keys[row] = key_of(image, type, kind, first, last);
    return {row_a(row), row_b(row), true};
}

// Adds sign x the rows' values over [first, last] to a and b, none of the four overlapping: the same
// loop compiled for AVX2 and for the baseline, each value added on its own, so both give the same
// bits.
inline void add_row_values(double* __restrict a, double* __restrict b, const double* __restrict row_a,
                           const double* __restrict row_b, double sign, int first, int last)
{
    if (sign > 0) {
        for (int r = first; r <= last; ++r) {
            a[r] += row_a[r];
            b[r] += row_b[r];
        }
    } else {
        for (int r = first; r <= last; ++r) {
            a[r] -= row_a[r];
            b[r] -= row_b[r];
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void add_row_values_avx2(double* a, double* b, const double* row_a, const double* row_b,
                                                         double sign, int first, int last)
{
    add_row_values(a, b, row_a, row_b, sign, first, last);
}
#endif

// Adds sign x a contribution over the reflections [first, last] to the parts.
void add_rows(const contribution_rows& rows, double sign, int first, int last)
{
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2()) {
        add_row_values_avx2(a_parts.data(), b_parts.data(), rows.a, rows.b, sign, first, last);
        return;
    }
#endif
    add_row_values(a_parts.data(), b_parts.data(), rows.a, rows.b, sign, first, last);
}

// Calls visit(j, paired) for each unit of the images at their positions in records: an image
// alone, or an image with its inversion partner, which the one image's cosine term stands for.
template <class Visit>
void for_each_unit(const std::vector<int>& images, const std::vector<atom_record>& records, Visit visit)
{
    // An update that moves whole atoms alone has no single images: no call to pair none.
    if (images.empty())
        return;
    pair_images(images, records, unit_partners);
    for (std::size_t i = 0; i < images.size(); ++i)
        if (unit_partners[i] != -2)
            visit(images[i], unit_partners[i] >= 0);
}

unit_kind kind_of(bool paired)
{
    return paired ? unit_kind::paired : unit_kind::alone;
}

// One unit of the whole cell's sum with its rows: an image alone or with its inversion partner, or,
// grouped, every image of the atom whose first image j is.
struct planned_unit {
    int j;
    bool paired;
    contribution_rows rows;
    bool grouped = false;
};
std::vector<planned_unit> plan;

// Plans the unit of image j, its rows found for the whole cell's sum over [first, last]. The unit is
// written in place, and the rows found inline: a unit or rows made aside in memory and copied in
// would be read back in wider pieces than their fields were just stored in, which holds the
// processor up at every unit.
[[gnu::flatten]] void plan_unit(int j, bool paired, bool grouped, int first, int last)
{
    planned_unit& unit = plan.emplace_back();
    unit.j = j;
    unit.paired = paired;
    unit.grouped = grouped;
    unit.rows = rows_for(j, cell_atoms[j], grouped ? unit_kind::grouped : kind_of(paired), 1, first, last);
}

// The operators with the centrings as axis operators, the first being the identity; empty when
// some operator takes an axis onto another.
std::vector<axis_operator> axis_operators()
{
    std::vector<axis_operator> ops;
    for (int s = 0; s < symmetry_operator_count; ++s)
        for (int c = 0; c < centring_count; ++c) {
            axis_operator op{};
            for (int a = 0; a < 3; ++a) {
                int selected = 0;
                const coordinate_row& row = symmetry_operators[s][a];
                for (const auto& [factor, term] : {std::pair{row.s1, row.t1}, std::pair{row.s2, row.t2}}) {
                    if (term >= 0) {
                        op.translation[a] += factor * term;
                        continue;
                    }
                    if (static_cast<int>(-term) - 1 != a || std::fabs(factor) != 1)
                        return {};
                    op.sign[a] = factor;
                    ++selected;
                }
                if (selected != 1)
                    return {};
                op.translation[a] += centring_vectors[c][a];
            }
            ops.push_back(op);
        }
    const axis_operator& first = ops.front();
    for (int a = 0; a < 3; ++a)
        if (first.sign[a] != 1 || first.translation[a] != 0)
            return {};
    return ops;
}

// The inversion through the origin: its images pair with the identity's.
bool is_inversion(const axis_operator& op)
{
    for (int a = 0; a < 3; ++a)
        if (op.sign[a] != -1 || op.translation[a] != 0)
            return false;
    return true;
}

// Whether the whole-cell sum may take every image of an atom at once, preparing the sums if needed:
// worth it where an atom's images make more than one unit of the sum image by image (P -1 makes
// one, its pair).
bool images_groupable()
{
    if (grouped.loaded && grouped.group_changes == group_changes())
        return grouped.usable;
    // The stored sums of every image of an atom at once were the old group's.
    forget_contributions();
    grouped.ops = axis_operators();
    const std::vector<axis_operator>& ops = grouped.ops;
    const std::size_t units = std::any_of(ops.begin(), ops.end(), is_inversion) ? ops.size() / 2 : ops.size();
    grouped.usable = units >= 2;
    if (grouped.usable)
        grouped.sums.prepare(arrays.h.data(), arrays.k.data(), arrays.l.data(), static_cast<int>(arrays.h.size()), ops);
    grouped.group_changes = group_changes();
    grouped.loaded = true;
    return grouped.usable;
}

// The contribution of every image of the atom whose first image is at hand over [first, last],
// calculated into its rows, which hold the very value the sum adds, as it adds each atom's once. Put
// on, it is added to the parts in the same pass, after the rows of taken_off, if any, are taken off
// them.
inline void calculate_grouped(const atom_record& image, const contribution_rows& rows, bool put_on, int first, int last,
                              const contribution_rows& taken_off = {})
{
    const double* f = arrays.factors[image.type_index].data();
    const double position[3] = {image.x, image.y, image.z};
    if (put_on) {
        grouped.sums.add_images(f, image.occupancy, position, first, last, a_parts.data(), b_parts.data(),
                                {rows.a, rows.b, taken_off.a, taken_off.b});
        return;
    }
    std::fill(rows.a + first, rows.a + last + 1, 0.0);
    std::fill(rows.b + first, rows.b + last + 1, 0.0);
    grouped.sums.add_images(f, image.occupancy, position, first, last, rows.a, rows.b);
}

// Adds the contribution of every image of the atom whose first image is at hand to the parts over
// [first, last], by way of its rows: calculated into them where they are not stored, in the same
// pass as it is added.
void add_grouped(const atom_record& image, const contribution_rows& rows, int first, int last)
{
    if (rows.compute)
        calculate_grouped(image, rows, true, first, last);
    else
        add_rows(rows, 1, first, last);
}

// An update's units: the first image of each atom whose images are summed at once, and the other
// images; per atom how many of its images the update changes.
std::vector<int> whole_atoms;
std::vector<int> single_images;
std::vector<int> changed_images_of;

// A run of an update's images, [begin, end), that belong to one atom.
struct image_run {
    int atom, begin, end;
};
std::vector<image_run> image_runs;

// Splits the update's images [images, images + count), read in place, into whole_atoms and
// single_images: every image of an atom at once where the group allows it (groupable, as
// images_groupable found) and the update changes them all.
void split_units(const int* images, int count, bool groupable)
{
    whole_atoms.clear();
    single_images.clear();
    if (!groupable) {
        single_images.assign(images, images + count);
        return;
    }
    const auto group_size = static_cast<int>(grouped.ops.size());
    changed_images_of.resize(static_cast<std::size_t>(atom_count));
    // Counted and decided run by run, an atom's images mostly following each other: a moved atom
    // makes one run, so the images are gone through once, and the decision taken once for them.
    image_runs.clear();
    for (int begin = 0, end = 0; begin < count; begin = end) {
        const int a = cell_atom_parent[images[begin]];
        for (end = begin + 1; end < count && cell_atom_parent[images[end]] == a;)
            ++end;
        changed_images_of[a] += end - begin;
        image_runs.push_back({a, begin, end});
    }
    for (const image_run& run : image_runs) {
        const int a = run.atom;
        if (image_count[a] != group_size || changed_images_of[a] != group_size) {
            single_images.insert(single_images.end(), images + run.begin, images + run.end);
            continue;
        }
        // Each image is listed once: a run of all of the atom's images holds its first, which a run
        // of some of them is searched for.
        const int first = image_table[a][0];
        if (run.end - run.begin == group_size) {
            whole_atoms.push_back(first);
            continue;
        }
        for (int i = run.begin; i < run.end; ++i)
            if (images[i] == first)
                whole_atoms.push_back(first);
    }
    for (const image_run& run : image_runs)
        changed_images_of[run.atom] = 0;
}

// The rows of the last contribution taken off, not yet subtracted from the parts (null none): the
// next unit subtracts them, a unit put on and calculated anew in the same pass as it adds its own
// terms, so that an update of one atom goes over the parts once instead of twice. Each part takes
// the same operations in the same order either way.
contribution_rows waiting{};

void subtract_waiting(int first, int last)
{
    if (waiting.a)
        add_rows(waiting, -1, first, last);
    waiting = {};
}

// Takes a contribution off (sign < 0), its rows left waiting, or puts it on.
void finish_unit(const contribution_rows& rows, double sign, int first, int last)
{
    if (sign < 0)
        waiting = rows;
    else
        add_rows(rows, sign, first, last);
}

// Adds sign x the contributions of the units split_units made, at their positions in records; the
// last one taken off is left waiting for the first one put on.
void add_units(const std::vector<atom_record>& records, double sign, int first, int last)
{
    const bool put_on = sign > 0;
    for (int j : whole_atoms) {
        const contribution_rows rows = rows_for(j, records[j], unit_kind::grouped, sign, first, last);
        if (rows.compute && put_on) {
            calculate_grouped(records[j], rows, true, first, last, waiting);
            waiting = {};
            continue;
        }
        // Before the rows are calculated: the waiting ones may be the scratch rows.
        subtract_waiting(first, last);
        if (rows.compute)
            calculate_grouped(records[j], rows, false, first, last);
        finish_unit(rows, sign, first, last);
    }
    for_each_unit(single_images, records, [&](int j, bool paired) {
        const contribution_rows rows = rows_for(j, records[j], kind_of(paired), sign, first, last);
        subtract_waiting(first, last);
        const bool added = rows.compute && put_on;
        if (rows.compute)
            image_contribution(records[j], cell_atoms[j].type_index, paired, first, last, rows.a, rows.b, added);
        if (!added)
            finish_unit(rows, sign, first, last);
    });
}

// The whole cell's parts over [first, last]: the units are planned in order, atom by atom, then the
// reflections are shared out in contiguous ranges, each summing every unit in the planned order,
// so a reflection's sum is the same whatever the number of threads. Groupable: as images_groupable
// found.
void sum_whole_cell(int first, int last, bool groupable)
{
    plan.clear();
    for (int a = 0; a < atom_count; ++a) {
        // An atom with every image kept, its first being its own position, is summed at once.
        if (groupable && image_count[a] == static_cast<int>(grouped.ops.size())) {
            const int j = image_table[a][0];
            plan_unit(j, false, true, first, last);
            continue;
        }
        // Atom by atom, so that partners are looked for among the atom's own images only.
        unit_images.assign(image_table[a].begin(), image_table[a].begin() + image_count[a]);
        for_each_unit(unit_images, cell_atoms, [&](int j, bool paired) { plan_unit(j, paired, false, first, last); });
    }
    auto sum_range = [](int from, int to) {
        for (const planned_unit& unit : plan) {
            const atom_record& image = cell_atoms[unit.j];
            if (unit.grouped)
                add_grouped(image, unit.rows, from, to);
            else if (unit.rows.compute)
                image_contribution(image, image.type_index, unit.paired, from, to, unit.rows.a, unit.rows.b, true);
            else
                add_rows(unit.rows, 1, from, to);
        }
    };
    const int count = last - first + 1;
    for_ranges(first, count, threads_for(static_cast<double>(plan.size()) * count, whole_cell_terms_per_thread, count),
               sum_range);
}

// The precession correction d / (g sqrt(1 - (g / limit)²)); 0 where it has no value.
double precession_factor(const reflection_record& record, const double reciprocal[3], double limit)
{
    const double g = record.h * reciprocal[0] + record.k * reciprocal[1] + record.l * reciprocal[2];
    if (g == 0 || std::fabs(g) >= limit)
        return 0;
    return record.d / (g * std::sqrt(1 - (g / limit) * (g / limit)));
}

}  // namespace

const double* temperature_factor_row(double b)
{
    if (!std::isfinite(b)) {
        fill_temperature_factors(b, memo.scratch);
        return memo.scratch.data();
    }
    ++memo.clock;
    const std::uint64_t key = memo_key(b);
    if (!memo.slots.empty())
        if (const std::int64_t found = memo.slots[memo_slot(key)].row; found >= 0) {
            memo.last_use[found] = memo.clock;
            return memo.factors[found].data();
        }
    const std::size_t capacity =
        std::clamp<std::size_t>(memo_budget / std::max<std::size_t>(reflections.size(), 1), 64, 4096);
    std::size_t n = memo.b.size();
    if (n < capacity) {
        memo.b.push_back(b);
        memo.factors.emplace_back();
        memo.last_use.push_back(0);
    } else {
        n = static_cast<std::size_t>(std::min_element(memo.last_use.begin(), memo.last_use.end()) -
                                     memo.last_use.begin());
        memo_erase(memo_key(memo.b[n]));
        memo.b[n] = b;
    }
    memo_insert(key, n);
    memo.last_use[n] = memo.clock;
    fill_temperature_factors(b, memo.factors[n]);
    return memo.factors[n].data();
}

double form_factor(const double coefficients[9], double s2)
{
    return coefficients[8] + coefficients[0] * std::exp(-coefficients[1] * s2) +
           coefficients[2] * std::exp(-coefficients[3] * s2) + coefficients[4] * std::exp(-coefficients[5] * s2) +
           coefficients[6] * std::exp(-coefficients[7] * s2);
}

double scattering_charge(int type)
{
    if (pottype == 4 || (pottype == 3 && simpreppot_uses_charges == 0))
        return 0;
    return atom_types[type].charge;
}

int find_xray_row(int element, double charge)
{
    int found = -1;
    double nearest = 20;
    for (int row = 0; row < xray_form_factor_count; ++row) {
        if (xray_form_factors[row].element != element)
            continue;
        const double distance = std::fabs(xray_form_factors[row].charge - charge);
        if (distance < nearest) {
            nearest = distance;
            found = row;
        }
    }
    return found;
}

const double* xray_coefficients(int row)
{
    return xray_form_factors[row].element == 0 ? dumscatter_xray : xray_form_factors[row].coefficients;
}

int find_neutron_row(int element)
{
    int found = -1;
    for (int row = 0; row < neutron_length_count; ++row)
        if (neutron_lengths[row].element == element)
            found = row;
    return found;
}

double neutron_length(int row)
{
    return neutron_lengths[row].element == 0 ? dumscatter_neutron : neutron_lengths[row].length;
}

void compute_scattering_factors()
{
    const int kind = radiation % 10;
    for (int t = 0; t < atom_type_count; ++t) {
        const int element = atom_types[t].element;
        if (kind == 1) {
            const int row = find_neutron_row(element);
            if (row < 0)
                stop_fatal("Neutron scattering length for element %s missing !\n", element_symbols[element]);
            for (reflection_record& record : reflections)
                record.f[t] = neutron_length(row);
            continue;
        }
        if (kind == 2 && element == 0) {
            for (reflection_record& record : reflections)
                record.f[t] = form_factor(dumscatter_electron, record.s2);
            continue;
        }
        const int row = find_xray_row(element, scattering_charge(t));
        if (row < 0)
            stop_fatal("Error: Atomic form-factor for element %s missing !\n", element_symbols[element]);
        const double* coefficients = xray_coefficients(row);
        const double atomic_number = element == deuterium ? 1 : element;
        for (reflection_record& record : reflections) {
            const double f = form_factor(coefficients, record.s2);
            record.f[t] = kind == 2 ? 0.023934 * (atomic_number - f) / record.s2 : f;
        }
    }
    load_arrays();
}

namespace {

// The arrays of the list at hand: a list set up without its parts (a shortened one, say) takes
// zeros, as a list made anew does.
void fit_arrays()
{
    if (arrays.h.size() != reflections.size())
        load_arrays();
    if (a_parts.size() != reflections.size() || b_parts.size() != reflections.size())
        clear_parts();
}

// What both phases of calc_structure_factors need: the cell's images and the reflections' arrays.
// The selected range; first > last when it is empty.
void selected_range(int& first, int& last)
{
    if (cell_atom_count == 0)
        expand_cell();
    fit_arrays();
    first = first_reflection < 0 ? 0 : first_reflection;
    last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
}

// The stored parts over [first, last], updated from the changed images or summed anew.
void update_parts(int atom, int first, int last)
{
    // A move of several atoms that changed half the cell's images or more is summed anew: taking
    // their old contributions off would cost more than adding the unchanged ones.
    const bool whole_cell = (atom < 0 && atom != several_atoms_moved) ||
                            (atom == several_atoms_moved && 2 * changed_cell_atom_count >= cell_atom_count);
    if (whole_cell) {
        std::fill(a_parts.begin() + first, a_parts.begin() + last + 1, 0.0);
        std::fill(b_parts.begin() + first, b_parts.begin() + last + 1, 0.0);
    }
    // Decided once for the update, before the store is sized: a change of group empties it.
    const bool groupable = images_groupable();
    size_store();
    if (whole_cell) {
        sum_whole_cell(first, last, groupable);
    } else {
        split_units(changed_cell_atoms.data(), changed_cell_atom_count, groupable);
        add_units(cell_atoms_saved, -1, first, last);
        add_units(cell_atoms, 1, first, last);
        // Left waiting where no unit was put on calculated anew.
        subtract_waiting(first, last);
    }
    note_parts_changes();
}

// f2[r] = (a[r] t[r])² + (b[r] t[r])² for r in [first, last], from the parts and the temperature
// factors, none of the four overlapping: the same loop compiled for AVX2 and for the baseline, each
// value on its own, so both give the same bits.
inline void squared_factors(const double* __restrict a, const double* __restrict b, const double* __restrict t,
                            double* __restrict f2, int first, int last)
{
    for (int r = first; r <= last; ++r) {
        const double at = a[r] * t[r], bt = b[r] * t[r];
        f2[r] = at * at + bt * bt;
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void squared_factors_avx2(const double* a, const double* b, const double* t, double* f2,
                                                          int first, int last)
{
    squared_factors(a, b, t, f2, first, last);
}
#endif

std::vector<double> squared_structure_factors;

// Sets the calculated value of every reflection in [first, last] to value(record, f2), f2 being the
// square of its structure factor under the temperature factors; returns the included ones' sum. One
// loop for each kind of value, as the calculation is part of most steps. The squares come first, in
// a pass of their own over the contiguous parts, where the processor's vectors take several at once.
template <class Value>
double set_calculated_values(int first, int last, const double* temperature, Value value)
{
    squared_structure_factors.resize(reflections.size());
    double* f2 = squared_structure_factors.data();
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2())
        squared_factors_avx2(a_parts.data(), b_parts.data(), temperature, f2, first, last);
    else
#endif
        squared_factors(a_parts.data(), b_parts.data(), temperature, f2, first, last);
    // Summed in a local: the stores into the records could otherwise alias a global sum and hold
    // every addition up.
    double sum = 0;
    for (int r = first; r <= last; ++r) {
        reflection_record& record = reflections[r];
        const double calculated = value(record, f2[r]);
        record.i_calc = calculated;
        if (record.include > 0)
            sum += calculated;
    }
    return sum;
}

}  // namespace

void calc_structure_factor_parts(int atom)
{
    int first, last;
    selected_range(first, last);
    if (first <= last)
        update_parts(atom, first, last);
}

void restore_structure_factor_parts(const double* a, const double* b, int first, int last)
{
    if (first > last)
        return;
    fit_arrays();
    std::copy(a + first, a + last + 1, a_parts.begin() + first);
    std::copy(b + first, b + last + 1, b_parts.begin() + first);
    note_parts_changes();
}

void calc_structure_factors(int atom, int recompute)
{
    double reciprocal[3] = {};
    double limit = 0;
    const bool precession = radiation % 10 == 2 && fhkl_mode == 2 && use_precession_geometry;
    if (precession) {
        limit = 2 * std::sin(precession_angle_alpha * degrees_to_radians) / lambda;
        double cell[6];
        cell_from_matrix(cell);
        const double volume = cell_volume(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
        reciprocal[0] = std::sin(cell[3] * degrees_to_radians) * cell[1] * cell[2] / volume;
        reciprocal[1] = std::sin(cell[4] * degrees_to_radians) * cell[0] * cell[2] / volume;
        reciprocal[2] = std::sin(cell[5] * degrees_to_radians) * cell[0] * cell[1] / volume;
    }
    calc_intensity_sum = 0;
    if (exp_is_fhkl)
        exp_intensity_sum = 0;
    int first, last;
    selected_range(first, last);
    if (first > last)
        return;
    if (recompute)
        update_parts(atom, first, last);

    const double* temperature = temperature_factor_row(tempfact);
    if (!exp_is_fhkl)
        calc_intensity_sum = set_calculated_values(
            first, last, temperature,
            [](const reflection_record& record, double f2) { return record.multiplicity * record.lp * f2; });
    else if (fhkl_mode == 0)
        calc_intensity_sum = set_calculated_values(first, last, temperature,
                                                   [](const reflection_record&, double f2) { return std::sqrt(f2); });
    else if (fhkl_mode == 1)
        calc_intensity_sum =
            set_calculated_values(first, last, temperature, [](const reflection_record&, double f2) { return f2; });
    else
        calc_intensity_sum =
            set_calculated_values(first, last, temperature, [&](const reflection_record& record, double f2) {
                return record.multiplicity * f2 * (precession ? precession_factor(record, reciprocal, limit) : 1);
            });
    if (!exp_is_fhkl)
        return;
    double exp_sum = 0;
    for (int r = first; r <= last; ++r)
        if (reflections[r].include > 0)
            exp_sum += reflections[r].i_obs;
    exp_intensity_sum = exp_sum;
    if (exp_intensity_sum < 1e-8)
        exp_intensity_sum = calc_intensity_sum;
    // Nothing calculated (only dummy atoms, say) leaves the values at 0 instead of 0 / 0.
    for (int r = first; r <= last && calc_intensity_sum != 0; ++r)
        if (reflections[r].include > 0)
            reflections[r].i_calc *= exp_intensity_sum / calc_intensity_sum;
    calc_intensity_sum = exp_intensity_sum;
}
