/*
 * Translates between what a design stores and what its controls show. The code tables turn stored
 * codes into list positions and back, the optional exchanges do the same for a marker and an empty
 * field, and the slider functions keep a 0..1 value, its edit and its 0..100 slider together.
 * Apart from the constant tables nothing is kept here between calls; the controls are looked up in
 * the dialog handed in.
 */
#include "designfields.h"

#include "app/controls/colorcombobox.h"
#include "model/base/conf.h"
#include "model/designs.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/slider.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The entry at a position belongs to the name at the same position in the name table below, so
// both must be changed together. Style code 0, for example, sits at position 7, "Invisible".
const BYTE AtomStyleCodes[8] = {1, 2, 3, 4, 5, 6, 7, 0};
const BYTE PenCodes[5] = {1, 3, 4, 0, 2};
// The first two codes are swapped against their positions: "Solid" at position 0 is code 1,
// "Transparent" at position 1 is code 0. From position 2 on, code and position agree.
const BYTE BrushCodes[9] = {1, 0, 2, 3, 4, 5, 6, 7, 8};
const BYTE BondStyleCodes[3] = {1, 2, 0};
const BYTE HatchPenCodes[3] = {1, 3, 4};
const char* const AtomStyleNames[8] = {"Solid/Empty", "Cross 1",  "Cross 2", "Octand",
                                       "Shadow",      "Crescent", "Globe",   "Invisible"};
const char* const PenNames[5] = {"Solid", "Dash", "Dot", "No edge", "Background"};
const char* const BrushNames[9] = {"Solid",      "Transparent", "Background", "Hatching 1", "Hatching 2",
                                   "Hatching 3", "Hatching 4",  "Hatching 5", "Hatching 6"};
const char* const BondStyleNames[3] = {"Thin", "Thick", "Invisible"};

int PositionOfCode(std::span<const BYTE> codes, int code)
{
    const auto at = std::find(codes.begin(), codes.end(), code);
    return at == codes.end() ? -1 : int(at - codes.begin());
}

// A list without selection arrives as -1 and must not index the table. Position 3 of PenCodes
// gives code 0, position 5 the mixed byte.
BYTE CodeOfPosition(std::span<const BYTE> codes, int position)
{
    return position >= 0 && position < int(codes.size()) ? codes[size_t(position)] : MixedByte;
}

void FillList(CWnd* dialog, int id, std::span<const char* const> lines)
{
    auto* list = dynamic_cast<CComboBox*>(dialog->GetDlgItem(id));
    if (!list)
        return;
    list->ResetContent();
    for (const char* line : lines)
        list->AddString(line);
}

int ListSelection(CWnd* dialog, UINT id)
{
    auto* list = dynamic_cast<CComboBox*>(dialog->GetDlgItem(int(id)));
    return list ? list->GetCurSel() : -1;
}

void PrepareColourBox(CColorComboBox& box, CWnd* dialog, UINT id)
{
    box.SubclassDlgItem(int(id), dialog);
    box.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
}

void ExchangeColour(CDataExchange* pDX, CColorComboBox& box, LONG& colour)
{
    if (pDX->m_bSaveAndValidate)
        colour = LONG(box.GetSelectedColor());
    else
        box.SelectColor(COLORREF(colour));
}

namespace {

bool FieldIsEmpty(CDataExchange* pDX, int id)
{
    CWnd* field = pDX->PrepareEditCtrl(id);
    CString text;
    field->GetWindowText(text);
    text.Trim();
    return text.IsEmpty();
}

}  // namespace

void DDX_OptionalFloat(CDataExchange* pDX, int id, float& value, float min, float max)
{
    // Tested before DDX_Text, which refuses an empty field as no number. Returning here also skips
    // the range check, which -999 would fail for a range such as 0..5.
    if (pDX->m_bSaveAndValidate && FieldIsEmpty(pDX, id)) {
        value = MixedValue;
        return;
    }
    if (!pDX->m_bSaveAndValidate && value == MixedValue) {
        pDX->PrepareEditCtrl(id)->SetWindowText("");
        return;
    }
    DDX_Text(pDX, id, value);
    if (min <= max)
        DDV_MinMaxFloat(pDX, value, min, max);
}

