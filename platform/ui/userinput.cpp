#include "userinput.h"
#include "controlnotify.h"

#include "button.h"
#include "combobox.h"
#include "edit.h"
#include "listbox.h"
#include "platform/core/exceptions.h"

namespace {

// The control the user can reach, else the script is wrong.
CWnd& Reachable(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    if (!control || !control->IsWindowEnabled() || !control->IsWindowVisible())
        AfxThrowInvalidArgException();
    return *control;
}

// Clears the other radio buttons of the button's group: the siblings from the group's first
// control (WS_GROUP) up to the next group.
void ClearGroup(CWnd& button)
{
    const std::vector<CWnd*>& siblings = button.GetParent()->Children();
    size_t index = 0;
    while (siblings[index] != &button)
        ++index;
    size_t first = index;
    while (first > 0 && !(siblings[first]->GetStyle() & WS_GROUP))
        --first;
    for (size_t i = first; i < siblings.size(); ++i) {
        if (i > first && (siblings[i]->GetStyle() & WS_GROUP))
            break;
        if (siblings[i] != &button && IsRadioButton(siblings[i]))
            static_cast<CButton*>(siblings[i])->SetCheck(BST_UNCHECKED);
    }
}

}  // namespace

void ClickButton(CWnd& parent, int id)
{
    CButton* button = dynamic_cast<CButton*>(&Reachable(parent, id));
    if (!button)
        AfxThrowInvalidArgException();
    button->SetFocus();
    switch (button->GetStyle() & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        button->SetCheck(button->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTORADIOBUTTON:
        button->SetCheck(BST_CHECKED);
        ClearGroup(*button);
        break;
    default:
        break;
    }
    CommandParent(*button, BN_CLICKED);
}

void TypeText(CWnd& parent, int id, LPCTSTR text)
{
    CWnd& control = Reachable(parent, id);
    CEdit* edit = dynamic_cast<CEdit*>(&control);
    CComboBox* combo = dynamic_cast<CComboBox*>(&control);
    if ((!edit && !combo) || (edit && (edit->GetStyle() & ES_READONLY)) ||
        (combo && (combo->GetStyle() & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST))
        AfxThrowInvalidArgException();
    control.SetFocus();
    CString typed(text);
    if (edit && edit->GetLimitText() && typed.GetLength() > int(edit->GetLimitText()))
        typed = typed.Left(int(edit->GetLimitText()));
    CString before;
    control.GetWindowText(before);
    control.SetWindowText(typed);
    if (edit)
        edit->SetSel(typed.GetLength(), typed.GetLength());
    if (before != typed)
        CommandParent(control, edit ? EN_CHANGE : CBN_EDITCHANGE);
}

void ChooseItem(CWnd& parent, int id, int index)
{
    CWnd& control = Reachable(parent, id);
    control.SetFocus();
    if (CComboBox* combo = dynamic_cast<CComboBox*>(&control)) {
        if (index < 0 || index >= combo->GetCount())
            AfxThrowInvalidArgException();
        const int before = combo->GetCurSel();
        combo->SetCurSel(index);
        if (before != index)
            CommandParent(*combo, CBN_SELCHANGE);
        return;
    }
    CListBox* list = dynamic_cast<CListBox*>(&control);
    if (!list || index < 0 || index >= list->GetCount())
        AfxThrowInvalidArgException();
    const int before = list->GetCurSel();
    if (list->GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        list->SetSel(-1, FALSE);
        list->SetSel(index, TRUE);
    } else {
        list->SetCurSel(index);
    }
    if (before != index && (list->GetStyle() & LBS_NOTIFY))
        CommandParent(*list, LBN_SELCHANGE);
}

void ChooseItems(CWnd& parent, int id, const std::vector<int>& indices)
{
    CWnd& control = Reachable(parent, id);
    CListBox* list = dynamic_cast<CListBox*>(&control);
    if (!list || !(list->GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)))
        AfxThrowInvalidArgException();
    std::vector<bool> wanted(size_t(list->GetCount()), false);
    for (int index : indices) {
        if (index < 0 || index >= list->GetCount())
            AfxThrowInvalidArgException();
        wanted[size_t(index)] = true;
    }
    control.SetFocus();
    bool changed = false;
    for (int i = 0; i < list->GetCount(); ++i)
        if ((list->GetSel(i) > 0) != wanted[size_t(i)]) {
            list->SetSel(i, wanted[size_t(i)]);
            changed = true;
        }
    if (changed && (list->GetStyle() & LBS_NOTIFY))
        CommandParent(*list, LBN_SELCHANGE);
}

void FocusControl(CWnd& parent, int id)
{
    Reachable(parent, id).SetFocus();
}

void PressKey(CWnd& window, WPARAM key)
{
    CWnd* target = CWnd::GetFocus();
    bool inWindow = false;
    for (const CWnd* w = target; w && !inWindow; w = w->GetParent())
        inWindow = w == &window;
    if (!inWindow)
        target = &window;
    // Pressed once: a repeat count of 1.
    MSG msg;
    msg.hwnd = target;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = 1;
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg))
        target->SendMessage(WM_KEYDOWN, key, msg.lParam);
}

void DragBorder(CWnd& window, UINT side, const RECT& rect)
{
    CRect dragged = rect;
    window.SendMessage(WM_SIZING, side, LPARAM(&dragged));
    window.MoveWindow(&dragged);
    window.SendMessage(WM_SIZE, SIZE_RESTORED, LPARAM(MAKELONG(WORD(dragged.Width()), WORD(dragged.Height()))));
}
