// The on-screen program: the application object runs with its windows shown through wxWidgets.
// Only programs that show windows link this; everything else runs the same tree headless.
#pragma once

class CWnd;

// Starts the toolkit, lets the application object (AfxGetApp) build its windows in
// InitInstance, and serves the platform's queue from the toolkit's loop until WM_QUIT: posted
// and sent messages, the timers, idle time, modal dialogs and menus. The message boxes, menus,
// file, colour, font and print prompts and the shell are the desktop's while it runs. Returns
// ExitInstance's exit code; 1 when there is no screen or no application object, or InitInstance
// failed.
int RunOnScreen(int argc, char** argv);
// Where the window's client area begins on the screen as the toolkit shows it; FALSE while the
// window is not shown. The on-screen check compares it with the tree's own placement.
bool ScreenOriginOf(const CWnd* window, int& x, int& y);
