#include "enginecell.h"

#include "model/structure.h"
#include "powder/reflectionlist.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Beyond the peaks' own span, so that a block reaching out of it is found whole.
constexpr float SpanMargin = 0.1f;
// Nine significant digits read back as any float.
constexpr int MostDecimals = 9;

}  // namespace

CString FormatEngineCell(const CCell& cell, char separator)
{
    const float values[6] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    const bool columns = separator == ' ';
    CString text, number;
    for (int i = 0; i < 6; ++i) {
        const bool length = i < 3;
        for (int decimals = length ? 4 : 3; decimals <= MostDecimals; ++decimals) {
            number.Format("%*.*f", columns ? (length ? 8 : 7) : 0, decimals, double(values[i]));
            if (float(std::strtod(number.GetString(), nullptr)) == values[i])
                break;
        }
        if (i > 0)
            text += separator;
        text += number;
    }
    return text;
}

int FormatEnginePeakLines(const CStructure& structure, CStringArray& lines)
{
    const CPowder& pattern = structure.powder;
    float window[2] = {180, 0};
    for (INT_PTR i = 0; i < pattern.peakList.GetSize(); ++i) {
        const CPeak& p = pattern.peakList[i];
        if (p.twoThetaCalc == -999.0f)
            continue;
        window[0] = std::min(window[0], p.twoThetaCalc);
        window[1] = std::max(window[1], p.IsBlock() ? -p.twoThetaObs : p.twoThetaCalc);
    }
    CArray<CPeak> positions;
    if (window[0] <= window[1] && pattern.lambda1 > 0) {
        window[0] = std::max(window[0] - SpanMargin, 0.01f);
        window[1] = std::min(window[1] + SpanMargin, 179.9f);
        const CCell& c = structure.cell;
        const float cell[6] = {c.a, c.b, c.c, c.alpha, c.beta, c.gamma};
        // Without positions (a break, too many reflections) each peak is written at its own.
        if (BuildReflectionList(window, cell, structure.symmetry.code, pattern.lambda1, positions) <= 0)
            positions.RemoveAll();
        CurrentProgress().EndProgress(0);
    }
    return pattern.FormatPeakLines(lines, &positions);
}
