// Checks every known setting for the group properties its record must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "orvix.h"
#include "symmetry_math.h"

namespace {

using namespace orvix_test;

// All codes the library fills a record for; a number's settings are consecutive from 0.
std::vector<int> KnownCodes() {
  std::vector<int> codes;
  OrvixRecord record;
  // The inner loop ends at the first refused code: number 9 yields 900 to 917 and stops at 918. A
  // gap in the codes would hide the settings after it.
  for (int number = 1; number <= 230; ++number)
    for (int setting = 0; record.Fill(100 * number + setting); ++setting)
      codes.push_back(100 * number + setting);
  return codes;
}

// The scan runs once, at the first call, and the tests share its result.
const std::vector<int>& Codes() {
  static const std::vector<int> codes = KnownCodes();
  return codes;
}

TEST(Groups, SettingsPerNumberFollowTheCandidateTable) {
  std::map<int, int> expected;
  // Numbers that appear in none of the lists below keep this single setting.
  for (int n = 1; n <= 230; ++n) expected[n] = 1;
  for (int n : {9, 15}) expected[n] = 18;
  expected[68] = 12;
  for (int n : {5, 7, 8, 12, 13, 14}) expected[n] = 9;
  for (int n : {26, 28, 29, 30, 31, 33, 36, 38, 39, 40, 41, 46, 50,
                51, 52, 53, 54, 57, 59, 60, 62, 63, 64, 67, 74})
    expected[n] = 6;
  for (int n : {3,  4,  6,  10, 11, 17, 18, 20, 21, 25, 27, 32, 34,
                35, 37, 42, 43, 44, 45, 49, 55, 56, 58, 65, 66, 72})
    expected[n] = 3;
  for (int n : {48,  61,  70,  73,  85,  86,  88,  125, 126, 129, 130, 133, 134, 137, 138,
                141, 142, 146, 148, 155, 160, 161, 166, 167, 201, 203, 222, 224, 227, 228})
    expected[n] = 2;
  std::map<int, int> actual;
  // Integer division drops the setting: 6811 / 100 is 68. Comparing whole maps also catches a
  // number with no setting.
  for (int code : Codes()) ++actual[code / 100];
  EXPECT_EQ(actual, expected);
  // The table adds up to this: 2 * 18 + 12 + 6 * 9 + 25 * 6 + 26 * 3 + 30 * 2 + 140 * 1 = 530.
  EXPECT_EQ(Codes().size(), 530u);
}

TEST(Groups, UnknownCodesAreRefusedWithoutWriting) {
  // 101, 1409 and 6812 are one past the last setting of their number; 23100 and 37200 lie above
  // number 230.
  for (int code : {0, -100, 99, 101, 1409, 6812, 23100, 37200, 1 << 30}) {
    unsigned char bytes[ORVIX_RECORD_SIZE];
    // The fill pattern differs from the zeros of the record's memset, so clearing before the check
    // would show.
    std::fill(std::begin(bytes), std::end(bytes), 0xAB);
    EXPECT_LE(OrvixFillRecord(bytes, code), 0) << code;
    EXPECT_TRUE(std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) {
      return b == 0xAB;
    })) << code;
  }
  // The code is a known one, so only the null pointer can be the reason for refusal.
  EXPECT_LE(OrvixFillRecord(nullptr, 1400), 0);
}

