// What the report panes share as panes of a structure window: giving the frame's activation back
// to the picture when a pane is collapsed, their context menus (pop-ups of the list panes' menu),
// and the atomic-parameter editor they open through the main window.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "resources/resourceids.h"

class CView;
class CWnd;

// A pane whose width became 0 while it was its frame's active view makes the structure view
// active instead.
void ReleaseActivationWhenCollapsed(CView& pane, CView* structureView, int width);
// The frame is activated first; a request from the keyboard (-1, -1) opens the menu at origin's
// client origin. The main window owns the menu, so its commands reach the active view first.
void ShowPanePopup(CView& pane, CWnd& origin, CPoint point, int popup);
// The atomic-parameter editor of the document, through the main window.
void PostEditAtomParameters();
// The text as plain text on the clipboard, for the owner; the clipboard is left alone when it
// cannot be opened.
void PutTextOnClipboard(CWnd& owner, const CString& text);
