// What the resizable list dialogs around loading share: the smallest size the user can drag them
// to, and the layout that keeps the list's right and bottom margins and the row of buttons below
// it at the bottom.
#pragma once

#include "platform/ui/dialog.h"

#include <initializer_list>

// A child's rectangle in its parent's client coordinates.
CRect ChildRect(const CWnd& parent, int id);
// The window size of a client area of that many dialog units.
CSize MinimumWindowSize(const CDialog& dialog, int clientWidth, int clientHeight);
// Widens or heightens the dragged rectangle to the minimum, moving the side that is dragged.
void KeepMinimumSize(UINT side, LPRECT rect, int minWidth, int minHeight);
// The list reaches to 7 dialog units from the right and 28 from the bottom; the buttons move by
// as much as keeps the first one's bottom 7 units above the border. Returns the list's place.
CRect LayOutListAndButtons(CDialog& dialog, int list, std::initializer_list<int> buttons);
