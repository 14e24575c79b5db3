// One crystallographic setting as the generated table holds it. Translations are kept as
// exact multiples of 1/24, which covers every fraction the space-group tables use (halves,
// thirds, quarters, sixths, eighths), so no rounding survives from the source database.
#pragma once

namespace orvix {

constexpr int kTranslationDenominator = 24;

struct Operator {
  signed char rotation[9];     // row by row
  signed char translation[3];  // in 24ths, 0..23
};

struct WyckoffPosition {
  unsigned char multiplicity;
  char letter;  // 'a'..'z', '@' for a 27th position
  char siteSymmetry[7];
  signed char rotation[9];     // maps any point onto the representative position
  signed char translation[3];  // in 24ths
};

struct Setting {
  int code;
  int number;
  const char* hall;
  const char* shortSymbol;
  const char* fullSymbol;
  const char* extendedSymbol;
  const char* schoenflies;
  const char* pointGroup;
  const char* laueGroup;
  const char* choice;  // origin choice, axes or cell choice text of the database, may be empty
  int latticeType;     // 1 P, 2 F, 3 A, 4 B, 5 C, 6 I, 7 R obverse
  int crystalSystem;   // 1 triclinic .. 7 cubic; 5 R on rhombohedral axes, 6 other trigonal
  int originOnCentre;
  char uniqueAxis;  // 'a', 'b', 'c' for monoclinic settings, else 0
  int cellChoice;
  int firstOperator;
  int operatorCount;
  int firstWyckoff;
  int wyckoffCount;
};

struct LatticeCentring {
  int count;
  signed char translation[4][3];  // in 24ths; entry 0 is the origin
};

// Generated at build time from the installed space-group database.
extern const Setting kSettings[];
extern const int kSettingCount;
extern const Operator kOperators[];
extern const WyckoffPosition kWyckoffPositions[];
extern const LatticeCentring kCentrings[9];  // by lattice type; 0 is unused

const Setting* FindSetting(int code);
const LatticeCentring* FindCentring(int latticeType);

}  // namespace orvix
