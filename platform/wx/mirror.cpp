/*
 * Keeps toolkit windows in step with the program's window tree and carries the user's actions back
 * to the tree. Sync walks the top-level windows and their children, makes or remakes what is
 * needed through SyncWindow and Make, copies the state over in Apply, and then drops the entries
 * the walk did not reach. The handlers bound in Make go the other way: they call the tree's input
 * functions or post messages, and the outcome shows at the next Sync. While m_syncing is set,
 * control handlers ignore events, so the pass's own changes are not taken for the user's.
 */
#include "mirror.h"

#include "toolkittext.h"

#include "cursorimage.h"
#include "desktopdialogs.h"
#include "dialoglook.h"
#include "docksite.h"
#include "input.h"
#include "mditabstrip.h"
#include "modaldialogs.h"
#include "painted.h"
#include "reportlistwindow.h"
#include "spinarrows.h"
#include "tabwindow.h"
#include "toolbarwindow.h"
#include "treewindow.h"
#include "platform/core/exceptions.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menu.h"
#include "platform/ui/menubar.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/slider.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/userinput.h"

#include <wx/spinbutt.h>
#include <wx/statbox.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

// The kind picks the toolkit control in Make and what is copied in Apply; SyncWindow remakes a
// window whose kind has changed.
enum class MirrorKind {
    Frame,
    Dialog,
    Painted,
    MdiClient,
    DockPane,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    Static,
    ComboBox,
    ListBox,
    Slider,
    Spin,
    Progress,
    ToolBar,
    StatusBar,
    MenuBar,
    ReportList,
    Tree,
    Tab,
};

// What ties a tree window to its toolkit window. The maps hold entries by pointer, so the address
// that handlers and child entries keep stays good while the maps grow; Drop and Forget delete
// them.
struct MirrorEntry {
    CWnd* window = nullptr;
    MirrorKind kind = MirrorKind::Painted;
    MirrorEntry* parent = nullptr;
    wxWindow* toolkit = nullptr;  // the frame or dialog of a top-level window
    wxWindow* container = nullptr;  // where the children go
    // The number of the last pass that reached the window; RemoveUnseen drops entries that carry
    // an older one.
    unsigned pass = 0;
    CString text;  // as last applied or read back
    // A signature compared with a freshly built one, so that a control is filled again only on a
    // change. For a status bar it is the pane widths: panes of 200 and 80 give "200,80,".
    std::string items;  // the items, tools or menu as last applied
    std::map<wxMenu*, HMENU> menus;  // the menu bar's menus and the tree's
    std::vector<UINT> commands;  // the command of the menu bar's item with toolkit id n + 1
    MdiTabStrip* tabs = nullptr;  // the MDI client's row of tabs
    std::string making;  // what the toolkit window was made from (MakingOf)
    // A radio button's hidden partner in a group of two: the toolkit unchecks a radio button only
    // by checking another of its group.
    wxRadioButton* unchecked = nullptr;
};

namespace {

// What the user did reaches the tree through its input functions (RunRefusable). What the input
// started (a dialog that OK ended, whose loop must end; messages it posted) is finished in the
// next idle round, which the toolkit need not hold without a further event: it is asked for, or
// an OK click would wait for the next click or key to take effect.
void Forward(const std::function<void()>& input)
{
    RunRefusable(input);
    wxWakeUpIdle();
}

// The first test that fits decides, so the order matters: top-level windows come before the
// controls, and the MDI client is known by its place in its frame and not by its class. A dialog
// with WS_CHILD inside a parent is not a top-level window and goes through the later tests.
MirrorKind KindOf(CWnd* window)
{
    const DWORD style = window->GetStyle();
    if (dynamic_cast<CDialog*>(window) && !(style & WS_CHILD))
        return MirrorKind::Dialog;
    if (!window->GetParent())
        return MirrorKind::Frame;
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(window->GetParent()); frame && frame->GetMDIClient() == window)
        return MirrorKind::MdiClient;
    if (dynamic_cast<CButton*>(window)) {
        // The button type is a number in the low bits and not a set of flags, so it is masked out
        // and compared as a whole.
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return MirrorKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return MirrorKind::RadioButton;
        case BS_GROUPBOX:
            return MirrorKind::GroupBox;
        default:
            return MirrorKind::PushButton;
        }
    }
    if (dynamic_cast<CEdit*>(window))
        return MirrorKind::Edit;
    // A static of a class of its own (a chart, the distance histogram) paints itself.
    if (dynamic_cast<CStatic*>(window))
        return typeid(*window) == typeid(CStatic) ? MirrorKind::Static : MirrorKind::Painted;
    if (dynamic_cast<CComboBox*>(window))
        return MirrorKind::ComboBox;
    // An owner-drawn list box gets its look from the program's drawing code, which the toolkit's
    // list cannot run, so its picture is shown instead.
    if (dynamic_cast<CListBox*>(window))
        return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE) ? MirrorKind::Painted : MirrorKind::ListBox;
    // A report list that draws its own rows gets a control; the icon, small icon and list views
    // and owner-drawn reports are shown as pictures.
    if (dynamic_cast<CListCtrl*>(window))
        return (style & LVS_TYPEMASK) == LVS_REPORT && !(style & LVS_OWNERDRAWFIXED) ? MirrorKind::ReportList
                                                                                     : MirrorKind::Painted;
    if (dynamic_cast<CTreeCtrl*>(window))
        return MirrorKind::Tree;
    if (dynamic_cast<CTabCtrl*>(window))
        return MirrorKind::Tab;
    if (dynamic_cast<CSliderCtrl*>(window))
        return MirrorKind::Slider;
    if (dynamic_cast<CSpinButtonCtrl*>(window))
        return MirrorKind::Spin;
    if (dynamic_cast<CProgressCtrl*>(window))
        return MirrorKind::Progress;
    if (dynamic_cast<CMFCToolBar*>(window))
        return MirrorKind::ToolBar;
    if (dynamic_cast<CMFCStatusBar*>(window))
        return MirrorKind::StatusBar;
    if (dynamic_cast<CMFCMenuBar*>(window))
        return MirrorKind::MenuBar;
    // A dockable pane counts as one only directly inside a frame; under another parent it falls
    // through to Painted.
    if (dynamic_cast<CDockablePane*>(window) && dynamic_cast<CFrameWnd*>(window->GetParent()))
        return MirrorKind::DockPane;
    return MirrorKind::Painted;
}

