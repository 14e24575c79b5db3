#include "cellatoms.h"

#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "processorfeatures.h"
#include "spacegroup.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr double duplicate_distance = 1e-4;
// Points this near the origin, in each coordinate, under operators whose factors and constants are
// this small at most, have images of known bounds: well inside the range of an int, and with
// rounding far below the duplicate distance (stay_apart). An atom's coordinates lie in the cell but
// for moments, and the operators' factors are 0 or ±1 and their constants fractions.
constexpr double near_point = 1024;
constexpr double small_factor = 4;

bool is_near(const std::array<double, 3>& point)
{
    return std::fabs(point[0]) <= near_point && std::fabs(point[1]) <= near_point && std::fabs(point[2]) <= near_point;
}

// Whether the size bytes at one and other are the same, as memcmp tells it: inline, by blocks of 16
// bytes or fewer whose differences are gathered without a branch. The update compares every atom
// with its record as imaged at every step, where a call of memcmp each cost more than the bytes.
template <std::size_t size>
[[gnu::always_inline]] inline bool same_bytes(const void* one, const void* other)
{
    static_assert(size % sizeof(std::uint64_t) == 0, "whole words");
    using block = std::uint64_t __attribute__((vector_size(16)));
    const auto* a = static_cast<const unsigned char*>(one);
    const auto* b = static_cast<const unsigned char*>(other);
    block difference = {0, 0};
    std::size_t at = 0;
    for (; at + sizeof(block) <= size; at += sizeof(block)) {
        block x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        difference |= x ^ y;
    }
    std::uint64_t rest = 0;
    for (; at < size; at += sizeof rest) {
        std::uint64_t x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        rest |= x ^ y;
    }
    return (difference[0] | difference[1] | rest) == 0;
}

// floor(v) as an integer for |v| below 2^30, without the library call that std::floor is on
// processors without SSE4.1, and without a branch: the sign of a coordinate is a coin toss.
[[gnu::always_inline]] inline int floor_to_int(double v)
{
    const int truncated = static_cast<int>(v);
    return truncated - static_cast<int>(static_cast<double>(truncated) > v);
}

// Images hashed by the cell of a fine grid they fall into, so that the duplicate test looks only
// at images near the new one instead of at every image made so far.
class image_grid {
public:
    // Where a position falls: its grid cell's bucket, and the grid cells within the duplicate
    // distance of it, its own and, where it lies that close to a side, the neighbour; the margin
    // takes in whatever the rounding might add.
    struct spot {
        std::size_t bucket;
        int low[3], high[3];
        bool alone;  // its own grid cell is the only one, as for most positions
    };

    spot spot_of(const double position[3]) const
    {
        constexpr double reach = duplicate_distance * cells + 1e-6;
        spot at;
        int cell[3];
        for (int a = 0; a < 3; ++a) {
            const double scaled = position[a] * cells;
            cell[a] = floor_to_int(scaled);
            const double offset = scaled - cell[a];
            at.low[a] = cell[a] - static_cast<int>(offset < reach);
            at.high[a] = cell[a] + static_cast<int>(offset > 1 - reach);
        }
        at.bucket = bucket_of(cell[0], cell[1], cell[2]);
        at.alone = at.low[0] == at.high[0] && at.low[1] == at.high[1] && at.low[2] == at.high[2];
        return at;
    }

    // Empties the grid for images [0, images). Where the number of buckets stays, only the buckets
    // of the images entered are emptied, each image's link being set as it is entered.
    void reset(std::size_t images)
    {
        std::size_t size = 1024;
        while (size < 2 * images)
            size *= 2;
        if (heads_.size() == size) {
            for (std::size_t image = 0; image < entered_; ++image)
                heads_[placed_[image].bucket] = -1;
        } else {
            heads_.assign(size, -1);
        }
        entered_ = 0;
        next_.resize(images);
        placed_.resize(images);
        mask_ = size - 1;
    }

    // Enters the images in order of their indices, from 0 after a reset.
    void insert(int image, const spot& at)
    {
        next_[image] = heads_[at.bucket];
        heads_[at.bucket] = image;
        placed_[image] = at;
        entered_ = static_cast<std::size_t>(image) + 1;
    }

    // Enters an image already in the grid again at its new spot: the duplicate test takes the
    // earliest image it finds whatever the order of a bucket, so an image whose bucket stays keeps
    // its place there.
    void move(int image, const spot& at)
    {
        if (at.bucket != placed_[image].bucket) {
            remove(image);
            next_[image] = heads_[at.bucket];
            heads_[at.bucket] = image;
        }
        placed_[image] = at;
    }

    // The earliest image of the type other than except lying within the duplicate distance of the
    // position (at the spot) on every axis; -1 none.
    int find(short type, const double position[3], const spot& at, int except = -1) const
    {
        if (at.alone)
            return find_in_cell(at.bucket, type, position, except, -1);
        int found = -1;
        for (int i = at.low[0]; i <= at.high[0]; ++i)
            for (int j = at.low[1]; j <= at.high[1]; ++j)
                for (int k = at.low[2]; k <= at.high[2]; ++k)
                    found = find_in_cell(bucket_of(i, j, k), type, position, except, found);
        return found;
    }

    // find for an image in the grid, at the position it was entered with.
    int find_other(int image, short type, const double position[3]) const
    {
        return find(type, position, placed_[image], image);
    }

private:
    static constexpr int cells = 64;  // per axis; a cell is wider than the duplicate distance

    void remove(int image)
    {
        int* link = &heads_[placed_[image].bucket];
        while (*link >= 0 && *link != image)
            link = &next_[*link];
        if (*link == image)
            *link = next_[image];
    }

    // The earliest of found and the images of the bucket that find looks for.
    int find_in_cell(std::size_t bucket, short type, const double position[3], int except, int found) const
    {
        for (int image = heads_[bucket]; image >= 0; image = next_[image]) {
            const atom_record& other = cell_atoms[image];
            if ((found < 0 || image < found) && image != except && other.type_index == type &&
                std::fabs(other.x - position[0]) <= duplicate_distance &&
                std::fabs(other.y - position[1]) <= duplicate_distance &&
                std::fabs(other.z - position[2]) <= duplicate_distance)
                found = image;
        }
        return found;
    }

    std::size_t bucket_of(int i, int j, int k) const
    {
        std::uint64_t key = (static_cast<std::uint64_t>(i + 1) * 4099 + static_cast<std::uint64_t>(j + 1)) * 4099 +
                            static_cast<std::uint64_t>(k + 1);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    }

