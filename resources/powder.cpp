// Powder diffraction: the messages of reading diffraction data and the dialog that chooses what a
// diffraction-data export writes (327).
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {746, "Cannot read diffraction data from file %1 !\n(Probably because of a syntax error.)"},
    {958,
     "The hkl input file %1\ncontains redundant and/or symmetry-equivalent hkl data, which will be treated "
     "individually."},
    {1120,
     "Symmetry-equivalent hkl reflections have been found in the diffraction file\n%1\nand have been merged to one "
     "hkl reflection each."},
    {1121, "No diffraction data found in file %1 !"},
    {1136,
     "At least one d-spacing could not be converted to 2theta when reading from\nfile \"%1\".\n(Most probable "
     "reason: a wrong wavelength.)"},
    {1137,
     "At least one d-spacing could not be converted to 2theta when reading from\nfile \"%1\".\n(Most probable "
     "reason: A wrong wavelength.)\nThe corresponding peaks or reflections have been skipped."},
    {1147, "At least one peak or reflection encountered with zero intensity when reading from\nfile \"%1\"."},
    {1148,
     "At least one peak or reflection encountered with zero intensity when reading from\nfile \"%1\".\nThe "
     "corresponding peaks or reflections have been skipped."},
};

constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD FirstRadio = Radio | WS_GROUP | WS_TABSTOP;

// Three radio groups, each exchanged as the index of its checked button: origin (1608, 1611),
// data (1609, 1612) and intensities (1610, 1613). The group boxes come last so that each radio
// group runs from its first button to the next.
const DialogTemplate ExportOptions = {
    327,
    "Export Diffraction Data",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    200,
    156,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", 1608, "&Reflection parameter list", FirstRadio, 14, 18, 170, 10},
        {"BUTTON", 1611, "&Peak list", Radio, 14, 30, 170, 10},
        {"BUTTON", 1609, "&Experimental/published", FirstRadio, 14, 60, 170, 10},
        {"BUTTON", 1612, "&Calculated", Radio, 14, 72, 170, 10},
        {"BUTTON", 1610, "&Absolute (\"counts\")", FirstRadio, 14, 102, 170, 10},
        {"BUTTON", 1613, "Relati&ve", Radio, 14, 114, 170, 10},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 88, 135, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 143, 135, 50, 14},
        {"BUTTON", IDC_STATIC, "Origin", WS_VISIBLE | WS_GROUP | BS_GROUPBOX, 7, 7, 186, 38},
        {"BUTTON", IDC_STATIC, "Data", WS_VISIBLE | BS_GROUPBOX, 7, 49, 186, 38},
        {"BUTTON", IDC_STATIC, "Intensities", WS_VISIBLE | BS_GROUPBOX, 7, 91, 186, 38},
    },
};

}  // namespace

std::span<const StringResource> PowderStrings()
{
    return Strings;
}

void InstallPowderTables()
{
    InstallDialogTemplate(ExportOptions);
}

}  // namespace resources
