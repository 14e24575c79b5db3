// SymmetryCode names one atom of the picture: a site of the parameter list moved by a space-group
// operator, a centring translation and a whole lattice translation. Its eight bytes are the same
// in memory and in every stored record that holds a code.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

struct SymmetryCode {
    LONG parmIndex = 0;  // -1: no site, the origin before symmetry
    signed char translation[3] = {};  // whole lattice translations along a, b, c
    BYTE opCentring = 0;  // bits 0-5 operator index, bits 6-7 centring index

    int Operator() const { return opCentring & 0x3F; }
    int Centring() const { return opCentring >> 6; }
    void SetOperation(int op, int centring) { opCentring = BYTE((op & 0x3F) | ((centring & 3) << 6)); }
    // Operator 0, centring 0 and no translation: the site itself.
    bool IsIdentity() const
    {
        return opCentring == 0 && translation[0] == 0 && translation[1] == 0 && translation[2] == 0;
    }
    friend bool operator==(const SymmetryCode&, const SymmetryCode&) = default;
};
static_assert(sizeof(SymmetryCode) == 8, "a symmetry code is eight bytes");

// The seven-or-more-digit text form "1555011": site index + 1, the translations as t + 5
// ('*' outside -5..4), operator + 1 in two digits, centring + 1.
void FormatSymmetryCode(CString& out, const SymmetryCode& code);
// Removes leading white space from text; TRUE when it then starts with a number of at least
// 1000000. The parts are not range-checked here.
BOOL ParseSymmetryCode(CString& text, SymmetryCode& code);

class CArchive;

// The eight bytes of a code as every record stores them.
void SerializeSymmetryCode(CArchive& ar, SymmetryCode& code);
