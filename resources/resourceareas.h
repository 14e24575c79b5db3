#pragma once
// One function per area of the program hands over that area's string table; the templates, menus
// and other tables of an area are installed by its Install function. Tests of an area install its
// tables alone; the program installs all of them through InstallProgramResources.

#include <span>

#include "platform/ui/stringtable.h"

namespace resources {

// Areas add their declarations here, for example:
//   std::span<const StringResource> ShellStrings();
//   void InstallShellTables();

// Powder diffraction (resources/powder.cpp).
std::span<const StringResource> PowderStrings();
void InstallPowderTables();

}  // namespace resources
