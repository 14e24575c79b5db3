/*
 * Holds the program's one cursor state (current cursor, display count, pointer position) and hands
 * out a shared record per cursor, so a handle is a plain address that callers never free.
 */
#include "cursor.h"

#include "app.h"
#include "resources.h"

#include <map>
#include <utility>

namespace {

HCURSOR g_current = nullptr;
int g_showCount = 0;
POINT g_pointer{0, 0};

PointerMover& Mover()
{
    static PointerMover mover;
    return mover;
}

HCURSOR Shared(UINT id, bool standard)
{
    // Map nodes do not move when others are added, so the address returned stays valid. The flag
    // in the key keeps a system shape and a resource of the same number apart.
    static std::map<std::pair<UINT, bool>, CursorData> cursors;
    const auto it = cursors.try_emplace({id, standard}, CursorData{id, standard}).first;
    return &it->second;
}

bool IsStandard(UINT id)
{
    switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32515:
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
    case 32648:
    case 32649:
    case 32650:
    case 32651:
        return true;
    default:
        return false;
    }
}

// Only its address matters: a non-null handle that LoadCursor can tell from "no instance".
struct ProgramInstance {};
ProgramInstance g_instance;

}  // namespace

HINSTANCE AfxGetResourceHandle()
{
    return reinterpret_cast<HINSTANCE>(&g_instance);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name)
{
    // Null would pass IS_INTRESOURCE, since 0 >> 16 is 0, so it is tested first.
    if (!name || !IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = UINT(reinterpret_cast<UINT_PTR>(name));
    if (!instance)
        return IsStandard(id) ? Shared(id, true) : nullptr;
    return HasCursorResource(id) ? Shared(id, false) : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = g_current;
    g_current = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    return g_current;
}

int ShowCursor(BOOL show)
{
    // From 0, two hides give -2, and it takes two shows to reach 0 and be visible again.
    return g_showCount += show ? 1 : -1;
}

BOOL IsCursorShown()
{
    return g_showCount >= 0;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = g_pointer;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Recorded first, so the mover already finds the new position.
    g_pointer = POINT{x, y};
    if (Mover())
        Mover()(x, y);
    return TRUE;
}

void NotePointerPosition(const POINT& screen)
{
    g_pointer = screen;
}

PointerMover SetPointerMover(PointerMover mover)
{
    return std::exchange(Mover(), std::move(mover));
}

CWaitCursor::CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

void CWaitCursor::Restore()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}
