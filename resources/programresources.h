#pragma once
// Installs every resource of the program: the string tables of all areas joined into one, and the
// menus, accelerators, toolbars, cursors and dialog templates of each area.

namespace resources {

void InstallProgramResources();

}  // namespace resources
