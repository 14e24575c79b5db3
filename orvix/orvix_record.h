// The orvix exchange record as the structure model reads it: the bytes filled by
// OrvixFillRecord, read field by field at their documented offsets (see orvix.h).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "orvix.h"

// Holds one record as raw bytes and decodes a field from them at each call, so no decoded copy can
// go stale. Fill hands the buffer to OrvixFillRecord; the accessors then assemble integers through
// U16 and U32, text through Text and matrices through MatrixAt. Until a Fill succeeds the bytes
// are zero, so numbers read as 0 and texts as empty. An index must lie below OperatorCount or
// WyckoffCount of the filled record.
class OrvixRecord {
 public:
  static constexpr int kSize = ORVIX_RECORD_SIZE;
  static constexpr int kMaxOperators = 48;
  static constexpr int kMaxWyckoff = 27;
  using Matrix = std::array<float, 12>;  // 3 rows of (r0, r1, r2, t)

  // Fills the record for a code; false (and the bytes left as they were) when it is unknown.
  bool Fill(int code) { return OrvixFillRecord(bytes_.data(), code) > 0; }

  const unsigned char* Bytes() const { return bytes_.data(); }

  int Code() const { return static_cast<std::int32_t>(U32(0)); }
  // The cast restores the sign that U16 drops: 0xFFFF reads as -1, not 65535.
  int Number() const { return static_cast<std::int16_t>(U16(4)); }
  int EquivalentNumber() const { return static_cast<std::int16_t>(U16(6)); }
  std::string HallSymbol() const { return Text(8, 36); }
  std::string ShortSymbol() const { return Text(44, 16); }
  std::string FullSymbol() const { return Text(60, 20); }
  std::string ExtendedSymbol() const { return Text(80, 68); }
  int CrystalSystem() const { return bytes_[148]; }
  bool OriginOnCentre() const { return bytes_[149] != 0; }
  int LatticeType() const { return static_cast<std::int8_t>(bytes_[150]); }
  char UniqueAxis() const { return static_cast<char>(bytes_[151]); }
  std::string Schoenflies() const { return Text(152, 8); }
  std::string PointGroup() const { return Text(160, 6); }
  std::string LaueGroup() const { return Text(166, 6); }
  int CellChoice() const { return bytes_[172]; }
  std::string SettingText() const { return Text(173, 9); }
  int OperatorCount() const { return bytes_[182]; }
  int WyckoffCount() const { return bytes_[183]; }

  // The 48 slots of 48 bytes end at 184 + 2304 = 2488, where the Wyckoff positions begin.
  Matrix Operator(int i) const { return MatrixAt(184 + 48 * i); }
  int WyckoffMultiplicity(int i) const { return bytes_[WyckoffAt(i)]; }
  char WyckoffLetter(int i) const { return static_cast<char>(bytes_[WyckoffAt(i) + 1]); }
  std::string WyckoffSiteSymmetry(int i) const { return Text(WyckoffAt(i) + 2, 10); }
  Matrix WyckoffMatrix(int i) const { return MatrixAt(WyckoffAt(i) + 12); }

 private:
  // Position 2 starts at 2488 + 120 = 2608.
  static int WyckoffAt(int i) { return 2488 + 60 * i; }

  std::uint32_t U16(int at) const { return bytes_[at] | bytes_[at + 1] << 8; }
  std::uint32_t U32(int at) const {
    return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
  }
  std::string Text(int at, int size) const {
    std::string text;
    // The size bound ends the read even when a field holds no NUL.
    for (int i = 0; i < size && bytes_[at + i]; ++i) text += static_cast<char>(bytes_[at + i]);
    return text;
  }
  Matrix MatrixAt(int at) const {
    Matrix m;
    // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0f.
    for (int k = 0; k < 12; ++k) m[k] = std::bit_cast<float>(U32(at + 4 * k));
    return m;
  }

  std::array<unsigned char, kSize> bytes_{};
};
