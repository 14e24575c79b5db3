// Accelerator tables: keys with Ctrl, Shift and Alt that stand for commands. A window's
// PreTranslateMessage translates a key-down of its table into WM_COMMAND (high word of wParam 1)
// before the key is dispatched. The modifier keys are read from the thread's keyboard state
// (GetKeyState) as of the key's message, so a key counts as Ctrl+key only with Ctrl's key-down
// taken from the queue before it.
#pragma once

#include "messages.h"

#include <vector>

// Entry flags: the key is a virtual key (entries without it are characters, which no key-down
// matches), and the modifiers that must be down (and no others).
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};
using HACCEL = AcceleratorTable*;

// Null for no entries.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// For a key-down (WM_KEYDOWN, or WM_SYSKEYDOWN with Alt) of an entry of the table: sends the
// entry's command to the window and returns 1; else 0.
int TranslateAccelerator(HWND hWnd, HACCEL table, const MSG* msg);
