/*
 * Keeps a tree of nodes in which each parent owns its children, under a root node that is never
 * handed out. A handle is the node's address, and m_live holds the addresses of the present items,
 * so a handle is looked up there before it is followed. The InsertItem overloads all end in the
 * one taking a TVINSERTSTRUCT, which fills in the remaining fields through SetItem. Selection
 * changes from the program, the keys and deletion meet in ChangeSelection, which notifies the
 * parent window; since the parent may change the tree during that call, handles are looked up
 * again afterwards.
 */
#include "treectrl.h"

#include "controlnotify.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <utility>

// The children are in a std::list because its iterators survive inserts, sorting and the removal
// of other elements. That lets each item store its own place in self, from which its neighbours
// are reached and it is erased without a search.
struct TreeItem {
    using Children = std::list<std::unique_ptr<TreeItem>>;

    CString text;
    int image = 0;
    int selectedImage = 0;
    LPARAM data = 0;
    UINT state = 0;
    TreeItem* parent = nullptr;
    Children children;
    Children::iterator self;  // where the item stands among its parent's children
};

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTreeCtrl, CWnd)
ON_MESSAGE(WM_KEYDOWN, &CTreeCtrl::OnKeyDown)
END_MESSAGE_MAP()

namespace {

// The states the program may set; selection and expansion have their own operations.
constexpr UINT kSettableStates = TVIS_BOLD;

// Texts that differ only in case count as equal, and both the sorted insert and the stable list
// sort keep equals in their existing order.
bool TextBefore(const std::unique_ptr<TreeItem>& a, const std::unique_ptr<TreeItem>& b)
{
    return a->text.CompareNoCase(b->text) < 0;
}

}  // namespace

// The root node exists from construction on and is never replaced, so m_root can be followed
// without a null test.
CTreeCtrl::CTreeCtrl() : m_root(std::make_unique<TreeItem>()) {}

// Defined here because destroying m_root needs the complete TreeItem, which the header only
// declares.
CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("SysTreeView32", "", style, rect, parent, id))
        return FALSE;
    // Emptied only once the window exists, so a failed Create leaves the items as they were. No
    // notification is sent for a selection dropped here.
    m_root->children.clear();
    m_live.clear();
    m_selected = nullptr;
    return TRUE;
}

TreeItem* CTreeCtrl::Node(HTREEITEM item) const
{
    // TVI_ROOT is a marker and not an address, so it must be exchanged for the real root node
    // before anything is read through it. The root is not in m_live, so IsItem refuses it.
    if (item == TVI_ROOT)
        return m_root.get();
    return IsItem(item) ? item : nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent,
                      insertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM insertAfter)
{
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = mask;
    // The field is writable because GetItem fills it; inserting only reads the text.
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert)
{
    // A null parent in the structure means the top level, whereas an unknown handle ends in a null
    // result.
    TreeItem* parent = insert ? Node(insert->hParent ? insert->hParent : TVI_ROOT) : nullptr;
    if (!parent)
        return nullptr;
    const HTREEITEM after = insert->hInsertAfter ? insert->hInsertAfter : TVI_LAST;
    // The order of the tests matters: the markers are ruled out first, then the handle is looked
    // up, and only then is its parent read.
    if (after != TVI_FIRST && after != TVI_LAST && after != TVI_SORT && (!IsItem(after) || after->parent != parent))
        return nullptr;

    auto item = std::make_unique<TreeItem>();
    item->parent = parent;
    // The text decides a sorted place, so it is set first.
    if (insert->item.mask & TVIF_TEXT)
        item->text = insert->item.pszText;
    TreeItem::Children& siblings = parent->children;
    // The default place is the end, which serves TVI_LAST. For TVI_SORT the search assumes
    // siblings already in text order and goes past equals: "pear" put among "Apple", "Pear" and
    // "Plum" lands just before "Plum".
    auto at = siblings.end();
    if (after == TVI_FIRST)
        at = siblings.begin();
    else if (after == TVI_SORT)
        at = std::upper_bound(siblings.begin(), siblings.end(), item, TextBefore);
    else if (after != TVI_LAST)
        at = std::next(after->self);
    // The address is taken before ownership moves into the list; the node itself does not move, so
    // the handle stays good.
    HTREEITEM handle = item.get();
    handle->self = siblings.insert(at, std::move(item));
    // Must come before SetItem, which refuses a handle that is not in m_live.
    m_live.insert(handle);

    // Works on a copy because the caller's structure is const. The text is masked out as already
    // set; a given state can still expand the item or select it, which notifies the parent window.
    TVITEM fields = insert->item;
    fields.mask &= ~TVIF_TEXT;
    fields.hItem = handle;
    SetItem(&fields);
    return handle;
}

