/*
 * Describes the dialog for a file conversion, with a line for the source file, two counters that
 * start at "0", a progress bar and a Cancel button, as a table the caller gets through a span.
 */
#include "resources/resourceareas.h"

#include "platform/ui/button.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"

namespace resources {

std::span<const DialogTemplate> ConvertDialogTemplates()
{
    constexpr DWORD Visible = WS_VISIBLE;
    // Static, because the returned span only refers to the table; it is built on the first call
    // and outlives it.
    static const DialogTemplate templates[] = {
        {129,
         "File conversion",
         WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
         0,
         0,
         220,
         100,
         8,
         "MS Shell Dlg",
         {
             {"STATIC", 1000, "Reading data from file:", Visible | SS_LEFT, 7, 7, 206, 24},
             {"STATIC", IDC_STATIC, "Structures to be converted:", Visible | SS_LEFT, 7, 36, 120, 9},
             {"STATIC", 1001, "0", Visible | SS_LEFT, 130, 36, 83, 9},
             {"STATIC", IDC_STATIC, "Vezavoding structure number:", Visible | SS_LEFT, 7, 48, 120, 9},
             {"STATIC", 1002, "0", Visible | SS_LEFT, 130, 48, 83, 9},
             {"msctls_progress32", 1003, "", Visible, 7, 62, 206, 10},
             {"BUTTON", IDCANCEL, "Cancel", Visible | WS_TABSTOP | BS_DEFPUSHBUTTON, 85, 79, 50, 14},
         }},
    };
    return templates;
}

}  // namespace resources
