// Small helpers the tests use to check the records: operators as 3 x 4 float matrices,
// comparison modulo lattice translations, the centring translations by lattice type, and
// coordinate-triplet text of a matrix.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "orvix_record.h"

namespace orvix_test {

using Matrix = OrvixRecord::Matrix;
using Vector = std::array<double, 3>;

// The result applies b first and then a: its linear part is the product of the two, and its
// translation is a's linear part times b's translation plus a's own. Element (r, c) lies at 4 * r
// + c, with the translation in column 3. The translation is not reduced to one cell.
inline Matrix Compose(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      double v = c == 3 ? a[4 * r + 3] : 0.0;
      for (int k = 0; k < 3; ++k) v += a[4 * r + k] * b[4 * k + c];
      m[4 * r + c] = static_cast<float>(v);
    }
  }
  return m;
}

inline Vector Apply(const Matrix& m, const Vector& p) {
  Vector q;
  for (int r = 0; r < 3; ++r)
    q[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
  return q;
}

inline bool SameModuloLattice(double a, double b) {
  // The difference is reduced to [0, 1) and may then lie near either end: 0.99999 and 0 leave
  // 0.99999, which is above 0.9999 and so counts as equal.
  double d = std::fabs(a - b);
  d -= std::floor(d);
  return d < 1e-4 || d > 1 - 1e-4;
}

inline bool SameOperation(const Matrix& a, const Matrix& b) {
  for (int r = 0; r < 3; ++r) {
    // The linear entries must agree exactly; the tolerance and the lattice apply to the
    // translation column alone. Whole cells are ignored there, but centring translations are not.
    for (int c = 0; c < 3; ++c)
      if (a[4 * r + c] != b[4 * r + c]) return false;
    if (!SameModuloLattice(a[4 * r + 3], b[4 * r + 3])) return false;
  }
  return true;
}

inline bool SamePoint(const Vector& a, const Vector& b) {
  for (int k = 0; k < 3; ++k)
    if (!SameModuloLattice(a[k], b[k])) return false;
  return true;
}

// The centring translations of each lattice type, entry 0 the origin.
inline std::vector<Vector> Centrings(int latticeType) {
  const double h = 0.5, t1 = 1.0 / 3, t2 = 2.0 / 3;
  switch (latticeType) {
    case 1:
      return {{0, 0, 0}};
    case 2:
      return {{0, 0, 0}, {0, h, h}, {h, 0, h}, {h, h, 0}};
    case 3:
      return {{0, 0, 0}, {0, h, h}};
    case 4:
      return {{0, 0, 0}, {h, 0, h}};
    case 5:
      return {{0, 0, 0}, {h, h, 0}};
    case 6:
      return {{0, 0, 0}, {h, h, h}};
    case 7:
      return {{0, 0, 0}, {t2, t1, t1}, {t1, t2, t2}};
    case 8:
      return {{0, 0, 0}, {t1, t2, t1}, {t2, t1, t2}};
  }
  // An unknown type has no translations, not even the origin, so AllOperations returns an empty
  // list for it.
  return {};
}

inline Matrix Translated(Matrix m, const Vector& t) {
  // The sum may reach 1 or more, as 1/2 + 1/2 does; SameModuloLattice takes that as 0.
  for (int r = 0; r < 3; ++r) m[4 * r + 3] = static_cast<float>(m[4 * r + 3] + t[r]);
  return m;
}

// Every operation of the record: each operator with each centring translation.
inline std::vector<Matrix> AllOperations(const OrvixRecord& record) {
  // The origin comes first, so the record's own operators lead the list. Fm-3m gives 4 centrings
  // times 48 operators, 192 operations.
  std::vector<Matrix> all;
  for (const Vector& c : Centrings(record.LatticeType()))
    for (int i = 0; i < record.OperatorCount(); ++i)
      all.push_back(Translated(record.Operator(i), c));
  return all;
}

// "x,1/4,z", "-x,x,1/2", "1/8,1/8,1/8": the coordinate triplet a matrix stands for.
inline std::string Triplet(const Matrix& m) {
  std::string text;
  for (int r = 0; r < 3; ++r) {
    std::string row;
    for (int c = 0; c < 3; ++c) {
      int v = static_cast<int>(std::lround(m[4 * r + c]));
      if (v == 0) continue;
      // A plus sign is needed only between terms; a leading positive term goes without one.
      row += v < 0 ? "-" : (row.empty() ? "" : "+");
      if (std::abs(v) != 1) row += std::to_string(std::abs(v));
      row += "xyz"[c];
    }
    double t = m[4 * r + 3];
    // A zero translation is left out unless the row has no other term, when it gives "0".
    if (t != 0 || row.empty()) {
      // The translation is rounded to the nearest 24th and the fraction reduced by the prime
      // factors of 24: 0.25 is 6/24, then 3/12 by a 2, then 1/4 by the 3.
      int numerator = static_cast<int>(std::lround(std::fabs(t) * 24)), denominator = 24;
      for (int d : {2, 2, 2, 3})
        if (numerator % d == 0 && denominator % d == 0) numerator /= d, denominator /= d;
      std::string fraction = denominator == 1
                                 ? std::to_string(numerator)
                                 : std::to_string(numerator) + "/" + std::to_string(denominator);
      row += t < 0 ? "-" + fraction : (row.empty() ? "" : "+") + fraction;
    }
    text += (r ? "," : "") + row;
  }
  return text;
}

}  // namespace orvix_test