    std::vector<int> heads_;
    std::vector<int> next_;
    std::vector<spot> placed_;  // where each image was entered
    std::size_t entered_ = 0;  // the images entered since the reset
    std::size_t mask_ = 0;
};

image_grid grid;
std::vector<int> pass_image;  // per atom: the cell atom standing for its image in this pass

// An atom's two points, its position and its reference position, in this order.
enum atom_point { position_point = 0, reference_point = 1 };
using atom_points = std::array<std::array<double, 3>, 2>;

atom_points points_of(const atom_record& atom)
{
    return {{{atom.x, atom.y, atom.z}, {atom.reference_x, atom.reference_y, atom.reference_z}}};
}

// Where a point of atom m lies under operator s and centring c, and the whole cells taken off.
struct image_point {
    double at[3];
    int whole[3];
    int spare = 0;  // the fourth lane of the whole cells, so that a register of four stores them at once
};
using image_place = std::array<image_point, 2>;  // by atom_point

// What measuring the bonds of images needs of the cell, taken once per whole expansion.
struct bond_measure {
    double matrix[3][3];
    double spacing[3];
};

bond_measure measure_of_cell()
{
    bond_measure measure;
    std::memcpy(measure.matrix, cell_matrix, sizeof measure.matrix);
    lattice_plane_spacings(measure.spacing);
    return measure;
}

// What the last whole expansion was made from, when it kept every image of every atom: then an
// atom that has changed since can be imaged again in its own cell atoms, as long as none of its
// new images lies on another image of its type (which would have dropped one of the two and
// shifted every cell atom after it).
struct cell_layout {
    bool valid = false;
    int atom_count = 0, cell_atom_count = 0;
    const atom_record* cell_records = nullptr;
    short allow_special = 0;
    std::uint64_t group_changes = 0;  // the operators and centring vectors imaged with
    bond_measure measure{};  // of the cell, made at the start of the expansion
    std::vector<atom_record> imaged;  // each atom as imaged, its used bond slots included
    std::vector<short> image_operator, image_centring;  // per cell atom
    // Per cell atom, its code (cell_atom_code) were no whole cells taken off: an image's code is this
    // less the whole cells' part, so that writing it reads neither operator nor centring.
    std::vector<int> code_base;
    // Each cell atom's places of its atom's two points, as imaged and before that: a point of an
    // atom that stays where it was imaged (the reference of a turned molecule), or goes back to
    // where it stood before (a rejected move taken back), finds its images' places there. The
    // earlier points of each atom tell whether they are usable. Two buffers per point swap roles,
    // so that taking places back copies none: current names the buffer of the places as imaged.
    std::array<std::array<std::vector<image_point>, 2>, 2> places;  // by atom_point, then buffer
    std::vector<std::array<unsigned char, 2>> current;  // per atom, by atom_point
    // Per atom and buffer of position places: its images there were found apart from each other.
    std::vector<std::array<bool, 2>> apart;
    std::vector<atom_points> earlier_points;
    std::vector<char> has_earlier;
    // Per atom type, without molecules on special positions: some atom of the type is free, so
    // that the duplicate test may drop an image of the type. Only such types are looked for in the
    // grid; the images of other types are not kept where they lie in it.
    std::array<bool, max_atom_types> tested_types{};
    // Pairs of image slots (n, k), k < n: every pair, and those whose images may lie on each other
    // while the point lies within near_point of the origin (meeting_slots).
    std::vector<std::array<short, 2>> all_slots, meeting_slots;
    // Some atom has a bond. The atoms that change keep their partners, so while none has one, no
    // bond is ever linked again.
    bool bonded = false;
};
cell_layout layout;
std::vector<int> members;
std::vector<char> kept;

// Brings an image coordinate into [0, 1); returns the whole cells taken off. Without branches in
// the common case: whether an image lies outside the cell is a coin toss the processor cannot learn.
[[gnu::always_inline]] inline int bring_into_cell(double& v)
{
    const double magnitude = std::fabs(v);
    if (!(magnitude < 0x1p30)) {
        const double whole = std::floor(v);
        v -= whole;
        return static_cast<int>(whole);
    }
    // A tiny coordinate becomes 0 with no cells taken off: masks instead of branches.
    const std::uint64_t kept = std::uint64_t{0} - static_cast<std::uint64_t>(!(magnitude < 1e-8));
    const int whole = floor_to_int(v) & static_cast<int>(kept);
    v = std::bit_cast<double>(std::bit_cast<std::uint64_t>(v - static_cast<double>(whole)) & kept);
    return whole;
}

// Whether the duplicate test drops images of the atom.
bool is_tested(const atom_record& atom)
{
    return !(atom.bond_count > 0 && allow_molecules_on_special_pos == 0);
}

// Whether the update follows the images of the type in the grid: without molecules on special
// positions, where images of the type may be dropped (a type out of the table's range counts as
// one). With them, an image is dropped only on another image of its own atom, which the update
// looks for among the atom's images.
bool grid_follows(short type)
{
    return allow_molecules_on_special_pos == 0 && (type < 0 || type >= max_atom_types || layout.tested_types[type]);
}

void collect_members(int atom)
{
    visit_bonded_atoms(
        atom, [](int a) { return atom_marks[a] != 0; },
        [](int a) {
            atom_marks[a] = 1;
            members.push_back(a);
        });
}

// An image's three coordinates, and a spare lane of zeros, worked out side by side in two pairs of
// lanes: each lane takes the very steps of its coordinate's own sum.
using pair_lanes = double __attribute__((vector_size(16)));
using pair_lane_bits = std::int64_t __attribute__((vector_size(16)));
using pair_lane_cells = int __attribute__((vector_size(8)));  // whole cells, in the range place_point takes

// The operators' rows as affine maps, made at each whole expansion: coordinate a of an image is
// ((t + m0 x) + m1 y) + m2 z of row a, the row's own value (its constant product and its coordinate
// products; the zero products add nothing that a coordinate brought into the cell keeps), without
// a branch on the form of the row. The rows of an operator lie side by side in lanes.
struct affine_map {
    pair_lanes t[2];
    pair_lanes m[3][2];  // m[k]: each row's factor of coordinate k
};
std::vector<affine_map> affine_maps;  // per operator
std::vector<std::array<pair_lanes, 2>> centring_lanes;  // per centring vector
// The map and centring of each image slot, the n-th image of an atom being made by the n-th operator
// and centring in the expansion's order, side by side: while every image is kept, placing an atom's
// images goes through them in order instead of looking up each image's operator and centring.
struct slot_map {
    affine_map map;
    std::array<pair_lanes, 2> centring;
};
std::vector<slot_map> slot_maps;
bool small_maps = false;  // every factor and constant of the maps and centrings is a small_factor at most
#if defined(__x86_64__) || defined(__i386__)
bool avx2_places = false;  // the processor has AVX2 for placing images, asked with the maps
#endif

