// The desktop's page set-up dialog in place of the print set-up dialog the program runs.
#pragma once

class CPrintDialog;

// Lets the user choose with the desktop's page set-up dialog, starting from the paper and
// orientation the dialog shows, until the dialog has ended. The paper is chosen in the dialog's
// paper list when it is one the list offers (else the list stays as it was), the orientation's
// button is clicked, and OK pressed; Cancel cancels.
void ChoosePageSetup(CPrintDialog& dialog);
