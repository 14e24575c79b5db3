// A tree control on screen: the toolkit's tree with the tree control's items, rebuilt when the
// items or their texts changed, and the tree's expansion and selection taken on every sync.
// The user's expanding and collapsing expands and collapses the tree's items; a selection the
// user makes is the tree's to allow (TVN_SELCHANGING) and tell (TVN_SELCHANGED).
#pragma once

#include "platform/ui/treectrl.h"

#include <wx/treectrl.h>

#include <map>
#include <string>

class TreeWindow : public wxTreeCtrl {
public:
    TreeWindow(wxWindow* parent, CTreeCtrl* tree, const wxPoint& at, const wxSize& size);

    // Takes the tree's items, expansion and selection.
    void Mirror(CTreeCtrl& tree);

private:
    void Rebuild(CTreeCtrl& tree);
    void AddChildren(CTreeCtrl& tree, HTREEITEM parent, const wxTreeItemId& shown);
    void ApplyExpansion(CTreeCtrl& tree);
    void ApplySelection(CTreeCtrl& tree);
    // The tree's item a toolkit item shows; null for none.
    HTREEITEM ItemOf(const wxTreeItemId& id) const;
    void OnExpansion(wxTreeEvent& event, UINT code);
    void OnSelecting(wxTreeEvent& event);

    CTreeCtrl* m_tree;
    std::string m_items;  // the items as last built
    std::map<HTREEITEM, wxTreeItemId> m_ids;
    bool m_applying = false;
    // Whether the keys moved the selection last, else the mouse.
    bool m_byKeys = false;
};