void make_affine_maps()
{
    affine_maps.assign(static_cast<std::size_t>(symmetry_operator_count), affine_map{});
    for (int s = 0; s < symmetry_operator_count; ++s)
        for (int a = 0; a < 3; ++a) {
            const coordinate_row& row = symmetry_operators[s][a];
            affine_map& map = affine_maps[s];
            for (const auto& [factor, term] : {std::pair{row.s1, row.t1}, std::pair{row.s2, row.t2}}) {
                if (term < 0)
                    map.m[static_cast<int>(-term) - 1][a / 2][a % 2] += factor;
                else
                    map.t[a / 2][a % 2] += factor * term;
            }
        }
    centring_lanes.assign(static_cast<std::size_t>(centring_count), {});
    for (int c = 0; c < centring_count; ++c)
        for (int a = 0; a < 3; ++a)
            centring_lanes[c][a / 2][a % 2] = centring_vectors[c][a];
    slot_maps.clear();
    for (int s = 0; s < symmetry_operator_count; ++s)
        for (int c = 0; c < centring_count; ++c)
            slot_maps.push_back({affine_maps[s], centring_lanes[c]});
    auto small = [](const pair_lanes& lanes) {
        return std::fabs(lanes[0]) <= small_factor && std::fabs(lanes[1]) <= small_factor;
    };
#if defined(__x86_64__) || defined(__i386__)
    avx2_places = has_avx2();
#endif
    small_maps =
        std::all_of(affine_maps.begin(), affine_maps.end(),
                    [&](const affine_map& map) {
                        return small(map.t[0]) && small(map.t[1]) && std::all_of(&map.m[0][0], &map.m[0][0] + 6, small);
                    }) &&
        std::all_of(centring_lanes.begin(), centring_lanes.end(),
                    [&](const std::array<pair_lanes, 2>& lanes) { return small(lanes[0]) && small(lanes[1]); });
}

// Sets image to the point's image under operator s and centring c brought into the cell, each lane as
// bring_into_cell does: the whole cells are the floor's, and the lanes of tiny coordinates become 0
// with no cells taken off. An image with a coordinate 2^30 or more from 0, or not a number, goes
// through bring_into_cell itself; none has one where the point is near and the maps small, which the
// caller may tell once for all images of a point (bounded). Inline, so that a loop over the images of
// a point loads the point once.
template <bool bounded = false>
[[gnu::always_inline]] inline void place_point(const std::array<double, 3>& point, int s, int c, image_point& image)
{
    const affine_map& map = affine_maps[s];
    pair_lanes at[2];
    pair_lanes magnitude[2];
    for (int h = 0; h < 2; ++h) {
        at[h] = ((map.t[h] + map.m[0][h] * point[0]) + map.m[1][h] * point[1]) + map.m[2][h] * point[2];
        at[h] += centring_lanes[c][h];
        magnitude[h] = __builtin_bit_cast(pair_lanes, __builtin_bit_cast(pair_lane_bits, at[h]) & 0x7fffffffffffffffLL);
    }
    const pair_lane_bits small[2] = {magnitude[0] < 0x1p30, magnitude[1] < 0x1p30};
    if (!bounded && !(small[0][0] && small[0][1] && small[1][0])) {
        for (int a = 0; a < 3; ++a) {
            image.at[a] = at[a / 2][a % 2];
            image.whole[a] = bring_into_cell(image.at[a]);
        }
        return;
    }
    const pair_lanes one = {1, 1};
    for (int h = 0; h < 2; ++h) {
        const pair_lane_bits kept = ~(magnitude[h] < 1e-8);
        const pair_lanes truncated =
            __builtin_convertvector(__builtin_convertvector(at[h], pair_lane_cells), pair_lanes);
        const pair_lanes floor =
            truncated - __builtin_bit_cast(pair_lanes, (truncated > at[h]) & __builtin_bit_cast(pair_lane_bits, one));
        const pair_lanes whole = __builtin_bit_cast(pair_lanes, __builtin_bit_cast(pair_lane_bits, floor) & kept);
        const pair_lanes inside =
            __builtin_bit_cast(pair_lanes, __builtin_bit_cast(pair_lane_bits, at[h] - whole) & kept);
        for (int l = 0; l < 2 && 2 * h + l < 3; ++l) {
            image.at[2 * h + l] = inside[l];
            image.whole[2 * h + l] = static_cast<int>(whole[l]);
        }
    }
}

// Per atom of the whole expansion: both its points are near and the maps small, so that place_point
// may take the bounded steps for every image of the atom. Told once per atom, not per image.
std::vector<char> bounded_atoms;

void find_bounded_atoms()
{
    bounded_atoms.resize(static_cast<std::size_t>(atom_count));
    for (int m = 0; m < atom_count; ++m) {
        const atom_points points = points_of(atoms[m]);
        bounded_atoms[m] = small_maps && is_near(points[position_point]) && is_near(points[reference_point]);
    }
}

// Where both points of atom m lie under operator s and centring c; the points of bounded atoms, as
// most are, take the bounded steps.
image_place place_image(int m, int s, int c)
{
    const atom_points points = points_of(atoms[m]);
    image_place place;
    if (bounded_atoms[m] != 0) {
        for (int p : {position_point, reference_point})
            place_point<true>(points[p], s, c, place[p]);
        return place;
    }
    for (int p : {position_point, reference_point})
        place_point(points[p], s, c, place[p]);
    return place;
}

// Where point p of atom m lies in cell atom index, as imaged.
image_point& place_of(int index, int m, int p)
{
    return layout.places[p][layout.current[m][p]][index];
}

// Writes a place of the position into the image in cell atom index: its coordinates, the whole
// cells taken off and the code they make.
[[gnu::always_inline]] inline void write_position(atom_record& image, int index, const image_point& position)
{
    image.x = position.at[0], image.y = position.at[1], image.z = position.at[2];
    for (int a = 0; a < 3; ++a)
        image.cell_shift[a] = static_cast<short>(position.whole[a]);
    cell_atom_code[index] =
        layout.code_base[index] - 100000 * position.whole[0] - 10000 * position.whole[1] - 1000 * position.whole[2];
}

