#include "heldturns.h"

#include "moves.h"

#include <algorithm>
#include <cmath>

const double held_distance = 0.5;

namespace {

using shape = std::vector<std::array<double, 3>>;

// The large turns the search starts from, in degrees.
constexpr double start_angles[] = {60, 120, 180, 240, 300};
// The small turns that bring the torsions together, halved each time none of them fits better: the
// coarse ones of every start, then the fine ones of the most promising.
constexpr double widest_adjustment = 40;
constexpr double narrowest_coarse_adjustment = 20;
constexpr double coarsest_fine_adjustment = 10;
constexpr double narrowest_adjustment = 2.5;
// How many distinct shapes for each one asked for go on to the fine turns.
constexpr int continued_per_shape = 3;

// The tree's points with each bond turned by its angle in degrees, in the bonds' order, each turn
// about the bond as the turns before it left it.
shape turned(const torsion_tree& tree, const std::vector<double>& turns)
{
    shape points = tree.points;
    for (std::size_t b = 0; b < turns.size(); ++b) {
        if (turns[b] == 0)
            continue;
        const std::array<double, 3> origin = points[tree.bonds[b][0]];
        double axis[3];
        for (int a = 0; a < 3; ++a)
            axis[a] = points[tree.bonds[b][1]][a] - origin[a];
        const double length = std::hypot(axis[0], axis[1], axis[2]);
        for (double& a : axis)
            a /= length;
        const turn_matrix turn = turn_about(axis, turns[b]);
        for (int n : tree.sides[b]) {
            double d[3] = {points[n][0] - origin[0], points[n][1] - origin[1], points[n][2] - origin[2]};
            turn_by(turn, d, d);
            for (int a = 0; a < 3; ++a)
                points[n][a] = d[a] + origin[a];
        }
    }
    return points;
}

double squared_distance(const std::array<double, 3>& u, const std::array<double, 3>& v)
{
    return (u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]);
}

// Places the shape onto the tree's points by a fit that lets atoms far from their places count less
// each time (the held atoms decide it); returns the sum of each atom's squared distance from its
// place, at most held_distance squared.
double place_held(const torsion_tree& tree, shape& points)
{
    const int count = static_cast<int>(points.size());
    const double limit = held_distance * held_distance;
    std::vector<double> weights(count, 1.0);
    const shape unplaced = points;
    double sum = 0;
    for (int pass = 0; pass < 3; ++pass) {
        points = unplaced;
        superpose_onto(points.data(), tree.points.data(), count, pass == 0 ? nullptr : weights.data());
        sum = 0;
        for (int n = 0; n < count; ++n) {
            const double d = squared_distance(points[n], tree.points[n]);
            weights[n] = d <= limit ? 1.0 : limit / d;
            sum += std::min(d, limit);
        }
    }
    return sum;
}

double held_cost(const torsion_tree& tree, const std::vector<double>& turns)
{
    shape points = turned(tree, turns);
    return place_held(tree, points);
}

// Small turns of the given torsions in turn, from step down to narrowest, each kept when more atoms
// come back onto their places; returns the sum place_held gives.
double adjust(const torsion_tree& tree, std::vector<double>& turns, const std::vector<int>& adjusted, double step,
              double narrowest)
{
    double cost = held_cost(tree, turns);
    while (step >= narrowest) {
        bool lowered = false;
        for (int b : adjusted)
            for (double sign : {1.0, -1.0}) {
                turns[b] += sign * step;
                const double c = held_cost(tree, turns);
                if (c < cost) {
                    cost = c, lowered = true;
                    break;
                }
                turns[b] -= sign * step;
            }
        if (!lowered)
            step /= 2;
    }
    return cost;
}

double largest_distance(const shape& a, const shape& b)
{
    double largest = 0;
    for (std::size_t n = 0; n < a.size(); ++n)
        largest = std::max(largest, squared_distance(a[n], b[n]));
    return std::sqrt(largest);
}

// Whether an atom moved by more than twice held_distance.
bool moved(const shape& points, const shape& places)
{
    return largest_distance(points, places) > 2 * held_distance;
}

// Whether two bonds share an atom or have at most one bond between them.
bool near(const torsion_tree& tree, const std::array<int, 2>& a, const std::array<int, 2>& b)
{
    auto linked = [&tree](int p, int q) {
        return p == q || std::any_of(tree.links.begin(), tree.links.end(), [p, q](const std::array<int, 2>& l) {
                   return (l[0] == p && l[1] == q) || (l[0] == q && l[1] == p);
               });
    };
    for (int p : a)
        for (int q : b)
            if (linked(p, q))
                return true;
    return false;
}

// A start of the search: its turns, and the bonds near the ones it turned, which the first stage
// adjusts.
struct search_start {
    std::vector<double> turns;
    std::vector<int> adjusted;
    double cost = 0;
};

}  // namespace

std::vector<shape> held_turn_shapes(const torsion_tree& tree, int limit)
{
    const int bonds = static_cast<int>(tree.bonds.size());
    std::vector<search_start> starts;
    auto add_start = [&](std::initializer_list<std::pair<int, double>> turns) {
        search_start& start = starts.emplace_back();
        start.turns.assign(bonds, 0.0);
        for (auto [b, angle] : turns)
            start.turns[b] = angle;
        for (int c = 0; c < bonds; ++c)
            if (std::any_of(turns.begin(), turns.end(), [&](const std::pair<int, double>& t) {
                    return near(tree, tree.bonds[t.first], tree.bonds[c]);
                }))
                start.adjusted.push_back(c);
    };
    for (int b = 0; b < bonds; ++b)
        for (double angle : start_angles)
            add_start({{b, angle}});
    for (int b = 0; b < bonds; ++b)
        for (int c = b + 1; c < bonds; ++c)
            if (near(tree, tree.bonds[b], tree.bonds[c]))
                for (double first : start_angles)
                    for (double second : start_angles)
                        add_start({{b, first}, {c, second}});
    // The first stage brings every start near its best in coarse turns of the nearby bonds; the
    // most promising of the distinct shapes that moved an atom go on in fine turns of every bond.
    for (search_start& start : starts)
        start.cost = adjust(tree, start.turns, start.adjusted, widest_adjustment, narrowest_coarse_adjustment);
    std::stable_sort(starts.begin(), starts.end(),
                     [](const search_start& a, const search_start& b) { return a.cost < b.cost; });
    std::vector<int> every_bond(bonds);
    for (int b = 0; b < bonds; ++b)
        every_bond[b] = b;
    std::vector<shape> coarse;
    std::vector<std::pair<double, shape>> shapes;
    for (search_start& start : starts) {
        if (static_cast<int>(coarse.size()) == continued_per_shape * limit)
            break;
        shape points = turned(tree, start.turns);
        place_held(tree, points);
        if (!moved(points, tree.points) || std::any_of(coarse.begin(), coarse.end(), [&points](const shape& k) {
                return largest_distance(k, points) < held_distance;
            }))
            continue;
        coarse.push_back(std::move(points));
        const double cost = adjust(tree, start.turns, every_bond, coarsest_fine_adjustment, narrowest_adjustment);
        points = turned(tree, start.turns);
        place_held(tree, points);
        if (moved(points, tree.points))
            shapes.emplace_back(cost, std::move(points));
    }
    std::stable_sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<shape> kept;
    for (auto& found : shapes) {
        if (static_cast<int>(kept.size()) == limit)
            break;
        const shape& points = found.second;
        if (std::none_of(kept.begin(), kept.end(),
                         [&points](const shape& k) { return largest_distance(k, points) < held_distance; }))
            kept.push_back(std::move(found.second));
    }
    return kept;
}
