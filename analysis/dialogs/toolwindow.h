// Where the geometry tools stand: a point of the main window's client area kept in the settings.
#pragma once

#include "platform/core/rect.h"

class CWnd;

// A tool's top-left corner on the screen kept on its usable part: x below -32 comes back to 32,
// y below 0 to 0, and neither beyond the screen's size less 200 and 160.
CPoint ClampToolPosition(CPoint screenPoint, int screenWidth, int screenHeight);
// The tool's window moved to the stored point, kept on the screen; a point never stored (0, 0) is
// the top left corner of the documents' area of the main window.
void PlaceToolWindow(CWnd* tool, POINT stored);
// The tool's top-left corner in the main window's client area.
POINT ToolWindowPosition(const CWnd* tool);
