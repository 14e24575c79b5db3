// Formatted text: chemical notation (Greek letters, sub- and superscripts, bold and italic parts,
// tab positions) kept in one escape markup, converted from what users type, turned into rich
// text and drawn on a device context.
//
// The markup: a backslash starts an escape. \b \i \k (bold and italic together) \g (Greek) \h
// (superscript) \l (subscript) followed by '+' or '-' switch a state on or off; \B \I \K \G \H \L
// apply the same to the one character that follows; \t{n} continues at n average character widths
// from the start; a doubled backslash is a backslash.
#pragma once

#include "platform/core/cstring.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/core/rect.h"
#include "platform/core/types.h"

class CDC;

// Font flags of labels, user texts and every drawing of escaped text.
constexpr int FontFlagBold = 0x01;
constexpr int FontFlagItalic = 0x02;
constexpr int FontFlagUnderline = 0x04;
constexpr int FontFlagStrikeOut = 0x08;
constexpr int FontFlagSymbol = 0x10;

// The Symbol-font character of a Greek letter code; '.' for a code without a Greek letter.
char GreekSymbolChar(char code);

// Typed notation ("$-alpha", "\a", "^2+^", "$/x") to the markup.
CString& GreekEscapes(CString& out, const char* typed);
// Digit runs that follow a printable character ("H2O", "Si O2") go into subscript markup.
CString& FormulaToEscapes(CString& out, const char* formula);
// Every run of digits goes into superscript markup.
CString& WrapDigitsInHighMarkup(CString& out, const char* text);
// A rich-text fragment of the markup. It opens a group that the caller closes; font 4 of the
// caller's font table must be the Symbol font.
CString& EscapesToRtf(CString& out, const char* markup);

void SetupLogFont(LOGFONTA& font, const char* faceName, int height, int fontFlags);
// A font the caller deletes.
HFONT CreateEscapedTextFont(const char* faceName, int height, int fontFlags, int escapement);
// Draws the markup with its top left at (x, y), turned by escapement tenths of a degree
// counter-clockwise, measuring on measureDC. With measureOnly nothing is drawn. bounds, when
// given, receives the turned rectangle of the text. Returns 1.
int DrawEscapedText(CDC* dc, CDC* measureDC, int x, int y, const char* markup, const char* faceName, int height,
                    int fontFlags, int escapement, BOOL measureOnly, CRect* bounds);
// The smallest upright rectangle holding rect turned about its top-left corner.
void GetRotatedTextRect(CRect& rect, int escapement);

// After "\t{" at text: the tab's number (modulo 65536); text moves past the closing brace, or
// past the number when the brace is missing.
unsigned ReadTabPosition(const char*& text);
