// The on-screen program: the application object runs with its windows shown through wxWidgets.
// Only programs that show windows link this; everything else runs the same tree headless.
#pragma once

#include "platform/core/types.h"

class CWnd;

// Starts the toolkit, lets the application object (AfxGetApp) build its windows in
// InitInstance, and serves the platform's queue from the toolkit's loop until WM_QUIT: posted
// and sent messages, the timers, idle time, modal dialogs and menus. The message boxes, menus,
// file, colour, font and print prompts, the shell and the help are the desktop's while it runs. Returns
// ExitInstance's exit code; 1 when there is no screen or no application object, or InitInstance
// failed.
int RunOnScreen(int argc, char** argv);
// Where the window's client area begins on the screen as the toolkit shows it; FALSE while the
// window is not shown. The on-screen check compares it with the tree's own placement.
bool ScreenOriginOf(const CWnd* window, int& x, int& y);
// The room the toolkit really gave the window's counterpart, in the client coordinates of the
// top-level window it lies in (for that window itself, its client area); FALSE while the window is
// not shown on screen. needed, when given, receives the least room the toolkit draws the window
// whole in: its least width, and its least height at the width it got (a text that wraps grows
// downwards). The dialog layout check compares the controls' rooms with each other and with what
// they need.
bool ShownRectOf(const CWnd* window, RECT& rect, SIZE* needed = nullptr);