[[gnu::always_inline]] inline void write_reference(atom_record& image, const image_point& reference)
{
    image.reference_x = reference.at[0], image.reference_y = reference.at[1], image.reference_z = reference.at[2];
    for (int a = 0; a < 3; ++a)
        image.reference_translation[a] = static_cast<short>(reference.whole[a]);
}

// Writes the image of atom m into cell atom index, at its places as imaged: the atom's fields and
// its points, not its bonds, which link_image_bonds writes whole for every image of a bonded atom
// that is written.
void write_image(int index, int m)
{
    atom_record& image = cell_atoms[index];
    std::memcpy(static_cast<void*>(&image), &atoms[m], offsetof(atom_record, bonds));
    write_position(image, index, place_of(index, m, position_point));
    write_reference(image, place_of(index, m, reference_point));
}

// Writes point p of atom m's images alone, at its places as imaged, as after a move that changed
// nothing else of the atom: the places found once for all images, each image written without a
// look at what else it takes.
template <int p>
void write_points(int m)
{
    const image_point* places = layout.places[p][layout.current[m][p]].data();
    const int* images = image_table[m].data();
    const int count = image_count[m];
    for (int n = 0; n < count; ++n) {
        const int index = images[n];
        if constexpr (p == position_point)
            write_position(cell_atoms[index], index, places[index]);
        else
            write_reference(cell_atoms[index], places[index]);
    }
}

// Makes the image of atom m under operator s and centring c; false when it duplicates another.
bool make_image(int m, int s, int c)
{
    const atom_record& atom = atoms[m];
    const image_place place = place_image(m, s, c);
    const double* position = place[position_point].at;
    const image_grid::spot at = grid.spot_of(position);
    if (is_tested(atom)) {
        int found = grid.find(atom.type_index, position, at);
        if (found >= 0 && (allow_molecules_on_special_pos == 0 || cell_atom_parent[found] == m)) {
            pass_image[m] = found;
            return false;
        }
    }

    int index = cell_atom_count++;
    for (int p : {position_point, reference_point})
        place_of(index, m, p) = place[p];
    cell_atom_parent[index] = m;
    layout.image_operator[index] = static_cast<short>(s);
    layout.image_centring[index] = static_cast<short>(c);
    layout.code_base[index] = 555000 + 10 * (s + 1) + (c + 1);
    write_image(index, m);
    grid.insert(index, at);
    image_table[m][image_count[m]++] = index;
    pass_image[m] = index;
    return true;
}

// The lengths of the asymmetric unit's bonds, atom by atom from first_bond[atom]: every image of an
// atom keeps them, so each is measured once per expansion.
std::vector<double> bond_lengths;
std::vector<int> first_bond;

// The length of atom m's bond b, in the cell of the whole expansion (still the cell wherever the
// update takes over).
double bond_length(int m, int b)
{
    const atom_record& atom = atoms[m];
    const bond_entry& bond = atom.bonds[b];
    const atom_record& partner = atoms[bond.partner];
    const double position[3] = {atom.x, atom.y, atom.z};
    const double partner_position[3] = {partner.x, partner.y, partner.z};
    return distance_in(layout.measure.matrix, position, partner_position, bond.translation);
}

void measure_bonds()
{
    first_bond.resize(static_cast<std::size_t>(atom_count));
    bond_lengths.clear();
    for (int m = 0; m < atom_count; ++m) {
        first_bond[m] = static_cast<int>(bond_lengths.size());
        for (int b = 0; b < atoms[m].bond_count; ++b)
            bond_lengths.push_back(bond_length(m, b));
    }
}

// An image's bond made from the atom's bond: pointing at the partner's image, at first without
// translation, with the length given.
bond_entry linked_bond(const bond_entry& bond, int partner_image, double length)
{
    return bond_entry{partner_image, {0, 0, 0}, length, bond.value_2, bond.bond_order};
}

// The image's bonds are the atom's, pointing at the partners' images of the same pass
// (partner_image of each partner), with the lengths lengths[b].
template <class PartnerImage>
void link_image_bonds(int m, int index, const double* lengths, PartnerImage partner_image)
{
    const atom_record& atom = atoms[m];
    atom_record& image = cell_atoms[index];
    for (int b = 0; b < atom.bond_count; ++b)
        image.bonds[b] = linked_bond(atom.bonds[b], partner_image(atom.bonds[b].partner), lengths[b]);
}

// link_image_bonds for every image of atom m, the n-th image's partners being the partners' n-th
// images: bond by bond, so that what a bond's images share is read once.
void link_all_image_bonds(int m, const double* lengths)
{
    const atom_record& atom = atoms[m];
    const int* images = image_table[m].data();
    const int count = image_count[m], bond_count = atom.bond_count;
    for (int b = 0; b < bond_count; ++b) {
        const bond_entry& bond = atom.bonds[b];
        const int* partner_images = image_table[bond.partner].data();
        const double length = lengths[b];
        for (int n = 0; n < count; ++n)
            cell_atoms[images[n]].bonds[b] = linked_bond(bond, partner_images[n], length);
    }
}

// Whether the image's bond keeps its length (the asymmetric unit's) under translation t. Inline, so
// that the test without translation takes no whole cells off.
[[gnu::always_inline]] inline bool keeps_length(const atom_record& image, const bond_entry& bond, const short t[3],
                                                const bond_measure& measure)
{
    const atom_record& partner = cell_atoms[bond.partner];
    const double position[3] = {image.x, image.y, image.z};
    const double partner_position[3] = {partner.x, partner.y, partner.z};
    return std::fabs(distance_in(measure.matrix, position, partner_position, t) - bond.value_1) <= 1e-8;
}

// Calls found(t) for the translations, each axis's -1, 0 and 1 with the first axis slowest, under
// which the image's bond keeps its length, until found returns false. A translation that the
// lattice planes alone hold further apart than the length (with a margin far above the rounding of
// either figure) is not measured.
template <class Found>
void search_translations(const atom_record& image, const bond_entry& bond, const bond_measure& measure, Found found)
{
    const atom_record& partner = cell_atoms[bond.partner];
    const double difference[3] = {image.x - partner.x, image.y - partner.y, image.z - partner.z};
    const double longest = bond.value_1 + 1e-8 + 1e-6 + 1e-9 * std::fabs(bond.value_1);
    // Per axis, the possible translations in order, mostly one.
    short possible[3][3];
    int count[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a)
        for (short t = -1; t <= 1; ++t)
            if (!(std::fabs(difference[a] - t) * measure.spacing[a] > longest))
                possible[a][count[a]++] = t;
    for (int i = 0; i < count[0]; ++i)
        for (int j = 0; j < count[1]; ++j)
            for (int k = 0; k < count[2]; ++k) {
                const short t[3] = {possible[0][i], possible[1][j], possible[2][k]};
                if (keeps_length(image, bond, t, measure) && !found(t))
                    return;
            }
}

