// Operators to codes: the given operators, each combined with the centring translations of
// the given lattice, must give exactly the operations of a setting (its coset representatives
// with its own centring), everything taken modulo lattice translations. Lists with or without
// the centred copies and in any order therefore match.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "orvix.h"
#include "setting.h"

namespace orvix {
namespace {

using Operation = std::array<int, 12>;  // rotation row by row, then translation in 24ths

int Wrapped(int twentyFourths) {
  return ((twentyFourths % kTranslationDenominator) + kTranslationDenominator) %
         kTranslationDenominator;
}

std::vector<Operation> Expanded(const std::vector<Operation>& operators,
                                const LatticeCentring* centring) {
  static const LatticeCentring kOriginOnly = {1, {{0, 0, 0}}};
  if (!centring) centring = &kOriginOnly;
  std::vector<Operation> all;
  for (const Operation& op : operators) {
    for (int c = 0; c < centring->count; ++c) {
      Operation shifted = op;
      for (int k = 0; k < 3; ++k) shifted[9 + k] = Wrapped(op[9 + k] + centring->translation[c][k]);
      all.push_back(shifted);
    }
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// Files give thirds as 0.3333 or 0.333333; anything farther than 0.001 from a multiple of
// 1/24, or a rotation element that is not an integer, matches no setting.
bool ToOperation(const float* m, Operation& op) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      float value = m[4 * row + column];
      float rounded = std::round(value);
      if (!(std::fabs(value - rounded) < 1e-3f)) return false;
      op[3 * row + column] = static_cast<int>(rounded);
    }
    float scaled = m[4 * row + 3] * kTranslationDenominator;
    if (!(std::fabs(scaled) < 1e6f)) return false;
    float rounded = std::round(scaled);
    if (!(std::fabs(scaled - rounded) < 1e-3f * kTranslationDenominator)) return false;
    op[9 + row] = Wrapped(static_cast<int>(rounded));
  }
  return true;
}

}  // namespace
}  // namespace orvix

extern "C" int OrvixCodeFromOperators(const float* operators, int count, int latticeType) {
  using namespace orvix;
  if (!operators || count < 1) return 0;
  std::vector<Operation> given(count);
  for (int i = 0; i < count; ++i)
    if (!ToOperation(operators + 12 * i, given[i])) return 0;
  std::vector<Operation> wanted = Expanded(given, FindCentring(latticeType));

  for (int i = 0; i < kSettingCount; ++i) {
    const Setting& s = kSettings[i];
    const LatticeCentring* centring = FindCentring(s.latticeType);
    if (static_cast<std::size_t>(s.operatorCount * centring->count) != wanted.size()) continue;
    std::vector<Operation> own(s.operatorCount);
    for (int j = 0; j < s.operatorCount; ++j) {
      const Operator& op = kOperators[s.firstOperator + j];
      for (int k = 0; k < 9; ++k) own[j][k] = op.rotation[k];
      for (int k = 0; k < 3; ++k) own[j][9 + k] = op.translation[k];
    }
    if (Expanded(own, centring) == wanted) return s.code;
  }
  return 0;
}
