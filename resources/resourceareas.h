#pragma once
// One function per area of the program hands over that area's string table; the templates, menus
// and other tables of an area are installed by its Install function. Tests of an area install its
// tables alone; the program installs all of them through InstallProgramResources.

#include <span>

#include "platform/ui/dialogtemplate.h"
#include "platform/ui/stringtable.h"

namespace resources {

// Areas add their declarations here, for example:
//   std::span<const StringResource> ShellStrings();
//   void InstallShellTables();

// Opening and saving files. Beside the usual two: the dialog templates alone, and the lines the
// list-format dialog's sort combo box carries.
std::span<const StringResource> DocumentFilesStrings();
std::span<const DialogTemplate> DocumentFilesDialogs();
std::span<const char* const> DocumentFilesSortLines();
void InstallDocumentFilesTables();

}  // namespace resources
