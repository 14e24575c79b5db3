/*
 * Translates between atom type pairs and the text a parameter fit exchanges: it writes the command
 * lines and reads back progress, intermediate parameters and protocol messages. Results find their
 * pair by elements and charges, not by position, so lines may come in any order. Writing and
 * matching both pass charges through ChargeOrZero, so a pair with an unset charge goes out as 0.00
 * and is still recognised on return.
 */
#include "setup/fitfiles.h"

#include "model/base/elements.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double UnsetValue = -999.0;
constexpr float ChargeTolerance = 0.01f;
// Longer lines are cut: no field of these files comes near it.
constexpr int LineLimit = 255;

// Anything below -9 counts as an unset charge, not as a real one.
float ChargeOrZero(float charge)
{
    return charge < -9 ? 0.0f : charge;
}

CString SymbolOf(int element)
{
    // Two letters and the terminator; numbers above 109 give an empty symbol.
    char symbol[3] = "";
    if (element <= 109)
        ElementNumberToSymbol(symbol, element);
    return symbol;
}

bool SameCharge(float a, float b)
{
    // The command lines carry charges with two decimals, so -0.333 comes back as -0.33. The
    // difference of 0.003 lies within the tolerance.
    return std::fabs(ChargeOrZero(a) - ChargeOrZero(b)) < ChargeTolerance;
}

}  // namespace

bool IsSameFitPair(const CDiff42AtomTypePair& a, const CDiff42AtomTypePair& b)
{
    // The order within a pair does not matter, but each charge stays with its element: Na +1 with
    // Cl -1 equals Cl -1 with Na +1.
    return (a.element1 == b.element1 && a.element2 == b.element2 && SameCharge(a.charge1, b.charge1) &&
            SameCharge(a.charge2, b.charge2)) ||
           (a.element1 == b.element2 && a.element2 == b.element1 && SameCharge(a.charge1, b.charge2) &&
            SameCharge(a.charge2, b.charge1));
}

// Lines are appended to what the array already holds. Two references give fit1.cfg and fit2.cfg.
void FormatFitCommand(CStringArray& lines, int references, const CArray<CDiff42AtomTypePair>& pairs)
{
    lines.Add("<files>");
    CString line;
    for (int n = 1; n <= references; ++n) {
        line.Format("fit%d.cfg", n);
        lines.Add(line);
    }
    lines.Add("<parameters>");
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        const CDiff42AtomTypePair& p = pairs[i];
        // The last two columns come from ljFitMode: 1 gives "0 1", 2 gives "1 0", and other values
        // "1 1". Unset parameters are written as 0.
        line.Format("%-2s %5.2f %-2s %5.2f %14.6lf %14.6lf %d %d", SymbolOf(p.element1).GetString(),
                    double(ChargeOrZero(p.charge1)), SymbolOf(p.element2).GetString(), double(ChargeOrZero(p.charge2)),
                    p.ljA == UnsetValue ? 0.0 : p.ljA, p.ljC == UnsetValue ? 0.0 : p.ljC, p.ljFitMode != 1 ? 1 : 0,
                    p.ljFitMode != 2 ? 1 : 0);
        lines.Add(line);
    }
}

bool ParseFitProgress(const char* line, int& step, float& cost, int& percent)
{
    char text[LineLimit + 1] = "";
    // The buffer starts zeroed and is one longer than the limit, so a cut line still ends in a
    // terminator. A null line reads as empty and fails below.
    std::strncpy(text, line ? line : "", LineLimit);
    int s = 0, p = 0;
    float c = 0;
    if (std::sscanf(text, "stepnumber = %d costfunction = %f %d", &s, &c, &p) != 3 || !std::isfinite(c))
        return false;
    step = s, cost = c, percent = p;
    return true;
}

int ApplyIntermediateParameters(const CStringArray& lines, CArray<CDiff42AtomTypePair>& pairs, std::vector<int>* rows)
{
    int set = 0;
    for (INT_PTR l = 0; l < lines.GetSize(); ++l) {
        char text[LineLimit + 1] = "";
        std::strncpy(text, lines[l].GetString(), LineLimit);
        char first[16] = "", second[16] = "";
        float charge1 = 0, charge2 = 0;
        double a = 0, c = 0;
        // Lines that do not hold all six fields, such as headings, are skipped without stopping
        // the read.
        if (std::sscanf(text, "%15s %f %15s %f %lf %lf", first, &charge1, second, &charge2, &a, &c) != 6 ||
            !std::isfinite(charge1) || !std::isfinite(charge2) || !std::isfinite(a) || !std::isfinite(c))
            continue;
        const int element1 = ElementSymbolToNumber(first), element2 = ElementSymbolToNumber(second);
        if (element1 < 0 || element2 < 0)
            continue;
        CDiff42AtomTypePair named;
        named.element1 = BYTE(element1), named.element2 = BYTE(element2);
        named.charge1 = charge1, named.charge2 = charge2;
        // There is no break, so every pair that matches takes the values. If several lines name
        // the same pair the last one stands, and its row is reported each time.
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
            CDiff42AtomTypePair& pair = pairs[i];
            if (!IsSameFitPair(pair, named))
                continue;
            pair.ljA = a;
            pair.ljC = c;
            set += 2;
            if (rows)
                rows->push_back(int(i));
        }
    }
    return set;
}

bool FindFitProtocolMessage(const CStringArray& lines, const char* errorHeader, const char* warningHeader,
                            CString& message)
{
    // Text is collected from the first marker line up to a line of asterisks; asterisks before any
    // marker are passed over. The first marker alone picks the header, and later ones merely add
    // their lines. Without a marker, message stays untouched.
    enum { None, Error, Warning } state = None;
    bool found = false;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (line.Find("!!! Error") >= 0)
            state = Error;
        else if (line.Find("!!! Warning") >= 0)
            state = Warning;
        else if (state == None)
            continue;
        else if (line.Find("******") >= 0)
            break;
        if (!found) {
            message = state == Error ? errorHeader : warningHeader;
            found = true;
        }
        message += "\n" + line;
    }
    return found;
}
