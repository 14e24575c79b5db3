// Operators to codes: every setting is found again from its own operators, with or without
// its centred copies and in any order; a list that is not a whole group is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orvix.h"
#include "symmetry_math.h"

namespace {

using namespace orvix_test;

std::vector<float> Flat(const std::vector<Matrix>& matrices) {
  std::vector<float> flat;
  for (const Matrix& m : matrices) flat.insert(flat.end(), m.begin(), m.end());
  return flat;
}

// Whether two codes list the same operations (a few settings share one Hall symbol).
bool SameOperations(int a, int b) {
  OrvixRecord ra, rb;
  if (!ra.Fill(a) || !rb.Fill(b)) return false;
  std::vector<Matrix> x = AllOperations(ra), y = AllOperations(rb);
  if (x.size() != y.size()) return false;
  for (const Matrix& m : x)
    if (std::none_of(y.begin(), y.end(), [&](const Matrix& n) { return SameOperation(m, n); }))
      return false;
  return true;
}

TEST(OperatorCodes, EverySettingIsFoundFromItsOperators) {
  OrvixRecord record;
  for (int number = 1; number <= 230; ++number) {
    for (int code = 100 * number; record.Fill(code); ++code) {
      SCOPED_TRACE(code);
      std::vector<Matrix> own;
      for (int i = 0; i < record.OperatorCount(); ++i) own.push_back(record.Operator(i));
      std::vector<float> reps = Flat(own);
      int found = OrvixCodeFromOperators(reps.data(), record.OperatorCount(), record.LatticeType());
      EXPECT_TRUE(found == code || SameOperations(found, code)) << found;

      // With the centred copies listed, shifted by lattice vectors, backwards, and the
      // lattice type unknown.
      std::vector<Matrix> all = AllOperations(record);
      std::reverse(all.begin(), all.end());
      for (Matrix& m : all) m[3] += 1, m[11] -= 2;
      std::vector<float> full = Flat(all);
      EXPECT_EQ(OrvixCodeFromOperators(full.data(), static_cast<int>(all.size()), -1), found);
    }
  }
}

TEST(OperatorCodes, IncompleteOrForeignListsMatchNothing) {
  OrvixRecord record;
  ASSERT_TRUE(record.Fill(6200));
  std::vector<Matrix> own;
  for (int i = 0; i < record.OperatorCount(); ++i) own.push_back(record.Operator(i));
  std::vector<float> reps = Flat(own);
  EXPECT_EQ(OrvixCodeFromOperators(reps.data(), 7, 1), 0);  // one operator missing
  std::vector<Matrix> shifted = own;
  shifted[1][3] += 0.25f;  // not an operation of the group
  reps = Flat(shifted);
  EXPECT_EQ(OrvixCodeFromOperators(reps.data(), 8, 1), 0);
  reps = Flat(own);
  EXPECT_EQ(OrvixCodeFromOperators(reps.data(), 8, 6), 7400);  // body-centred they are Imma
  reps[0] = 0.5f;  // rotation element that is no integer
  EXPECT_EQ(OrvixCodeFromOperators(reps.data(), 8, 1), 0);
  EXPECT_EQ(OrvixCodeFromOperators(nullptr, 8, 1), 0);
  EXPECT_EQ(OrvixCodeFromOperators(reps.data(), 0, 1), 0);
}

TEST(OperatorCodes, FileFractionsAreAccepted) {
  // R3 on hexagonal axes written with four-digit thirds, centred copies included.
  OrvixRecord record;
  ASSERT_TRUE(record.Fill(14600));
  std::vector<Matrix> all = AllOperations(record);
  for (Matrix& m : all)
    for (int r = 0; r < 3; ++r) m[4 * r + 3] = std::round(m[4 * r + 3] * 10000) / 10000;
  std::vector<float> flat = Flat(all);
  EXPECT_EQ(OrvixCodeFromOperators(flat.data(), static_cast<int>(all.size()), 7), 14600);
}

}  // namespace
