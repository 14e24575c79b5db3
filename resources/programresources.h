#pragma once
// Installs every resource of the program: the string tables of all areas joined into one, and the
// menus, accelerators, toolbars, cursors and dialog templates of each area.

#include <vector>

#include "platform/ui/stringtable.h"

namespace resources {

// The string tables of all areas joined into one; each id is defined by one area only.
std::vector<StringResource> ProgramStrings();

void InstallProgramResources();

}  // namespace resources
