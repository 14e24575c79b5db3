/*
 * Turns the toolkit's input into the messages the tree's windows expect. A key event is mapped to
 * a virtual key, offered to the menu bar as a mnemonic, and then either left to the toolkit's
 * control or posted to the focus window as key messages. Posted keys are handled later from the
 * queue, so their order there is what the receiver sees. A slider's new position is played back as
 * a mouse drag.
 */
#include "input.h"

#include "codepage.h"
#include "mirror.h"
#include "painted.h"
#include "platform/ui/accel.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/menubar.h"
#include "platform/ui/msgqueue.h"

#include <wx/wx.h>

#include <algorithm>
#include <cctype>
#include <vector>

// Maps by ranges first, then by single keys; 0 means there is no counterpart, and ForwardKey then
// leaves the key to the toolkit. Lower-case letters become capitals, as virtual keys have one code
// per letter: 'c' gives 99 - 97 + 65 = 67, 'C'.
WPARAM VirtualKeyOf(int keyCode)
{
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'))
        return WPARAM(keyCode);
    if (keyCode >= 'a' && keyCode <= 'z')
        return WPARAM(keyCode - 'a' + 'A');
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return VK_F1 + WPARAM(keyCode - WXK_F1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return VK_NUMPAD0 + WPARAM(keyCode - WXK_NUMPAD0);
    switch (keyCode) {
    case WXK_BACK:
        return VK_BACK;
    case WXK_TAB:
        return VK_TAB;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return VK_RETURN;
    case WXK_ESCAPE:
        return VK_ESCAPE;
    case WXK_SPACE:
        return VK_SPACE;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return VK_PRIOR;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return VK_NEXT;
    case WXK_END:
    case WXK_NUMPAD_END:
        return VK_END;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return VK_HOME;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return VK_DOWN;
    case WXK_INSERT:
        return VK_INSERT;
    case WXK_DELETE:
        return VK_DELETE;
    // The plain '+' and '-' characters share the keypad's codes, so a handler of VK_ADD or
    // VK_SUBTRACT gets either key.
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
    case '+':
        return VK_ADD;
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
    case '-':
        return VK_SUBTRACT;
    case WXK_PAUSE:
        return VK_PAUSE;
    case WXK_CANCEL:
        return VK_CANCEL;
    default:
        return 0;
    }
}

namespace {

// Alt with a letter that no accelerator of the focus's frames takes opens the pop-up of the
// top-level frame's menu bar that has the letter as its mnemonic, as the desktop's menu bars do;
// FALSE when there is none. The pop-up opens once the key's own handling is over: its loop would
// otherwise run inside the dispatch of the key to the frame, whose handlers it binds and unbinds.
bool OpenPopupByMnemonic(CWnd* focus, const wxKeyEvent& event, WPARAM key)
{
    if (!event.AltDown() || event.ControlDown() || key < 'A' || key > 'Z')
        return false;
    CWnd* top = focus;
    for (; top->GetParent(); top = top->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(top); frame && frame->m_hAccelTable)
            for (const ACCEL& entry : frame->m_hAccelTable->entries)
                if (entry.key == key && (entry.fVirt & FALT))
                    return false;
    // The walk has ended at the window without a parent; the menu bar is looked for among its
    // direct children only.
    for (CWnd* child : top->Children()) {
        auto* bar = dynamic_cast<CMFCMenuBar*>(child);
        const CMenu* menu = bar ? bar->GetMenu() : nullptr;
        if (!menu || !menu->m_hMenu)
            continue;
        const auto& items = menu->m_hMenu->items;
        for (size_t i = 0; i < items.size(); ++i) {
            const CString& text = items[i].text;
            const int mark = text.Find('&');
            // The first '&' marks the letter: "&File" answers to F. An '&' at the very end has no
            // letter after it and is passed over.
            if (mark >= 0 && mark + 1 < text.GetLength() && WPARAM(std::toupper(text[mark + 1])) == key) {
                // The bar may be gone by the time this runs, so it is checked again before use.
                wxTheApp->CallAfter([bar, i] {
                    if (IsWindow(bar))
                        bar->OpenPopup(int(i));
                });
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// An event that is skipped goes on to the toolkit's own control; one that is posted is not
// skipped, so the key is not handled twice. The same holds for a key that opens a menu: none of
// its messages reach the focus window.
void ForwardKey(wxKeyEvent& event)
{
    CWnd* focus = CWnd::GetFocus();
    // With the focus nowhere in the tree the key goes to the window it was pressed in.
    if (!IsWindow(focus))
        focus = WindowMirror::Get().TreeWindowOf(dynamic_cast<wxWindow*>(event.GetEventObject()));
    const WPARAM key = VirtualKeyOf(event.GetKeyCode());
    if (!IsWindow(focus) || key == 0) {
        event.Skip();
        return;
    }
    if (OpenPopupByMnemonic(focus, event, key))
        return;
    const bool painted = dynamic_cast<PaintedWindow*>(WindowMirror::Get().Find(focus)) != nullptr;
    // A painted window has no toolkit control to handle typing, so it gets every mapped key. Other
    // windows get only those that may be commands: a plain letter in a text field stays with the
    // toolkit, while F5 or Ctrl+S goes to the tree.
    const bool command = key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB || key == VK_CANCEL ||
                         (key >= VK_F1 && key <= VK_F12) || event.ControlDown() || event.AltDown();
    if (!painted && !command) {
        event.Skip();
        return;
    }
    // The modifiers go first, as the keyboard sends them, so that the accelerators see them held.
    const UINT down = event.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, up = event.AltDown() ? WM_SYSKEYUP : WM_KEYUP;
    std::vector<WPARAM> held;
    if (event.ControlDown())
        held.push_back(VK_CONTROL);
    if (event.ShiftDown())
        held.push_back(VK_SHIFT);
    if (event.AltDown())
        held.push_back(VK_MENU);
    for (const WPARAM modifier : held)
        ::PostMessage(focus, down, modifier, 1);
    ::PostMessage(focus, down, key, 1);
    const wxChar typed = event.GetUnicodeKey();
    // Only painted windows need the character message, and only for printable text: keys held with
    // Ctrl or Alt are commands, and codes below the space are control characters.
    if (painted && typed >= ' ' && !event.ControlDown() && !event.AltDown()) {
        // The cast keeps a byte above 0x7F positive: 0xE9 is posted as 233, not sign-extended.
        const CString character = AnsiFromUtf8(wxString(typed).utf8_string());
        ::PostMessage(focus, WM_CHAR, WPARAM(static_cast<unsigned char>(character[0])), 1);
    }
    ::PostMessage(focus, up, key, LPARAM(0xC0000001));
    // Released in the reverse of the order pressed: Ctrl+Shift+S goes down as Ctrl, Shift, S and
    // comes up as S, Shift, Ctrl.
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        ::PostMessage(focus, up, *modifier, LPARAM(0xC0000001));
}

// Moves the slider by pressing at the point of its present position, moving to that of the new one
// and releasing there, so that the slider's own mouse handling makes the change.
void DragSlider(CSliderCtrl& slider, int position)
{
    CRect client;
    slider.GetClientRect(&client);
    const bool vertical = (slider.GetStyle() & TBS_VERT) != 0;
    // One less than the length, so that the highest position falls on the last pixel inside the
    // client area; at least 1 for an empty one.
    const int span = std::max((vertical ? client.Height() : client.Width()) - 1, 1);
    // At least 1, as it is divided by below and a slider's ends may be equal.
    const int range = std::max(slider.GetRangeMax() - slider.GetRangeMin(), 1);
    const auto at = [&](int pos) {
        // Multiplied before dividing, or the integer division would lose the fraction: in a range
        // of 0 to 100 across 201 pixels, position 25 gives 25 * 200 / 100 = 50.
        const int offset = (pos - slider.GetRangeMin()) * span / range;
        return vertical ? CPoint(client.Width() / 2, offset) : CPoint(offset, client.Height() / 2);
    };
    const CPoint from = at(slider.GetPos()), to = at(position);
    SendMouseMessage(&slider, WM_LBUTTONDOWN, MK_LBUTTON, from);
    SendMouseMessage(&slider, WM_MOUSEMOVE, MK_LBUTTON, to);
    SendMouseMessage(&slider, WM_LBUTTONUP, 0, to);
}
