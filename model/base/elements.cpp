/*
 * Converts between element codes and symbols by way of the ElementSymbols table, whose one-letter
 * symbols carry a blank in second place, and splits atom labels.
 */
#include "elements.h"

#include "tables.h"

#include <cstring>

namespace {

bool IsAsciiLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

char* ElementNumberToSymbol(char* buffer, int code)
{
    buffer[0] = 0;
    // As unsigned, a negative code becomes huge, so one comparison refuses both ends.
    if (unsigned(code) >= unsigned(ElementCount))
        return buffer;
    buffer[0] = ElementSymbols[code][0];
    buffer[1] = ElementSymbols[code][1] == ' ' ? 0 : ElementSymbols[code][1];
    buffer[2] = 0;
    return buffer;
}

int ElementSymbolToNumber(const char* text)
{
    if (!text || !text[0])
        return -1;
    // A field of blanks is no element; the table's blank rows are placeholders, not symbols.
    if (text[0] == ' ')
        return -1;
    char first = ToUpper1252(text[0]);
    char second = IsAsciiLetter(text[1]) ? ToLower1252(text[1]) : ' ';
    // "CH3" first becomes "Ch" and then plain C, while Rh and Th keep their h.
    if (second == 'h' && first != 'R' && first != 'T')
        second = ' ';
    if (first == 'D' && second == 'u')
        return 0;
    for (int code = 0; code < ElementCount; ++code)
        if (ElementSymbols[code][0] == first && ElementSymbols[code][1] == second)
            return code;
    return -1;
}

BOOL SplitAtomLabel(const char* label, char* element, CString& rest)
{
    if (!label || !element)
        return FALSE;
    element[0] = 0;
    rest.Empty();
    const size_t searched = strnlen(label, 31);
    const size_t at = std::strcspn(label, "([/#0123456789");
    // Without a separator strcspn returns the whole length, so this also catches labels that have
    // none.
    if (at >= searched)
        return FALSE;
    rest = label + at;
    element[0] = label[0];
    element[1] = IsAsciiLetter(label[1]) ? label[1] : 0;
    element[2] = 0;
    return TRUE;
}