// Takes an item and everything below it out of m_live without freeing anything. It reads the
// nodes, so it has to run before they are destroyed.
void CTreeCtrl::Forget(TreeItem* item)
{
    for (const auto& child : item->children)
        Forget(child.get());
    m_live.erase(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    TreeItem* node = Node(item);
    if (!node)
        return FALSE;
    // A selection inside what goes moves out of it first.
    bool selectionInside = false;
    // Climbs from the selected item to the root, so it also finds a selection deep below the item.
    // When the root is to be emptied, any selection counts as inside.
    for (const TreeItem* p = m_selected; p; p = p->parent)
        selectionInside = selectionInside || p == node;
    if (selectionInside) {
        HTREEITEM next = nullptr;
        // With siblings A, B and C, deleting B selects C, deleting C selects B, and deleting an
        // only child selects its parent. When everything goes, nothing is selected.
        if (node != m_root.get()) {
            next = GetNextSiblingItem(node);
            next = next ? next : GetPrevSiblingItem(node);
            next = next ? next : GetParentItem(node);
        }
        // Done while the old item still exists, so the notification can carry its state and value.
        ChangeSelection(next, TVC_UNKNOWN, false);
        // The parent, told, may have deleted the item itself.
        node = Node(item);
        if (!node)
            return TRUE;
    }
    // The root node itself must survive, so only its children go, and the whole set can be cleared
    // without a walk.
    if (node == m_root.get()) {
        m_root->children.clear();
        m_live.clear();
    } else {
        Forget(node);
        // Erasing the list element frees the node and, through ownership, its whole subtree.
        node->parent->children.erase(node->self);
    }
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return m_root->children.empty() ? nullptr : m_root->children.front().get();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const TreeItem* node = Node(item);
    return node && !node->children.empty() ? node->children.front().get() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!IsItem(item))
        return nullptr;
    // Top-level items have the root node as parent, so the parent of a live item is never null
    // here.
    const auto next = std::next(item->self);
    return next == item->parent->children.end() ? nullptr : next->get();
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    if (!IsItem(item) || item->self == item->parent->children.begin())
        return nullptr;
    return std::prev(item->self)->get();
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    // A top-level item gives null rather than the root node, which ends the upward walks in the
    // other methods.
    return IsItem(item) && item->parent != m_root.get() ? item->parent : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    if (!IsItem(item))
        return nullptr;
    // An item may be marked expanded without having children, so both are tested before going
    // down.
    if ((item->state & TVIS_EXPANDED) && !item->children.empty())
        return item->children.front().get();
    // With A expanded over its last child A1 and followed by B, the step from A1 finds no sibling,
    // climbs to A and returns B.
    for (HTREEITEM p = item; p; p = GetParentItem(p))
        if (HTREEITEM next = GetNextSiblingItem(p))
            return next;
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const
{
    HTREEITEM previous = GetPrevSiblingItem(item);
    // Without a previous sibling, the line above is the parent; an unknown handle gives null here
    // as well.
    if (!previous)
        return GetParentItem(item);
    // The last visible item below the previous sibling.
    while ((previous->state & TVIS_EXPANDED) && !previous->children.empty())
        previous = previous->children.back().get();
    return previous;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT:
    case TVGN_FIRSTVISIBLE:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(item);
    case TVGN_PARENT:
        return GetParentItem(item);
    case TVGN_CHILD:
        return GetChildItem(item);
    case TVGN_NEXTVISIBLE:
        return GetNextVisibleItem(item);
    case TVGN_PREVIOUSVISIBLE:
        return GetPrevVisibleItem(item);
    case TVGN_CARET:
        return m_selected;
    default:
        return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return IsItem(item) && !item->children.empty();
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return IsItem(item) ? item->text : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text)
{
    if (!IsItem(item))
        return FALSE;
    item->text = text;
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return IsItem(item) ? DWORD_PTR(item->data) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!IsItem(item))
        return FALSE;
    item->data = LPARAM(data);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!IsItem(item))
        return FALSE;
    image = item->image;
    selectedImage = item->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!IsItem(item))
        return FALSE;
    item->image = image;
    item->selectedImage = selectedImage;
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    return IsItem(item) ? item->state & mask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!IsItem(item))
        return FALSE;
    // Expansion and selection go through their own operations, so that a selection change
    // unselects the old item and notifies the parent.
    if (mask & TVIS_EXPANDED)
        Expand(item, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
    // Acts only on a real difference: clearing the selected bit of an item that is not selected
    // must not drop the selection of another.
    if ((mask & TVIS_SELECTED) && ((state & TVIS_SELECTED) != 0) != (item == m_selected))
        SelectItem((state & TVIS_SELECTED) ? item : nullptr);
    // From state 0, setting 0x0030 under mask 0x0030 has already expanded the item to 0x0020; the
    // mask shrinks to 0x0010 and adds bold, giving 0x0030.
    mask &= kSettableStates;
    item->state = (item->state & ~mask) | (state & mask);
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* item) const
{
    if (!item || !IsItem(item->hItem))
        return FALSE;
    const TreeItem* node = item->hItem;
    if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // Leaves room for the closing zero: with cchTextMax 4, "Branch" is copied as "Bra".
        const int count = std::min(node->text.GetLength(), item->cchTextMax - 1);
        std::memcpy(item->pszText, node->text.GetString(), size_t(count));
        item->pszText[count] = '\0';
    }
    if (item->mask & TVIF_IMAGE)
        item->iImage = node->image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node->selectedImage;
    if (item->mask & TVIF_PARAM)
        item->lParam = node->data;
    if (item->mask & TVIF_STATE)
        item->state = node->state & item->stateMask;
    // Filled in whatever the mask says, unlike the fields above.
    item->cChildren = node->children.empty() ? 0 : 1;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* item)
{
    if (!item || !IsItem(item->hItem))
        return FALSE;
    TreeItem* node = item->hItem;
    if (item->mask & TVIF_TEXT)
        node->text = item->pszText;
    if (item->mask & TVIF_IMAGE)
        node->image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE)
        node->selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM)
        node->data = item->lParam;
    if (item->mask & TVIF_STATE)
        SetItemState(node, item->state, item->stateMask);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!IsItem(item))
        return FALSE;
    // Only the low two bits choose the action, so higher flags are ignored; if both are 0 the call
    // fails.
    switch (code & 0x3) {
    case TVE_EXPAND:
        item->state |= TVIS_EXPANDED;
        break;
    case TVE_COLLAPSE:
        item->state &= ~TVIS_EXPANDED;
        break;
    case TVE_TOGGLE:
        item->state ^= TVIS_EXPANDED;
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!IsItem(item))
        return FALSE;
    // Opens the ancestors only; whether the item itself is expanded does not change.
    for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p))
        p->state |= TVIS_EXPANDED;
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    // Null passes, since it means selecting nothing; ChooseItem refuses it.
    if (item && !IsItem(item))
        return FALSE;
    return ChangeSelection(item, TVC_UNKNOWN, true);
}

