/*
 * Shows a CTreeCtrl in a toolkit tree and passes the user's actions back to it. Each Mirror call
 * compares a signature of the tree's items with the last one, rebuilds the toolkit items only when
 * it differs, and then applies expansion and selection. In the other direction the event handlers
 * find the tree's item through the ItemLink on the toolkit item and call the tree. Changes made
 * while mirroring raise the same events as the user's, so the handlers first test m_applying and
 * the mirror's Syncing state.
 */
#include "treewindow.h"

#include "mirror.h"
#include "toolkittext.h"

#include "platform/ui/msgqueue.h"

namespace {

// The tree's item a toolkit item stands for.
class ItemLink : public wxTreeItemData {
public:
    explicit ItemLink(HTREEITEM item) : m_item(item) {}
    HTREEITEM Item() const { return m_item; }

private:
    HTREEITEM m_item;
};

// Walks the items depth first and appends handle, text, a star for bold, and the children in
// braces. A bold childless item with handle 16 and text A gives "16:A*{}". The handle takes part
// because m_ids is keyed by it, so a replaced item with the same text still forces a rebuild.
void Signature(const CTreeCtrl& tree, HTREEITEM parent, std::string& signature)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        signature += std::to_string(reinterpret_cast<std::uintptr_t>(item)) + ':' +
                     std::string(tree.GetItemText(item).GetString()) +
                     ((tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) ? "*" : "") + '{';
        Signature(tree, item, signature);
        signature += '}';
    }
}

long StyleOf(DWORD style)
{
    // The toolkit's tree has a single root while this tree can have several top-level items, so a
    // hidden root holds them.
    long flags = wxTR_HIDE_ROOT | wxTR_SINGLE;
    if (style & TVS_HASBUTTONS)
        flags |= wxTR_HAS_BUTTONS;
    else
        flags |= wxTR_NO_BUTTONS;
    // The sense is reversed here: the tree's style asks for lines, the toolkit's flag removes
    // them.
    if (!(style & TVS_HASLINES))
        flags |= wxTR_NO_LINES;
    if (style & TVS_LINESATROOT)
        flags |= wxTR_LINES_AT_ROOT;
    return flags;
}

}  // namespace

TreeWindow::TreeWindow(wxWindow* parent, CTreeCtrl* tree, const wxPoint& at, const wxSize& size)
    : wxTreeCtrl(parent, wxID_ANY, at, size, StyleOf(tree->GetStyle())), m_tree(tree)
{
    AddRoot(wxString());
    Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& event) { OnExpansion(event, TVE_EXPAND); });
    Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& event) { OnExpansion(event, TVE_COLLAPSE); });
    Bind(wxEVT_TREE_SEL_CHANGING, &TreeWindow::OnSelecting, this);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        m_byKeys = true;
        // Without Skip the toolkit would not handle the key itself, and the arrows would not move
        // the selection.
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_byKeys = false;
        event.Skip();
    });
}

void TreeWindow::Mirror(CTreeCtrl& tree)
{
    // Must be set before any toolkit call below, because expanding and selecting raise their
    // events before they return.
    m_applying = true;
    std::string signature;
    Signature(tree, TVI_ROOT, signature);
    if (signature != m_items) {
        m_items = signature;
        Rebuild(tree);
    }
    ApplyExpansion(tree);
    ApplySelection(tree);
    m_applying = false;
}

void TreeWindow::Rebuild(CTreeCtrl& tree)
{
    m_ids.clear();
    DeleteChildren(GetRootItem());
    AddChildren(tree, TVI_ROOT, GetRootItem());
}

void TreeWindow::AddChildren(CTreeCtrl& tree, HTREEITEM parent, const wxTreeItemId& shown)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        // The toolkit item owns the ItemLink and deletes it together with itself.
        const wxTreeItemId id = AppendItem(shown, ToolkitText(tree.GetItemText(item)), -1, -1, new ItemLink(item));
        if (tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD)
            SetItemBold(id);
        m_ids[item] = id;
        AddChildren(tree, item, id);
    }
}

void TreeWindow::ApplyExpansion(CTreeCtrl& tree)
{
    for (const auto& [item, id] : m_ids) {
        // An item without children cannot stand expanded in the toolkit, whatever state the tree
        // reports.
        if (!ItemHasChildren(id))
            continue;
        const bool expanded = (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        if (IsExpanded(id) != expanded) {
            if (expanded)
                Expand(id);
            else
                Collapse(id);
        }
    }
}

void TreeWindow::ApplySelection(CTreeCtrl& tree)
{
    const HTREEITEM selected = tree.GetSelectedItem();
    const wxTreeItemId shown = GetSelection();
    // Returning here also avoids EnsureVisible, which would otherwise undo the user's scrolling on
    // each sync.
    if (shown.IsOk() && ItemOf(shown) == selected)
        return;
    const auto it = selected ? m_ids.find(selected) : m_ids.end();
    if (it == m_ids.end()) {
        UnselectAll();
        return;
    }
    SelectItem(it->second);
    EnsureVisible(it->second);
}

HTREEITEM TreeWindow::ItemOf(const wxTreeItemId& id) const
{
    // The hidden root carries no ItemLink and therefore gives null, as an invalid id does.
    const auto* link = id.IsOk() ? dynamic_cast<const ItemLink*>(GetItemData(id)) : nullptr;
    return link ? link->Item() : nullptr;
}

void TreeWindow::OnExpansion(wxTreeEvent& event, UINT code)
{
    event.Skip();
    if (m_applying || WindowMirror::Get().Syncing() || !IsWindow(m_tree))
        return;
    m_tree->Expand(ItemOf(event.GetItem()), code);
}

void TreeWindow::OnSelecting(wxTreeEvent& event)
{
    // ApplySelection's own SelectItem arrives here too; a veto would keep the mirrored selection
    // from showing.
    if (m_applying || WindowMirror::Get().Syncing()) {
        event.Skip();
        return;
    }
    // The tree selects, or refuses; the next sync shows what it did.
    event.Veto();
    if (!IsWindow(m_tree))
        return;
    const HTREEITEM item = ItemOf(event.GetItem());
    RunRefusable([&] { m_tree->ChooseItem(item, m_byKeys ? TVC_BYKEYBOARD : TVC_BYMOUSE); });
}
