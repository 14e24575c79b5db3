// Cells of real structures whose reflections crowd: an orthorhombic perovskite given to five
// decimals, a monoclinic cell, and a pseudo-cubic one, for the tests that follow measured peaks at
// such reflections to the diagram, the exports and the engine.
#pragma once

struct RealCell {
    const char* name;
    const char* symbol;
    float cell[6];
};

inline const RealCell RealCells[] = {
    {"perovskite, lengths to five decimals", "P b n m", {5.53675f, 5.74731f, 7.69288f, 90, 90, 90}},
    {"monoclinic, nearly orthogonal", "P 1 21/c 1", {7.23017f, 8.06043f, 9.34021f, 90, 90.0021f, 90}},
    {"pseudo-cubic", "P m m m", {3.90004f, 3.90001f, 3.89998f, 90, 90, 90}},
};
