/*
 * Maps a space group number to its crystal or lattice system through two small tables.
 */
#include "crystalsystem.h"

int SpaceGroupToCrystalSystem(int number)
{
    // The upper ends of the systems' ranges: group 62 lies past 15 but within 74, so it gives 3.
    static const int lastOfSystem[7] = {2, 15, 74, 142, 167, 194, 230};
    if (number < 1)
        return -1;
    for (int system = 0; system < 7; ++system)
        if (number <= lastOfSystem[system])
            return system + 1;
    return -1;
}

int SpaceGroupToLatticeSystem(int number, int setting)
{
    int system = SpaceGroupToCrystalSystem(number);
    if (system != 5)
        return system;
    static const int rhombohedral[] = {146, 148, 155, 160, 161, 166, 167};
    if (setting == 1)
        for (int group : rhombohedral)
            if (group == number)
                return 5;
    return 6;
}
