/*
 * Reads settings from the application's profile as text and converts them, and writes integer
 * lists back. The single-value readers scan a leading number and fall back on the caller's default
 * when there is none; the list readers share ReadList and differ in section, length limit and item
 * conversion. GetProfileCount instead checks a count against the entries present before handing it
 * out.
 */
#include "profilevalues.h"

#include "platform/ui/app.h"
#include "platform/ui/messagebox.h"
#include "platform/core/cstring.h"

#include <cstdlib>
#include <string>

namespace {

// The stored list texts are read into fixed buffers of one byte more than these.
constexpr size_t kListChars = 159;
constexpr size_t kDisplayListChars = 255;

CString ReadText(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText)
{
    return AfxGetApp()->GetProfileString(section, key, defaultText);
}

// Stores the non-empty items through convert until n elements are filled or the cut text ends. An
// item that holds no number still takes an element, as 0, so "4,x,,7" stores 4, 0, 7 and returns
// 3.
template <typename T, typename Convert>
int ReadList(LPCTSTR section, LPCTSTR key, size_t limit, T* values, int n, Convert convert)
{
    std::string text = ReadText(section, key, "").GetString();
    if (text.size() > limit)
        text.resize(limit);
    int count = 0;
    for (size_t start = 0; count < n && start < text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            values[count++] = convert(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    return count;
}

int LeadingInt(const char* item)
{
    LONG value = 0;
    return ScanFormat(item, "%ld", &value) == 1 ? value : 0;
}

double LeadingDouble(const char* item)
{
    return std::strtod(item, nullptr);
}

}  // namespace

int GetProfileLong(LPCTSTR section, LPCTSTR key, int defaultValue)
{
    LONG value = 0;
    return ScanFormat(ReadText(section, key, ""), "%ld", &value) == 1 ? value : defaultValue;
}

float GetProfileFloat(LPCTSTR section, LPCTSTR key, float defaultValue)
{
    // The default makes the same trip through text as a stored value: with no key stored, 0.12345
    // comes back as 0.123. Text that does not scan gives the unrounded default.
    CString defaultText;
    defaultText.Format("%5.3f", defaultValue);
    float value = 0;
    return ScanFormat(ReadText(section, key, defaultText), "%f", &value) == 1 ? value : defaultValue;
}

double GetProfileDouble(LPCTSTR section, LPCTSTR key, double defaultValue)
{
    CString defaultText;
    defaultText.Format("%9.7lf", defaultValue);
    double value = 0;
    return ScanFormat(ReadText(section, key, defaultText), "%lf", &value) == 1 ? value : defaultValue;
}

int GetProfileIntList(LPCTSTR section, LPCTSTR key, int* values, int n)
{
    return ReadList(section, key, kListChars, values, n, LeadingInt);
}

int GetDisplayIntList(LPCTSTR key, int* values, int n)
{
    return ReadList("Display", key, kDisplayListChars, values, n, LeadingInt);
}

int GetProfileFloatList(LPCTSTR section, LPCTSTR key, float* values, int n)
{
    return ReadList(section, key, kListChars, values, n, [](const char* item) { return float(LeadingDouble(item)); });
}

int GetEngineDoubleList(LPCTSTR key, double* values)
{
    // values must have room for nine elements.
    return ReadList("Pelorin-Kernel", key, kListChars, values, 9, LeadingDouble);
}

BOOL WriteProfileIntList(LPCTSTR section, LPCTSTR key, const int* values, int n)
{
    CString text;
    // An n of 0 writes an empty text, which the list readers take as no elements.
    for (int i = 0; i < n; ++i)
        text.AppendFormat(i ? ",%d" : "%d", values[i]);
    return AfxGetApp()->WriteProfileString(section, key, text);
}

int GetProfileCount(LPCTSTR section, LPCTSTR key, int present)
{
    const int count = int(AfxGetApp()->GetProfileInt(section, key, 0));
    if (count >= 0 && count <= present)
        return count;
    // One flag serves all sections and keys, so a second damaged count in the same run reads as 0
    // without a message.
    static bool warned = false;
    if (!warned) {
        warned = true;
        CString text;
        text.Format(
            "The stored settings are damaged: \"%s\" in section \"%s\" counts more entries than "
            "are stored.\nThe default settings are used instead.",
            key, section);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
    return 0;
}

int GetProfileValueCount(LPCTSTR section)
{
    return int(AfxGetApp()->EnumProfileValues(section).size());
}
