// The desktop's colour chooser in place of a colour dialog the program runs.
#pragma once

class CColorDialog;

// Lets the user choose with the desktop's chooser, starting from the dialog's colour and custom
// colours, until the dialog has ended. Custom colours changed there are added to the dialog's
// (each into its box), the chosen colour is typed into the red, green and blue fields, and OK
// pressed; Cancel cancels.
void ChooseColor(CColorDialog& dialog);
