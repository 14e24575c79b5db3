// Standard bond lengths of element pairs. A pair is unordered: (a, b) and (b, a) name the same
// entry, which keeps the element order it was first stored with.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CBondLength : public CObject {
    DECLARE_DYNAMIC(CBondLength)
public:
    CBondLength() = default;
    CBondLength(int a, int b, float l) : element1(a), element2(b), length(l) {}
    CBondLength(const CBondLength&) = default;
    CBondLength& operator=(const CBondLength&) = default;

    bool IsPair(int a, int b) const { return (element1 == a && element2 == b) || (element1 == b && element2 == a); }

    LONG element1 = 0;
    LONG element2 = 0;
    float length = 0;  // Angstrom
};

struct BuiltInBondLength {
    const char* symbol1;
    const char* symbol2;
    float length;
};

// The lengths the program starts with, in the order they are appended.
constexpr int BuiltInBondLengthCount = 101;
extern const BuiltInBondLength BuiltInBondLengths[BuiltInBondLengthCount];

// One row of the bond-length list as the connectivity settings show it: both element symbols
// and the length as text.
struct BondLengthRow {
    CString symbol1;
    CString symbol2;
    CString length;
};
