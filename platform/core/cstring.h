// CString: the framework's 8-bit string. Bytes are Windows-1252 text and are never re-encoded
// inside the program; only the on-screen backend converts them for display.
#pragma once

#include "types.h"

#include <compare>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace platform_detail {

// One printf argument, kept with its kind so that the format decides how wide a number is:
// "%d", "%ld", "%x" read 32 bits (as "%ld" means on the platform the formats come from), "%lld"
// and "%I64d" read 64.
struct FormatArg {
    enum Kind { Integer, Floating, Text, Pointer } kind;
    long long integer = 0;
    double floating = 0;
    const char* text = nullptr;
    const void* pointer = nullptr;

    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(T v)
        : kind(Integer), integer(static_cast<long long>(v))
    {
    }
    FormatArg(float v) : kind(Floating), floating(v) {}
    FormatArg(double v) : kind(Floating), floating(v) {}
    FormatArg(const char* v) : kind(Text), text(v) {}
    FormatArg(char* v) : kind(Text), text(v) {}
    FormatArg(const unsigned char* v) : kind(Text), text(reinterpret_cast<const char*>(v)) {}
    FormatArg(const CString& v);
    FormatArg(const std::string& v) : kind(Text), text(v.c_str()) {}
    FormatArg(const void* v) : kind(Pointer), pointer(v) {}
};

// Scanning targets: 32-bit numbers only; a 64-bit `long*` would be half written.
template <typename T>
inline T* ScanArg(T* p)
{
    static_assert(!std::is_same_v<T, long> && !std::is_same_v<T, unsigned long>,
                  "scan into LONG/DWORD (32-bit), not long");
    return p;
}

}  // namespace platform_detail

class CString {
public:
    CString() = default;
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const char* text, int length) : m_s(text ? text : "", text && length > 0 ? size_t(length) : 0) {}
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? size_t(repeat) : 0, ch) {}
    CString(std::string_view text) : m_s(text) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text)
    {
        m_s = text ? text : "";
        return *this;
    }
    CString& operator=(char ch)
    {
        m_s.assign(1, ch);
        return *this;
    }

    // Length and access.
    int GetLength() const { return int(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    // Direct buffer access: GetBuffer(n) gives room for at least n bytes and a terminator;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Concatenation.
    CString& operator+=(const CString& other)
    {
        m_s += other.m_s;
        return *this;
    }
    CString& operator+=(const char* text)
    {
        if (text)
            m_s += text;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_s += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a) += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(const CString& a, char b) { return CString(a) += b; }
    friend CString operator+(char a, const CString& b) { return CString(a) += b; }

    // Comparison: byte order (unsigned), and case-blind in Windows-1252.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

    // Extraction.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Searching; -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Changing.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);
    CString& Trim() { return TrimRight().TrimLeft(); }
    CString& Trim(char target) { return TrimRight(target).TrimLeft(target); }
    CString& Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString Tokenize(const char* delimiters, int& start) const;

    // printf formatting with the conventions of the framework: "%ld", "%lu", "%lx" are 32-bit,
    // "%lf"/"%lg" are double, "%I64d" is 64-bit. CString arguments may be passed directly.
    // An argument that does not suit its conversion throws the invalid-argument exception.
    template <typename... Args>
    void Format(const char* format, const Args&... args)
    {
        const platform_detail::FormatArg list[] = {platform_detail::FormatArg(args)..., 0};
        FormatList(format, list, sizeof...(Args));
    }
    template <typename... Args>
    void AppendFormat(const char* format, const Args&... args)
    {
        CString more;
        more.Format(format, args...);
        m_s += more.m_s;
    }
    void FormatList(const char* format, const platform_detail::FormatArg* args, size_t count);

    // Loads the string-table entry; FALSE and an empty string when there is none.
    BOOL LoadString(UINT id);

private:
    std::string m_s;
};

inline platform_detail::FormatArg::FormatArg(const CString& v) : kind(Text), text(v.GetString()) {}

// Windows-1252 case mapping of one byte.
char ToUpper1252(char ch);
char ToLower1252(char ch);

// sscanf with the framework's integer widths: "%d", "%ld", "%u", "%lu", "%x" and "%lx" all store
// 32 bits and a number beyond 32 bits keeps its low 32 bits ("4294967295" reads as -1 for "%ld").
int ScanFormatRaw(const char* text, const char* format, ...);
template <typename... Ptrs>
int ScanFormat(const char* text, const char* format, Ptrs*... targets)
{
    return ScanFormatRaw(text, format, platform_detail::ScanArg(targets)...);
}