void set_translation(bond_entry& bond, const short t[3], short sign)
{
    for (int a = 0; a < 3; ++a)
        bond.translation[a] = static_cast<short>(sign * t[a]);
}

// Finds the translation under which the image's bond b keeps its length: the one it has, else the
// first the search finds, else none.
void repair_bond(int index, int b, const bond_measure& measure)
{
    const atom_record& image = cell_atoms[index];
    bond_entry& bond = cell_atoms[index].bonds[b];
    if (keeps_length(image, bond, bond.translation, measure))
        return;
    constexpr short none[3] = {0, 0, 0};
    set_translation(bond, none, 1);
    search_translations(image, bond, measure, [&](const short t[3]) {
        set_translation(bond, t, 1);
        return false;
    });
}

void repair_image_bonds(int index, const bond_measure& measure)
{
    for (int b = 0; b < cell_atoms[index].bond_count; ++b)
        repair_bond(index, b, measure);
}

// Repairs bond b of image i and bond r of image j, the bond back to i, both just linked without
// translation. With the same length the two measure the same distances exactly, under opposite
// translations: one search serves both, i taking the first translation found and j the last one
// turned round, as its own search would.
void repair_bond_pair(int i, int b, int j, int r, const bond_measure& measure)
{
    const atom_record& image = cell_atoms[i];
    bond_entry& bond = cell_atoms[i].bonds[b];
    bond_entry& back = cell_atoms[j].bonds[r];
    if (std::memcmp(&bond.value_1, &back.value_1, sizeof bond.value_1) != 0) {
        repair_bond(i, b, measure);
        repair_bond(j, r, measure);
        return;
    }
    constexpr short none[3] = {0, 0, 0};
    if (keeps_length(image, bond, none, measure))
        return;
    bool found = false;
    search_translations(image, bond, measure, [&](const short t[3]) {
        if (!found)
            set_translation(bond, t, 1);
        set_translation(back, t, -1);
        found = true;
        return true;
    });
}

// The group is taken as changed whenever it was noted so, which costs a comparison of one count at
// every step instead of the operators' bytes; a group written again as it was only expands the cell
// once more.
bool same_symmetry()
{
    return layout.group_changes == group_changes() &&
           same_bytes<sizeof layout.measure.matrix>(layout.measure.matrix, cell_matrix);
}

// Whether the images of operator s and centring c and of operator s2 and centring c2 lie apart along
// some axis wherever the point lies within near_point of the origin. So they do along an axis whose
// two rows take the same coordinate products and constants that differ by a fraction well away from
// a whole number: the two sums then differ by that fraction up to their rounding, below 1e-10 for
// the small factors required here, and bringing them into the cell takes off whole cells and moves
// a tiny coordinate by less than 1e-8.
bool stay_apart(int s, int c, int s2, int c2)
{
    auto lane = [](const auto& lanes, int a) -> double { return lanes[a / 2][a % 2]; };
    for (int a = 0; a < 3; ++a) {
        const affine_map &one = affine_maps[s], &other = affine_maps[s2];
        bool same_products = true;
        for (int k = 0; k < 3; ++k)
            same_products = same_products && lane(one.m[k], a) == lane(other.m[k], a) &&
                            std::fabs(lane(one.m[k], a)) <= small_factor;
        const double constant = lane(one.t, a) + lane(centring_lanes[c], a);
        const double constant2 = lane(other.t, a) + lane(centring_lanes[c2], a);
        const double fraction = std::fabs(constant - constant2);
        if (same_products && std::fabs(constant) <= small_factor && std::fabs(constant2) <= small_factor &&
            std::fabs(fraction - std::round(fraction)) >= 2 * duplicate_distance)
            return true;
    }
    return false;
}

// The pairs of image slots, the n-th image of every atom being made by the n-th operator and
// centring in the expansion's order (as it is while every image is kept).
void record_image_pairs()
{
    layout.all_slots.clear();
    layout.meeting_slots.clear();
    const int images = symmetry_operator_count * centring_count;
    for (int n = 1; n < images; ++n)
        for (int k = 0; k < n; ++k) {
            const std::array<short, 2> pair = {static_cast<short>(n), static_cast<short>(k)};
            layout.all_slots.push_back(pair);
            if (!stay_apart(n / centring_count, n % centring_count, k / centring_count, k % centring_count))
                layout.meeting_slots.push_back(pair);
        }
}

void record_layout()
{
    layout.valid = cell_atom_count == atom_count * symmetry_operator_count * centring_count;
    if (!layout.valid)
        return;
    layout.atom_count = atom_count;
    layout.cell_atom_count = cell_atom_count;
    layout.cell_records = cell_atoms.data();
    layout.allow_special = allow_molecules_on_special_pos;
    layout.group_changes = group_changes();
    layout.imaged.resize(static_cast<std::size_t>(atom_count));
    for (int i = 0; i < atom_count; ++i)
        copy_atom_record(layout.imaged[i], atoms[i]);
    layout.earlier_points.resize(static_cast<std::size_t>(atom_count));
    layout.has_earlier.assign(static_cast<std::size_t>(atom_count), 0);
    layout.bonded = std::any_of(atoms.begin(), atoms.begin() + atom_count,
                                [](const atom_record& atom) { return atom.bond_count > 0; });
    layout.tested_types.fill(false);
    for (int i = 0; i < atom_count; ++i)
        if (is_tested(atoms[i]) && atoms[i].type_index >= 0 && atoms[i].type_index < max_atom_types)
            layout.tested_types[atoms[i].type_index] = true;
}

bool same_point(const std::array<double, 3>& one, const std::array<double, 3>& other)
{
    return same_bytes<sizeof one>(one.data(), other.data());
}

