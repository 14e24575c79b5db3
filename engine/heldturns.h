#pragma once

#include <array>
#include <vector>

// Other shapes of a molecule that keep most of its atoms where they are. A configuration near the
// answer can have a short stretch of a chain the wrong way round between two ends that lie right:
// turning one bond of the stretch swings the far end away, and only several turns together, each
// of them large, bring the stretch over while the ends stay. These are found on the shape alone:
// from turns by large angles of one bond, or of two with at most one bond between them, every
// torsion is brought by small turns to where the most atoms come back onto their places.

// A molecule's shape as Cartesian points, every bond (as indices of points), the bonds it may turn
// about and, for each of those, the points on the side of its second atom, which a turn about it
// moves.
struct torsion_tree {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 2>> links;
    std::vector<std::array<int, 2>> bonds;
    std::vector<std::vector<int>> sides;
};

// How far an atom may lie from its place and still count as held, in Angstrom.
extern const double held_distance;

// The shapes found, each placed onto the tree's points by the proper turn and shift that fits its
// held atoms best, with at least one atom moved by more than twice held_distance; the ones that
// hold the most first, at most limit of them, no two alike.
std::vector<std::vector<std::array<double, 3>>> held_turn_shapes(const torsion_tree& tree, int limit);
