// The desktop's print dialog in place of the print dialog the program runs.
#pragma once

class CPrintDialog;

// Lets the user choose with the desktop's print dialog, starting from the printer or file, and
// the pages, the dialog shows, until the dialog has ended. The desktop's "Print to File" checks
// "Print to file" and types the file's path, another printer types its name; all pages, the
// selection or one range of pages picks its button and types the range; then OK is pressed, and
// its rules apply. The program prints one copy of one range: a choice of more is told to the
// user, who chooses again. Cancel cancels.
void ChoosePrint(CPrintDialog& dialog);
