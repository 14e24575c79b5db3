// The program's menus, accelerator tables, toolbars and cursors, addressed by their resource
// numbers as the string table addresses texts. The program installs its tables at start-up, tests
// install their own; installing a number again replaces its table, and an empty table removes it.
#pragma once

#include "accel.h"
#include "platform/core/types.h"

#include <initializer_list>
#include <span>
#include <vector>

// One line of a menu: a pop-up (MF_POPUP) owns the deeper lines that follow it. depth 0 lines
// make up the menu itself.
struct MenuItemResource {
    int depth;
    UINT flags;
    UINT id;
    const char* text;
};

void InstallMenuResource(UINT id, std::span<const MenuItemResource> items);
inline void InstallMenuResource(UINT id, std::initializer_list<MenuItemResource> items)
{
    InstallMenuResource(id, std::span<const MenuItemResource>(items.begin(), items.size()));
}
// Null when the menu is not installed.
const std::vector<MenuItemResource>* FindMenuResource(UINT id);

void InstallAcceleratorResource(UINT id, std::span<const ACCEL> entries);
inline void InstallAcceleratorResource(UINT id, std::initializer_list<ACCEL> entries)
{
    InstallAcceleratorResource(id, std::span<const ACCEL>(entries.begin(), entries.size()));
}
// A new table with the resource's entries (the caller destroys it); null when it is not installed.
HACCEL LoadAccelerators(UINT id);

// A toolbar: its buttons' command ids in order, 0 for a separator.
void InstallToolBarResource(UINT id, std::initializer_list<UINT> buttons);
const std::vector<UINT>* FindToolBarResource(UINT id);

// The cursors the program carries, by number.
void InstallCursorResources(std::initializer_list<UINT> ids);
bool HasCursorResource(UINT id);

// A cursor's picture: rows of 'X' (black), 'o' (white) and '.' (clear), all as wide as the first,
// and the hot spot among them. The desktop rims the black with white, so that the cursor shows on
// any ground; an inverted picture swaps black and white, the pressed form of a cursor.
struct CursorPicture {
    std::span<const char* const> rows;
    POINT hotSpot{0, 0};
    bool inverted = false;
};
// Installs the cursor with its picture (the rows are not copied: they live as long as the program).
void InstallCursorResource(UINT id, const CursorPicture& picture);
// Null for a cursor without a picture.
const CursorPicture* FindCursorPicture(UINT id);
