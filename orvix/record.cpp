// Fills the exchange record field by field, little-endian, at the offsets documented in
// orvix.h.
#include <cstdint>
#include <cstring>

#include "orvix.h"
#include "setting.h"

namespace orvix {
namespace {

// Serialises a Setting, with the operators and Wyckoff positions it refers to, into a fixed-size
// byte record, and looks up a site symmetry by letter in the same tables. OrvixFillRecord checks
// its arguments, clears the record and then writes the fields through the Put helpers. The
// clearing has to come first, because text fields and the two arrays are written only as far as
// they are used.
constexpr int kOperatorOffset = 184;
constexpr int kOperatorBytes = 48;
constexpr int kWyckoffOffset = 2488;
constexpr int kWyckoffBytes = 60;

// Shifting makes the byte order independent of the host: 0x1234 in two bytes is written as 34 12.
void PutInt(unsigned char* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Going through memcpy gets the bits without reading a float through an integer pointer, which
// would be undefined behaviour.
void PutFloat(unsigned char* at, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutInt(at, bits, 4);
}

// Copies at most size - 1 characters so the field always ends with a NUL.
void PutText(unsigned char* at, const char* text, int size) {
  // The NUL is not written here; it is left over from the memset in OrvixFillRecord.
  std::size_t length = strnlen(text, size - 1);
  std::memcpy(at, text, length);
}

// A fraction in 24ths as the float nearest to it: 8/24 becomes the float nearest 1/3.
float Fraction(int twentyFourths) {
  return static_cast<float>(twentyFourths) / static_cast<float>(kTranslationDenominator);
}

void PutMatrix(unsigned char* at, const signed char rotation[9], const signed char translation[3]) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      PutFloat(at + 16 * row + 4 * column, rotation[3 * row + column]);
    // Each row takes 16 bytes with its translation last, so row 1 has it at 16 + 12 = 28.
    PutFloat(at + 16 * row + 12, Fraction(translation[row]));
  }
}

}  // namespace
}  // namespace orvix

extern "C" int OrvixFillRecord(void* record, int code) {
  using namespace orvix;
  const Setting* s = FindSetting(code);
  // Returning before the memset keeps the caller's bytes intact for an unknown code.
  if (!record || !s) return 0;
  unsigned char* r = static_cast<unsigned char*>(record);
  std::memset(r, 0, ORVIX_RECORD_SIZE);
  PutInt(r + 0, static_cast<std::uint32_t>(s->code), 4);
  PutInt(r + 4, static_cast<std::uint32_t>(s->number), 2);
  PutInt(r + 6, static_cast<std::uint32_t>(s->number), 2);
  PutText(r + 8, s->hall, 36);
  PutText(r + 44, s->shortSymbol, 16);
  PutText(r + 60, s->fullSymbol, 20);
  PutText(r + 80, s->extendedSymbol, 68);
  r[148] = static_cast<unsigned char>(s->crystalSystem);
  r[149] = static_cast<unsigned char>(s->originOnCentre);
  r[150] = static_cast<unsigned char>(s->latticeType);
  r[151] = static_cast<unsigned char>(s->uniqueAxis);
  PutText(r + 152, s->schoenflies, 8);
  PutText(r + 160, s->pointGroup, 6);
  PutText(r + 166, s->laueGroup, 6);
  r[172] = static_cast<unsigned char>(s->cellChoice);
  PutText(r + 173, s->choice, 9);
  r[182] = static_cast<unsigned char>(s->operatorCount);
  r[183] = static_cast<unsigned char>(s->wyckoffCount);
  // A setting's operators lie next to each other in the shared table, from firstOperator on; slots
  // past operatorCount stay zero.
  for (int i = 0; i < s->operatorCount; ++i) {
    const Operator& op = kOperators[s->firstOperator + i];
    PutMatrix(r + kOperatorOffset + kOperatorBytes * i, op.rotation, op.translation);
  }
  for (int i = 0; i < s->wyckoffCount; ++i) {
    const WyckoffPosition& w = kWyckoffPositions[s->firstWyckoff + i];
    unsigned char* at = r + kWyckoffOffset + kWyckoffBytes * i;
    at[0] = w.multiplicity;
    at[1] = static_cast<unsigned char>(w.letter);
    PutText(at + 2, w.siteSymmetry, 10);
    PutMatrix(at + 12, w.rotation, w.translation);
  }
  return s->code;
}

extern "C" int OrvixSiteSymmetry(char* out8, int number, char letter) {
  using namespace orvix;
  if (!out8) return 0;
  // A failed lookup thus leaves an empty string.
  out8[0] = '\0';
  const Setting* s = FindSetting(OrvixCodeFromNumber(number));
  if (!s) return 0;
  // Only A to Z are folded, so '@' still finds a 27th position.
  char wanted = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  for (int i = 0; i < s->wyckoffCount; ++i) {
    const WyckoffPosition& w = kWyckoffPositions[s->firstWyckoff + i];
    if (w.letter != wanted) continue;
    // At most 7 characters and the NUL fill the 8 bytes of out8.
    std::size_t length = strnlen(w.siteSymmetry, 7);
    std::memcpy(out8, w.siteSymmetry, length);
    out8[length] = '\0';
    return 1;
  }
  return 0;
}
