/*
 * Turns symmetry codes and atom positions into text. A symmetry code becomes a superscript
 * footnote, numbered by its place in a list of packed operation keys, or an operator text taken
 * from its matrix. Coordinates are fractional for kind 0, Cartesian for 1 and in the view's axes
 * otherwise, with uncertainties carried into the same frame.
 */
#include "structure.h"

#include "model/base/matrix.h"
#include "model/base/valuetext.h"

#include <algorithm>
#include <cmath>

// The offset of 128 maps a signed translation of -128..127 onto one byte, 0..255, so that it
// cannot spill into its neighbours: -1 becomes 127, 0 becomes 128.
LONG OperationKey(const SymmetryCode& code)
{
    const DWORD key = DWORD(code.opCentring) | DWORD(BYTE(code.translation[0] + 128)) << 8 |
                      DWORD(BYTE(code.translation[1] + 128)) << 16 | DWORD(BYTE(code.translation[2] + 128)) << 24;
    return LONG(key);
}

// Returns FALSE with out empty for the identity and for an operation not in keys; a match at index
// 2 gives the numeral for 3.
BOOL FormatSymmetryFootnote(CString& out, const SymmetryCode& code, const CArray<LONG>& keys)
{
    out.Empty();
    if (code.IsIdentity())
        return FALSE;
    const LONG key = OperationKey(code);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (keys[i] == key) {
            out.Format("{\\super %s}", FormatRomanNumeral(int(i) + 1));
            return TRUE;
        }
    return FALSE;
}

CString& CStructure::GetSymmetryOperatorText(const SymmetryCode& code, CString& out) const
{
    float op[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    if (cellValid) {
        float m[16];
        symmetry.GetSymmetryMatrix(code.Operator(), code.Centring(), code.translation[0], code.translation[1],
                                   code.translation[2], m);
        for (int row = 0; row < 3; ++row) {
            // The matrix is stored by columns, the operator by rows of four, hence the
            // transposition: m[4] goes to op[1], m[12] to op[3].
            for (int col = 0; col < 3; ++col)
                op[4 * row + col] = m[4 * col + row];
            op[4 * row + 3] = m[12 + row];
        }
    }
    return FormatSymmetryOperator(out, op);
}

CString& CStructure::FormatAtomCoordinates(int atomIndex, int kind, CString& out) const
{
    const CAtom& atom = atoms.atoms[atomIndex];
    const CParm& site = parms.sites[atom.code.parmIndex];
    float values[3], esds[3] = {0, 0, 0};
    if (kind == 0) {
        TransformPoint(cell.inverse, atom.position, values);
        float own[3];
        for (int axis = 0; axis < 3; ++axis)
            own[axis] = std::max(site.esd[axis], 0.0f);
        const int op = atom.code.Operator();
        if (op < symmetry.operatorCount) {
            const float* r = symmetry.operators[op];
            for (int row = 0; row < 3; ++row)
                esds[row] = std::fabs(r[4 * row] * own[0] + r[4 * row + 1] * own[1] + r[4 * row + 2] * own[2]);
        } else {
            std::copy_n(own, 3, esds);
        }
    } else {
        float cartesian[3];
        GetPositionWithEsd(atom.code, cartesian);
        if (kind == 1) {
            std::copy_n(atom.position, 3, values);
            std::copy_n(cartesian, 3, esds);
        } else {
            std::copy_n(atom.viewPosition, 3, values);
            for (float& value : cartesian)
                value = std::max(value, 0.0f);
            const float* m = displayData.orientation;
            for (int k = 0; k < 3; ++k)
                esds[k] = std::fabs(m[k] * cartesian[0] + m[4 + k] * cartesian[1] + m[8 + k] * cartesian[2]);
        }
    }

    const int decimals = kind == 0 ? 5 : 3;
    out.Empty();
    CString text;
    for (int axis = 0; axis < 3; ++axis) {
        // Tested for each axis, so one atom on a special position can mix fractions with values
        // that carry an uncertainty.
        if (site.specialPosition && !(esds[axis] > 0))
            FormatFraction(text, decimals, values[axis]);
        else
            FormatValueEsd(text, decimals, values[axis], esds[axis]);
        if (axis > 0)
            out += ", ";
        out += text;
    }
    return out;
}
