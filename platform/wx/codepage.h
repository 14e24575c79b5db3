// The window tree keeps text as Windows-1252 bytes; the toolkit speaks UTF-8. Text crosses at
// the backend's boundary only, through these two functions.
#pragma once

#include "platform/core/cstring.h"

#include <string>

// Every byte has its character; the five bytes the code page leaves undefined keep their C1
// control characters, so nothing is lost on the way out.
std::string Utf8FromAnsi(const CString& text);
// Characters outside the code page, and bytes that are not UTF-8, come back as '?'.
CString AnsiFromUtf8(const std::string& text);
