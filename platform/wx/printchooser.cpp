/*
 * Runs GTK's print dialog on behalf of the program's own. The controls are turned into print
 * settings once, the user's choice is checked against what the program can print, and an accepted
 * choice goes back into the controls as clicks and typed text. A refused choice keeps the same
 * chooser for another try. The settings outlive a single chooser, so a further run starts from the
 * last ones read, and EnterChoice relies on Refusal having passed first.
 */
#include "printchooser.h"

#include "codepage.h"
#include "desktopdialogs.h"
#include "mirror.h"

#include "platform/ui/button.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/userinput.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/wx.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// For strings and arrays that GLib and GTK hand over to the caller; unique_ptr skips the call on
// null, so a failed conversion needs no special case.
template <typename T>
struct GFree {
    void operator()(T* p) const { g_free(p); }
};
template <typename T>
using GOwned = std::unique_ptr<T, GFree<T>>;

struct ObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
using SettingsPtr = std::unique_ptr<GtkPrintSettings, ObjectUnref>;

// GTK holds its own reference to a top-level window, so dropping one would not close it; it has to
// be destroyed.
struct WidgetDestroy {
    void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};

// The desktop's name of its printer that writes a file.
const char* FilePrinterName()
{
    // Looked up in GTK's own translations, because the settings pick a printer by name and that
    // name appears in the user's language.
    return g_dgettext("gtk30", "Print to File");
}

// The desktop's settings for what the dialog's controls hold.
SettingsPtr SettingsOf(CPrintDialog& dialog)
{
    SettingsPtr settings(gtk_print_settings_new());
    CString output, printer;
    dialog.GetDlgItemText(edt4, output);
    dialog.GetDlgItemText(cmb4, printer);
    output.Trim();
    printer.Trim();
    if (dialog.IsDlgButtonChecked(chx1) == BST_CHECKED) {
        gtk_print_settings_set_printer(settings.get(), FilePrinterName());
        if (!output.IsEmpty()) {
            std::error_code error;
            // g_filename_to_uri takes only absolute paths, so a relative one is completed from the
            // working directory. If either step fails, no output URI is set.
            const std::filesystem::path path = std::filesystem::absolute(Utf8FromAnsi(output), error);
            if (const GOwned<char> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr)); uri && !error)
                gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
        }
    } else if (!printer.IsEmpty()) {
        gtk_print_settings_set_printer(settings.get(), Utf8FromAnsi(printer).c_str());
    }
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    const int choice = dialog.GetCheckedRadioButton(rad1, rad3);
    gtk_print_settings_set_print_pages(settings.get(), choice == rad2   ? GTK_PRINT_PAGES_SELECTION
                                                       : choice == rad3 ? GTK_PRINT_PAGES_RANGES
                                                                        : GTK_PRINT_PAGES_ALL);
    BOOL fromRead = FALSE, toRead = FALSE;
    const UINT from = dialog.GetDlgItemInt(edt1, &fromRead, FALSE);
    const UINT to = dialog.GetDlgItemInt(edt2, &toRead, FALSE);
    // GTK counts pages from 0 and the dialog from 1: 2 to 5 becomes {1, 4}. An empty or unreadable
    // field, a 0 or a reversed pair sets no range.
    if (fromRead && toRead && from >= 1 && to >= from) {
        GtkPageRange range{int(from) - 1, int(to) - 1};
        gtk_print_settings_set_page_ranges(settings.get(), &range, 1);
    }
    return settings;
}

// Why the program cannot print what the desktop's settings ask for; empty when it can.
CString Refusal(const CPrintDialog& dialog, GtkPrintSettings* settings)
{
    const bool pages = gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_RANGES;
    if (pages && !dialog.GetDlgItem(rad3)->IsWindowEnabled())
        return "This document is printed whole: choose all pages.";
    if (gtk_print_settings_get_n_copies(settings) > 1)
        return "Only one copy can be printed at a time.";
    int ranges = 0;
    const GOwned<GtkPageRange> range(gtk_print_settings_get_page_ranges(settings, &ranges));
    // EnterChoice reads the first range without looking at the count, so none at all must be
    // refused here as well as several.
    if (pages && ranges != 1)
        return "Enter one range of pages, such as 2-5.";
    return CString();
}

