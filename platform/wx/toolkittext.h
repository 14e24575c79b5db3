// Text across the toolkit's boundary: the tree's Windows-1252 bytes as the toolkit's strings and
// back (codepage.h).
#pragma once

#include "codepage.h"

#include <wx/string.h>

inline wxString ToolkitText(const CString& text)
{
    return wxString::FromUTF8(Utf8FromAnsi(text));
}

inline CString TreeText(const wxString& text)
{
    return AnsiFromUtf8(text.utf8_string());
}
