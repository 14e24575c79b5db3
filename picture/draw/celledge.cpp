/*
 * Trims an edge's sorted list of visible pairs and offers what is left piece by piece. NextPiece
 * only reads positionDrawn, so the caller must advance it after each piece or gets the same one
 * again.
 */
#include "celledge.h"

#include <algorithm>

int CCellEdge::RemoveStretch(float a, float b)
{
    const float from = std::min(a, b), to = std::max(a, b);
    if (from == to || stretches.size() < 2)
        return 0;
    std::vector<float> kept;
    for (size_t i = 0; i + 1 < stretches.size(); i += 2) {
        const float s = stretches[i], e = stretches[i + 1];
        if (e <= from || s >= to) {
            kept.insert(kept.end(), {s, e});
            continue;
        }
        // Both ends may survive: removing 3 to 5 from the pair (0, 10) leaves (0, 3) and (5, 10).
        if (s < from)
            kept.insert(kept.end(), {s, from});
        if (e > to)
            kept.insert(kept.end(), {to, e});
    }
    if (kept == stretches)
        return 0;
    stretches.swap(kept);
    return 1;
}

int CCellEdge::NextPiece(float& start, float& end) const
{
    for (size_t i = 0; i + 1 < stretches.size(); i += 2) {
        if (stretches[i + 1] <= positionDrawn)
            continue;
        start = std::max(positionDrawn, stretches[i]);
        // Strictly beyond start, since a breakpoint at start itself would give an empty piece.
        const auto beyond = std::upper_bound(breakpoints.begin(), breakpoints.end(), start);
        end = std::min(stretches[i + 1], beyond != breakpoints.end() ? *beyond : length);
        return 1;
    }
    return 0;
}
