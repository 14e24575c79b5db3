// The mirror of the window tree: one toolkit window per visible window of the tree, created,
// placed, updated and destroyed to match it whenever the backend syncs (after the queue is
// served). Top-level windows become frames and dialogs, the common controls the toolkit's
// controls, and the windows the program paints show their image.
#pragma once

#include "platform/ui/wnd.h"

#include <wx/wx.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct MirrorEntry;

class WindowMirror {
public:
    static WindowMirror& Get();

    // Brings the toolkit's windows in line with the tree.
    void Sync();
    // The toolkit window of a tree window; null when it has none (yet).
    wxWindow* Find(const CWnd* window) const;
    // The tree window a toolkit window stands for, when it still exists; else null.
    CWnd* TreeWindowOf(const wxWindow* window) const;
    // Whether the backend is changing toolkit windows itself, so their events are no user's.
    bool Syncing() const { return m_syncing; }
    // Forgets every window as the program ends; the toolkit destroys its own.
    void Forget();
    // Raises the dialogs on the screen above a frame that came to the front, the modal ones
    // last, as windows owned by the frame stay above it on the system.
    void RaiseDialogs() const;
    // While a pop-up menu is open the tree's focus waits: focusing a window of a frame brings the
    // frame to the front, over the menu, which then shows as an empty window behind it.
    void SetMenuOpen(bool open) { m_menuOpen = open; }

private:
    void SyncWindow(CWnd* window, MirrorEntry* parent);
    MirrorEntry& Make(CWnd* window, MirrorEntry* parent);
    void Apply(MirrorEntry& entry);
    void ApplyTopLevel(MirrorEntry& entry);
    // Raises the dialogs that run modal, the program's and then the toolkit's, above the window
    // just shown.
    void RaiseModalDialogs(const wxWindow* shown) const;
    void ApplyMenuBar(MirrorEntry& entry);
    void ApplyFocus();
    // The tree's current cursor over all the program's windows.
    void ApplyCursor();
    // Destroys the toolkit window with its children and forgets them.
    void Drop(MirrorEntry* entry);
    void RemoveUnseen();

    std::map<const CWnd*, MirrorEntry*> m_entries;
    std::map<const wxWindow*, MirrorEntry*> m_byToolkit;
    bool m_syncing = false;
    unsigned m_pass = 0;
    CWnd* m_treeFocus = nullptr;
    bool m_menuOpen = false;
    const void* m_cursor = nullptr;
    // The program's own cursors, made from their pictures when first shown.
    std::map<UINT, wxCursor> m_pictureCursors;
};

// The toolkit window boxes, menus and choosers belong to: the frame or dialog of the active one, else
// the main window.
wxWindow* ActiveToolkitWindow();

// Runs what the user did in the tree, dropping it where the tree refuses it: its input functions
// refuse a control the user could not have reached (hidden or disabled meanwhile) with
// CInvalidArgException, and a handler ends an action the user was already told about with
// CUserException. Any other exception is a fault and goes on.
void RunRefusable(const std::function<void()>& action);
