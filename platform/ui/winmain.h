// The program's run entry: main hands over its arguments, and the application object (made
// before, as a static object) starts with InitInstance and runs its message loop until the main
// window ends it. Headless, the loop serves what the program posts and the timers; the on-screen
// backend has an entry of its own that also shows the windows.
#pragma once

// The exit code: ExitInstance's. When InitInstance fails, the main window (if any) is destroyed
// and ExitInstance ends the program at once.
int AfxWinMain(int argc, const char* const* argv);
