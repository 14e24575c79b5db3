// The desktop's file chooser in place of a file dialog the program runs, whose rules (default
// extension, type change, the questions before replacing a file) the tree then applies to the
// name chosen.
#pragma once

#include "platform/core/cstring.h"

class CFileDialog;

// Lets the user choose with the desktop's chooser until the dialog has ended. The choice goes
// into the dialog as TakeChosenFile puts it there, and OK is pressed; Cancel cancels.
void ChooseFile(CFileDialog& dialog);

// Puts a choice made in the desktop's chooser into the dialog: the chosen path (several, each in
// quotes, when the dialog allows them and the user chose more than one) typed into its name
// field, and the chosen type (index from 0) chosen in its type list. A name the user typed in
// the chooser stands as typed, its extension and all, so the type is chosen before it; the name
// the dialog offered, kept, is typed first and then takes the type's extension as the dialog's
// type change gives it (the chooser leaves the name alone when the type changes).
void TakeChosenFile(CFileDialog& dialog, const CString& offered, const CString& chosen, int type);