#if defined(__x86_64__) || defined(__i386__)
// place_point<true> for the images of an atom whose images are all kept (slot n for its n-th image),
// the three coordinates and the spare lane side by side in the four lanes of one register: the maps'
// and centrings' pairs of lanes lie next to each other, and each lane takes the very sums it takes in
// place_point and ends at the same place. With write, each image's position is written into its
// cell atom as soon as it is placed, as write_position writes it, which spares the update a second
// pass over the images.
template <bool write>
__attribute__((target("avx2"))) void place_bounded_avx2(const std::array<double, 3>& given, const int* images,
                                                        int count, image_point* places)
{
    // A copy that the places written cannot overlap, so that it is loaded once.
    const std::array<double, 3> point = given;
    using lanes = double __attribute__((vector_size(32)));
    using lane_bits = std::int64_t __attribute__((vector_size(32)));
    using lane_cells = int __attribute__((vector_size(16)));
    for (int n = 0; n < count; ++n) {
        const slot_map& slot = slot_maps[n];
        lanes t, m0, m1, m2, centring;
        std::memcpy(&t, slot.map.t, sizeof t);
        std::memcpy(&m0, slot.map.m[0], sizeof m0);
        std::memcpy(&m1, slot.map.m[1], sizeof m1);
        std::memcpy(&m2, slot.map.m[2], sizeof m2);
        std::memcpy(&centring, slot.centring.data(), sizeof centring);
        lanes at = ((t + m0 * point[0]) + m1 * point[1]) + m2 * point[2];
        at += centring;
        const lanes magnitude = __builtin_bit_cast(lanes, __builtin_bit_cast(lane_bits, at) & 0x7fffffffffffffffLL);
        const lane_bits kept = ~(magnitude < 1e-8);
        // Rounding down gives the very whole number that the truncation and its correction in
        // place_point give for coordinates this near, and the masks make a zero of either sign +0.
        const lanes floor = _mm256_floor_pd(at);
        const lanes whole = __builtin_bit_cast(lanes, __builtin_bit_cast(lane_bits, floor) & kept);
        const lanes inside = __builtin_bit_cast(lanes, __builtin_bit_cast(lane_bits, at - whole) & kept);
        const lane_cells cells = __builtin_convertvector(whole, lane_cells);
        // The spare lane's zero lands on the first two whole cells, written after it.
        const int index = images[n];
        image_point& image = places[index];
        std::memcpy(static_cast<void*>(&image), &inside, sizeof inside);
        std::memcpy(image.whole, &cells, sizeof cells);
        if constexpr (write)
            write_position(cell_atoms[index], index, image);
    }
}
#endif

