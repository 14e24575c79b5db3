#include "heldturns.h"

#include "moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Named rather than anonymous: the tests build as one unit.
namespace held_turns_test {

using vector3 = std::array<double, 3>;

struct test_bond {
    int a, b;
    bool turns;
};

// The tree of a molecule given by its points and its bonds (atoms counted from 1), each marked
// whether it may turn.
torsion_tree tree_of(const std::vector<vector3>& points, const std::vector<test_bond>& bonds)
{
    torsion_tree tree;
    tree.points = points;
    for (const test_bond& b : bonds)
        tree.links.push_back({b.a - 1, b.b - 1});
    for (const test_bond& b : bonds) {
        if (!b.turns)
            continue;
        tree.bonds.push_back({b.a - 1, b.b - 1});
        std::vector<int> side = {b.b - 1};
        for (std::size_t n = 0; n < side.size(); ++n)
            for (const std::array<int, 2>& k : tree.links)
                for (int end : {0, 1}) {
                    const int next = k[1 - end];
                    if (k[end] == side[n] && next != b.a - 1 && std::find(side.begin(), side.end(), next) == side.end())
                        side.push_back(next);
                }
        tree.sides.push_back(side);
    }
    return tree;
}

double distance(const vector3& u, const vector3& v)
{
    return std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]);
}

double largest_distance(const std::vector<vector3>& a, const std::vector<vector3>& b)
{
    double largest = 0;
    for (std::size_t n = 0; n < a.size(); ++n)
        largest = std::max(largest, distance(a[n], b[n]));
    return largest;
}

// The largest distance of an atom from its place in the answer, the shape brought onto it by the
// turn and shift that fit best.
double off_answer(std::vector<vector3> shape, const std::vector<vector3>& answer)
{
    superpose_onto(shape.data(), answer.data(), static_cast<int>(shape.size()));
    return largest_distance(shape, answer);
}

// What every shape found must be: the tree's bonds as long as they were (only turns), an atom
// moved by more than twice held_distance, at most limit of them and no two alike.
void expect_sound(const torsion_tree& tree, const std::vector<std::vector<vector3>>& shapes, int limit)
{
    EXPECT_LE(static_cast<int>(shapes.size()), limit);
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        for (const std::array<int, 2>& l : tree.links)
            EXPECT_NEAR(distance(shapes[s][l[0]], shapes[s][l[1]]), distance(tree.points[l[0]], tree.points[l[1]]),
                        1e-9);
        EXPECT_GT(largest_distance(shapes[s], tree.points), 2 * held_distance);
        for (std::size_t t = 0; t < s; ++t)
            EXPECT_GE(largest_distance(shapes[s], shapes[t]), held_distance);
    }
}

const std::vector<test_bond> cimetidine_bonds = {
    {1, 11, false}, {11, 2, true},  {2, 12, true},  {2, 14, true},  {12, 3, true},  {3, 13, false},
    {14, 4, true},  {4, 5, true},   {5, 17, true},  {17, 6, true},  {6, 7, true},   {7, 15, false},
    {7, 9, false},  {15, 8, false}, {8, 16, false}, {16, 9, false}, {9, 10, false},
};

// Cimetidine (no hydrogens) as a run on its measured pattern ended, near the answer but for a
// stretch of its chain, and as it lies in the answer.
const std::vector<vector3> chain_crossed = {{4.360, 6.279, 1.144},  {5.708, 7.594, -0.426}, {4.595, 8.438, -2.275},
                                            {8.142, 7.894, -0.495}, {8.902, 8.782, 0.492},  {9.365, 7.711, 3.015},
                                            {8.592, 6.424, 3.148},  {7.144, 4.869, 2.777},  {8.806, 5.432, 4.058},
                                            {9.864, 5.470, 5.142},  {5.626, 6.899, 0.747},  {4.752, 7.479, -1.331},
                                            {4.464, 9.241, -3.068}, {6.779, 8.407, -0.665}, {7.570, 6.035, 2.372},
                                            {7.889, 4.477, 3.831},  {10.136, 7.786, 1.374}};
const std::vector<vector3> chain_crossed_answer = {
    {4.287, 6.486, 1.096},  {5.694, 7.713, -0.493}, {4.610, 8.468, -2.397}, {7.848, 8.630, 0.239},
    {8.814, 7.444, 0.227},  {9.277, 7.731, 2.953},  {8.565, 6.412, 3.094},  {7.222, 4.768, 2.706},
    {8.775, 5.468, 4.055},  {9.764, 5.603, 5.195},  {5.538, 7.163, 0.747},  {4.757, 7.551, -1.411},
    {4.487, 9.237, -3.225}, {6.818, 8.432, -0.785}, {7.611, 5.939, 2.279},  {7.922, 4.457, 3.817},
    {10.179, 7.765, 1.378}};

// A run that ended with the chain's two carbons between the thioether and the guanidine's
// nitrogen the wrong way round: the answer, five torsions away (two of them turned by some half a
// turn), is one of the shapes the polish tries (it tries 32).
TEST(HeldTurns, FindsTheAnswerOfARunEndedWithAStretchOfChainOff)
{
    ASSERT_GT(off_answer(chain_crossed, chain_crossed_answer), 0.9);
    const torsion_tree tree = tree_of(chain_crossed, cimetidine_bonds);
    const std::vector<std::vector<vector3>> shapes = held_turn_shapes(tree, 32);
    expect_sound(tree, shapes, 32);
    double nearest = 1e9;
    for (const std::vector<vector3>& shape : shapes)
        nearest = std::min(nearest, off_answer(shape, chain_crossed_answer));
    EXPECT_LT(nearest, 0.5);
}

// A molecule without bonds to turn has no other shape.
TEST(HeldTurns, ARigidMoleculeHasNoOtherShape)
{
    const std::vector<test_bond> bonds = {{1, 2, false}, {2, 3, false}};
    const torsion_tree tree = tree_of({{0, 0, 0}, {1.5, 0, 0}, {2, 1.4, 0}}, bonds);
    EXPECT_TRUE(held_turn_shapes(tree, 32).empty());
}

}  // namespace held_turns_test