// What the toolkit's own control for a common control is made from besides the kind: the style
// (but the states the backend applies as they change) and the font. Other windows follow their
// tree window as it changes.
std::string MakingOf(CWnd* window)
{
    switch (KindOf(window)) {
    case MirrorKind::PushButton:
    case MirrorKind::CheckBox:
    case MirrorKind::RadioButton:
    case MirrorKind::GroupBox:
    case MirrorKind::Edit:
    case MirrorKind::Static:
    case MirrorKind::ComboBox:
    case MirrorKind::ListBox:
    case MirrorKind::Slider:
    case MirrorKind::Spin:
    case MirrorKind::Progress:
        break;
    default:
        return {};
    }
    // Visibility and enabling are left out because Apply follows them in place; with them in the
    // string, hiding a control would destroy it and make it again.
    std::string making = std::to_string(window->GetStyle() & ~(WS_VISIBLE | WS_DISABLED));
    LOGFONTA font{};
    // Make is where a control gets its font, so a new font must change this string: a height going
    // from -11 to -13 has SyncWindow remake the control. A window without a font is described by
    // its style alone.
    if (window->GetFont() && window->GetFont()->GetLogFont(&font))
        making += ' ' + std::string(font.lfFaceName) + ' ' + std::to_string(font.lfHeight) + ' ' +
                  std::to_string(font.lfWeight) + ' ' + std::to_string(font.lfItalic) + ' ' +
                  std::to_string(font.lfCharSet);
    return making;
}

// The window's rectangle in its parent's client coordinates (the screen's for a top-level one).
CRect PlaceOf(const CWnd* window)
{
    // With the parent's client origin at (100, 50) on the screen, a window at (110, 75) gets the
    // place (10, 25).
    CRect rect;
    window->GetWindowRect(&rect);
    if (const CWnd* parent = window->GetParent()) {
        CPoint origin(0, 0);
        parent->ClientToScreen(&origin);
        rect.OffsetRect(-origin.x, -origin.y);
    }
    return rect;
}

// Whether the window is shown: an MDI child only while it is the active tab.
bool ShownInTree(CWnd* window)
{
    if (!(window->GetStyle() & WS_VISIBLE))
        return false;
    // When the main window is not an MDI frame, there is no active tab to ask about and the
    // visible style decides alone.
    if (auto* child = dynamic_cast<CMDIChildWnd*>(window))
        if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()))
            return main->MDIGetActive() == child;
    return true;
}

// Describes a menu's structure for comparison: an item 101 titled Open gives "101:0:Open;", and a
// sub-menu follows its item in brackets. Checked and greyed flags are left out, since
// ApplyMenuStates changes those without a rebuild.
std::string MenuSignature(HMENU menu)
{
    std::string signature;
    if (!menu)
        return signature;
    for (const MenuData::Item& item : menu->items) {
        signature += std::to_string(item.id) + ':' + std::to_string(item.flags & (MF_POPUP | MF_SEPARATOR)) + ':' +
                     std::string(item.text.GetString()) + ';';
        if (item.popup)
            signature += '[' + MenuSignature(item.popup) + ']';
    }
    return signature;
}

// The tree's menu as a toolkit menu; every sub-menu is listed with the tree's menu it shows. The
// toolkit takes item ids below 0x7FFF only, and the program's commands reach up to 0xFFFF: the
// items are numbered from 1, and commands[n] is the command of item n + 1.
wxMenu* BuildMenu(HMENU menu, std::map<wxMenu*, HMENU>& menus, std::vector<UINT>& commands)
{
    auto* built = new wxMenu;
    // Listed before its items, so the wxEVT_MENU_OPEN handler can get from the toolkit menu to the
    // tree's and have it updated.
    menus[built] = menu;
    for (const MenuData::Item& item : menu->items) {
        if (item.flags & MF_SEPARATOR)
            built->AppendSeparator();
        else if (item.popup)
            built->AppendSubMenu(BuildMenu(item.popup, menus, commands), ToolkitText(item.text));
        else {
            // The push comes first, so the size after it is the item's id: the first command lands
            // in commands[0] and its item gets id 1. Sub-menus share the vector, so ids stay
            // unique across the whole bar.
            commands.push_back(item.id);
            // Made checkable whatever its present state, because ApplyMenuStates calls Check on it
            // and the toolkit accepts that for checkable items only.
            built->Append(int(commands.size()), ToolkitText(item.text), wxEmptyString, wxITEM_CHECK);
        }
    }
    return built;
}

// The states the update handlers gave the menu's items.
void ApplyMenuStates(wxMenu* built, HMENU menu)
{
    const wxMenuItemList& items = built->GetMenuItems();
    size_t index = 0;
    for (wxMenuItemList::compatibility_iterator node = items.GetFirst(); node && index < menu->items.size();
         node = node->GetNext(), ++index) {
        // Items are paired by position. This holds because BuildMenu appends one toolkit item for
        // each tree item, separators and sub-menus included; leaving one out there would shift the
        // states here.
        const MenuData::Item& item = menu->items[index];
        wxMenuItem* shown = node->GetData();
        if (shown->IsSeparator() || item.popup)
            continue;
        // Either flag makes the item unavailable, since the toolkit has a single disabled state
        // for both.
        shown->Enable((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        shown->Check((item.flags & MF_CHECKED) != 0);
    }
}

// The items of a list or combo box, set again when they changed.
void ApplyItems(MirrorEntry& entry, wxItemContainer& shown, int count, const std::function<void(int, CString&)>& text)
{
    std::string signature;
    wxArrayString strings;
    for (int i = 0; i < count; ++i) {
        CString item;
        text(i, item);
        // The line end keeps neighbours apart: "ab" and "c" give another signature than "a" and
        // "bc".
        signature += std::string(item.GetString()) + '\n';
        strings.Add(ToolkitText(item));
    }
    // Set replaces the strings and loses the selection, so it is kept for real changes; the
    // callers put the selection or the field's text back afterwards.
    if (signature != entry.items) {
        shown.Set(strings);
        entry.items = signature;
    }
}

// The window paints what became invalid (a list control draws its items) and its image is shown.
void ShowPainting(CWnd* window, PaintedWindow* shown, bool resized)
{
    // After a change of size the old picture no longer fits, so the whole window is marked for
    // painting and not just what the tree had invalidated.
    if (resized)
        window->Invalidate();
    // While the program holds back redrawing, the last picture stays up, so a half-filled window
    // is not shown.
    if (window->IsRedrawSuspended())
        return;
    CRect update;
    if (auto* list = dynamic_cast<CListCtrl*>(window)) {
        CDC* dc = window->GetDC();
        list->DrawItems(*dc);
        window->ReleaseDC(dc);
    } else if (auto* box = dynamic_cast<CListBox*>(window)) {
        CDC* dc = window->GetDC();
        box->DrawItems(*dc);
        window->ReleaseDC(dc);
    } else if (window->GetUpdateRect(&update)) {
        window->UpdateWindow();
    }
    // The picture is taken from the window's own DC after the drawing above. The shared pointer
    // keeps the bitmap alive once the DC is released; without a bitmap the earlier picture stays.
    CDC* dc = window->GetDC();
    const std::shared_ptr<BitmapData> image = dc->DrawingBitmap();
    window->ReleaseDC(dc);
    if (image)
        shown->ShowImage(*image);
}

}  // namespace

wxWindow* ActiveToolkitWindow()
{
    // The toolkit's active window is the one with the focus, which may be a view that a message
    // served inside a pop-up's or a box's own loop destroys; its frame outlives that loop.
    if (wxWindow* active = wxGetTopLevelParent(wxGetActiveWindow()))
        return active;
    // With no active toolkit window the main window's counterpart is used. The result is null when
    // there is no main window or it has no entry yet, so callers must allow for that.
    CWnd* main = AfxGetMainWnd();
    return main ? WindowMirror::Get().Find(main) : nullptr;
}

// Runs an action that the program may refuse by throwing one of two exceptions. A refusal ends the
// action where it was thrown and is dropped here; other exceptions go on to the caller.
void RunRefusable(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CInvalidArgException&) {
    } catch (const CUserException&) {
    }
}

