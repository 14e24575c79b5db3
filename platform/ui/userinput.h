// What the user does to controls, as the window tree sees it: the headless dialog scripts call
// these, and the on-screen backend forwards the toolkit's input through them. Each acts on the
// child with that id of the given parent (a dialog, or a window of controls) and throws the
// invalid-argument exception when there is no such child, or the user could not reach it
// (hidden or disabled), since the script is then wrong.
#pragma once

#include "wnd.h"

#include <vector>

// Clicks the button: the focus goes to it, a check box toggles (with BS_AUTOCHECKBOX), a radio
// button is checked and the others of its group cleared (BS_AUTORADIOBUTTON), and the parent
// gets BN_CLICKED.
void ClickButton(CWnd& parent, int id);
// Puts the focus in the edit or combo box and replaces its text, as far as the edit's limit,
// by typing; EN_CHANGE (CBN_EDITCHANGE) follows when the text changed. A drop-down list takes
// no typing.
void TypeText(CWnd& parent, int id, LPCTSTR text);
// Selects the item of the list or combo box; LBN_SELCHANGE (for a list box with LBS_NOTIFY) or
// CBN_SELCHANGE follows when the selection changed.
void ChooseItem(CWnd& parent, int id, int index);
// Leaves exactly these items selected in a list box of several choices, as clicks with Ctrl and
// Shift do; LBN_SELCHANGE (with LBS_NOTIFY) follows when the selection changed.
void ChooseItems(CWnd& parent, int id, const std::vector<int>& indices);
// The focus to the control, as a click into it would.
void FocusControl(CWnd& parent, int id);
// A key pressed in the window with the focus (the window given when the focus lies elsewhere):
// its windows up to the top see it in PreTranslateMessage (a dialog takes Enter, Escape and
// Tab), else the window with the focus gets WM_KEYDOWN, with a repeat count of 1.
void PressKey(CWnd& window, WPARAM key);
// The user drags a border (WMSZ_LEFT ...) of the top-level window to the rectangle: the window
// may correct it in WM_SIZING, is moved there and gets WM_SIZE.
void DragBorder(CWnd& window, UINT side, const RECT& rect);