TEST(Groups, EverySettingIsAGroupWithConsistentWyckoffPositions) {
  // Coordinates away from simple fractions keep the point off special positions, so coinciding
  // images come from the Wyckoff matrix and not from the point.
  const Vector generic = {0.1234, 0.3456, 0.7891};
  const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  OrvixRecord record;
  for (int code : Codes()) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(record.Fill(code));
    EXPECT_EQ(record.Code(), code);
    EXPECT_EQ(record.Number(), code / 100);
    const int count = record.OperatorCount();
    ASSERT_GE(count, 1);
    ASSERT_LE(count, 48);
    EXPECT_EQ(record.Operator(0), identity);

    // Closed modulo lattice translations, the centring included.
    std::vector<Matrix> all = AllOperations(record);
    // With an empty list the closure loop would pass without checking anything.
    ASSERT_FALSE(all.empty());
    for (const Matrix& a : all) {
      for (int j = 0; j < count; ++j) {
        Matrix product = Compose(a, record.Operator(j));
        bool found = false;
        for (const Matrix& c : all) found = found || SameOperation(product, c);
        ASSERT_TRUE(found) << Triplet(a) << " * " << Triplet(record.Operator(j));
      }
    }

    // A centrosymmetric setting lists its proper half first and then the inverted half.
    bool centrosymmetric = false, originOnCentre = false;
    for (const Matrix& m : all) {
      // Only the rotation part is compared; elements 3, 7 and 11 are the translation, so an
      // inversion through any centre counts.
      bool inversion = m[0] == -1 && m[5] == -1 && m[10] == -1 && m[1] == 0 && m[2] == 0 &&
                       m[4] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0;
      centrosymmetric |= inversion;
      // Applied to the origin, an operation gives its bare translation, so this asks whether the
      // inversion leaves the origin in place.
      originOnCentre |= inversion && SamePoint(Apply(m, {0, 0, 0}), {0, 0, 0});
    }
    EXPECT_EQ(record.OriginOnCentre(), originOnCentre);
    if (centrosymmetric) {
      // With 8 operators, 4 to 7 must have the negated rotations of 0 to 3. Translations are left
      // out, since they need not be negated when the centre lies off the origin.
      for (int i = 0; i < count / 2; ++i)
        for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10})
          ASSERT_EQ(record.Operator(i + count / 2)[k], -record.Operator(i)[k]) << i;
    }

    // Wyckoff positions: general one first, letters downwards, multiplicity = orbit size.
    const int positions = record.WyckoffCount();
    ASSERT_GE(positions, 1);
    ASSERT_LE(positions, 27);
    EXPECT_EQ(record.WyckoffMultiplicity(0), static_cast<int>(all.size()));
    EXPECT_EQ(record.WyckoffMatrix(0), identity);
    for (int w = 0; w < positions; ++w) {
      // Counts letters from the last position, which is 'a': with 4 positions, w = 0 gives index 3
      // and 'd'. With 27, w = 0 gives index 26 and '@', and w = 1 gives 'z'.
      int index = positions - 1 - w;
      EXPECT_EQ(record.WyckoffLetter(w), index == 26 ? '@' : 'a' + index);
      // The Wyckoff matrix moves the generic point onto the representative site of the position.
      Vector site = Apply(record.WyckoffMatrix(w), generic);
      std::vector<Vector> images;
      for (const Matrix& m : all) {
        Vector image = Apply(m, site);
        bool seen = false;
        for (const Vector& v : images) seen = seen || SamePoint(v, image);
        // Operations that leave the site in place add no new image, so a special position ends
        // with fewer images than there are operations.
        if (!seen) images.push_back(image);
      }
      EXPECT_EQ(record.WyckoffMultiplicity(w), static_cast<int>(images.size()))
          << record.WyckoffLetter(w);
    }
  }
}

TEST(Groups, DefaultCodesPickTheOriginOnTheCentre) {
  const std::set<int> twoOrigins = {48,  50,  59,  68,  70,  85,  86,  88,  125, 126, 129, 130,
                                    133, 134, 137, 138, 141, 142, 201, 203, 222, 224, 227, 228};
  OrvixRecord first, second;
  for (int n = 1; n <= 230; ++n) {
    // Number 68 expects 6801 and number 62 expects 6200. Two settings alone do not qualify: 146
    // has two but is not in the set, so it expects 14600.
    int expected = twoOrigins.count(n) ? 100 * n + 1 : 100 * n;
    EXPECT_EQ(OrvixCodeFromNumber(n), expected);
    if (!twoOrigins.count(n)) continue;
    ASSERT_TRUE(first.Fill(100 * n));
    ASSERT_TRUE(second.Fill(100 * n + 1));
    EXPECT_EQ(first.SettingText(), "1") << n;
    EXPECT_EQ(second.SettingText(), "2") << n;
    EXPECT_FALSE(first.OriginOnCentre()) << n;
    EXPECT_TRUE(second.OriginOnCentre()) << n;
  }
  // 0 and 231 lie just outside the accepted range of 1 to 230.
  for (int n : {0, -1, 231, 372}) EXPECT_EQ(OrvixCodeFromNumber(n), 0) << n;
}

}  // namespace
