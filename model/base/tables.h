// The program's own built-in tables: element symbols, atomic weights, the probability scales of
// displacement ellipsoids and the Greek-letter codes of formatted text.
#pragma once

#include "platform/core/types.h"

constexpr int ElementCount = 110;  // codes 0..109: 0 the dummy atom, 108 D, 109 T

// Two characters (a blank second one for one-letter symbols) and a zero byte per code.
extern const char ElementSymbols[ElementCount][3];
// Atomic weights by element code; 0 where the element has none.
extern const float AtomicWeights[ElementCount];

// Probability in percent times 100, radius scale times 10000; ascending.
constexpr int EllipsoidProbabilityRows = 25;
extern const WORD EllipsoidProbabilityTable[EllipsoidProbabilityRows][2];

// Symbol-font character of each Greek letter code 'A'..'Z' (capitals) and 'a'..'z' (small),
// indexed by the letter's place in the alphabet; codes without a Greek letter draw '.'.
extern const char GreekSymbolCapitals[27];
extern const char GreekSymbolSmall[27];

struct GreekName {
    const char* name;
    char code;
};
// Typed names of the Greek letters, in the order they are matched.
constexpr int GreekNameCount = 24;
extern const GreekName GreekNames[GreekNameCount];

struct GreekKey {
    char key;
    char code;
};
// Latin keys typed after a backslash and the Greek code each stands for (capitals; a small key
// gives the small code). J and V are not keys.
constexpr int GreekKeyCount = 24;
extern const GreekKey GreekKeys[GreekKeyCount];
