// Where a top-level window opens when nothing stored says where: over the middle of its owner,
// inside the work area that the desktop's panels leave, never in the screen's corner over the
// owner's menu bar.
#pragma once

#include "platform/core/rect.h"

class CWnd;

// The rectangle of the size, centred over the owner's rectangle (over the work area's when the
// owner is empty), moved into the work area as far as its size allows.
CRect CentredInWorkArea(const CRect& owner, int width, int height);
// Moves the window over the middle of the owner (of the main window when none is given, of the
// work area when there is neither), inside the work area.
void CentreWindowOver(CWnd& window, const CWnd* owner = nullptr);
