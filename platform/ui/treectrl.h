// CTreeCtrl: a tree of items, each with a text, images, a value and a state, under a parent
// (the invisible root for the top level). An item's handle stays valid until the item is
// deleted; a handle that names no item of the tree is refused. Only items whose ancestors are
// all expanded are visible. One item at most is selected: the program selects with SelectItem,
// the user with the arrow keys; either way the parent is asked with TVN_SELCHANGING (a non-zero
// answer keeps the selection) and told with TVN_SELCHANGED. Deleting the selected item moves the
// selection to its next sibling, else its previous one, else its parent, and tells the parent
// too (without asking).
#pragma once

#include "wnd.h"

#include <memory>
#include <unordered_set>
#include <vector>

class CImageList;

struct TreeItem;
using HTREEITEM = TreeItem*;

// Where InsertItem puts an item: the root as parent, and before all, after all, or in order of
// the texts among the siblings (without regard to case, after its equals).
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(-0x10000);
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(-0x0FFFF);
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(-0x0FFFE);
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(-0x0FFFD);

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

// Item states.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;

// TVITEM fields given.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;

// GetNextItem's relations.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_CARET = 0x0009;

// Expand's actions.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

// How a selection changed (NMTREEVIEW action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Notifications (WM_NOTIFY, an NMTREEVIEW).
constexpr UINT TVN_SELCHANGING = UINT(-401);
constexpr UINT TVN_SELCHANGED = UINT(-402);

// The image lists of SetImageList.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;  // GetItem copies at most cchTextMax - 1 bytes here
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
using LPTVITEM = TVITEM*;

struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = TVC_UNKNOWN;
    TVITEM itemOld;  // handle, state and value of the item losing the selection
    TVITEM itemNew;  // and of the item gaining it (null handles for none)
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // An empty tree.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Inserting under a parent that is no item, or after an item that is no sibling there, gives
    // null.
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM parent, HTREEITEM insertAfter);
    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
    // The item with all below it; TVI_ROOT deletes every item.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return UINT(m_live.size()); }

    // Walks; each gives null where there is no such item.
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const { return m_selected; }
    HTREEITEM GetFirstVisibleItem() const { return GetRootItem(); }
    // In the order shown: down into expanded items, then on to the next sibling of the item or
    // of its nearest ancestor that has one.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    // Selected and expanded follow SelectItem and Expand, which set them.
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL GetItem(TVITEM* item) const;
    BOOL SetItem(TVITEM* item);

    BOOL Expand(HTREEITEM item, UINT code);
    // Expands every ancestor.
    BOOL EnsureVisible(HTREEITEM item);
    // Selects the item (null: none), which becomes visible; FALSE for an item that is not there
    // or a change the parent refused.
    BOOL SelectItem(HTREEITEM item);
    // Selects the item as the user does with the mouse or the keys (TVC_BYMOUSE, TVC_BYKEYBOARD),
    // asking and telling the parent; FALSE for an item that is not there or a change refused.
    BOOL ChooseItem(HTREEITEM item, UINT action);
    // Orders the children (TVI_ROOT: the top level) by their texts without regard to case.
    BOOL SortChildren(HTREEITEM item);

    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;

private:
    LRESULT OnKeyDown(WPARAM key, LPARAM);

    bool IsItem(HTREEITEM item) const { return item && m_live.count(item) != 0; }
    // The item, the root for TVI_ROOT, null for anything else.
    TreeItem* Node(HTREEITEM item) const;
    // Moves the selection, asking the parent first unless told not to.
    BOOL ChangeSelection(HTREEITEM item, UINT action, bool ask);
    void Forget(TreeItem* item);

    std::unique_ptr<TreeItem> m_root;
    std::unordered_set<const TreeItem*> m_live;
    HTREEITEM m_selected = nullptr;
    CImageList* m_images = nullptr;
    CImageList* m_stateImages = nullptr;

    DECLARE_MESSAGE_MAP()
};
