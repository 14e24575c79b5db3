/*
 * Picks the desktop chooser that stands for a common dialog by the dialog's class, and supplies
 * the loop the choosers can run in. ShownByDesktop and RunDesktopDialog test the same four classes
 * and have to stay in step, or a dialog could be left unmirrored with no chooser to run for it.
 */
#include "desktopdialogs.h"

#include "colorchooser.h"
#include "filechooser.h"
#include "fontchooser.h"
#include "pagesetupchooser.h"
#include "printchooser.h"

#include "platform/core/exceptions.h"
#include "platform/ui/colordialog.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/userinput.h"

// A null window gives false, since a dynamic_cast of null is null.
bool ShownByDesktop(const CWnd* window)
{
    return dynamic_cast<const CFileDialog*>(window) || dynamic_cast<const CColorDialog*>(window) ||
           dynamic_cast<const CFontDialog*>(window) || dynamic_cast<const CPrintDialog*>(window);
}

bool RunDesktopDialog(CDialog& dialog)
{
    // Page set-up and printing share one class, so the set-up case has to be tested before the
    // plain print case, which would match both.
    if (auto* file = dynamic_cast<CFileDialog*>(&dialog))
        ChooseFile(*file);
    else if (auto* color = dynamic_cast<CColorDialog*>(&dialog))
        ChooseColor(*color);
    else if (auto* font = dynamic_cast<CFontDialog*>(&dialog))
        ChooseFont(*font);
    else if (auto* print = dynamic_cast<CPrintDialog*>(&dialog); print && print->IsPrintSetup())
        ChoosePageSetup(*print);
    else if (auto* print = dynamic_cast<CPrintDialog*>(&dialog))
        ChoosePrint(*print);
    else
        return false;
    return true;
}

void ChooseUntilEnded(CDialog& dialog, const std::function<bool()>& choose)
{
    // An OK the dialog refuses leaves it running, so the loop comes round and the user chooses
    // again; an accepted one ends the dialog and the loop with it.
    while (dialog.IsRunningModal()) {
        try {
            if (!choose()) {
                ClickButton(dialog, IDCANCEL);
                break;
            }
            ClickButton(dialog, IDOK);
        } catch (const CInvalidArgException&) {
            // The dialog refuses the choice's input: the control that would take it is missing,
            // hidden or disabled in this use, so the dialog cannot take the choice.
            dialog.EndDialog(IDCANCEL);
        }
    }
}