// Enters the desktop's choice into the dialog's controls.
void EnterChoice(CPrintDialog& dialog, GtkPrinter* printer, GtkPrintSettings* settings)
{
    const bool toFile = gtk_printer_is_virtual(printer);
    // A click toggles the check box, so it is clicked only when its state differs from the choice.
    if (toFile != (dialog.IsDlgButtonChecked(chx1) == BST_CHECKED))
        ClickButton(dialog, chx1);
    if (toFile) {
        const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
        // A missing URI, or one that names no local file, gives null and leaves the file field
        // empty.
        const GOwned<char> path(uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr);
        TypeText(dialog, edt4, path ? AnsiFromUtf8(path.get()) : CString());
    } else {
        TypeText(dialog, cmb4, AnsiFromUtf8(gtk_printer_get_name(printer)));
    }
    switch (gtk_print_settings_get_print_pages(settings)) {
    case GTK_PRINT_PAGES_SELECTION:
        ClickButton(dialog, rad2);
        break;
    case GTK_PRINT_PAGES_RANGES: {
        int ranges = 0;
        const GOwned<GtkPageRange> range(gtk_print_settings_get_page_ranges(settings, &ranges));
        ClickButton(dialog, rad3);
        // Back to counting from 1: a range of {1, 4} is typed as 2 and 5.
        TypeText(dialog, edt1, std::to_string(range.get()[0].start + 1).c_str());
        TypeText(dialog, edt2, std::to_string(range.get()[0].end + 1).c_str());
        break;
    }
    default:
        ClickButton(dialog, rad1);
    }
}

}  // namespace

void ChoosePrint(CPrintDialog& dialog)
{
    CString title;
    dialog.GetWindowText(title);
    SettingsPtr settings = SettingsOf(dialog);
    ChooseUntilEnded(dialog, [&] {
        wxWindow* owner = ActiveToolkitWindow();
        GtkWidget* parent = owner ? gtk_widget_get_toplevel(static_cast<GtkWidget*>(owner->GetHandle())) : nullptr;
        const std::unique_ptr<GtkWidget, WidgetDestroy> owned(gtk_print_unix_dialog_new(
            Utf8FromAnsi(title).c_str(), GTK_IS_WINDOW(parent) ? GTK_WINDOW(parent) : nullptr));
        GtkWidget* chooser = owned.get();
        auto* print = GTK_PRINT_UNIX_DIALOG(chooser);
        gtk_print_unix_dialog_set_manual_capabilities(print, GTK_PRINT_CAPABILITY_GENERATE_PDF);
        // With -1 the chooser does not offer the current page, a choice that has no button in the
        // program's dialog.
        gtk_print_unix_dialog_set_current_page(print, -1);
        gtk_print_unix_dialog_set_support_selection(print, TRUE);
        gtk_print_unix_dialog_set_has_selection(print, dialog.GetDlgItem(rad2)->IsWindowEnabled());
        gtk_print_unix_dialog_set_settings(print, settings.get());
        bool accepted = false;
        while (!accepted && gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_OK) {
            // The settings are replaced even when the choice is then refused; Cancel leaves the
            // loop without reading them.
            settings.reset(gtk_print_unix_dialog_get_settings(print));
            const CString refusal = Refusal(dialog, settings.get());
            accepted = refusal.IsEmpty();
            // The chooser steps aside while the refusal is told, and comes back as the user left it.
            if (!accepted) {
                gtk_widget_hide(chooser);
                AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
            }
        }
        // The desktop offers Print only with a printer chosen.
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print);
        // The printer belongs to the chooser, so its name has to be entered before the chooser is
        // destroyed at the end of this callback.
        accepted = accepted && printer;
        if (accepted)
            EnterChoice(dialog, printer, settings.get());
        return accepted;
    });
}