BOOL CTreeCtrl::ChooseItem(HTREEITEM item, UINT action)
{
    if (!IsItem(item))
        return FALSE;
    return ChangeSelection(item, action, true);
}

BOOL CTreeCtrl::ChangeSelection(HTREEITEM item, UINT action, bool ask)
{
    // Choosing the selected item again sends no notification and does not reopen collapsed
    // ancestors.
    if (item == m_selected)
        return TRUE;
    NMTREEVIEW change;
    change.action = action;
    // Both sides are recorded before the parent is asked, and the same record serves both
    // notifications. So even in TVN_SELCHANGED the states are those from before the change.
    for (auto [side, node] : {std::pair{&change.itemOld, m_selected}, std::pair{&change.itemNew, item}}) {
        side->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        side->hItem = node;
        side->state = node ? node->state : 0;
        side->lParam = node ? node->data : 0;
    }
    if (ask && NotifyParent(*this, TVN_SELCHANGING, change.hdr) != 0)
        return FALSE;
    // The parent may have deleted items meanwhile.
    if (m_selected && IsItem(m_selected))
        m_selected->state &= ~TVIS_SELECTED;
    // If the new item was deleted while the parent was being asked, the selection becomes empty
    // instead of keeping a dead handle.
    m_selected = IsItem(item) ? item : nullptr;
    if (m_selected) {
        m_selected->state |= TVIS_SELECTED;
        EnsureVisible(m_selected);
    }
    // Sent last, so a handler that calls GetSelectedItem already sees the new selection.
    NotifyParent(*this, TVN_SELCHANGED, change.hdr);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    TreeItem* node = Node(item);
    if (!node)
        return FALSE;
    // Sorting relinks the list's nodes without moving them, so handles and the stored self
    // iterators stay valid. Only this one level is ordered.
    node->children.sort(TextBefore);
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int kind)
{
    // Gives back the list that was set before. The control keeps just the pointer and deletes
    // neither list; any kind but TVSIL_STATE means the normal images.
    return std::exchange(kind == TVSIL_STATE ? m_stateImages : m_images, images);
}

CImageList* CTreeCtrl::GetImageList(int kind) const
{
    return kind == TVSIL_STATE ? m_stateImages : m_images;
}

LRESULT CTreeCtrl::OnKeyDown(WPARAM key, LPARAM)
{
    // Stays null when there is nowhere to go, such as VK_DOWN on the last visible item, and the
    // selection then stays put.
    HTREEITEM target = nullptr;
    switch (key) {
    case VK_DOWN:
        target = m_selected ? GetNextVisibleItem(m_selected) : GetRootItem();
        break;
    case VK_UP:
        target = m_selected ? GetPrevVisibleItem(m_selected) : GetRootItem();
        break;
    case VK_HOME:
        target = GetRootItem();
        break;
    case VK_END:
        // Steps through every visible item, and the last one reached becomes the target.
        for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item))
            target = item;
        break;
    case VK_RIGHT:
        // Opens a closed item, else goes to its first child.
        if (m_selected && ItemHasChildren(m_selected) && !(m_selected->state & TVIS_EXPANDED))
            Expand(m_selected, TVE_EXPAND);
        else
            target = GetChildItem(m_selected);
        break;
    case VK_LEFT:
        // Closes an open item, else goes to its parent.
        if (m_selected && (m_selected->state & TVIS_EXPANDED))
            Expand(m_selected, TVE_COLLAPSE);
        else
            target = GetParentItem(m_selected);
        break;
    default:
        break;
    }
    if (target)
        ChangeSelection(target, TVC_BYKEYBOARD, true);
    return 0;
}