// The one mirror, made at the first call. Handlers come here for it when they ask whether a pass
// is running.
WindowMirror& WindowMirror::Get()
{
    static WindowMirror mirror;
    return mirror;
}

// The pointer serves as a map key and is not followed, so a window already destroyed can be looked
// up too. Null means that the window has no entry.
wxWindow* WindowMirror::Find(const CWnd* window) const
{
    const auto it = m_entries.find(window);
    return it == m_entries.end() ? nullptr : it->second->toolkit;
}

CWnd* WindowMirror::TreeWindowOf(const wxWindow* window) const
{
    // Climbs from a toolkit window to the nearest one with an entry, so a part inside a compound
    // control leads to the control's tree window. If that tree window is gone the answer is null
    // and not an ancestor.
    for (; window; window = window->GetParent()) {
        const auto it = m_byToolkit.find(window);
        if (it != m_byToolkit.end())
            return IsWindow(it->second->window) ? it->second->window : nullptr;
    }
    return nullptr;
}

void WindowMirror::Sync()
{
    // A call made from inside a pass returns at once: a nested walk would add and erase entries
    // under the outer one.
    if (m_syncing)
        return;
    m_syncing = true;
    // The new number marks what this pass reaches; entries still carrying an older one after the
    // walk belong to windows that are gone or hidden at the top level.
    ++m_pass;
    // A file, colour or font dialog is shown as the desktop's own instead (desktopdialogs.h).
    for (HWND window : msgqueue::OwnWindows())
        if (!window->GetParent() && window->IsWindowVisible() && !ShownByDesktop(window))
            SyncWindow(window, nullptr);
    // This waits for the whole walk, since until then an entry not yet reached looks like one that
    // is gone. The focus comes after it, so that it is looked up among the entries that remain.
    RemoveUnseen();
    ApplyFocus();
    ApplyCursor();
    m_syncing = false;
}

void WindowMirror::SyncWindow(CWnd* window, MirrorEntry* parent)
{
    auto it = m_entries.find(window);
    // A handle is an address a new window may get: a window of another kind, or one that asks for
    // a toolkit window made otherwise, is made anew.
    if (it != m_entries.end() && (it->second->kind != KindOf(window) || it->second->parent != parent ||
                                  it->second->making != MakingOf(window))) {
        // Drop takes the entries of the children along and makes the iterator invalid. The walk
        // below makes the children again inside the new window.
        Drop(it->second);
        it = m_entries.end();
    }
    // A window gets its toolkit window when it is first shown, and until then its children are not
    // visited either. Once made, a child window that hides keeps its control and Apply hides it,
    // while a hidden top-level window is skipped by Sync and so dropped.
    if (it == m_entries.end() && !ShownInTree(window))
        return;
    MirrorEntry& entry = it != m_entries.end() ? *it->second : Make(window, parent);
    entry.pass = m_pass;
    Apply(entry);
    // Parents come first, because a child's control is made inside the container of its parent's
    // entry.
    for (CWnd* child : window->Children())
        SyncWindow(child, &entry);
}

