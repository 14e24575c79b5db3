/*
 * Cuts the bracketed argument part out of a command line and collects its non-empty pieces in the
 * caller's array.
 */
#include "arguments.h"

int SplitArgumentList(const char* text, CStringArray& arguments, BOOL blankSeparated)
{
    // Emptied before the text is tested, so null or empty text leaves no old arguments behind.
    arguments.RemoveAll();
    if (!text || !*text)
        return 0;
    CString part(text);
    const int open = part.Find('(');
    // Text without "(" is split whole, command word included.
    if (open >= 0) {
        part = part.Mid(open + 1);
        const int close = part.ReverseFind(')');
        if (close >= 0)
            part = part.Left(close);
    }
    // ")" also separates, for brackets inside the list: "f(a(1),b)" is cut to "a(1),b" and gives
    // "a(1" and "b".
    const char* separators = blankSeparated ? " \t" : ",)";
    int position = 0;
    while (position < part.GetLength()) {
        const int end = [&] {
            const int found = part.Mid(position).FindOneOf(separators);
            return found < 0 ? part.GetLength() : position + found;
        }();
        if (end > position)
            arguments.Add(part.Mid(position, end - position));
        position = end + 1;
    }
    return int(arguments.GetSize());
}
