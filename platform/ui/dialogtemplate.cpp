/*
 * Keeps two process-wide tables, templates by number and control factories by class name, and does
 * the arithmetic that turns a template into pixels. A layout starts with DialogFont, whose result
 * MeasureDialogFont turns into base units and a combo box height; DialogItemRect then applies
 * these to each control. The measure can be replaced, so the same template may give different
 * pixel sizes.
 */
#include "dialogtemplate.h"

#include "button.h"
#include "combobox.h"
#include "edit.h"
#include "listbox.h"
#include "listctrl.h"
#include "progressctrl.h"
#include "richedit.h"
#include "slider.h"
#include "spinbutton.h"
#include "static.h"
#include "platform/gdi/cairodc.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <strings.h>

namespace {

std::map<UINT, DialogTemplate>& Templates()
{
    // Built on first use, so templates can be installed from another file's static initialisers
    // whatever order those run in.
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

// Orders class names without regard to case, so "Button" and "BUTTON" are one key and registering
// either replaces the same factory.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

template <class Control>
std::unique_ptr<CWnd> Make()
{
    return std::make_unique<Control>();
}

std::map<std::string, ControlFactory, NoCase>& Factories()
{
    static std::map<std::string, ControlFactory, NoCase> factories = {
        {"BUTTON", &Make<CButton>},
        {"EDIT", &Make<CEdit>},
        {"STATIC", &Make<CStatic>},
        {"COMBOBOX", &Make<CComboBox>},
        {"LISTBOX", &Make<CListBox>},
        {"SysListView32", &Make<CListCtrl>},
        {"RichEdit20A", &Make<CRichEditCtrl>},
        {"msctls_progress32", &Make<CProgressCtrl>},
        {"msctls_trackbar32", &Make<CSliderCtrl>},
        {"msctls_updown32", &Make<CSpinButtonCtrl>},
    };
    return factories;
}

DialogFontMeasure& FontMeasure()
{
    static DialogFontMeasure measure;
    return measure;
}

// value * numerator / denominator, rounded half away from zero.
LONG Scale(LONG value, LONG numerator, LONG denominator)
{
    return LONG(std::lround(double(value) * numerator / denominator));
}

}  // namespace

void InstallDialogTemplates(std::span<const DialogTemplate> templates)
{
    auto& table = Templates();
    table.clear();
    // When two templates in the span share a number, the later one wins.
    for (const DialogTemplate& t : templates)
        table.insert_or_assign(t.id, t);
}

void InstallDialogTemplate(const DialogTemplate& dialogTemplate)
{
    Templates().insert_or_assign(dialogTemplate.id, dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    const auto& table = Templates();
    const auto it = table.find(id);
    // The pointer leads into the table itself: it dangles once InstallDialogTemplates clears the
    // table, while installing a single template of that number overwrites what it points to.
    return it == table.end() ? nullptr : &it->second;
}

std::vector<UINT> InstalledDialogTemplates()
{
    std::vector<UINT> ids;
    for (const auto& [id, dialogTemplate] : Templates())
        ids.push_back(id);
    return ids;
}

void RegisterControlClass(const char* className, ControlFactory factory)
{
    Factories()[className] = factory;
}

std::unique_ptr<CWnd> MakeControl(const char* className)
{
    const auto& factories = Factories();
    const auto it = factories.find(className ? className : "");
    return it == factories.end() ? nullptr : it->second();
}

LOGFONTA DialogFont(const DialogTemplate& dialogTemplate)
{
    LOGFONTA font;
    const int points = dialogTemplate.pointSize ? dialogTemplate.pointSize : 8;
    // Points are 1/72 inch and the screen has 96 pixels per inch: 8 points give 10.67, rounded to
    // 11, so lfHeight is -11. The minus sign asks for a character height instead of a cell height.
    font.lfHeight = -Scale(points, 96, 72);
    font.lfWeight = FW_NORMAL;
    const char* face = dialogTemplate.faceName ? dialogTemplate.faceName : "MS Shell Dlg";
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

DialogFontMeasure SetDialogFontMeasure(DialogFontMeasure measure)
{
    return std::exchange(FontMeasure(), std::move(measure));
}

DialogFontMetrics MeasureDialogFont(const LOGFONTA& font)
{
    // An empty std::function tests false, which is how the headless measure below comes back into
    // use.
    if (const DialogFontMeasure& measure = FontMeasure())
        return measure(font);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int height = CairoTextMetrics(font).tmHeight;
    return {DialogBaseUnitsOf(CairoTextExtent(font, letters).cx, height), height + 8};
}

CSize DialogBaseUnitsOf(int lettersWidth, int height)
{
    // Halving after adding one rounds the average over 52 letters: a width of 338 gives 13, then
    // 14 / 2 = 7, where the true average is 6.5.
    return CSize((lettersWidth / 26 + 1) / 2, height);
}

void MapDialogUnits(LPRECT rect, CSize baseUnits)
{
    rect->left = Scale(rect->left, baseUnits.cx, 4);
    rect->right = Scale(rect->right, baseUnits.cx, 4);
    rect->top = Scale(rect->top, baseUnits.cy, 8);
    rect->bottom = Scale(rect->bottom, baseUnits.cy, 8);
}

CRect DialogItemRect(const DialogItem& item, const DialogFontMetrics& metrics)
{
    // The edges are scaled, not the size, so controls that touch in dialog units still touch in
    // pixels. With a base width of 6, x 3 and cx 51 give edges 5 and 81, 76 pixels wide, though 51
    // units alone would round to 77.
    CRect rect(item.x, item.y, item.x + item.cx, item.y + item.cy);
    MapDialogUnits(&rect, metrics.baseUnits);
    // The combo box type is a number in the low two bits, not separate flags, so it is masked out
    // and compared whole. A simple combo box keeps its template height.
    const DWORD type = item.style & 0x3;
    const bool combo = item.className && strcasecmp(item.className, "COMBOBOX") == 0;
    if (combo && (type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST))
        rect.bottom = rect.top + metrics.comboHeight;
    return rect;
}
