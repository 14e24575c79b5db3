#pragma once
// The program's own cursors on the desktop: a cursor's picture becomes a toolkit image twice its
// size (the pictures are drawn for the small cursors of old screens), its black rimmed with white.

#include "platform/ui/resources.h"

#include <wx/image.h>

wxImage CursorImage(const CursorPicture& picture);
