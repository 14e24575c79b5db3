// The desktop's font chooser in place of a font dialog the program runs.
#pragma once

class CFontDialog;

// Lets the user choose with the desktop's chooser, starting from the font the dialog shows,
// until the dialog has ended. The chosen family goes into the face field as the listed face it
// stands in for (the font map's), else by its own name; its style is chosen in the style list and
// its size typed into the size field; the effects stay the dialog's check boxes. Then OK is
// pressed, Cancel cancels.
void ChooseFont(CFontDialog& dialog);
