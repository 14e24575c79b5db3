#include "dialogtemplate.h"

#include "button.h"
#include "combobox.h"
#include "edit.h"
#include "listbox.h"
#include "listctrl.h"
#include "progressctrl.h"
#include "richedit.h"
#include "static.h"
#include "platform/gdi/cairodc.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>

namespace {

std::map<UINT, DialogTemplate>& Templates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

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
    };
    return factories;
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
    return it == table.end() ? nullptr : &it->second;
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
    font.lfHeight = -Scale(points, 96, 72);
    font.lfWeight = FW_NORMAL;
    const char* face = dialogTemplate.faceName ? dialogTemplate.faceName : "MS Shell Dlg";
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

CSize DialogBaseUnits(const LOGFONTA& font)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const CSize extent = CairoTextExtent(font, letters);
    return CSize((extent.cx / 26 + 1) / 2, CairoTextMetrics(font).tmHeight);
}

void MapDialogUnits(LPRECT rect, CSize baseUnits)
{
    rect->left = Scale(rect->left, baseUnits.cx, 4);
    rect->right = Scale(rect->right, baseUnits.cx, 4);
    rect->top = Scale(rect->top, baseUnits.cy, 8);
    rect->bottom = Scale(rect->bottom, baseUnits.cy, 8);
}
