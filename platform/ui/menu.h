// Menus: items with command ids, texts, check and enable states, and sub-menus. A handle stands
// for one menu and its sub-menus; CMenu wraps a handle as the framework's class does. Tracking a
// pop-up menu goes to the menu service in force: headless (the default) the menu is recorded as
// shown and the choice comes from a script, so tests see what the user would have seen and pick
// the command; the on-screen backend installs a service that shows the menu.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/service.h"
#include "platform/core/rect.h"
#include "wnd.h"

#include <initializer_list>
#include <memory>
#include <vector>

struct MenuData;
using HMENU = MenuData*;

// Item flags. MF_BYPOSITION addresses an item by position, MF_BYCOMMAND (the default) by command
// id, searching the sub-menus too.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MFT_RADIOCHECK = 0x0200;  // with MF_CHECKED: the check shows as a dot
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// Tracking flags. TPM_NONOTIFY: the owner is told nothing, neither before the menu opens nor of
// the choice. TPM_RETURNCMD: the chosen command is the result, and is not sent to the owner.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu;

struct MenuData {
    struct Item {
        UINT flags;  // state, MF_POPUP or MF_SEPARATOR; never the addressing flags
        UINT id;
        CString text;
        HMENU popup;  // owned
    };
    std::vector<Item> items;
    HMENU parent = nullptr;
    std::vector<CMenu*> wrappers;  // every CMenu holding this handle
    std::unique_ptr<CMenu> temporary;  // the one FromHandle hands out
};

// A new menu built from the installed menu resource (resources.h); null when it is missing.
HMENU LoadMenuResource(UINT nIDResource);
// Frees the menu with its sub-menus and takes it out of its parent menu. Every CMenu that held
// one of the handles is left without a handle.
BOOL DestroyMenu(HMENU menu);

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Destroys a menu of its own; a sub-menu belongs to its parent and the wrapper FromHandle
    // gives owns nothing.
    ~CMenu() override;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The wrapper that lives as long as the menu; null for a null handle.
    static CMenu* FromHandle(HMENU menu);

    // FALSE when the object holds a handle already.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Builds the installed menu resource (resources.h); FALSE when it is missing or the object
    // holds a handle already.
    BOOL LoadMenu(UINT nIDResource);
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();

    // MF_POPUP items take the sub-menu handle as id; the sub-menu then belongs to this menu, and
    // a sub-menu that has a parent already is refused.
    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
    // Before the item addressed; a position past the end appends.
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
    // Gives a command item new flags, command id and, when newItem is not null, text. FALSE for a
    // sub-menu item and for MF_POPUP.
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
    // Removes the item and destroys its sub-menu.
    BOOL DeleteMenu(UINT position, UINT flags);

    // -1 without a handle.
    int GetMenuItemCount() const;
    // The command id; -1 for a sub-menu or a position outside the menu, 0 for a separator.
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;
    // The length of the item's text, 0 (text emptied) when there is no such item.
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // The item's flags, UINT(-1) when there is no such item.
    UINT GetMenuState(UINT item, UINT flags) const;
    // Each returns the previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED, MF_GRAYED or
    // MF_DISABLED), UINT(-1) when there is no such item.
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);

    // Shows the menu at x, y (screen) for the owner; see the TPM_ flags. The owner gets
    // WM_INITMENUPOPUP before the menu opens and WM_ENTERIDLE (MSGF_MENU) while it is open.
    // Without TPM_RETURNCMD the result is TRUE once the menu was shown, and a chosen command is
    // sent to the owner as WM_COMMAND. 0 for a menu without handle or items.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

private:
    // The menu holding the item addressed and the item's position in it; false when there is none.
    bool Locate(UINT item, UINT flags, HMENU& menu, size_t& index) const;
    MenuData::Item* FindItem(UINT item, UINT flags) const;
};

class CMenuService {
public:
    virtual ~CMenuService() = default;
    // Shows the menu and returns the command chosen, 0 when the menu was dismissed.
    virtual UINT TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y) = 0;
};

// The headless service: records every menu tracked and answers from the script; with the script
// used up the menu is dismissed (0) and the record says so.
// Message-map entry: void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu).
#define ON_WM_INITMENUPOPUP() \
    {WM_INITMENUPOPUP, 0, 0, 0, &msgmap::InitMenuPopup<ThisClass, &ThisClass::OnInitMenuPopup>},

namespace msgmap {

template <class T, auto F>
LRESULT InitMenuPopup(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(CMenu::FromHandle(reinterpret_cast<HMENU>(call.wParam)), LOWORD(DWORD(call.lParam)),
                                 HIWORD(DWORD(call.lParam)));
    return 0;
}

}  // namespace msgmap

class CScriptedMenu : public CMenuService {
public:
    // One item as the user saw it; sub-menu items follow their pop-up item one level deeper.
    struct Line {
        CString text;
        UINT id;
        UINT flags;
        int depth;
    };
    struct Tracked {
        std::vector<Line> lines;
        UINT flags;
        int x, y;
        UINT choice;
        bool scripted;
    };

    // The commands to choose in the coming menus, in order; 0 dismisses a menu. A command that
    // is not an enabled item of its menu throws the invalid-argument exception when that menu
    // comes, since the script is then wrong.
    void Choose(std::initializer_list<UINT> commands) { m_script.Add(commands); }
    size_t PendingChoices() const { return m_script.Pending(); }
    const std::vector<Tracked>& Menus() const { return m_menus; }
    void Clear()
    {
        m_script.Clear();
        m_menus.clear();
    }

    UINT TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y) override;

private:
    Script<UINT> m_script;
    std::vector<Tracked> m_menus;
};

// The service in force (the process's headless one until another is installed). Installing
// nullptr puts the headless one back. Returns the service that was in force.
CMenuService* SetMenuService(CMenuService* service);
CMenuService& GetMenuService();
CScriptedMenu& HeadlessMenu();
