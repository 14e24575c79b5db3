// The desktop's own dialogs in place of the common dialogs the program runs (its file, colour
// and font choosers, its print dialog and its page set-up): the user chooses there, and the
// choice goes into the program's dialog through its controls, as a user would enter it, so that
// the dialog's own rules make the result.
#pragma once

#include <functional>

class CDialog;
class CWnd;

// Whether a desktop dialog stands for the window, which is then not mirrored.
bool ShownByDesktop(const CWnd* window);
// Runs the desktop's dialog for a common dialog until the dialog has ended; FALSE, with nothing
// done, for another dialog.
bool RunDesktopDialog(CDialog& dialog);
// Lets the user choose until the dialog has ended: choose shows the desktop's dialog and, when
// the user accepted, enters the choice into the dialog and gives true, after which OK is
// pressed; Cancel cancels. A choice the dialog's OK refuses was told to the user, who chooses
// again. A choice the dialog's controls refuse (CInvalidArgException: a control hidden or disabled)
// cancels the dialog; any other exception goes on.
void ChooseUntilEnded(CDialog& dialog, const std::function<bool()>& choose);
