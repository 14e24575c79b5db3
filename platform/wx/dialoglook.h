// How the toolkit shows the controls of dialogs: in the tree's fonts, and compact enough to fit the
// rectangles the templates give in dialog units. The toolkit's own theme makes buttons, fields and
// combo boxes half as tall again as the system's controls the templates were drawn for, so a
// dialog's client area gets a look of its own with the theme's spacing inside controls trimmed.
// Dialogs are laid out for that look: the toolkit's measure of dialog fonts
// (SetDialogFontMeasure) takes the base units from the toolkit's font and the closed height of a
// combo box from the toolkit's combo boxes in the look.
#pragma once

#include "platform/ui/dialogtemplate.h"

#include <wx/wx.h>

// The toolkit's font for a font of the tree (at 96 pixels per inch), through the font map's
// stand-in of its face.
wxFont ToolkitFont(const LOGFONTA& font);
// Gives a dialog's client area, and every control inside it, the dialog look.
void UseDialogLook(wxWindow* client);
// Wraps the text of a push button, check box or radio button at the button's width (BS_MULTILINE).
void WrapButtonText(wxWindow* button);
// A dialog font as the toolkit draws it: the average width of "A".."Z" and "a".."z" and the
// font's height, rounded as the system rounds them, and the taller of the toolkit's closed combo
// boxes (a drop-down list and an editable one) in the dialog look.
DialogFontMetrics MeasureToolkitDialogFont(const LOGFONTA& font);