// Sets the places of point p of atom m in its cell atoms to those of the point at its new place;
// true when the position's places were written into the images too. Out of line: within the update
// around it, its loop is compiled with fewer registers to spare.
[[gnu::noinline]] bool place_images(int m, int p, const std::array<double, 3>& point)
{
    std::vector<image_point>& places = layout.places[p][layout.current[m][p]];
    const int* images = image_table[m].data();
    const int count = image_count[m];
    auto place_all = [&]<bool bounded>() {
        // A copy that the places written cannot overlap, so that it is loaded once.
        const std::array<double, 3> at = point;
        for (int n = 0; n < count; ++n) {
            const int index = images[n];
            place_point<bounded>(at, layout.image_operator[index], layout.image_centring[index], places[index]);
        }
    };
    if (!(small_maps && is_near(point))) {
        place_all.template operator()<false>();
        return false;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (avx2_places) {
        if (p == position_point)
            place_bounded_avx2<true>(point, images, count, places.data());
        else
            place_bounded_avx2<false>(point, images, count, places.data());
        return p == position_point;
    }
#endif
    place_all.template operator()<true>();
    return false;
}

// Images atom m again in its own cell atoms. A point that stands where it was imaged keeps its
// images' places, one that stands where it stood before that takes the earlier ones, and the
// places it leaves become the earlier ones. Where the atom's other fields are as imaged, as they are
// after most moves, its images keep theirs.
void image_again(int m)
{
    enum source { kept_place, earlier_place, new_place };
    const atom_points now = points_of(atoms[m]);
    const atom_points imaged = points_of(layout.imaged[m]);
    source sources[2];
    for (int p : {position_point, reference_point})
        sources[p] = same_point(now[p], imaged[p])                                              ? kept_place
                     : layout.has_earlier[m] && same_point(now[p], layout.earlier_points[m][p]) ? earlier_place
                                                                                                : new_place;
    layout.earlier_points[m] = imaged;
    layout.has_earlier[m] = 1;
    // A kept point's earlier places are never taken: its earlier point is the one it stands on.
    for (int p : {position_point, reference_point})
        if (sources[p] != kept_place)
            layout.current[m][p] ^= 1;
    if (sources[position_point] == new_place)
        layout.apart[m][layout.current[m][position_point]] = false;
    bool positions_written = false;
    for (int p : {position_point, reference_point})
        if (sources[p] == new_place)
            positions_written = place_images(m, p, now[p]) || positions_written;
    const int* images = image_table[m].data();
    if (!same_bytes<offsetof(atom_record, x)>(&atoms[m], &layout.imaged[m])) {
        for (int n = 0; n < image_count[m]; ++n)
            write_image(images[n], m);
    } else {
        if (sources[position_point] != kept_place && !positions_written)
            write_points<position_point>(m);
        if (sources[reference_point] != kept_place)
            write_points<reference_point>(m);
    }
    if (grid_follows(atoms[m].type_index))
        for (int n = 0; n < image_count[m]; ++n)
            grid.move(images[n], grid.spot_of(place_of(images[n], m, position_point).at));
}

bool same_bonds(const atom_record& one, const atom_record& other)
{
    for (int b = 0; b < one.bond_count; ++b) {
        const bond_entry& x = one.bonds[b];
        const bond_entry& y = other.bonds[b];
        if (x.partner != y.partner || x.translation[0] != y.translation[0] || x.translation[1] != y.translation[1] ||
            x.translation[2] != y.translation[2] || x.value_1 != y.value_1 || x.value_2 != y.value_2 ||
            x.bond_order != y.bond_order)
            return false;
    }
    return true;
}

bool same_partners(const atom_record& one, const atom_record& other)
{
    if (one.bond_count != other.bond_count)
        return false;
    for (int b = 0; b < one.bond_count; ++b)
        if (one.bonds[b].partner != other.bonds[b].partner)
            return false;
    return true;
}

// Whether two images lie within the duplicate distance of each other on every axis.
bool on_each_other(const atom_record& one, const atom_record& other)
{
    return std::fabs(one.x - other.x) <= duplicate_distance && std::fabs(one.y - other.y) <= duplicate_distance &&
           std::fabs(one.z - other.z) <= duplicate_distance;
}

// Whether atom m's images, imaged again, leave the whole expansion's duplicate test nothing to drop:
// with molecules on special positions none lies on another image of the atom, without them none of a
// type the test looks for lies on another image of its type. Images back at places where they were
// found apart need no new look, nor pairs of images that cannot meet. Out of line, as its caller's
// loops run leaner without it.
[[gnu::noinline]] bool images_kept(int m)
{
    const int* images = image_table[m].data();
    if (allow_molecules_on_special_pos != 0) {
        bool& apart = layout.apart[m][layout.current[m][position_point]];
        if (apart)
            return true;
        const atom_record& atom = atoms[m];
        for (const auto [n, k] : is_near({atom.x, atom.y, atom.z}) ? layout.meeting_slots : layout.all_slots)
            if (on_each_other(cell_atoms[images[n]], cell_atoms[images[k]]))
                return false;
        apart = true;
        return true;
    }
    if (!grid_follows(atoms[m].type_index))
        return true;
    for (int n = 0; n < image_count[m]; ++n) {
        const atom_record& image = cell_atoms[images[n]];
        const double position[3] = {image.x, image.y, image.z};
        if (grid.find_other(images[n], image.type_index, position) >= 0)
            return false;
    }
    return true;
}

// Whether the atom is as it was imaged: its fields (the bond count among them) and its bonds. The
// points come first, which is where an atom that changed mostly differs.
bool as_imaged(int atom)
{
    constexpr std::size_t points_begin = offsetof(atom_record, x);
    const atom_record& imaged = layout.imaged[atom];
    const auto* one = reinterpret_cast<const unsigned char*>(&imaged);
    const auto* other = reinterpret_cast<const unsigned char*>(&atoms[atom]);
    return same_bytes<offsetof(atom_record, bonds) - points_begin>(one + points_begin, other + points_begin) &&
           same_bytes<points_begin>(one, other) && same_bonds(imaged, atoms[atom]);
}

std::vector<int> changed;
std::vector<int> relinked;  // atoms whose images' bonds are linked and measured again
std::vector<char> is_changed, is_relinked;
// Per bond of a relinked atom, as first_bond counts them: its length, and its way back (bond_back)
// where the partner is relinked too, else -1.
std::vector<double> relinked_lengths;
std::vector<int> way_back;

// The atoms with bonds that changed or are bonded to one that did: the lengths of their bonds,
// measured in the asymmetric unit, may differ.
[[gnu::noinline]] void find_relinked()
{
    relinked.clear();
    if (!layout.bonded)
        return;
    is_changed.assign(static_cast<std::size_t>(atom_count), 0);
    for (int m : changed)
        is_changed[m] = 1;
    is_relinked.assign(static_cast<std::size_t>(atom_count), 0);
    for (int i = 0; i < atom_count; ++i) {
        const atom_record& atom = atoms[i];
        bool affected = is_changed[i] != 0;
        for (int b = 0; b < atom.bond_count && !affected; ++b)
            affected = is_changed[atom.bonds[b].partner] != 0;
        if (affected && atom.bond_count > 0) {
            relinked.push_back(i);
            is_relinked[i] = 1;
        }
    }
}

// The first bond of bond b's partner that leads back to atom m with the opposite translation; -1
// none. A bond to the atom's own image is not its own way back.
int bond_back(int m, int b)
{
    const bond_entry& bond = atoms[m].bonds[b];
    const atom_record& partner = atoms[bond.partner];
    for (int r = 0; r < partner.bond_count; ++r) {
        const bond_entry& back = partner.bonds[r];
        if (back.partner == m && back.translation[0] == -bond.translation[0] &&
            back.translation[1] == -bond.translation[1] && back.translation[2] == -bond.translation[2] &&
            !(bond.partner == m && r == b))
            return r;
    }
    return -1;
}

std::vector<char> repaired_back;  // per bond, as first_bond counts them: repaired with its way back

// Measures the relinked atoms' bonds and finds their ways back. A bond's way back measures the very
// length the bond does, as long as that is a number: every step of the measure works on the bond's
// own figures turned round, which round alike. A bond whose way back was measured first takes its
// length. Out of line, as is repair_relinked_bonds.
[[gnu::noinline]] void measure_relinked_bonds()
{
    relinked_lengths.resize(bond_lengths.size());
    way_back.resize(bond_lengths.size());
    for (int m : relinked)
        for (int b = 0; b < atoms[m].bond_count; ++b) {
            const int p = atoms[m].bonds[b].partner;
            const int r = is_relinked[p] != 0 ? bond_back(m, b) : -1;
            way_back[first_bond[m] + b] = r;
            const bool measured =
                r >= 0 && (p < m || (p == m && r < b)) && !std::isnan(relinked_lengths[first_bond[p] + r]);
            relinked_lengths[first_bond[m] + b] = measured ? relinked_lengths[first_bond[p] + r] : bond_length(m, b);
        }
}

// Repairs the bonds of the relinked atoms' images. Two bonds that are each other's way back, both
// relinked, are repaired together when the first of them comes. Out of line, as measuring and
// repairing take more registers than the update around them leaves.
[[gnu::noinline]] void repair_relinked_bonds()
{
    const bond_measure& measure = layout.measure;
    repaired_back.assign(bond_lengths.size(), 0);
    for (int m : relinked)
        for (int b = 0; b < atoms[m].bond_count; ++b) {
            if (repaired_back[first_bond[m] + b] != 0)
                continue;
            const int p = atoms[m].bonds[b].partner;
            const int r = way_back[first_bond[m] + b];
            const bool paired = r >= 0 && way_back[first_bond[p] + r] == b;
            if (paired)
                repaired_back[first_bond[p] + r] = 1;
            for (int n = 0; n < image_count[m]; ++n) {
                if (paired)
                    repair_bond_pair(image_table[m][n], b, image_table[p][n], r, measure);
                else
                    repair_bond(image_table[m][n], b, measure);
            }
        }
}

// Images again only the atoms that changed since the last whole expansion, and links and measures
// again the bonds of the images of relinked atoms; false when the layout may have changed and the
// whole cell has to be expanded (cell atoms may be half updated then). Every image keeps its
// index, so the n-th image of every atom comes from the same operator and centring, and a bond's
// partner in the image's pass is the partner's n-th image.
bool image_changed_atoms()
{
    if (!layout.valid || layout.atom_count != atom_count || layout.cell_atom_count != cell_atom_count ||
        layout.cell_records != cell_atoms.data() || layout.allow_special != allow_molecules_on_special_pos ||
        !same_symmetry())
        return false;
    changed.clear();
    for (int i = 0; i < atom_count; ++i) {
        if (as_imaged(i))
            continue;
        // Other bonds make other molecules, which the whole expansion images in another order;
        // another type may be one whose images the grid does not follow.
        if (!same_partners(layout.imaged[i], atoms[i]) || layout.imaged[i].type_index != atoms[i].type_index)
            return false;
        changed.push_back(i);
    }
    if (changed.empty())
        return true;
    find_relinked();
    for (int m : changed)
        image_again(m);
    for (int m : changed)
        if (!images_kept(m))
            return false;
    if (!relinked.empty()) {
        measure_relinked_bonds();
        for (int m : relinked)
            link_all_image_bonds(m, relinked_lengths.data() + first_bond[m]);
        repair_relinked_bonds();
    }
    for (int m : changed)
        copy_atom_record(layout.imaged[m], atoms[m]);
    return true;
}

// Whether a coordinate lies in [0, 1), as one that is not a number is taken to.
bool in_cell(double v)
{
    return !(v < 0 || v >= 1);
}

// wrap_atom_into_cell for an atom that has left the cell. Out of line, so that the look before it
// takes no registers.
[[gnu::noinline]] void wrap_points(int atom)
{
    atom_record& record = atoms[atom];
    double* reference[3] = {&record.reference_x, &record.reference_y, &record.reference_z};
    double* position[3] = {&record.x, &record.y, &record.z};
    for (int a = 0; a < 3; ++a) {
        double& r = *reference[a];
        if (!in_cell(r)) {
            double whole = std::floor(r);
            r -= whole;
            record.reference_translation[a] = static_cast<short>(record.reference_translation[a] + whole);
        }
        double& x = *position[a];
        if (!in_cell(x)) {
            double whole = std::floor(x);
            x -= whole;
            short shift = static_cast<short>(-whole);
            for (int b = 0; b < record.bond_count; ++b) {
                bond_entry& bond = record.bonds[b];
                // A bond to the atom's own image keeps its translation when the atom moves.
                if (bond.partner == atom)
                    continue;
                short old_translation[3] = {bond.translation[0], bond.translation[1], bond.translation[2]};
                bond.translation[a] = static_cast<short>(bond.translation[a] + shift);
                atom_record& partner = atoms[bond.partner];
                for (int p = 0; p < partner.bond_count; ++p) {
                    bond_entry& back = partner.bonds[p];
                    if (back.partner == atom && back.translation[0] == -old_translation[0] &&
                        back.translation[1] == -old_translation[1] && back.translation[2] == -old_translation[2]) {
                        back.translation[a] = static_cast<short>(back.translation[a] - shift);
                        break;
                    }
                }
            }
        }
    }
}

// The group's own tables, its operators' affine maps and its pairs of image slots, made again only
// where the group has changed since: every expansion in the same group makes the same ones.
struct group_tables {
    bool made = false;
    std::uint64_t group_changes = 0;  // the count of group changes they were made at
};
group_tables tables;

void fit_group_tables()
{
    if (tables.made && tables.group_changes == group_changes())
        return;
    make_affine_maps();
    record_image_pairs();
    tables.group_changes = group_changes();
    tables.made = true;
}

}  // namespace

