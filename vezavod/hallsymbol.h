// Hall symbols ("-A 1", "C 4a 2", "P 2yb (0 0 1)") as the operators they generate: the lattice
// letter with an optional leading '-' for the inversion through the origin, up to four rotation
// matrices each with its order, axis and translations, and an optional origin shift in twelfths.
// What a file that names its setting by a Hall symbol alone says about its crystal, for any
// setting, orvix's or not.
#pragma once

#include <string_view>

constexpr int MaxHallOperators = 48;

// Fills operators (12 floats each: three rows of coefficients and translation, translations in
// [0, 1)) with the coset representatives of the group the symbol generates, the identity first,
// and latticeType with its centring (1 P, 2 F, 3 A, 4 B, 5 C, 6 I, 7 R obverse); returns their
// count, or 0 for a text that is no Hall symbol (or a group of more than 48 of them, or a lattice
// letter S or T).
int OperatorsOfHallSymbol(std::string_view symbol, float (*operators)[12], int& latticeType);
