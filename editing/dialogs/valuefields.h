// Fields that show a value with its standard uncertainty, "5.4310(2)": an undefined value
// (-999) shows as an empty field and an empty field reads back as undefined. Reading a text that
// holds no number keeps the value (fractionAllowed: a coordinate, which then becomes undefined
// and "n/d" reads as a fraction). The range is checked only for a field that is not empty, with
// the framework's message, and a failing field keeps the focus.
#pragma once

#include "platform/ui/ddx.h"

struct ValueFieldFormat {
    int decimals;
    bool esdAboveZeroOnly;  // value(s.u.) only for an s.u. above 0, else for any defined s.u.
    bool fractionAllowed;
    float minimum, maximum;
};

void DDX_ValueEsd(CDataExchange* pDX, int nIDC, float& value, float& esd, const ValueFieldFormat& format);
// The field's text for a value and its s.u.
CString ValueEsdText(float value, float esd, const ValueFieldFormat& format);
