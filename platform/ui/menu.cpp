/*
 * Keeps menus as trees of MenuData nodes, an HMENU being a pointer to one; a pop-up item points to
 * its sub-menu, whose parent points back. CMenu objects are wrappers over these nodes, and a node
 * lists the wrappers attached to it so that freeing it can clear their handles. Lookups by
 * position or command go through Locate. TrackPopupMenu lets the owner prepare the menu, then
 * leaves the choice to the menu service in force; CScriptedMenu takes it from a script.
 */
#include "menu.h"

#include "msgqueue.h"
#include "platform/core/exceptions.h"
#include "resources.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

using MenuInForce = ServiceInForce<CMenuService, CScriptedMenu>;

// The flags an item keeps; lookup flags such as MF_BYPOSITION, passed in the same argument, are
// masked off.
constexpr UINT StateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK | MF_POPUP | MF_SEPARATOR;

// The menu and position of the command's item in the menu or its sub-menus, depth first.
bool LocateCommand(HMENU menu, UINT id, HMENU& owner, size_t& index)
{
    // A pop-up item is searched but not matched by its own id. Of two items with the same id the
    // first in depth-first order is found.
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuData::Item& item = menu->items[i];
        if (item.popup) {
            if (LocateCommand(item.popup, id, owner, index))
                return true;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            owner = menu;
            index = i;
            return true;
        }
    }
    return false;
}

// Whether the user can reach and choose the command: an enabled item under enabled pop-ups.
bool OffersCommand(HMENU menu, UINT id)
{
    for (const MenuData::Item& item : menu->items) {
        // A greyed or disabled pop-up hides all that lies under it, even an enabled command.
        if (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))
            continue;
        if (item.popup ? OffersCommand(item.popup, id) : item.id == id)
            return true;
    }
    return false;
}

void AddLines(HMENU menu, int depth, std::vector<CScriptedMenu::Line>& lines)
{
    for (const MenuData::Item& item : menu->items) {
        lines.push_back({item.text, item.popup ? UINT(-1) : item.id, item.flags, depth});
        if (item.popup)
            AddLines(item.popup, depth + 1, lines);
    }
}

void Free(HMENU menu)
{
    for (MenuData::Item& item : menu->items)
        if (item.popup)
            Free(item.popup);
    // Wrappers may outlive the menu, so their handles are cleared. The delete also destroys the
    // node's temporary wrapper, whose destructor would otherwise free a top-level menu a second
    // time.
    for (CMenu* wrapper : menu->wrappers)
        wrapper->m_hMenu = nullptr;
    delete menu;
}

}  // namespace

HMENU LoadMenuResource(UINT nIDResource)
{
    const std::vector<MenuItemResource>* lines = FindMenuResource(nIDResource);
    if (!lines)
        return nullptr;
    HMENU root = new MenuData;
    // The menu that takes the lines of each depth.
    std::vector<HMENU> open{root};
    for (const MenuItemResource& line : *lines) {
        // open[d] takes the lines of depth d. After a pop-up at depth 0, a line may have depth 1
        // (inside it) or 0 (beside it, which closes it); depth 2 has no pop-up to go into, so the
        // whole menu is refused.
        if (line.depth < 0 || size_t(line.depth) >= open.size()) {
            Free(root);
            return nullptr;
        }
        open.resize(size_t(line.depth) + 1);
        HMENU owner = open.back();
        HMENU popup = nullptr;
        if (line.flags & MF_POPUP) {
            popup = new MenuData;
            popup->parent = owner;
            open.push_back(popup);
        }
        owner->items.push_back({line.flags & StateFlags, popup ? 0 : line.id, CString(line.text), popup});
    }
    return root;
}

BOOL DestroyMenu(HMENU menu)
{
    if (!menu)
        return FALSE;
    // The item is taken out of the parent first, or it would point to freed memory.
    if (HMENU parent = menu->parent) {
        auto& items = parent->items;
        items.erase(std::remove_if(items.begin(), items.end(), [menu](const auto& i) { return i.popup == menu; }),
                    items.end());
    }
    Free(menu);
    return TRUE;
}

CMenu::~CMenu()
{
    // A top-level menu is freed with its wrapper, so call Detach first to keep it. A sub-menu
    // belongs to its parent and is merely let go.
    if (m_hMenu && !m_hMenu->parent)
        ::DestroyMenu(m_hMenu);
    else
        Detach();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    // The wrapper is kept in the menu, so repeated calls give the same pointer. It dies with the
    // menu and is not the caller's to delete.
    if (!menu->temporary) {
        menu->temporary = std::make_unique<CMenu>();
        menu->temporary->Attach(menu);
    }
    return menu->temporary.get();
}

BOOL CMenu::CreateMenu()
{
    // The handle is tested before new runs: Attach would refuse a second menu, and the fresh one
    // would leak.
    return !m_hMenu && Attach(new MenuData);
}

