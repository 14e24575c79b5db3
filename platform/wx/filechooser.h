// The desktop's file chooser in place of a file dialog the program runs, whose rules (default
// extension, type change, the questions before replacing a file) the tree then applies to the
// name chosen.
#pragma once

class CFileDialog;

// Lets the user choose with the desktop's chooser until the dialog has ended. The chosen name is
// typed into the dialog's name field (several, each in quotes, when the dialog allows them and
// the user chose more than one), the chosen type chosen in its type list (the type rule applied
// once to the name), and OK pressed; Cancel cancels.
void ChooseFile(CFileDialog& dialog);
