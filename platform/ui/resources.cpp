/*
 * Holds the resource tables of the whole process in memory: one map from number to items for each
 * item type, and one set of cursor numbers. The public functions are thin fronts that pick the map
 * by item type, so a menu and a toolbar may share a number.
 */
#include "resources.h"

#include <map>
#include <set>

namespace {

template <class Item>
std::map<UINT, std::vector<Item>>& Tables()
{
    // Built on first use, so installing works even from another file's static initialiser.
    static std::map<UINT, std::vector<Item>> tables;
    return tables;
}

// Copies the items, so the caller's span may end with the call; pointers inside the items are
// copied as pointers. A pointer from Find outlives installs under other numbers, but removing its
// own number leaves it dangling.
template <class Item>
void Install(UINT id, std::span<const Item> items)
{
    if (items.empty())
        Tables<Item>().erase(id);
    else
        Tables<Item>()[id].assign(items.begin(), items.end());
}

template <class Item>
const std::vector<Item>* Find(UINT id)
{
    const auto& tables = Tables<Item>();
    const auto it = tables.find(id);
    return it == tables.end() ? nullptr : &it->second;
}

std::set<UINT>& Cursors()
{
    static std::set<UINT> cursors;
    return cursors;
}

}  // namespace

void InstallMenuResource(UINT id, std::span<const MenuItemResource> items)
{
    Install(id, items);
}

const std::vector<MenuItemResource>* FindMenuResource(UINT id)
{
    return Find<MenuItemResource>(id);
}

void InstallAcceleratorResource(UINT id, std::span<const ACCEL> entries)
{
    Install(id, entries);
}

HACCEL LoadAccelerators(UINT id)
{
    const std::vector<ACCEL>* entries = Find<ACCEL>(id);
    return entries ? CreateAcceleratorTable(entries->data(), int(entries->size())) : nullptr;
}

void InstallToolBarResource(UINT id, std::initializer_list<UINT> buttons)
{
    Install(id, std::span<const UINT>(buttons.begin(), buttons.size()));
}

const std::vector<UINT>* FindToolBarResource(UINT id)
{
    return Find<UINT>(id);
}

void InstallCursorResources(std::initializer_list<UINT> ids)
{
    Cursors().insert(ids.begin(), ids.end());
}

bool HasCursorResource(UINT id)
{
    return Cursors().count(id) != 0;
}

void InstallCursorResource(UINT id, const CursorPicture& picture)
{
    // The number also joins the set, so HasCursorResource finds cursors with and without pictures.
    // The vector always holds one picture, which lets FindCursorPicture use front().
    Cursors().insert(id);
    Tables<CursorPicture>()[id].assign(1, picture);
}

const CursorPicture* FindCursorPicture(UINT id)
{
    const std::vector<CursorPicture>* picture = Find<CursorPicture>(id);
    return picture ? &picture->front() : nullptr;
}
