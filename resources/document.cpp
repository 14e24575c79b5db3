#include "resources/resourceareas.h"

#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    // The document template: window title, document name, name for New, filter, extension, file
    // type id and name.
    {130, "\nPelorin\nPelorin\nPelorin Files (*.pld)\n.pld\nPelorin.Document\nPelorin.Document"},
    {602, "%s :  Loading data from file..."},
    {603, "%s :  Initializing..."},
};

const MenuItemResource EditPopup[] = {
    {0, MF_POPUP, 0, "Edit"},
    {1, 0, 57635, "Cu&t"},
    {1, 0, 57634, "&Copy"},
    {1, 0, 57637, "&Paste"},
};

}  // namespace

std::span<const StringResource> DocumentStrings()
{
    return Strings;
}

void InstallDocumentTables()
{
    InstallMenuResource(119, EditPopup);
}

}  // namespace resources
