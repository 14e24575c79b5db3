// The centring translations of a lattice type, the zero translation first.
#pragma once

constexpr int MaxCentringTranslations = 4;

// 2 F four, 3 A, 4 B, 5 C and 6 I two, 7 R obverse and 8 R reverse three; any other type (1, P)
// the zero translation alone. Thirds are the floats nearest to 1/3 and 2/3. Returns the count;
// the unused rows are zero.
int CentringTranslations(int latticeType, float (&translations)[MaxCentringTranslations][3]);
