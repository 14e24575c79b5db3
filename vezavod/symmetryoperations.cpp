/*
 * Turns floating-point operators and centring translations into integer operations that can be
 * compared exactly. Both constructors convert the centrings, shift every operator by each of them,
 * then sort the result and drop repeats; the binary searches of the group tests depend on that
 * order. A value too far from an integer or a 24th clears valid_ but its operation is still
 * stored, so callers have to look at Valid() before they rely on the set.
 */
#include "symmetryoperations.h"

#include "centrings.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves, thirds, quarters, sixths and eighths are all whole numbers of 24ths: 1/3 is 8 and 1/8 is
// 3.
constexpr int Denominator = 24;

int WrappedTwentyFourths(int twentyFourths)
{
    // The remainder of a negative number is negative in C++, hence the second step: -6 becomes 18,
    // and 24 becomes 0.
    return ((twentyFourths % Denominator) + Denominator) % Denominator;
}

std::vector<std::array<int, 3>> CentringsOf(const float (*centrings)[3], int count, bool& valid)
{
    // The zero translation is always put in, so the operators themselves are kept. If the list
    // names it too, the repeats vanish in the constructor.
    std::vector<std::array<int, 3>> translations{{0, 0, 0}};
    for (int c = 0; c < count; ++c) {
        const float row[12] = {1, 0, 0, centrings[c][0], 0, 1, 0, centrings[c][1], 0, 0, 1, centrings[c][2]};
        const SymmetryOperations::Operation op = SymmetryOperations::ToOperation(row, valid);
        translations.push_back({op[9], op[10], op[11]});
    }
    return translations;
}

}  // namespace

// Clears valid on a bad value but never sets it, so one flag can gather the result of many calls;
// the caller starts it as true.
SymmetryOperations::Operation SymmetryOperations::ToOperation(const float* m, bool& valid)
{
    Operation op{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const float value = m[4 * r + c];
            const float rounded = std::round(value);
            valid = valid && std::fabs(value - rounded) < 1e-3f;
            // The range is tested before the cast because converting a NaN or a too large float to
            // int is undefined. It also keeps the determinant small.
            op[size_t(3 * r + c)] = std::isfinite(rounded) && std::fabs(rounded) < 10 ? int(rounded) : 0;
        }
        // A translation of 0.3333 scales to 7.9992, within the tolerance of 0.024, and is stored
        // as 8. The fmod keeps a huge value inside the range of int.
        const double scaled = double(m[4 * r + 3]) * Denominator;
        const double rounded = std::isfinite(scaled) ? std::round(std::fmod(scaled, 1e6)) : 0.0;
        valid = valid && std::isfinite(scaled) && std::fabs(scaled - std::round(scaled)) < 1e-3 * Denominator;
        op[size_t(9 + r)] = WrappedTwentyFourths(int(rounded));
    }
    // A rotation part of determinant other than +-1 maps the lattice onto a part of itself (a
    // plane, a line) and is no symmetry of any crystal.
    const int determinant = op[0] * (op[4] * op[8] - op[5] * op[7]) - op[1] * (op[3] * op[8] - op[5] * op[6]) +
                            op[2] * (op[3] * op[7] - op[4] * op[6]);
    valid = valid && (determinant == 1 || determinant == -1);
    return op;
}

void SymmetryOperations::ToMatrix(const Operation& op, float (&matrix)[12])
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            matrix[4 * r + c] = float(op[size_t(3 * r + c)]);
        matrix[4 * r + 3] = float(op[size_t(9 + r)]) / Denominator;
    }
}

SymmetryOperations::Operation SymmetryOperations::Product(const Operation& a, const Operation& b)
{
    Operation p{};
    for (int r = 0; r < 3; ++r) {
        int t = a[size_t(9 + r)];
        for (int k = 0; k < 3; ++k) {
            // The translation of the product is a's rotation applied to b's translation, plus a's
            // own. If a is -x+1/2 and b is x+1/4, the row gives 12 - 6 = 6, a quarter.
            t += a[size_t(3 * r + k)] * b[size_t(9 + k)];
            int sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += a[size_t(3 * r + j)] * b[size_t(3 * j + k)];
            p[size_t(3 * r + k)] = sum;
        }
        p[size_t(9 + r)] = WrappedTwentyFourths(t);
    }
    return p;
}

void SymmetryOperations::Add(const Operation& op, const std::vector<std::array<int, 3>>& centrings)
{
    for (const std::array<int, 3>& t : centrings) {
        Operation shifted = op;
        for (int r = 0; r < 3; ++r)
            shifted[size_t(9 + r)] = WrappedTwentyFourths(op[size_t(9 + r)] + t[size_t(r)]);
        operations_.push_back(shifted);
    }
}

SymmetryOperations::SymmetryOperations(const float (*operators)[12], int count, const float (*centrings)[3],
                                       int centringCount)
{
    const std::vector<std::array<int, 3>> translations = CentringsOf(centrings, centringCount, valid_);
    for (int i = 0; i < count; ++i)
        Add(ToOperation(operators[i], valid_), translations);
    // Sorting has to come first, since unique removes only neighbours that are equal.
    std::sort(operations_.begin(), operations_.end());
    operations_.erase(std::unique(operations_.begin(), operations_.end()), operations_.end());
}

SymmetryOperations::SymmetryOperations(const OrvixRecord& record)
{
    float centrings[MaxCentringTranslations][3];
    // The leading :: selects the free function; the member of the same name would hide it.
    const int centringCount = ::CentringTranslations(record.LatticeType(), centrings);
    const std::vector<std::array<int, 3>> translations = CentringsOf(centrings, centringCount, valid_);
    for (int i = 0; i < record.OperatorCount(); ++i)
        Add(ToOperation(record.Operator(i).data(), valid_), translations);
    std::sort(operations_.begin(), operations_.end());
    operations_.erase(std::unique(operations_.begin(), operations_.end()), operations_.end());
}

std::vector<SymmetryOperations::Operation> SymmetryOperations::CentringTranslations() const
{
    // Sorted, so the zero translation of the identity comes first among them.
    std::vector<Operation> translations;
    for (const Operation& op : operations_)
        if (op[0] == 1 && op[4] == 1 && op[8] == 1 && op[1] == 0 && op[2] == 0 && op[3] == 0 && op[5] == 0 &&
            op[6] == 0 && op[7] == 0)
            translations.push_back(op);
    return translations;
}

bool SymmetryOperations::HasInversionAtOrigin() const
{
    // Without the identity among the operations there are no pure translations to try, and the
    // answer is false.
    for (const Operation& t : CentringTranslations()) {
        const Operation inversion{-1, 0, 0, 0, -1, 0, 0, 0, -1, t[9], t[10], t[11]};
        if (std::binary_search(operations_.begin(), operations_.end(), inversion))
            return true;
    }
    return false;
}

// Closure is enough for a finite set of invertible operations, as the inverse of each is one of
// its powers. An empty set is no group.
bool SymmetryOperations::IsGroup() const
{
    for (const Operation& a : operations_)
        for (const Operation& b : operations_)
            if (!std::binary_search(operations_.begin(), operations_.end(), Product(a, b)))
                return false;
    return !operations_.empty();
}
