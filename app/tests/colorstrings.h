// The colour names of the string table, as the program's resources hold them.
#pragma once

#include "app/colorcombobox.h"
#include "platform/ui/stringtable.h"

inline void InstallColorStrings()
{
    InstallStringTable({
        {IDS_COLOR_CYAN, "Cyan"},
        {IDS_NEW_COLOR, "New color"},
        {IDS_COLOR_AUTO, "Auto"},
        {IDS_COLOR_BLACK, "Black"},
        {IDS_COLOR_WHITE, "White"},
        {IDS_COLOR_RED, "Red"},
        {IDS_COLOR_BLUE, "Blue"},
        {IDS_COLOR_GREEN, "Green"},
        {IDS_COLOR_YELLOW, "Yellow"},
        {IDS_COLOR_PURPLE, "Purple"},
        {IDS_COLOR_DARK_GREY, "Dark grey"},
        {IDS_COLOR_MEDIUM_GREY, "Medium grey"},
        {IDS_COLOR_LIGHT_GREY, "Light grey"},
    });
}
