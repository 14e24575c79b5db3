// Dialog templates: a dialog's caption, style, font and size and its controls with their class,
// id, text, style and rectangle, as C++ tables addressed by the dialog's number. Sizes are in
// dialog units: a quarter of the template font's average character width across, an eighth of
// its height down, so a dialog keeps its proportions whatever the font measures.
#pragma once

#include "platform/core/rect.h"
#include "wnd.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

// Styles of a dialog window.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;

// One control. The texts are kept as given: use string literals.
struct DialogItem {
    const char* className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX" or a registered class
    UINT id;
    const char* text;
    DWORD style;  // WS_CHILD is implied
    short x, y, cx, cy;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    DWORD style;
    short x, y, cx, cy;
    WORD pointSize;  // 0: the system's dialog font, 8 points
    const char* faceName;  // null: the system's dialog face
    std::vector<DialogItem> items;
};

// Replaces every template; the tables are copied. The program's resources install theirs at
// start-up, tests install their own.
void InstallDialogTemplates(std::span<const DialogTemplate> templates);
inline void InstallDialogTemplates(std::initializer_list<DialogTemplate> templates)
{
    InstallDialogTemplates(std::span<const DialogTemplate>(templates.begin(), templates.size()));
}
// Installs one template beside the others, replacing one of the same number; an area of the
// program installs its templates so.
void InstallDialogTemplate(const DialogTemplate& dialogTemplate);
// Null when no template has that number.
const DialogTemplate* FindDialogTemplate(UINT id);
// The numbers of the installed templates, in increasing order.
std::vector<UINT> InstalledDialogTemplates();

// The window classes a template may name, made by a factory each. The framework's controls are
// known from the start; others register theirs. A class registered again gets the new factory.
using ControlFactory = std::unique_ptr<CWnd> (*)();
void RegisterControlClass(const char* className, ControlFactory factory);
// A new object of the class (compared without case), not yet created; null for an unknown class.
std::unique_ptr<CWnd> MakeControl(const char* className);

// The face and size of a template's font, as a font description for the screen (96 pixels per
// inch).
LOGFONTA DialogFont(const DialogTemplate& dialogTemplate);

// What a dialog's layout takes from its font on the screen that shows it: the dialog base units
// (the average width of the letters "A".."Z" and "a".."z" and the font's height, in pixels) and
// the height of a closed drop-down combo box.
struct DialogFontMetrics {
    CSize baseUnits;
    int comboHeight = 0;
};
// How dialog fonts are measured. Headless, the installed stand-in of the face
// (platform/gdi/fontmap.h) is measured with Cairo, and a closed combo box is the font's height
// and 8 pixels, as on the system's own screen. The on-screen backend installs the toolkit's
// measure, so that templates scale to the font the toolkit draws with and combo boxes close to the
// toolkit's single-line height.
using DialogFontMeasure = std::function<DialogFontMetrics(const LOGFONTA& font)>;
// Returns the measure replaced; an empty one puts the headless measure back.
DialogFontMeasure SetDialogFontMeasure(DialogFontMeasure measure);
DialogFontMetrics MeasureDialogFont(const LOGFONTA& font);
// The base units of a font whose 52 letters measure lettersWidth pixels and whose height is
// height pixels: the average width rounded as the system rounds it.
CSize DialogBaseUnitsOf(int lettersWidth, int height);
// Dialog units to pixels with those base units, each coordinate rounded.
void MapDialogUnits(LPRECT rect, CSize baseUnits);
// A control's rectangle in pixels: its template rectangle, but a drop-down combo box, whose
// template height is the height of its dropped-down list, only as tall as it is closed.
CRect DialogItemRect(const DialogItem& item, const DialogFontMetrics& metrics);
