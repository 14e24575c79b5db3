#include "dialoglook.h"

#include "platform/gdi/fontmap.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr const char* kDialogClient = "pelorin-dialog";

// The theme's least heights and inner spacing of buttons, fields and combo boxes, trimmed to what
// the text needs, sliders no taller than their knob, and spin controls little more than their two buttons
// (the toolkit's spin button keeps a field of its own, which the tree's spin does not use); the
// frames and colours stay the theme's.
constexpr const char* kDialogStyle = R"(
#pelorin-dialog button, #pelorin-dialog entry {
    min-height: 0;
    min-width: 0;
    padding-top: 1px;
    padding-bottom: 1px;
}
#pelorin-dialog button {
    padding-left: 4px;
    padding-right: 4px;
}
#pelorin-dialog entry {
    padding-left: 3px;
    padding-right: 3px;
}
#pelorin-dialog combobox arrow {
    min-height: 12px;
    min-width: 12px;
}
#pelorin-dialog checkbutton, #pelorin-dialog radiobutton {
    min-height: 0;
    padding: 0;
}
#pelorin-dialog check, #pelorin-dialog radio {
    margin-top: 0;
    margin-bottom: 0;
}
#pelorin-dialog scale {
    min-height: 0;
    padding: 0;
}
#pelorin-dialog scale slider {
    min-height: 12px;
    min-width: 12px;
    margin: -5px;
}
#pelorin-dialog spinbutton {
    min-height: 0;
    min-width: 0;
}
#pelorin-dialog spinbutton button {
    min-height: 0;
    min-width: 0;
    padding: 0;
}
#pelorin-dialog spinbutton entry {
    min-width: 0;
    min-height: 0;
    padding: 0;
}
)";

void InstallDialogStyle()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kDialogStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace

wxFont ToolkitFont(const LOGFONTA& font)
{
    // The tree's pixels are at 96 per inch.
    wxFontInfo info(std::max(std::abs(int(font.lfHeight)), 1) * 72.0 / 96.0);
    info.FaceName(wxString::FromUTF8(InstalledFontFamily(font.lfFaceName, font.lfCharSet)));
    info.Bold(font.lfWeight >= 600).Italic(font.lfItalic != 0);
    return wxFont(info);
}

void UseDialogLook(wxWindow* client)
{
    InstallDialogStyle();
    gtk_widget_set_name(client->m_widget, kDialogClient);
}

void WrapButtonText(wxWindow* button)
{
    GtkWidget* text = gtk_bin_get_child(GTK_BIN(button->m_widget));
    if (text && GTK_IS_LABEL(text))
        gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
}

DialogFontMetrics MeasureToolkitDialogFont(const LOGFONTA& font)
{
    // Measured once per font: it takes a hidden window with the toolkit's controls.
    using Key = std::tuple<std::string, LONG, LONG, BYTE, BYTE>;
    static std::map<Key, DialogFontMetrics> measured;
    const Key key{font.lfFaceName, font.lfHeight, font.lfWeight, font.lfItalic, font.lfCharSet};
    if (const auto it = measured.find(key); it != measured.end())
        return it->second;

    const wxFont shown = ToolkitFont(font);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxEmptyString);
    auto* client = new wxPanel(frame);
    UseDialogLook(client);
    client->SetFont(shown);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = 0, height = 0;
    client->GetTextExtent(letters, &width, &height, nullptr, nullptr, &shown);
    auto* list = new wxChoice(client, wxID_ANY);
    auto* editable = new wxComboBox(client, wxID_ANY);
    list->SetFont(shown);
    editable->SetFont(shown);
    DialogFontMetrics metrics;
    metrics.baseUnits = DialogBaseUnitsOf(width, client->GetCharHeight());
    metrics.comboHeight = std::max(list->GetBestSize().y, editable->GetBestSize().y);
    frame->Destroy();
    measured.emplace(key, metrics);
    return metrics;
}
