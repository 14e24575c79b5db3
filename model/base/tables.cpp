/*
 * Holds the constant data behind tables.h. Symbols and weights are parallel arrays indexed by
 * element code, so a change of order in one needs the same change in the other. The Greek tables
 * work as a chain: a typed name or key gives a code letter, whose place in the alphabet picks the
 * symbol-font character.
 */
#include "tables.h"

// clang-format off
const char ElementSymbols[ElementCount][3] = {
    "? ",
    "H ", "He", "Li", "Be", "B ", "C ", "N ", "O ", "F ", "Ne",
    "Na", "Mg", "Al", "Si", "P ", "S ", "Cl", "Ar", "K ", "Ca",
    "Sc", "Ti", "V ", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y ", "Zr",
    "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I ", "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",
    "Lu", "Hf", "Ta", "W ", "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U ", "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm",
    "Md", "No", "Lr", "Rf", "Ha", "  ", "  ", "D ", "T ",
};

// Ten codes to a row, so code 26 (Fe) is the seventh entry of the third row, 55.847. Codes 104 and
// 105 have symbols but weight 0.
const float AtomicWeights[ElementCount] = {
    0, 1.0079f, 4.0026f, 6.941f, 9.0122f, 10.811f, 12.011f, 14.0067f, 15.9994f, 18.9984f,
    20.1797f, 22.9898f, 24.305f, 26.9815f, 28.0855f, 30.9737f, 32.066f, 35.4527f, 39.948f, 39.0983f,
    40.078f, 44.9559f, 47.88f, 50.9415f, 51.996f, 54.938f, 55.847f, 58.9332f, 58.69f, 63.546f,
    65.39f, 69.72f, 72.61f, 74.9216f, 78.96f, 79.904f, 83.8f, 85.4678f, 87.62f, 88.9059f,
    91.224f, 92.9064f, 95.94f, 99, 101.07f, 102.9055f, 106.42f, 107.8682f, 112.411f, 114.82f,
    118.71f, 121.75f, 127.6f, 126.9045f, 131.29f, 132.9054f, 137.327f, 138.9055f, 140.115f, 140.9077f,
    144.24f, 147, 150.36f, 151.965f, 157.25f, 158.9253f, 162.5f, 164.9303f, 167.26f, 168.9342f,
    173.04f, 174.967f, 178.49f, 180.9479f, 183.85f, 186.207f, 190.2f, 192.22f, 195.08f, 196.9665f,
    200.59f, 204.3838f, 207.2f, 208.9804f, 209, 210, 222, 223, 226.0254f, 227.0278f,
    232.0381f, 231.0359f, 238.0289f, 237.0482f, 244, 243, 247, 247, 251, 252,
    257, 258, 259, 260, 0, 0, 0, 0, 2.0141f, 3.0161f,
};

// {5000, 15382} puts 50 % probability at a scale of 1.5382. The largest scale, 45943, fits an
// unsigned WORD but not a signed short.
const WORD EllipsoidProbabilityTable[EllipsoidProbabilityRows][2] = {
    {100, 3389},   {500, 5932},   {1000, 7644},  {1500, 8932},  {2000, 10026},
    {2500, 11045}, {3000, 11932}, {3500, 12812}, {4000, 13672}, {4500, 14524},
    {5000, 15382}, {5500, 16257}, {6000, 17164}, {6500, 18119}, {7000, 19144},
    {7500, 20269}, {8000, 21544}, {8500, 23059}, {9000, 25003}, {9500, 27955},
    {9900, 33682}, {9950, 35830}, {9990, 40331}, {9995, 42107}, {9999, 45943},
};

// Code 'C' (xi) draws X and 'X' (chi) draws C; 'F' and 'I' have no letter.
const char GreekSymbolCapitals[27] = "ABXDE.GH.IKLMNOPQRSTUFWCYZ";
// Differs from the capitals at 'q' and 'v', which draw the font's variant theta (J) and phi (j).
const char GreekSymbolSmall[27] = "abxde.gh.iklmnopJrstujwcyz";

// No name is the beginning of another, so "eta" cannot hide a longer name.
const GreekName GreekNames[GreekNameCount] = {
    {"alpha", 'A'}, {"beta", 'B'}, {"gamma", 'G'}, {"delta", 'D'}, {"epsilon", 'E'},
    {"zeta", 'Z'}, {"eta", 'H'}, {"theta", 'Q'}, {"iota", 'J'}, {"kappa", 'K'},
    {"lambda", 'L'}, {"mu", 'M'}, {"nu", 'N'}, {"xi", 'C'}, {"omikron", 'O'},
    {"pi", 'P'}, {"rho", 'R'}, {"sigma", 'S'}, {"tau", 'T'}, {"ypsilon", 'U'},
    {"phi", 'V'}, {"chi", 'X'}, {"psi", 'Y'}, {"omega", 'W'},
};

const GreekKey GreekKeys[GreekKeyCount] = {
    {'A', 'A'}, {'B', 'B'}, {'C', 'X'}, {'D', 'D'}, {'E', 'E'}, {'F', 'V'}, {'G', 'G'}, {'H', 'H'},
    {'I', 'J'}, {'K', 'K'}, {'L', 'L'}, {'M', 'M'}, {'N', 'N'}, {'O', 'O'}, {'P', 'P'}, {'Q', 'Q'},
    {'R', 'R'}, {'S', 'S'}, {'T', 'T'}, {'U', 'U'}, {'W', 'W'}, {'X', 'C'}, {'Y', 'Y'}, {'Z', 'Z'},
};
// clang-format on