// The marker has to lie outside min..max, or a valid number would be shown as an empty field; the
// bond page passes -1 with 0..99.
void DDX_OptionalInt(CDataExchange* pDX, int id, int& value, int min, int max, int marker)
{
    if (pDX->m_bSaveAndValidate && FieldIsEmpty(pDX, id)) {
        value = marker;
        return;
    }
    if (!pDX->m_bSaveAndValidate && value == marker) {
        pDX->PrepareEditCtrl(id)->SetWindowText("");
        return;
    }
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, min, max);
}

float FieldValue(CWnd* dialog, int id)
{
    CString text;
    if (CWnd* field = dialog->GetDlgItem(id))
        field->GetWindowText(text);
    float value = MixedValue;
    // A number at the start of the text is enough, so "1.5x" reads as 1.5, and no range is
    // checked.
    if (std::sscanf(text.GetString(), "%f", &value) != 1)
        return MixedValue;
    return value;
}

void SetUpFractionSlider(CWnd* dialog, int sliderId, float value)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(dialog->GetDlgItem(sliderId));
    if (!slider)
        return;
    slider->SetRange(0, 100);
    slider->SetTicFreq(10);
    // The fraction is cut, not rounded: 0.256 puts the slider at 25.
    slider->SetPos(int(value * 100));
}

void ShowSliderInEdit(CWnd* dialog, int sliderId, int editId)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(dialog->GetDlgItem(sliderId));
    CWnd* edit = dialog->GetDlgItem(editId);
    if (!slider || !edit)
        return;
    CString text;
    text.Format("%4.2f", slider->GetPos() * 0.01);
    edit->SetWindowText(text);
}

void TakeEditIntoSlider(CWnd* dialog, int editId, int sliderId, float& value, bool clampNoNumber)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(dialog->GetDlgItem(sliderId));
    CString text;
    if (CWnd* edit = dialog->GetDlgItem(editId))
        edit->GetWindowText(text);
    text.Trim();
    float parsed = 0;
    const bool number = std::sscanf(text.GetString(), "%f", &parsed) == 1;
    // Value stays as it was in both cases; a text that is no number leaves the slider alone too,
    // so half-typed input does not make it jump.
    if (text.IsEmpty() || (!number && !clampNoNumber)) {
        if (slider && text.IsEmpty())
            slider->SetPos(0);
        return;
    }
    // "1.7" gives 1 and slider position 100, while the edit keeps the text as typed.
    value = std::clamp(number ? parsed : 0.0f, 0.0f, 1.0f);
    if (slider)
        slider->SetPos(int(value * 100));
}

BOOL ChooseScaledFont(CWnd* parent, CString& face, BOOL& bold, BOOL& italic, UINT note)
{
    // 10 * 96 / 72 is 13.3, cut to 13; the minus sign asks for the character height without
    // internal leading.
    constexpr int FontHeightTenPoints = -13;  // 10 points on the screen's 96 pixels per inch
    constexpr int TenPoints = 100;  // in tenths of a point
    LOGFONTA font{};
    std::strncpy(font.lfFaceName, face.GetString(), sizeof font.lfFaceName - 1);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? 1 : 0;
    font.lfHeight = FontHeightTenPoints;
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_SCALABLEONLY | CF_INITTOLOGFONTSTRUCT, nullptr, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    face = dialog.GetFaceName();
    // Any weight other than FW_BOLD, a semibold one for example, comes back as not bold.
    bold = dialog.GetWeight() == FW_BOLD;
    italic = dialog.IsItalic();
    if (dialog.GetSize() != TenPoints)
        AfxMessageBox(note);
    return TRUE;
}
