/*
 * Looks up the centring vectors of a lattice type in a fixed table and copies them behind the zero
 * translation.
 */
#include "centrings.h"

#include <cstring>

int CentringTranslations(int latticeType, float (&translations)[MaxCentringTranslations][3])
{
    const float t = 1.0f / 3.0f;
    const float tt = 2.0f / 3.0f;
    struct Centring {
        int count;
        float vectors[3][3];
    };
    static const Centring centrings[] = {
        {4, {{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}}},  // 2 F
        {2, {{0, 0.5f, 0.5f}}},  // 3 A
        {2, {{0.5f, 0, 0.5f}}},  // 4 B
        {2, {{0.5f, 0.5f, 0}}},  // 5 C
        {2, {{0.5f, 0.5f, 0.5f}}},  // 6 I
        {3, {{tt, t, t}, {t, tt, tt}}},  // 7 R obverse
        {3, {{t, tt, t}, {tt, t, tt}}},  // 8 R reverse
    };
    std::memset(translations, 0, sizeof translations);
    if (latticeType < 2 || latticeType > 8)
        return 1;
    const Centring& c = centrings[latticeType - 2];
    // The count includes the zero translation, which the table leaves out: F has 4, so its three
    // vectors go to rows 1 to 3.
    for (int i = 1; i < c.count; ++i)
        std::memcpy(translations[i], c.vectors[i - 1], sizeof translations[i]);
    return c.count;
}
