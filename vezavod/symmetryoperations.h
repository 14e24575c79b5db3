// The operations of a space group as a set: every operator combined with every centring
// translation, its translations in 24ths of the cell and taken modulo lattice translations, so
// that lists in any order, with or without their centred copies, compare equal. What the writers
// need of any group, known to orvix or given by its operators alone: whether two descriptions name
// one crystal, its centring translations and its coset representatives.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

class OrvixRecord;

class SymmetryOperations {
public:
    // Rotation row by row, then the translation in 24ths (0..23).
    using Operation = std::array<int, 12>;

    SymmetryOperations() = default;
    // Operators of 12 floats (three rows of coefficients and translation) and centring
    // translations, the zero one included or not.
    SymmetryOperations(const float (*operators)[12], int count, const float (*centrings)[3], int centringCount);
    // The setting of a record: its operators with its lattice's centrings.
    explicit SymmetryOperations(const OrvixRecord& record);

    // False when an operator is no crystallographic one: a coefficient that is not an integer, a
    // rotation part of determinant other than +-1 or a translation farther than 0.001 from a
    // multiple of 1/24.
    bool Valid() const { return valid_; }
    bool operator==(const SymmetryOperations& other) const
    {
        return valid_ && other.valid_ && operations_ == other.operations_;
    }
    // Whether every operation is one of the group's too.
    bool Within(const SymmetryOperations& group) const
    {
        return valid_ && group.valid_ &&
               std::includes(group.operations_.begin(), group.operations_.end(), operations_.begin(),
                             operations_.end());
    }
    const std::vector<Operation>& Operations() const { return operations_; }
    // Whether the operations are a whole group, each product of two one of them: a list of some
    // generators or a part of the group's operators is not.
    bool IsGroup() const;
    // The pure translations among the operations, the zero one first.
    std::vector<Operation> CentringTranslations() const;
    // Whether the inversion through the origin, or a centred copy of it, is one of the operations.
    bool HasInversionAtOrigin() const;

    static Operation ToOperation(const float* op, bool& valid);
    static void ToMatrix(const Operation& op, float (&matrix)[12]);
    // a b: the operation that applies b, then a.
    static Operation Product(const Operation& a, const Operation& b);

private:
    void Add(const Operation& op, const std::vector<std::array<int, 3>>& centrings);

    bool valid_ = true;
    std::vector<Operation> operations_;  // sorted, each once
};
