// The pictures of the shell's toolbar buttons and menu commands, installed with the shell's tables.
#pragma once

namespace resources {

// Installs the bitmaps of toolbars 128, 132, 137, 141, 227 and 179.
void InstallShellToolBarPictures();

}  // namespace resources
