/*
 * Builds accelerator tables and turns a matching key-down into a WM_COMMAND sent to the window.
 */
#include "accel.h"

#include "msgqueue.h"
#include "wnd.h"

namespace {

bool Down(int key)
{
    return GetKeyState(key) < 0;
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    // The entries are copied, so the caller's array may go; the table itself lives until
    // DestroyAcceleratorTable.
    return new AcceleratorTable{std::vector<ACCEL>(entries, entries + count)};
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    if (!table)
        return FALSE;
    delete table;
    return TRUE;
}

int TranslateAccelerator(HWND hWnd, HACCEL table, const MSG* msg)
{
    if (!hWnd || !table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    BYTE modifiers = 0;
    if (Down(int(VK_CONTROL)))
        modifiers |= FCONTROL;
    if (Down(int(VK_SHIFT)))
        modifiers |= FSHIFT;
    if (Down(int(VK_MENU)))
        modifiers |= FALT;
    for (const ACCEL& entry : table->entries) {
        if (!(entry.fVirt & FVIRTKEY) || entry.key != msg->wParam)
            continue;
        // Modifiers must match exactly: Ctrl+Shift (0x0C) does not trigger a Ctrl entry (0x08).
        if ((entry.fVirt & (FCONTROL | FSHIFT | FALT)) != modifiers)
            continue;
        // The handler runs before this returns. The table is not read afterwards, so the handler
        // may destroy it.
        hWnd->SendMessage(WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
