// The list pane's diffraction exports: the commands' prompts and the note when the chosen file type
// names no format.
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {ID_LIST_SAVE_REFLECTIONS, "Saves the reflections of the list as diffraction data\nSave Reflection Parameters"},
    {ID_LIST_SAVE_PEAKS, "Saves the peaks of the list as diffraction data\nSave Peaks"},
    {27020, "Nothing was written to %1.\nPlease choose the file type of a diffraction data format."},
};

}  // namespace

std::span<const StringResource> ListExportStrings()
{
    return Strings;
}

}  // namespace resources
