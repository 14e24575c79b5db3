/*
 * Implements CString's operations on a std::string member, together with printf-style formatting
 * and scanf-style reading. Searches turn npos into -1 and the substring methods clamp their
 * arguments to the text, while GetAt and SetAt throw on a bad index. Case mapping follows fixed
 * Windows-1252 rules, so it does not depend on the C locale. FormatList checks each directive
 * against a tagged argument before snprintf sees it; ScanFormatRaw translates the format and
 * leaves the arguments to vsscanf.
 */
#include "cstring.h"

#include "exceptions.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

char ToUpper1252(char ch)
{
    // Compared as unsigned, since a plain char may be signed and would make bytes from 0x80 up
    // negative.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
        return char(c - 32);
    // Accented letters lie 32 apart, as in ASCII: 0xE9 becomes 0xC9. 0xF7 is the division sign,
    // not a letter, and 0xDF (sharp s) lies below the range because the code page has no capital
    // for it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char(c - 32);
    // These pairs do not lie 32 apart, so each is mapped by hand.
    switch (c) {
    case 0x9A:
        return char(0x8A);  // s caron
    case 0x9C:
        return char(0x8C);  // oe
    case 0x9E:
        return char(0x8E);  // z caron
    case 0xFF:
        return char(0x9F);  // y diaeresis
    default:
        return ch;
    }
}

char ToLower1252(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z')
        return char(c + 32);
    // The inverse of the range in ToUpper1252; 0xD7, the multiplication sign, is left alone.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char(c + 32);
    switch (c) {
    case 0x8A:
        return char(0x9A);
    case 0x8C:
        return char(0x9C);
    case 0x8E:
        return char(0x9E);
    case 0x9F:
        return char(0xFF);
    default:
        return ch;
    }
}

