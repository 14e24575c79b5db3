/*
 * Turns a value and its uncertainty into the text of an edit field and back, with one marker
 * number standing for an empty field.
 */
#include "editing/dialogs/valuefields.h"

#include "model/base/valuetext.h"

namespace {

constexpr float Undefined = -999.0f;

}  // namespace

CString ValueEsdText(float value, float esd, const ValueFieldFormat& format)
{
    CString text;
    if (value == Undefined)
        return text;
    // With esdAboveZeroOnly an uncertainty of 0 gives the plain number; without it, only the
    // undefined marker does.
    const bool withEsd = format.esdAboveZeroOnly ? esd > 0 : esd != Undefined;
    if (withEsd)
        FormatValueEsd(text, format.decimals, value, esd);
    else
        text.Format("%.6g", value);
    text.Trim();
    return text;
}

void DDX_ValueEsd(CDataExchange* pDX, int nIDC, float& value, float& esd, const ValueFieldFormat& format)
{
    CWnd* control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(ValueEsdText(value, esd, format));
        return;
    }
    CString text;
    control->GetWindowText(text);
    text.TrimRight();
    if (text.IsEmpty()) {
        value = esd = Undefined;
        return;
    }
    // Parsing works on copies, so a text that cannot be read leaves value and esd untouched unless
    // fractions are allowed.
    float v = value, e = esd;
    const BOOL read = format.fractionAllowed ? ParseValueEsdOrFraction(text, v, e) : ParseValueEsd(text, v, e);
    if (read) {
        value = v;
        esd = e;
    } else if (format.fractionAllowed) {
        value = esd = Undefined;
    }
    DDV_MinMaxFloat(pDX, value, format.minimum, format.maximum);
}