void expand_cell()
{
    fit_cell_arrays();
    fit_group_tables();
    find_bounded_atoms();
    cell_atom_count = 0;
    std::fill(image_count.begin(), image_count.end(), 0);
    std::fill(cell_atom_code.begin(), cell_atom_code.end(), 0);
    grid.reset(cell_atoms.size());
    pass_image.assign(static_cast<std::size_t>(atom_count), -1);
    layout.measure = measure_of_cell();
    measure_bonds();
    layout.image_operator.resize(cell_atoms.size());
    layout.image_centring.resize(cell_atoms.size());
    layout.code_base.resize(cell_atoms.size());
    for (auto& buffers : layout.places)
        for (std::vector<image_point>& buffer : buffers)
            buffer.resize(cell_atoms.size());
    layout.current.assign(static_cast<std::size_t>(atom_count), {0, 0});
    layout.apart.assign(static_cast<std::size_t>(atom_count), {false, false});

    for (int s = 0; s < symmetry_operator_count; ++s)
        for (int c = 0; c < centring_count; ++c) {
            std::fill(atom_marks.begin(), atom_marks.begin() + atom_count, 0);
            for (int i = 0; i < atom_count; ++i) {
                if (atom_marks[i] != 0)
                    continue;
                // A single atom is a group of its own, with no bonds to link.
                if (atoms[i].bond_count == 0) {
                    atom_marks[i] = 1;
                    make_image(i, s, c);
                    continue;
                }
                members.clear();
                collect_members(i);
                std::sort(members.begin(), members.end());
                kept.clear();
                for (int m : members)
                    kept.push_back(make_image(m, s, c));
                for (std::size_t n = 0; n < members.size(); ++n)
                    if (kept[n])
                        link_image_bonds(members[n], pass_image[members[n]],
                                         bond_lengths.data() + first_bond[members[n]],
                                         [](int partner) { return pass_image[partner]; });
            }
        }
    for (int index = 0; index < cell_atom_count; ++index)
        repair_image_bonds(index, layout.measure);
    record_layout();
}

void update_cell()
{
    if (!image_changed_atoms())
        expand_cell();
}

void forget_cell_layout()
{
    layout.valid = false;
}

void wrap_atom_into_cell(int atom)
{
    const atom_record& record = atoms[atom];
    // A move takes few atoms out of the cell: the others are passed by on one look at both points.
    if (in_cell(record.x) && in_cell(record.y) && in_cell(record.z) && in_cell(record.reference_x) &&
        in_cell(record.reference_y) && in_cell(record.reference_z))
        return;
    wrap_points(atom);
}

int is_bonded_image(int i, int j, const int t[3], int sign)
{
    const atom_record& image = cell_atoms[i];
    for (int b = 0; b < image.bond_count; ++b) {
        const bond_entry& bond = image.bonds[b];
        if (bond.partner == j && bond.translation[0] == sign * t[0] && bond.translation[1] == sign * t[1] &&
            bond.translation[2] == sign * t[2])
            return 1;
    }
    return 0;
}
