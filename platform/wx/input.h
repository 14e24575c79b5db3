// The user's keys and drags as the tree expects them.
#pragma once

#include "platform/ui/slider.h"

#include <wx/event.h>

// A key pressed in a top-level window: keys the program handles (Enter, Escape, Tab, function
// keys, anything with Ctrl or Alt, and every key aimed at a window the program paints) are posted
// to the window with the tree's focus as WM_KEYDOWN, with WM_CHAR for a character, so that
// PreTranslateMessage and the accelerators see them first; the rest go on to the toolkit's
// control, whose edits reach the tree as typing.
void ForwardKey(wxKeyEvent& event);
// The user dragged the slider's thumb to the position: the tree gets the press on the thumb, the
// move and the release.
void DragSlider(CSliderCtrl& slider, int position);
// The virtual key of a toolkit key code; 0 for none.
WPARAM VirtualKeyOf(int keyCode);
