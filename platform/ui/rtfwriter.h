// Writes rich text as Rich Text Format that the reader takes back unchanged: a header with the
// font and colour tables, each paragraph with its tab stops, each change of character format
// spelled out in full.
#pragma once

#include "richtext.h"

#include <string>

// The characters from begin to end as a complete RTF document.
std::string WriteRtf(const RichText& text, LONG begin, LONG end);