// Makes the toolkit window, binds its handlers and enters it in both maps; the window must have no
// entry yet. Handlers keep the tree window's pointer and ask IsWindow before using it, as a
// toolkit event can come after the tree has destroyed the window. SyncWindow calls Apply right
// afterwards, so place and state need not be final here.
MirrorEntry& WindowMirror::Make(CWnd* window, MirrorEntry* parent)
{
    auto* entry = new MirrorEntry;
    entry->window = window;
    entry->kind = KindOf(window);
    entry->parent = parent;
    entry->making = MakingOf(window);
    wxWindow* into = parent ? parent->container : nullptr;
    const CRect place = PlaceOf(window);
    const wxPoint at(place.left, place.top);
    // An empty rectangle becomes 1 by 1, since the toolkit reads -1 as a request for its default
    // size.
    const wxSize size(std::max(place.Width(), 1), std::max(place.Height(), 1));
    const DWORD style = window->GetStyle();
    window->GetWindowText(entry->text);
    const wxString text = ToolkitText(entry->text);
    CWnd* tree = window;
    // Wraps an input action as an event handler. The input functions address a control by its
    // parent and id, so a window without a parent is ignored, as are events that arrive during a
    // pass.
    auto input = [tree](const std::function<void(CWnd & parent, int id)>& act) {
        return [tree, act](wxCommandEvent& event) {
            event.Skip();
            if (WindowMirror::Get().Syncing() || !IsWindow(tree) || !tree->GetParent())
                return;
            Forward([&] { act(*tree->GetParent(), tree->GetDlgCtrlID()); });
        };
    };
    // Typing in an edit or a combo box's field types into the tree's control.
    const auto typing = [entry, tree](wxCommandEvent& event) {
        event.Skip();
        if (WindowMirror::Get().Syncing() || !IsWindow(tree) || !tree->GetParent())
            return;
        const CString typed = TreeText(event.GetString());
        Forward([&] { TypeText(*tree->GetParent(), tree->GetDlgCtrlID(), typed); });
        // Records the tree's text as already applied. Otherwise the next Apply would take the
        // typing for a change by the program and set the edit's text again, which moves the caret.
        tree->GetWindowText(entry->text);
    };
    switch (entry->kind) {
    case MirrorKind::Frame:
    case MirrorKind::Dialog: {
        wxTopLevelWindow* top = nullptr;
        if (entry->kind == MirrorKind::Frame)
            top = new wxFrame(nullptr, wxID_ANY, text, at, wxDefaultSize);
        else
            top = new wxDialog(nullptr, wxID_ANY, text, at, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        // A frame's client area shows what the window paints; a dialog's is the desktop's.
        wxWindow* client = entry->kind == MirrorKind::Frame ? static_cast<wxWindow*>(new PaintedWindow(top, window))
                                                            : new wxPanel(top, wxID_ANY, wxDefaultPosition, size);
        // The dialog was laid out for compact controls.
        if (entry->kind == MirrorKind::Dialog)
            UseDialogLook(client);
        client->SetClientSize(size);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(client, 1, wxEXPAND);
        top->SetSizer(sizer);
        // The tree's width and height stand for the client area: a window of 800 by 600 in the
        // tree gets 800 by 600 inside, with the desktop's title bar and border around it.
        top->SetClientSize(size);
        top->Bind(wxEVT_CLOSE_WINDOW, [tree](wxCloseEvent& event) {
            // The tree decides: a frame asks to save, a dialog cancels.
            event.Veto();
            // The request is posted and not sent, so the closing runs from the message queue and
            // not inside the toolkit's close event.
            if (IsWindow(tree))
                ::PostMessage(tree, dynamic_cast<CDialog*>(tree) ? WM_COMMAND : WM_CLOSE,
                              dynamic_cast<CDialog*>(tree) ? WPARAM(IDCANCEL) : 0, 0);
        });
        top->Bind(wxEVT_SIZE, [this, tree, top](wxSizeEvent& event) {
            event.Skip();
            // A size event caused by ApplyTopLevel arrives while the pass runs and must not go
            // back to the tree as if the user had dragged the border.
            if (m_syncing || !IsWindow(tree))
                return;
            const wxSize client = top->GetClientSize();
            CRect rect;
            tree->GetWindowRect(&rect);
            if (client.x != rect.Width() || client.y != rect.Height())
                tree->MoveWindow(rect.left, rect.top, client.x, client.y);
        });
        top->Bind(wxEVT_MOVE, [this, tree, top](wxMoveEvent& event) {
            event.Skip();
            if (m_syncing || !IsWindow(tree))
                return;
            // The position is that of the outer window while the size is that of the client area;
            // ApplyTopLevel pairs them in the same way. Mixing the two would make the window creep
            // at every pass.
            const wxPoint at = top->GetPosition();
            CRect rect;
            tree->GetWindowRect(&rect);
            if (at.x != rect.left || at.y != rect.top)
                tree->MoveWindow(at.x, at.y, rect.Width(), rect.Height());
        });
        top->Bind(wxEVT_DROP_FILES, [tree](wxDropFilesEvent& event) {
            if (!IsWindow(tree))
                return;
            std::vector<CString> files;
            for (int i = 0; i < event.GetNumberOfFiles(); ++i)
                files.push_back(TreeText(event.GetFiles()[i]));
            DropFiles(tree, files, POINT{event.GetPosition().x, event.GetPosition().y});
        });
        top->Bind(wxEVT_CHAR_HOOK, &ForwardKey);
        if (entry->kind == MirrorKind::Frame)
            top->Bind(wxEVT_MENU_OPEN, [entry](wxMenuEvent& event) {
                // A menu that is not in the entry's map is not one of the bar's and is left alone.
                // For one that is, the message is sent and not posted, because the handlers must
                // have set the flags before ApplyMenuStates reads them.
                const auto it = entry->menus.find(event.GetMenu());
                if (it == entry->menus.end() || !IsWindow(entry->window))
                    return;
                // The update handlers run as the menu opens.
                entry->window->SendMessage(WM_INITMENUPOPUP, WPARAM(it->second), 0);
                ApplyMenuStates(it->first, it->second);
            });
        top->Bind(wxEVT_MENU, [tree, entry](wxCommandEvent& event) {
            // Undoes the numbering of BuildMenu: item 3 posts the command in commands[2]. Ids
            // outside the list are ignored.
            const int item = event.GetId();
            if (IsWindow(tree) && item >= 1 && size_t(item) <= entry->commands.size())
                ::PostMessage(tree, WM_COMMAND, WPARAM(entry->commands[size_t(item) - 1]), 0);
        });
        entry->toolkit = top;
        entry->container = client;
        break;
    }
    case MirrorKind::Painted:
        entry->toolkit = new PaintedWindow(into, window);
        break;
    case MirrorKind::PushButton:
        entry->toolkit = new wxButton(into, wxID_ANY, text, at, size);
        entry->toolkit->Bind(wxEVT_BUTTON, input([](CWnd& p, int id) { ClickButton(p, id); }));
        break;
    case MirrorKind::CheckBox: {
        const DWORD type = style & BS_TYPEMASK;
        // The third state is allowed for showing it, not for the user's click to choose: the tree
        // works out the state after a click and Apply sets it from GetCheck.
        const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
        entry->toolkit = new wxCheckBox(into, wxID_ANY, text, at, size, three ? wxCHK_3STATE : wxCHK_2STATE);
        entry->toolkit->Bind(wxEVT_CHECKBOX, input([](CWnd& p, int id) { ClickButton(p, id); }));
        break;
    }
    case MirrorKind::RadioButton:
        // The tree keeps the groups; each toolkit button stands in a group of its own with its
        // hidden partner.
        entry->toolkit = new wxRadioButton(into, wxID_ANY, text, at, size, wxRB_GROUP);
        entry->unchecked = new wxRadioButton(into, wxID_ANY, wxEmptyString, at, wxSize(1, 1));
        entry->unchecked->Hide();
        entry->toolkit->Bind(wxEVT_RADIOBUTTON, input([](CWnd& p, int id) { ClickButton(p, id); }));
        break;
    case MirrorKind::GroupBox:
        entry->toolkit = new wxStaticBox(into, wxID_ANY, text, at, size);
        break;
    case MirrorKind::Edit: {
        long flags = 0;
        // Both flags come from the style, which is part of MakingOf, so an edit that becomes
        // read-only later is remade and passes here again.
        if (style & ES_MULTILINE)
            flags |= wxTE_MULTILINE;
        if (style & ES_READONLY)
            flags |= wxTE_READONLY;
        entry->toolkit = new wxTextCtrl(into, wxID_ANY, text, at, size, flags);
        entry->toolkit->Bind(wxEVT_TEXT, typing);
        break;
    }
    case MirrorKind::Static: {
        // Without this flag a new label would resize the control to its text and undo the size the
        // tree gave it.
        long flags = wxST_NO_AUTORESIZE;
        if ((style & 0x3) == SS_CENTER)
            flags |= wxALIGN_CENTRE_HORIZONTAL;
        else if ((style & 0x3) == SS_RIGHT)
            flags |= wxALIGN_RIGHT;
        entry->toolkit = new wxStaticText(into, wxID_ANY, text, at, size, flags);
        break;
    }
    case MirrorKind::ComboBox: {
        const DWORD type = style & 0x3;
        if (type == CBS_DROPDOWNLIST)
            entry->toolkit = new wxChoice(into, wxID_ANY, at, size);
        else
            entry->toolkit = new wxComboBox(into, wxID_ANY, text, at, size);
        // The same action serves both events, since a choice sends one and a combo box the other.
        // The call goes through the item container because a combo box has a GetSelection for its
        // field's text as well, and the index of the item is wanted.
        const auto choose = input([entry](CWnd& p, int id) {
            ChooseItem(
                p, id,
                static_cast<wxItemContainer*>(dynamic_cast<wxControlWithItems*>(entry->toolkit))->GetSelection());
        });
        entry->toolkit->Bind(wxEVT_CHOICE, choose);
        entry->toolkit->Bind(wxEVT_COMBOBOX, choose);
        if (type != CBS_DROPDOWNLIST)
            entry->toolkit->Bind(wxEVT_TEXT, typing);
        break;
    }
    case MirrorKind::ListBox: {
        // Both of the tree's styles for several selections become the toolkit's extended one.
        const bool several = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        entry->toolkit = new wxListBox(into, wxID_ANY, at, size, 0, nullptr, several ? wxLB_EXTENDED : wxLB_SINGLE);
        entry->toolkit->Bind(wxEVT_LISTBOX, input([entry, several](CWnd& p, int id) {
                                 auto* list = static_cast<wxListBox*>(entry->toolkit);
                                 if (!several) {
                                     ChooseItem(p, id, list->GetSelection());
                                     return;
                                 }
                                 // With several selections the event speaks of one item, so the
                                 // whole set is read from the list and handed over, deselected
                                 // items being those left out.
                                 wxArrayInt chosen;
                                 list->GetSelections(chosen);
                                 ChooseItems(p, id, std::vector<int>(chosen.begin(), chosen.end()));
                             }));
        break;
    }
    case MirrorKind::Slider: {
        auto* slider = static_cast<CSliderCtrl*>(window);
        // The toolkit wants the maximum above the minimum, so an empty range of 0 to 0 becomes 0
        // to 1. Apply raises the maximum by the same rule; with another one it would set the range
        // anew at each pass.
        entry->toolkit = new wxSlider(into, wxID_ANY, slider->GetPos(), slider->GetRangeMin(),
                                      std::max(slider->GetRangeMax(), slider->GetRangeMin() + 1), at, size,
                                      style & TBS_VERT ? wxSL_VERTICAL : wxSL_HORIZONTAL);
        entry->toolkit->Bind(wxEVT_SLIDER, [entry, tree](wxCommandEvent&) {
            if (WindowMirror::Get().Syncing() || !IsWindow(tree))
                return;
            DragSlider(*static_cast<CSliderCtrl*>(tree), static_cast<wxSlider*>(entry->toolkit)->GetValue());
        });
        break;
    }
    case MirrorKind::Spin: {
        const bool horizontal = (style & UDS_HORZ) != 0;
        const auto step = [tree, horizontal](bool up) {
            if (!IsWindow(tree))
                return;
            // An arrow is pressed as the user's mouse presses it: on its half of the control.
            CRect client;
            tree->GetClientRect(&client);
            // On a horizontal control 40 wide and 20 high, up presses at (30, 10) and down at (10,
            // 10). On a vertical one 20 wide and 40 high, up presses at (10, 10) and down at (10,
            // 30).
            const CPoint point = horizontal ? CPoint(up ? client.right * 3 / 4 : client.right / 4, client.bottom / 2)
                                            : CPoint(client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
            SendMouseMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
            // The press runs the program's handlers, which may destroy the control before its
            // release.
            if (IsWindow(tree))
                SendMouseMessage(tree, WM_LBUTTONUP, 0, point);
        };
        entry->toolkit = new SpinArrows(into, at, size, horizontal, step);
        break;
    }
    case MirrorKind::Progress:
        // The range of 100 is for the start; Apply sets the tree's.
        entry->toolkit = new wxGauge(into, wxID_ANY, 100, at, size);
        break;
    case MirrorKind::DockPane:
        entry->toolkit = DockSite::Of(into, static_cast<CFrameWnd*>(window->GetParent()))
                             .AddPane(static_cast<CDockablePane*>(window));
        break;
    case MirrorKind::MdiClient:
        entry->toolkit = new PaintedWindow(into, window);
        // The strip is a child of the client's toolkit window and is destroyed with it; the entry
        // merely points to it.
        entry->tabs = new MdiTabStrip(entry->toolkit, static_cast<CMDIFrameWnd*>(window->GetParent()));
        break;
    case MirrorKind::ToolBar:
        entry->toolkit = new ToolBarWindow(into, static_cast<CMFCToolBar*>(window));
        break;
    case MirrorKind::MenuBar:
        entry->toolkit = new wxPanel(into, wxID_ANY, at, size);
        // The sizer stays empty until Apply adds a button for each title of the menu.
        entry->toolkit->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        break;
    case MirrorKind::StatusBar:
        entry->toolkit =
            new wxStatusBar(into, wxID_ANY, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE);
        break;
    case MirrorKind::ReportList:
        entry->toolkit = new ReportListWindow(into, static_cast<CListCtrl*>(window), at, size);
        break;
    case MirrorKind::Tree:
        entry->toolkit = new TreeWindow(into, static_cast<CTreeCtrl*>(window), at, size);
        break;
    case MirrorKind::Tab:
        entry->toolkit = new TabWindow(into, static_cast<CTabCtrl*>(window), at, size);
        break;
    }
    // Frames and dialogs have set their inner client window above; for the other kinds, children
    // go straight into the control itself.
    if (!entry->container)
        entry->container = entry->toolkit;
    // A control writes in the tree's font, through the font map, so that its text takes the room
    // the tree measured for it.
    const bool control = entry->kind != MirrorKind::Frame && entry->kind != MirrorKind::Dialog &&
                         entry->kind != MirrorKind::Painted && entry->kind != MirrorKind::MdiClient &&
                         entry->kind != MirrorKind::DockPane;
    LOGFONTA font{};
    if (control && window->GetFont() && window->GetFont()->GetLogFont(&font)) {
        entry->toolkit->SetFont(ToolkitFont(font));
        // A field of several lines given a font scrolls to its text's end: it shows its start
        // again, as it did before.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(entry->toolkit); edit && edit->IsMultiLine()) {
            edit->SetInsertionPoint(0);
            edit->ShowPosition(0);
        }
    }
    const bool button = entry->kind == MirrorKind::PushButton || entry->kind == MirrorKind::CheckBox ||
                        entry->kind == MirrorKind::RadioButton;
    if (button && (style & BS_MULTILINE))
        WrapButtonText(entry->toolkit);
    if (control)
        entry->toolkit->Bind(wxEVT_SET_FOCUS, [tree](wxFocusEvent& event) {
            event.Skip();
            // Clicking or tabbing into a control moves the tree's focus as well. The focus that
            // ApplyFocus sets falls within a pass and is not echoed, and a control that already
            // has the tree's focus needs no second notice.
            if (!WindowMirror::Get().Syncing() && IsWindow(tree) && CWnd::GetFocus() != tree && tree->GetParent())
                Forward([&] { FocusControl(*tree->GetParent(), tree->GetDlgCtrlID()); });
        });
    // The first map leads from the tree to the toolkit and the second back. An entry still
    // standing under this key would be lost here, which is why SyncWindow drops the old one before
    // calling Make.
    m_entries[window] = entry;
    m_byToolkit[entry->toolkit] = entry;
    return *entry;
}

// Copies the tree window's present state to its toolkit window. Values are mostly compared first
// and set on a difference, since setting one again can cause flicker, move a caret or lose a
// selection.
void WindowMirror::Apply(MirrorEntry& entry)
{
    CWnd* window = entry.window;
    wxWindow* shown = entry.toolkit;
    if (entry.kind == MirrorKind::Frame || entry.kind == MirrorKind::Dialog) {
        ApplyTopLevel(entry);
        return;
    }
    // The docking manager places the pane.
    if (entry.kind == MirrorKind::DockPane) {
        DockSite::Of(entry.parent->container, static_cast<CFrameWnd*>(window->GetParent()))
            .ApplyPane(*static_cast<CDockablePane*>(window), shown);
        return;
    }
    const CRect place = PlaceOf(window);
    const wxRect rect(place.left, place.top, std::max(place.Width(), 1), std::max(place.Height(), 1));
    // Taken before SetSize, after which the two sizes would agree and the window would not be
    // painted afresh.
    const bool resized = shown->GetRect().GetSize() != rect.GetSize();
    if (shown->GetRect() != rect)
        shown->SetSize(rect);
    const bool visible = ShownInTree(window);
    if (shown->IsShown() != visible)
        shown->Show(visible);
    // The control's own flag is compared. The inherited state is also off under a disabled parent,
    // and comparing that would call Enable at each pass for as long as the parent is disabled.
    if (shown->IsThisEnabled() != bool(window->IsWindowEnabled()))
        shown->Enable(window->IsWindowEnabled());
    CString text;
    window->GetWindowText(text);
    // The comparison is with the text last applied or read back and not with what the control
    // shows, so a text the user has just typed does not count as a change.
    const bool retitled = text != entry.text;
    entry.text = text;
    switch (entry.kind) {
    case MirrorKind::Frame:
    case MirrorKind::Dialog:
    case MirrorKind::DockPane:
        break;
    case MirrorKind::Painted:
        if (visible)
            ShowPainting(window, static_cast<PaintedWindow*>(shown), resized);
        break;
    case MirrorKind::MdiClient:
        if (visible)
            ShowPainting(window, static_cast<PaintedWindow*>(shown), resized);
        entry.tabs->ShowTabs(*static_cast<CMDIFrameWnd*>(window->GetParent()), rect.width);
        break;
    case MirrorKind::PushButton:
    case MirrorKind::GroupBox:
        if (retitled)
            shown->SetLabel(ToolkitText(text));
        break;
    case MirrorKind::CheckBox: {
        auto* box = static_cast<wxCheckBox*>(shown);
        if (retitled)
            box->SetLabel(ToolkitText(text));
        const int check = static_cast<CButton*>(window)->GetCheck();
        // An indeterminate check on a box made with two states shows as unchecked, because the
        // toolkit refuses the third state there.
        const wxCheckBoxState state = check == BST_CHECKED                            ? wxCHK_CHECKED
                                      : check == BST_INDETERMINATE && box->Is3State() ? wxCHK_UNDETERMINED
                                                                                      : wxCHK_UNCHECKED;
        if (box->Get3StateValue() != state)
            box->Set3StateValue(state);
        break;
    }
    case MirrorKind::RadioButton: {
        auto* radio = static_cast<wxRadioButton*>(shown);
        if (retitled)
            radio->SetLabel(ToolkitText(text));
        const bool checked = static_cast<CButton*>(window)->GetCheck() == BST_CHECKED;
        // When the tree moves the check from one button to another, the first finds itself checked
        // against the tree, and setting its partner turns it off; the second is set directly.
        if (radio->GetValue() != checked)
            (checked ? radio : entry.unchecked)->SetValue(true);
        break;
    }
    case MirrorKind::Edit:
        // ChangeValue sends no text event, unlike SetValue, so the program's text does not come
        // back as typing.
        if (retitled)
            static_cast<wxTextCtrl*>(shown)->ChangeValue(ToolkitText(text));
        break;
    case MirrorKind::Static: {
        const wxString label = ToolkitText(static_cast<CStatic*>(window)->GetShownText());
        if (shown->GetLabel() != label)
            static_cast<wxStaticText*>(shown)->SetLabel(label);
        break;
    }
    case MirrorKind::ComboBox: {
        auto* combo = static_cast<CComboBox*>(window);
        // The item container is a separate base of the control and not of wxWindow, so a static
        // cast cannot reach it.
        auto* items = dynamic_cast<wxItemContainer*>(shown);
        ApplyItems(entry, *items, combo->GetCount(), [combo](int i, CString& item) { combo->GetLBText(i, item); });
        // A combo box with a field is a choice too (in GTK), so it is asked for first.
        if (auto* box = dynamic_cast<wxComboBox*>(shown)) {
            // This follows ApplyItems, as setting the items can clear the field; the field itself
            // is compared, so it is filled again even when the tree's text has not changed.
            if (box->GetValue() != ToolkitText(text))
                box->ChangeValue(ToolkitText(text));
        } else if (auto* choice = dynamic_cast<wxChoice*>(shown)) {
            // No selection is -1 on both sides, so it passes through unchanged and clears the
            // choice.
            if (choice->GetSelection() != combo->GetCurSel())
                choice->SetSelection(combo->GetCurSel());
        }
        break;
    }
    case MirrorKind::ListBox: {
        auto* box = static_cast<CListBox*>(window);
        auto* list = static_cast<wxListBox*>(shown);
        ApplyItems(entry, *list, box->GetCount(), [box](int i, CString& item) { box->GetText(i, item); });
        // Only items that differ are touched. When a single selection moves from item 1 to item 3,
        // item 1 is deselected and item 3 selected, and the rest stay as they are. GetSel reports
        // an error as a negative number, which counts as not selected.
        for (int i = 0; i < box->GetCount(); ++i) {
            const bool selected = box->GetSel(i) > 0;
            if (list->IsSelected(i) != selected) {
                if (selected)
                    list->SetSelection(i);
                else
                    list->Deselect(i);
            }
        }
        break;
    }
    case MirrorKind::Slider: {
        auto* slider = static_cast<CSliderCtrl*>(window);
        auto* bar = static_cast<wxSlider*>(shown);
        const int high = std::max(slider->GetRangeMax(), slider->GetRangeMin() + 1);
        // The range goes before the position, because the bar holds its value within the range it
        // has at the time.
        if (bar->GetMin() != slider->GetRangeMin() || bar->GetMax() != high)
            bar->SetRange(slider->GetRangeMin(), high);
        if (bar->GetValue() != slider->GetPos())
            bar->SetValue(slider->GetPos());
        break;
    }
    case MirrorKind::Spin:
        break;
    case MirrorKind::Progress: {
        auto* progress = static_cast<CProgressCtrl*>(window);
        auto* gauge = static_cast<wxGauge*>(shown);
        int lower = 0, upper = 100;
        progress->GetRange(lower, upper);
        // The gauge counts from 0, so the lower bound is taken off: a range of 50 to 150 at
        // position 75 gives a range of 100 and a value of 25. A position outside is held at the
        // nearer end, and an empty range becomes 1.
        const int range = std::max(upper - lower, 1);
        const int value = std::clamp(progress->GetPos() - lower, 0, range);
        if (gauge->GetRange() != range)
            gauge->SetRange(range);
        if (gauge->GetValue() != value)
            gauge->SetValue(value);
        break;
    }
    case MirrorKind::ToolBar:
        static_cast<ToolBarWindow*>(shown)->Mirror(*static_cast<CMFCToolBar*>(window));
        break;
    case MirrorKind::ReportList:
        static_cast<ReportListWindow*>(shown)->Mirror(*static_cast<CListCtrl*>(window));
        break;
    case MirrorKind::Tree:
        static_cast<TreeWindow*>(shown)->Mirror(*static_cast<CTreeCtrl*>(window));
        break;
    case MirrorKind::Tab:
        static_cast<TabWindow*>(shown)->Mirror(*static_cast<CTabCtrl*>(window));
        break;
    case MirrorKind::MenuBar: {
        // One flat button per pop-up; a click opens it through the tree, which updates its items
        // and hands it to the menu service.
        auto* bar = static_cast<CMFCMenuBar*>(window);
        const CMenu* menu = bar->GetMenu();
        const HMENU handle = menu ? menu->m_hMenu : nullptr;
        // The titles alone are compared; the contents of the pop-ups are not shown here and do not
        // call for new buttons. A bar without a menu has an empty signature, which matches the new
        // entry's, so nothing is built for it.
        std::string signature;
        if (handle)
            for (const MenuData::Item& item : handle->items)
                signature += std::string(item.text.GetString()) + '\n';
        if (signature == entry.items)
            break;
        entry.items = signature;
        shown->DestroyChildren();
        for (int i = 0; handle && i < int(handle->items.size()); ++i) {
            auto* title = new wxButton(shown, wxID_ANY, ToolkitText(handle->items[size_t(i)].text), wxDefaultPosition,
                                       wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
            // The button keeps the index of its pop-up. A change of titles rebuilds the buttons,
            // so index and title stay paired.
            title->Bind(wxEVT_BUTTON, [window, i](wxCommandEvent&) {
                if (IsWindow(window))
                    static_cast<CMFCMenuBar*>(window)->OpenPopup(i);
            });
            shown->GetSizer()->Add(title, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
        }
        // The buttons get their positions here; read before the layout, the left edges below would
        // not be those drawn.
        shown->Layout();
        // The pop-ups drop under their titles as drawn here, from a click or the keyboard alike.
        std::vector<int> lefts;
        // Children are listed in the order they were made, so the edge at index i belongs to
        // pop-up i.
        for (const wxWindow* title : shown->GetChildren())
            lefts.push_back(title->GetPosition().x);
        bar->SetTitlePlaces(std::move(lefts));
        break;
    }
    case MirrorKind::StatusBar: {
        auto* bar = static_cast<CMFCStatusBar*>(window);
        auto* status = static_cast<wxStatusBar*>(shown);
        // The toolkit's bar needs at least one field. With no panes in the tree there is one of
        // width -1, which the toolkit stretches over the bar.
        const int count = std::max(bar->GetCount(), 1);
        std::vector<int> widths(size_t(count), -1);
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRect pane;
            bar->GetItemRect(i, &pane);
            widths[size_t(i)] = pane.Width();
        }
        std::string signature;
        for (const int width : widths)
            signature += std::to_string(width) + ',';
        // Setting the fields lays the bar out again, so it is done when a width has changed; the
        // texts are compared one by one below.
        if (signature != entry.items) {
            status->SetFieldsCount(count, widths.data());
            entry.items = signature;
        }
        for (int i = 0; i < bar->GetCount(); ++i) {
            const wxString pane = ToolkitText(bar->GetPaneText(i));
            if (status->GetStatusText(i) != pane)
                status->SetStatusText(pane, i);
        }
        break;
    }
    }
}

// Brings the title, menu, size, place and enabling of a frame or dialog in line with the tree, and
// shows it last, once its contents are set.
void WindowMirror::ApplyTopLevel(MirrorEntry& entry)
{
    CWnd* window = entry.window;
    auto* top = static_cast<wxTopLevelWindow*>(entry.toolkit);
    CString text;
    window->GetWindowText(text);
    if (top->GetTitle() != ToolkitText(text))
        top->SetTitle(ToolkitText(text));
    // The menu bar takes room from the frame, so it must be in place before the client size is
    // compared and set below.
    if (entry.kind == MirrorKind::Frame)
        ApplyMenuBar(entry);
    CRect rect;
    window->GetWindowRect(&rect);
    const wxSize size(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    const bool resized = top->GetClientSize() != size;
    if (resized)
        top->SetClientSize(size);
    if (top->GetPosition() != wxPoint(rect.left, rect.top))
        top->Move(rect.left, rect.top);
    if (top->IsThisEnabled() != bool(window->IsWindowEnabled()))
        top->Enable(window->IsWindowEnabled());
    // The toolkit takes the request once: a second one would replace its drop target.
    if (window->AcceptsDroppedFiles() && !top->GetDropTarget())
        top->DragAcceptFiles(true);
    // A frame not yet shown is painted in full like a resized one, so it has its picture when it
    // appears.
    if (entry.kind == MirrorKind::Frame)
        ShowPainting(window, static_cast<PaintedWindow*>(entry.container), resized || !top->IsShown());
    if (!top->IsShown()) {
        top->Show();
        // The desktop may place a window as it is shown (a dialog over its owner): the tree's
        // place holds. The toolkit moves only what it thinks moved.
        top->Move(rect.left + 1, rect.top);
        top->Move(rect.left, rect.top);
        top->Raise();
        // The window just shown is passed so that it is not raised a second time; modal dialogs
        // opened before it go back on top.
        RaiseModalDialogs(top);
    }
}

// Raises the shown dialogs and then the modal ones. What is raised last lies highest, so the two
// steps must keep this order.
void WindowMirror::RaiseDialogs() const
{
    for (const auto& [tree, entry] : m_entries)
        if (entry->kind == MirrorKind::Dialog && entry->toolkit && entry->toolkit->IsShown() &&
            IsWindow(const_cast<CWnd*>(tree)))
            entry->toolkit->Raise();
    RaiseModalDialogs(nullptr);
}

// The window given is left out, and null leaves none out. The toolkit's own modal dialogs are
// raised at the end and so come to lie above the program's.
void WindowMirror::RaiseModalDialogs(const wxWindow* shown) const
{
    // A dialog the program runs, and then one of the toolkit's, stays above a window shown later.
    for (const auto& [tree, entry] : m_entries) {
        // A window destroyed since the last pass is still listed until the pass forgets it.
        if (entry->kind != MirrorKind::Dialog || entry->toolkit == shown || !entry->toolkit ||
            !IsWindow(const_cast<CWnd*>(tree)))
            continue;
        const auto* dialog = dynamic_cast<const CDialog*>(tree);
        if (dialog && dialog->IsRunningModal() && entry->toolkit->IsShown())
            entry->toolkit->Raise();
    }
    ModalDialogs::Get().RaiseAll();
}

void WindowMirror::ApplyMenuBar(MirrorEntry& entry)
{
    auto* frame = static_cast<wxFrame*>(entry.toolkit);
    auto* tree = dynamic_cast<CFrameWnd*>(entry.window);
    const CMenu* menu = tree ? tree->GetMenu() : nullptr;
    HMENU handle = menu ? menu->m_hMenu : nullptr;
    // A frame with a menu bar of its own among its windows shows the menu there.
    for (const CWnd* child : entry.window->Children())
        if (dynamic_cast<const CMFCMenuBar*>(child))
            handle = nullptr;
    // The handle is part of the signature because entry.menus stores handles: another menu with
    // the same items must still be built anew. Without a menu the signature is "0", which differs
    // from a new entry's empty one, so the first pass goes through once.
    const std::string signature = std::to_string(reinterpret_cast<std::uintptr_t>(handle)) + MenuSignature(handle);
    if (signature == entry.items)
        return;
    entry.items = signature;
    // BuildMenu appends to both lists, so they are emptied first; commands left from the old bar
    // would shift the numbering of the new items.
    entry.menus.clear();
    entry.commands.clear();
    wxMenuBar* bar = nullptr;
    if (handle) {
        bar = new wxMenuBar;
        // Only pop-ups can stand in the toolkit's bar, so a top-level item that is a plain command
        // is not shown.
        for (const MenuData::Item& item : handle->items)
            if (item.popup)
                bar->Append(BuildMenu(item.popup, entry.menus, entry.commands), ToolkitText(item.text));
    }
    wxMenuBar* old = frame->GetMenuBar();
    // SetMenuBar does not delete the bar it replaces, which is therefore deleted here, after the
    // frame has let go of it.
    frame->SetMenuBar(bar);
    delete old;
}

void WindowMirror::ApplyFocus()
{
    CWnd* focus = CWnd::GetFocus();
    // The focus is passed on when the tree's has changed since it was last taken over, so a focus
    // the user moves in the toolkit is not pulled back at each pass. While a menu is open the
    // change is not recorded either, so a pass after it closes still applies it.
    if (focus == m_treeFocus || m_menuOpen)
        return;
    m_treeFocus = focus;
    wxWindow* shown = IsWindow(focus) ? Find(focus) : nullptr;
    if (!shown || wxWindow::FindFocus() == shown || !shown->IsShownOnScreen())
        return;
    shown->SetFocus();
    // Focusing a frame's window brings the frame to the front; the dialogs stay above it.
    if (!dynamic_cast<wxDialog*>(wxGetTopLevelParent(shown)))
        RaiseDialogs();
}

void WindowMirror::ApplyCursor()
{
    // A hidden cursor shows as none.
    const HCURSOR cursor = IsCursorShown() ? GetCursor() : nullptr;
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    // The program's own cursors show their pictures (a cross points precisely where one has none);
    // the system's shapes have their stock ones.
    static const std::map<UINT, wxStockCursor> stock = {
        {32512, wxCURSOR_ARROW},          {32513, wxCURSOR_IBEAM},    {32514, wxCURSOR_WAIT},
        {32515, wxCURSOR_CROSS},          {32642, wxCURSOR_SIZENWSE}, {32643, wxCURSOR_SIZENESW},
        {32644, wxCURSOR_SIZEWE},         {32645, wxCURSOR_SIZENS},   {32646, wxCURSOR_SIZING},
        {32648, wxCURSOR_NO_ENTRY},       {32649, wxCURSOR_HAND},     {32650, wxCURSOR_ARROWWAIT},
        {32651, wxCURSOR_QUESTION_ARROW},
    };
    if (cursor && !cursor->standard) {
        if (const CursorPicture* picture = FindCursorPicture(cursor->id)) {
            // The toolkit cursor for a picture is made at its first use and kept by id, so moving
            // back and forth between windows does not build it again.
            auto made = m_pictureCursors.find(cursor->id);
            if (made == m_pictureCursors.end())
                made = m_pictureCursors.emplace(cursor->id, wxCursor(CursorImage(*picture))).first;
            wxSetCursor(made->second);
            return;
        }
    }
    wxStockCursor shape = wxCURSOR_BLANK;
    if (cursor) {
        const auto it = stock.find(cursor->id);
        // A cursor of the program's own without a picture becomes a cross, and a standard one
        // missing from the table an arrow. With no cursor the shape stays blank.
        shape = !cursor->standard ? wxCURSOR_CROSS : it != stock.end() ? it->second : wxCURSOR_ARROW;
    }
    // The null cursor lifts the override, so controls show their own, such as the beam in an edit;
    // a set arrow would cover those too.
    wxSetCursor(shape == wxCURSOR_ARROW ? wxNullCursor : wxCursor(shape));
}

void WindowMirror::Drop(MirrorEntry* gone)
{
    // The toolkit takes the children down with the window.
    std::vector<const CWnd*> trees;
    // Collects the entry and those below it by climbing the parent links. Erasing waits until the
    // list is complete: it would upset this loop, and a deleted parent could no longer be climbed
    // through.
    for (const auto& [tree, entry] : m_entries)
        for (const MirrorEntry* e = entry; e; e = e->parent)
            if (e == gone) {
                trees.push_back(tree);
                break;
            }
    // A radio button's partner is its sibling and not its child, so it has to be destroyed by
    // itself. The partners of buttons further down stand inside the window and go with it.
    gone->toolkit->Destroy();
    if (gone->unchecked)
        gone->unchecked->Destroy();
    // The toolkit windows may be gone by now, so their pointers serve here as keys for the second
    // map and nothing more.
    for (const CWnd* tree : trees) {
        MirrorEntry* entry = m_entries[tree];
        m_byToolkit.erase(entry->toolkit);
        m_entries.erase(tree);
        delete entry;
    }
}

// Deletes the entries and empties both maps but leaves the toolkit windows as they are, unlike
// Drop, which destroys them.
void WindowMirror::Forget()
{
    for (const auto& [tree, entry] : m_entries)
        delete entry;
    m_entries.clear();
    m_byToolkit.clear();
}

void WindowMirror::RemoveUnseen()
{
    // Looks for the topmost entry the pass missed, one without a parent or whose parent was
    // reached. For a closed dialog with three controls that is the dialog, as the controls' parent
    // was missed too, and one Drop removes the four entries. The search starts over each time
    // because Drop erases several entries at once, and it ends because each round removes at least
    // one.
    for (;;) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [this](const auto& e) {
            return e.second->pass != m_pass && (!e.second->parent || e.second->parent->pass == m_pass);
        });
        if (it == m_entries.end())
            return;
        Drop(it->second);
    }
}
