// Cursors: the system's standard shapes and the program's own cursor resources, each one shared
// object addressed by its number, and the current cursor with its display count; and the
// pointer's place on the screen. The headless program only records which cursor is current,
// whether it is shown and where the pointer is; the on-screen backend shows the cursor and moves
// the desktop's pointer. The wait cursor nests: every begin needs its end, and the cursor before
// the first begin comes back with the last end.
#pragma once

#include "platform/core/rect.h"
#include "platform/core/types.h"

#include <functional>

struct CursorData {
    UINT id;
    bool standard;  // one of the system's shapes
};
using HCURSOR = const CursorData*;

// Resource numbers travel in a text pointer, as the system's loading functions take them.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(WORD(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<UINT_PTR>(p) >> 16) == 0)

// The system's cursors.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)

// With no instance, a system cursor; with the program's instance (any other), a cursor resource
// (resources.h). Null for a name that is no number or a cursor that does not exist.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// The program's instance handle, for LoadCursor of its own cursors.
HINSTANCE AfxGetResourceHandle();
// Makes the cursor current; returns the one that was. Null hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Counts the cursor's showing up (TRUE) or down; it is shown while the count is at least 0.
// Returns the new count.
int ShowCursor(BOOL show);
// Whether the display count lets the cursor show.
BOOL IsCursorShown();

// The pointer's place in screen coordinates: where the last mouse message (SendMouseMessage) or
// SetCursorPos put it.
BOOL GetCursorPos(POINT* point);
// Puts the pointer there; the pointer mover (the on-screen backend's) moves the desktop's.
BOOL SetCursorPos(int x, int y);
// Our own: the mouse messages say where the pointer is, without moving it.
void NotePointerPosition(const POINT& screen);
// Moves the desktop's pointer to a screen point; empty for none (headless). Returns the mover
// replaced.
using PointerMover = std::function<void(int x, int y)>;
PointerMover SetPointerMover(PointerMover mover);

// The application's wait cursor for the object's lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again, after a message box put the arrow up.
    void Restore();
};