BOOL CMenu::CreatePopupMenu()
{
    return CreateMenu();
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    if (m_hMenu)
        return FALSE;
    return Attach(LoadMenuResource(nIDResource));
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    menu->wrappers.push_back(this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    const HMENU menu = m_hMenu;
    if (menu) {
        auto& wrappers = menu->wrappers;
        wrappers.erase(std::remove(wrappers.begin(), wrappers.end(), this), wrappers.end());
        m_hMenu = nullptr;
    }
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    return ::DestroyMenu(m_hMenu);
}

bool CMenu::Locate(UINT item, UINT flags, HMENU& menu, size_t& index) const
{
    if (!m_hMenu)
        return false;
    // A command is sought in the sub-menus too, a position in this menu alone. On failure menu and
    // index stay as passed in, which InsertMenu relies on.
    if (!(flags & MF_BYPOSITION))
        return LocateCommand(m_hMenu, item, menu, index);
    if (item >= m_hMenu->items.size())
        return false;
    menu = m_hMenu;
    index = item;
    return true;
}

MenuData::Item* CMenu::FindItem(UINT item, UINT flags) const
{
    HMENU menu = nullptr;
    size_t index = 0;
    return Locate(item, flags, menu, index) ? &menu->items[index] : nullptr;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCTSTR newItem)
{
    return InsertMenu(UINT(-1), flags | MF_BYPOSITION, idNewItem, newItem);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem)
{
    if (!m_hMenu)
        return FALSE;
    HMENU menu = m_hMenu;
    // The defaults append: AppendMenu's position UINT(-1) is past the end, so Locate fails and,
    // with three items, index stays 3. A command must be found; the new item then goes before it,
    // in whichever sub-menu holds it.
    size_t index = m_hMenu->items.size();
    if (!Locate(position, flags, menu, index) && !(flags & MF_BYPOSITION))
        return FALSE;
    MenuData::Item item{flags & StateFlags, UINT(idNewItem), CString(newItem), nullptr};
    if (flags & MF_POPUP) {
        const HMENU popup = reinterpret_cast<HMENU>(idNewItem);
        // A menu in two places, or inside itself, would be freed twice.
        for (HMENU m = menu; m; m = m->parent)
            if (m == popup)
                return FALSE;
        if (!popup || popup->parent)
            return FALSE;
        popup->parent = menu;
        item.popup = popup;
        item.id = UINT(-1);
    }
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(index), item);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem)
{
    MenuData::Item* item = FindItem(position, flags);
    // Pop-up items are refused, and so is turning a plain item into one, so no sub-menu loses its
    // owner here. A null newItem keeps the old text.
    if (!item || item->popup || (flags & MF_POPUP))
        return FALSE;
    item->flags = flags & StateFlags;
    item->id = UINT(idNewItem);
    if (newItem)
        item->text = newItem;
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    HMENU menu = nullptr;
    size_t index = 0;
    if (!Locate(position, flags, menu, index))
        return FALSE;
    // Copied before the erase destroys the item. A lookup by command does not find pop-up items,
    // so deleting a sub-menu takes MF_BYPOSITION.
    const HMENU popup = menu->items[index].popup;
    menu->items.erase(menu->items.begin() + std::ptrdiff_t(index));
    if (popup)
        Free(popup);
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? int(m_hMenu->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    const MenuData::Item* item = FindItem(UINT(position), MF_BYPOSITION);
    if (!item || item->popup)
        return UINT(-1);
    return (item->flags & MF_SEPARATOR) ? 0 : item->id;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    const MenuData::Item* item = FindItem(UINT(position), MF_BYPOSITION);
    return item ? FromHandle(item->popup) : nullptr;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    const MenuData::Item* found = FindItem(item, flags);
    text = found ? found->text : CString();
    return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const MenuData::Item* found = FindItem(item, flags);
    // UINT(-1) has every flag bit set, so compare with it before testing single flags.
    return found ? found->flags : UINT(-1);
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    // check does two jobs: MF_BYPOSITION in it picks the kind of lookup, MF_CHECKED the new state.
    MenuData::Item* found = FindItem(item, check);
    if (!found)
        return UINT(-1);
    const UINT previous = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    MenuData::Item* found = FindItem(item, enable);
    if (!found)
        return UINT(-1);
    const UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
    found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    if (!m_hMenu || m_hMenu->items.empty())
        return 0;
    const bool notify = owner && !(flags & TPM_NONOTIFY);
    if (notify)
        owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_hMenu), 0);
    // The owner's update code may have emptied or destroyed the menu.
    if (!m_hMenu || m_hMenu->items.empty())
        return 0;
    if (notify)
        owner->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
    const UINT choice = GetMenuService().TrackPopupMenu(*this, flags, x, y);
    // With TPM_RETURNCMD the command is returned, 0 for none, and no WM_COMMAND is sent. Otherwise
    // the result is TRUE even when nothing was chosen.
    if (flags & TPM_RETURNCMD)
        return BOOL(choice);
    // Sent at once rather than posted: the menu has closed by the time the owner acts. A message
    // served while the menu was open may have closed the owner.
    if (notify && choice && IsWindow(owner))
        owner->SendMessage(WM_COMMAND, choice, 0);
    return TRUE;
}

UINT CScriptedMenu::TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y)
{
    Tracked tracked{{}, flags, x, y, 0, false};
    AddLines(menu.m_hMenu, 0, tracked.lines);
    tracked.scripted = m_script.Next(tracked.choice);
    // Recorded before the check, so that the menu is on record even when the scripted command is
    // not on offer and the exception is thrown. A choice of 0 is not checked.
    m_menus.push_back(tracked);
    if (tracked.choice && !OffersCommand(menu.m_hMenu, tracked.choice))
        AfxThrowInvalidArgException();
    return tracked.choice;
}

CScriptedMenu& HeadlessMenu()
{
    return MenuInForce::HeadlessService();
}

CMenuService* SetMenuService(CMenuService* service)
{
    return MenuInForce::Set(service);
}

CMenuService& GetMenuService()
{
    return MenuInForce::Get();
}
