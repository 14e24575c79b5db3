// Reads Rich Text Format into rich text: the header, the font table (a font's character set
// kept, so that symbol fonts draw Greek), the colour table, paragraphs with their tab stops
// (decimal ones too), bold, italic, underline, sub- and superscript, size, font and colour, tabs
// and characters given as \'hh. Other control words are passed over and other destinations
// skipped with their content. Damaged input reads as far as it makes sense, never beyond its
// end.
#pragma once

#include "richtext.h"

#include <string_view>

// Replaces the content of text; characters beyond limit are not taken in. Input that does not
// begin as RTF ("{\rtf") is read as plain text.
void ReadRtf(std::string_view rtf, RichText& text, LONG limit);

// Replaces the content of text with plain text in the default format: CR LF, CR or LF end a
// paragraph; control characters other than the tab are dropped, as from RTF.
void ReadPlainText(std::string_view plain, RichText& text, LONG limit);

// The face and size text takes when nothing chooses them.
extern const char* const DefaultRichFace;
constexpr int DefaultRichHalfPoints = 20;
