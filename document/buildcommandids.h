// The document's commands that build and destroy the structure picture: the Build menu, the Build
// toolbar and the picture's context menus.
#pragma once

#include "platform/core/types.h"
#include "resources/resourceids.h"

// Fills and additions.
constexpr UINT ID_BUILD_FILL_SUPER_CELL = 32791;
constexpr UINT ID_BUILD_FILL_UNIT_CELL = 32792;
constexpr UINT ID_BUILD_FILL_CELL_RANGE = 32793;
constexpr UINT ID_BUILD_FILL_BOX = 32794;
constexpr UINT ID_BUILD_FILL_SPHERE = 32795;
constexpr UINT ID_BUILD_ADD_ATOMS = 32797;
constexpr UINT ID_BUILD_SPHERES = 32798;
constexpr UINT ID_BUILD_COORDINATION_SPHERES = 32799;
constexpr UINT ID_BUILD_MOLECULES = 32800;
constexpr UINT ID_BUILD_COMPLETE_FRAGMENTS = 32801;
constexpr UINT ID_BUILD_FIXED_SPHERES = 32911;
constexpr UINT ID_BUILD_FILL_COORDINATION_SPHERES = 32912;
constexpr UINT ID_BUILD_ADD_ALL_ATOMS = 32939;
constexpr UINT ID_BUILD_ADD_CELL_EDGES = 33087;
constexpr UINT ID_BUILD_ADD_UNIT_CELL_EDGES = 32862;
// The rules of building and what is built by them.
constexpr UINT ID_BUILD_FILTER = 32786;
constexpr UINT ID_BUILD_CONNECTIVITY = 32788;
constexpr UINT ID_BUILD_CONNECT_ATOMS = 32802;
constexpr UINT ID_BUILD_MOLECULE_CAGE = 32938;
constexpr UINT ID_BUILD_INSERT_BOND = 33013;
constexpr UINT ID_BUILD_ADD_POLYHEDRA_SELECTED = 32863;
constexpr UINT ID_BUILD_ADD_POLYHEDRA = 33041;
constexpr UINT ID_BUILD_ADD_POLYHEDRA_NOW = 32927;
// Destroying.
constexpr UINT ID_DESTROY_MOLECULES = 32852;
constexpr UINT ID_DESTROY_NON_BONDED_ATOMS = 32853;
constexpr UINT ID_DESTROY_ALL = 32854;
constexpr UINT ID_DESTROY_POLYHEDRA = 32926;
constexpr UINT ID_DESTROY_FRAGMENT = 32928;
constexpr UINT ID_DESTROY_ATOMS = 32929;
constexpr UINT ID_DESTROY_BONDS = 32930;
constexpr UINT ID_DESTROY_ATOM_LABELS = 32931;
constexpr UINT ID_DESTROY_BOND_LABELS = 32932;
constexpr UINT ID_DESTROY_TEXT = 32933;
constexpr UINT ID_DESTROY_CELL_EDGES = 33086;
