// Lines and fields of the card and record texts of the database formats: a structure's text cut
// into lines, fixed-column fields taken safely from a line, trimming, and printf-style appending.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of a text; each ends at CR, LF or CR LF, the last needs no end.
std::vector<std::string_view> SplitLines(std::string_view text);

// Characters [start, start + width) of a line, as far as the line reaches.
std::string_view Columns(std::string_view line, size_t start, size_t width = std::string_view::npos);

// The text without blanks and tabs at its start, its end or both.
std::string_view TrimLeftView(std::string_view text);
std::string_view TrimRightView(std::string_view text);
std::string_view TrimView(std::string_view text);

// The text on one line: every line end (CR LF, CR or LF) becomes a blank.
std::string OneLine(std::string_view text);

// Whether the text begins with the prefix without regard to case.
bool BeginsNoCase(std::string_view text, std::string_view prefix);

// A zero-terminated field of size bytes holding at most size - 1 characters of the value.
void CopyField(char* field, size_t size, std::string_view value);

// A zeroed buffer as long as the line and its zero byte, for scanning the line's tokens whole.
std::vector<char> ScanBuffer(std::string_view line);

// The value right-aligned in a field of the width, with as many of the decimals as fit; a value
// too large for the field even without decimals is written as the nearest that fits.
std::string FixedField(double value, int width, int decimals);

// Appends the printf-style text.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