char CString::GetAt(int index) const
{
    // An index equal to the length is refused too, so the terminator can be neither read nor
    // overwritten here.
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    return m_s[size_t(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_s[size_t(index)] = ch;
}

char* CString::GetBuffer(int minLength)
{
    // Grows but never shrinks, so the present text survives. The length changes at once: "abc"
    // after GetBuffer(10) is 10 long, padded with zeros, until ReleaseBuffer cuts it back.
    if (minLength > GetLength())
        m_s.resize(size_t(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(size_t(std::max(length, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means "up to the first zero"; strnlen stops at the size when the caller
    // filled the buffer without one.
    if (newLength < 0)
        newLength = int(strnlen(m_s.data(), m_s.size()));
    m_s.resize(size_t(std::min(newLength, GetLength())));
}

int CString::Compare(const char* text) const
{
    // Comparison ends at the first zero byte, and null counts as empty. strcmp promises only a
    // sign, so the result is reduced to -1, 0 or 1.
    const int r = std::strcmp(m_s.c_str(), text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const
{
    const char* a = m_s.c_str();
    const char* b = text ? text : "";
    // Both sides are folded to lower case and compared as unsigned bytes. The terminator is the
    // smallest value, so a prefix sorts first: "ab" against "ABC" meets 0 against 'c' and gives
    // -1.
    for (;; ++a, ++b) {
        const auto ca = static_cast<unsigned char>(ToLower1252(*a));
        const auto cb = static_cast<unsigned char>(ToLower1252(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, size_t(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // The start is clamped first, so the upper bound for count cannot be negative. Mid(3, 10) of
    // "abcde" keeps 3, cuts count to 2 and returns "de".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - size_t(count)));
}

CString CString::SpanIncluding(const char* set) const
{
    // When every character is in the set this is npos, and substr then takes the whole text.
    const size_t n = m_s.find_first_not_of(set ? set : "");
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const
{
    // With an empty or null set nothing stops the span, so the whole text is returned.
    const size_t n = m_s.find_first_of(set ? set : "");
    return CString(m_s.substr(0, n));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t at = m_s.find(ch, size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the character search, this accepts a start equal to the length, where an empty sub is
    // still found: Find("", 3) in "abc" gives 3.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t at = m_s.find(sub, size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::ReverseFind(char ch) const
{
    const size_t at = m_s.rfind(ch);
    return at == std::string::npos ? -1 : int(at);
}

int CString::FindOneOf(const char* set) const
{
    const size_t at = m_s.find_first_of(set ? set : "");
    return at == std::string::npos ? -1 : int(at);
}

CString& CString::MakeUpper()
{
    for (char& c : m_s)
        c = ToUpper1252(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = ToLower1252(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

namespace {

// White space as the framework trims it: blank, tab, line feed, vertical tab, form feed, return.
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

}  // namespace

CString& CString::TrimLeft()
{
    return TrimLeft(kWhiteSpace);
}

CString& CString::TrimLeft(char target)
{
    const char set[2] = {target, 0};
    return TrimLeft(set);
}

CString& CString::TrimLeft(const char* targets)
{
    // npos means that only target characters are present, so all of the text goes. An empty set
    // matches at index 0 and erases nothing.
    const size_t n = m_s.find_first_not_of(targets ? targets : "");
    m_s.erase(0, n == std::string::npos ? m_s.size() : n);
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(kWhiteSpace);
}

CString& CString::TrimRight(char target)
{
    const char set[2] = {target, 0};
    return TrimRight(set);
}

CString& CString::TrimRight(const char* targets)
{
    // The index of the last character to keep, hence the erase from n + 1; npos leaves nothing to
    // keep.
    const size_t n = m_s.find_last_not_of(targets ? targets : "");
    m_s.erase(n == std::string::npos ? 0 : n + 1);
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& c : m_s)
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    // An empty search text would match without moving pos forward, and the loop would not end.
    if (!oldText || !*oldText)
        return 0;
    const std::string_view from(oldText);
    const std::string_view to(newText ? newText : "");
    int count = 0;
    std::string out;
    size_t pos = 0;
    // Searches the unchanged original while building the result apart, so inserted text is not
    // searched again: "a" to "aa" in "aba" gives "aabaa" and a count of 2.
    for (size_t at; (at = m_s.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        out.append(m_s, pos, at - pos);
        out.append(to);
        ++count;
    }
    if (count) {
        out.append(m_s, pos);
        m_s.swap(out);
    }
    return count;
}

int CString::Remove(char ch)
{
    const size_t before = m_s.size();
    std::erase(m_s, ch);
    return int(before - m_s.size());
}

int CString::Insert(int index, char ch)
{
    const char text[2] = {ch, 0};
    return Insert(index, text);
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    m_s.insert(size_t(index), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A bad index or count leaves the text as it is; a count running past the end is cut there by
    // erase.
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(size_t(index), size_t(count));
    return GetLength();
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    // The caller passes the same start variable back until it becomes -1. With "a,,b" and ",",
    // start goes 0, 2, 5 while "a" and "b" are returned; 5 is past the length 4, so the third call
    // ends the walk. Runs of delimiters count as one, so no empty tokens appear between them.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    const std::string_view delims(delimiters ? delimiters : "");
    const size_t from = m_s.find_first_not_of(delims, size_t(start));
    if (from == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t to = m_s.find_first_of(delims, from);
    if (to == std::string::npos)
        to = m_s.size();
    start = int(to) + 1;
    return CString(m_s.substr(from, to - from));
}

namespace {

// Turns a scanning format of the framework into one this C library reads with the same meaning:
// the 'l' of integer conversions goes (32-bit), "I64" becomes "ll", "I32" goes.
std::string TranslateScanFormat(const char* format)
{
    std::string out;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        // The test of *p comes first because strchr also finds the terminating zero, which would
        // carry p past the end.
        while (*p && std::strchr("*0123456789", *p))
            out += *p++;
        std::string length;
        while (*p) {
            if (std::strncmp(p, "I64", 3) == 0) {
                length += "ll";
                p += 3;
            } else if (std::strncmp(p, "I32", 3) == 0) {
                p += 3;
            } else if (std::strchr("hlLqjzt", *p)) {
                length += *p++;
            } else {
                break;
            }
        }
        // long is 64 bits here, so "%ld" would write eight bytes into a 32-bit variable; it
        // becomes "%d". The 'l' of "%lf" stays, since scanf needs it to store a double.
        if (length == "l" && *p && std::strchr("diouxXcs[", *p))
            length.clear();
        out += length;
        // The set is copied whole, so a '%' inside it is not taken for the start of another
        // directive.
        if (*p == '[') {
            // A scan set runs to its closing bracket; a ']' first in the set belongs to it.
            out += *p++;
            if (*p == '^')
                out += *p++;
            if (*p == ']')
                out += *p++;
            while (*p && *p != ']')
                out += *p++;
        }
        if (*p)
            out += *p++;
    }
    return out;
}

// Appends one formatted value. The directive must contain exactly one conversion, and it must fit
// T.
template <typename T>
void AppendPrintf(std::string& out, const std::string& directive, T value)
{
    // The first call only measures. The second needs room for snprintf's terminator, which the
    // last resize removes again.
    const int n = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (n < 0)
        AfxThrowInvalidArgException();
    const size_t at = out.size();
    out.resize(at + size_t(n) + 1);
    std::snprintf(out.data() + at, size_t(n) + 1, directive.c_str(), value);
    out.resize(at + size_t(n));
}

}  // namespace

void CString::FormatList(const char* format, const platform_detail::FormatArg* args, size_t count)
{
    using Arg = platform_detail::FormatArg;
    size_t next = 0;
    // Hands out arguments strictly in order. A missing argument or one of the wrong kind throws
    // before snprintf could misread it; surplus arguments are ignored.
    auto take = [&](Arg::Kind kind) -> const Arg& {
        if (next >= count || args[next].kind != kind)
            AfxThrowInvalidArgException();
        return args[next++];
    };
    std::string out;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        std::string directive = "%";
        while (*p && std::strchr("-+ #0", *p))
            directive += *p++;
        // A star is replaced by its argument's digits, so snprintf gets a single value: "%*d" with
        // 5 and 42 is printed through "%5lld".
        if (*p == '*') {
            directive += std::to_string(int(take(Arg::Integer).integer));
            ++p;
        }
        while (*p >= '0' && *p <= '9')
            directive += *p++;
        if (*p == '.') {
            directive += *p++;
            if (*p == '*') {
                directive += std::to_string(int(take(Arg::Integer).integer));
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                directive += *p++;
        }
        // Length prefixes only set this width and are not copied into the directive. Longer
        // spellings are tested first, as "hh" would otherwise be read as 'h' and "ll" as 'l'.
        int bits = 32;
        while (*p) {
            if (std::strncmp(p, "I64", 3) == 0 || std::strncmp(p, "ll", 2) == 0) {
                bits = 64;
                p += *p == 'I' ? 3 : 2;
            } else if (std::strncmp(p, "I32", 3) == 0) {
                p += 3;
            } else if (std::strncmp(p, "hh", 2) == 0) {
                bits = 8;
                p += 2;
            } else if (*p == 'h') {
                bits = 16;
                ++p;
            } else if (*p == 'q' || *p == 'j') {
                bits = 64;
                ++p;
            } else if (std::strchr("lLzt", *p)) {
                ++p;
            } else {
                break;
            }
        }
        const char conv = *p ? *p++ : '\0';
        switch (conv) {
        case 'd':
        case 'i': {
            long long v = take(Arg::Integer).integer;
            // Cut to the stated width with its sign, then printed as long long: "%d" with
            // 0xFFFFFFFF shows -1.
            v = bits == 64   ? v
                : bits == 16 ? (long long)(int16_t)v
                : bits == 8  ? (long long)(int8_t)v
                             : (long long)(int32_t)v;
            AppendPrintf(out, directive + "ll" + conv, v);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            const auto raw = static_cast<unsigned long long>(take(Arg::Integer).integer);
            // Without the cut, a sign-extended -1 under "%x" would print sixteen f's instead of
            // eight.
            const unsigned long long v = bits == 64   ? raw
                                         : bits == 16 ? (uint16_t)raw
                                         : bits == 8  ? (uint8_t)raw
                                                      : (uint32_t)raw;
            AppendPrintf(out, directive + "ll" + conv, v);
            break;
        }
        case 'c':
            // The length comes from snprintf's count, so a character 0 still adds one byte to the
            // text.
            AppendPrintf(out, directive + 'c', int(static_cast<unsigned char>(take(Arg::Integer).integer)));
            break;
        case 's': {
            const char* text = take(Arg::Text).text;
            // Passing null to snprintf's %s is undefined, so a visible text stands in for it.
            AppendPrintf(out, directive + 's', text ? text : "(null)");
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            AppendPrintf(out, directive + conv, take(Arg::Floating).floating);
            break;
        case 'p':
            AppendPrintf(out, directive + 'p', take(Arg::Pointer).pointer);
            break;
        default:
            // Also reached by a format that ends inside a directive, where conv is '\0', and by
            // "%n".
            AfxThrowInvalidArgException();
        }
    }
    // Replaced only at the end: a throw leaves the old text intact, and arguments pointing into
    // this string stay readable while formatting.
    m_s.swap(out);
}

// Nothing checks the arguments, so each must be a pointer of the type its translated directive
// stores. Returns the number of items stored, or EOF when the text ends before the first
// conversion.
int ScanFormatRaw(const char* text, const char* format, ...)
{
    const std::string fmt = TranslateScanFormat(format ? format : "");
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text ? text : "", fmt.c_str(), args);
    va_end(args);
    return n;
}
