#include "model/atomcodeindex.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

SymmetryCode Code(int parm, int op, int tx, int ty, int tz)
{
    SymmetryCode code;
    code.parmIndex = parm;
    code.SetOperation(op, 0);
    code.translation[0] = static_cast<signed char>(tx);
    code.translation[1] = static_cast<signed char>(ty);
    code.translation[2] = static_cast<signed char>(tz);
    return code;
}

CAtom Atom(const SymmetryCode& code, float x = 0, WORD flags = 0)
{
    CAtom atom;
    atom.code = code;
    atom.position[0] = x;
    atom.flags = flags;
    return atom;
}

// The index answers as CAtoms::AddAtom's search does, through many growths of its table: a new
// code is appended, a shown atom's code is refused with that atom's index, a hidden one is
// revived in place keeping its bonds, the first of two atoms with a code is the one found, atoms
// appended behind its back are found, and codes that differ in one field only are told apart.
TEST(AtomCodeIndexTest, AnswersAsTheListsOwnSearch)
{
    CAtoms indexed, searched;
    for (CAtoms* list : {&indexed, &searched}) {
        for (int i = 0; i < FirstRealAtom; ++i)
            list->atoms.Add(CAtom());
        // Two atoms with one code before the index is made, the second hidden.
        list->atoms.Add(Atom(Code(7, 1, 0, 0, 0), 1.0f));
        list->atoms.Add(Atom(Code(7, 1, 0, 0, 0), 2.0f, AtomHidden));
        CAtom hidden = Atom(Code(8, 0, 0, 0, 0), 3.0f, AtomHidden);
        hidden.bondCount = 2;
        hidden.firstBond = 5;
        list->atoms.Add(hidden);
    }
    CAtomCodeIndex index(indexed);
    std::uint32_t state = 3;
    const auto random = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    };
    for (int k = 0; k < 20000; ++k) {
        // Codes near one another, so that most come again; now and then one appended directly.
        const SymmetryCode code = Code(random(400), random(4), random(3) - 1, random(3) - 1, random(2));
        const CAtom atom = Atom(code, float(k));
        if (k % 97 == 0) {
            indexed.atoms.Add(atom);
            searched.atoms.Add(atom);
            continue;
        }
        int byIndex = -2, bySearch = -2;
        ASSERT_EQ(index.AddAtom(atom, &byIndex), searched.AddAtom(atom, &bySearch)) << k;
        ASSERT_EQ(byIndex, bySearch) << k;
    }
    for (const SymmetryCode& code : {Code(7, 1, 0, 0, 0), Code(8, 0, 0, 0, 0), Code(8, 0, 0, 0, 1), Code(9, 2, 0, 0, 0),
                                     Code(9, 2, -1, 0, 0), Code(-1, 0, 0, 0, 0)}) {
        int byIndex = -2, bySearch = -2;
        EXPECT_EQ(index.AddAtom(Atom(code, -1.0f), &byIndex), searched.AddAtom(Atom(code, -1.0f), &bySearch));
        EXPECT_EQ(byIndex, bySearch);
    }
    ASSERT_EQ(indexed.atoms.GetSize(), searched.atoms.GetSize());
    EXPECT_GT(indexed.atoms.GetSize(), 1000);
    for (INT_PTR i = 0; i < indexed.atoms.GetSize(); ++i) {
        EXPECT_EQ(indexed.atoms[i].code, searched.atoms[i].code) << i;
        EXPECT_EQ(indexed.atoms[i].position[0], searched.atoms[i].position[0]) << i;
        EXPECT_EQ(indexed.atoms[i].bondCount, searched.atoms[i].bondCount) << i;
        EXPECT_EQ(indexed.atoms[i].firstBond, searched.atoms[i].firstBond) << i;
    }
    EXPECT_EQ(index.Find(Code(7, 1, 0, 0, 0)), FirstRealAtom);
    EXPECT_EQ(index.Find(Code(123, 3, 5, 5, 5)), -1);
}

}  // namespace
