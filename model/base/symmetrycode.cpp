/*
 * Turns a symmetry code into its decimal text and back, and moves its three fields through an
 * archive in memory order.
 */
#include "symmetrycode.h"

#include "recordfields.h"

namespace {

char TranslationChar(int t)
{
    return t >= -5 && t <= 4 ? char('0' + t + 5) : '*';
}

}  // namespace

void FormatSymmetryCode(CString& out, const SymmetryCode& code)
{
    out.Format("%d%c%c%c%2.2d%1.1d", code.parmIndex + 1, TranslationChar(code.translation[0]),
               TranslationChar(code.translation[1]), TranslationChar(code.translation[2]), code.Operator() + 1,
               code.Centring() + 1);
}

BOOL ParseSymmetryCode(CString& text, SymmetryCode& code)
{
    text.TrimLeft();
    DWORD n = 0;
    if (ScanFormat(text, "%lu", &n) != 1 || n < 1000000)
        return FALSE;
    // Each part sits at a fixed decimal place. 2645032 gives index 1, translations 1, -1 and 0,
    // operator 2 and centring 1; the smallest accepted number, 1000000, gives index 0.
    code.parmIndex = LONG(n / 1000000) - 1;
    code.translation[0] = static_cast<signed char>(int(n % 1000000 / 100000) - 5);
    code.translation[1] = static_cast<signed char>(int(n % 100000 / 10000) - 5);
    code.translation[2] = static_cast<signed char>(int(n % 10000 / 1000) - 5);
    code.SetOperation(int(n % 1000 / 10) - 1, int(n % 10) - 1);
    return TRUE;
}

void SerializeSymmetryCode(CArchive& ar, SymmetryCode& code)
{
    TransferField(ar, code.parmIndex);
    TransferField(ar, code.translation);
    TransferField(ar, code.opCentring);
}
