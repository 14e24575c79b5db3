/*
 * Turns version texts and a version file, read line by line, into ProgramVersion values and ranks
 * two of them. The version file reader fills its result field by field and returns what it has at
 * the first failure. A parsed version without a suffix holds a blank, which sorts below a letter,
 * so 1.8 ranks below 1.8a.
 */
#include "programversion.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

namespace {

// The longest suffix a version file may give.
constexpr int MaxSuffixLength = 31;

CString Trimmed(CString text)
{
    text.TrimRight();
    text.TrimLeft();
    return text;
}

// The digest of a line "SHA256 <64 hexadecimal digits>" in lower case; empty for any other line.
CString DigestOfLine(const CString& line)
{
    constexpr int DigestDigits = 64;
    const CString keyword = "SHA256 ";
    // Keyword and digits must add up to exactly 71 characters, so a trailing remark on the line
    // rejects it too.
    if (line.GetLength() != keyword.GetLength() + DigestDigits ||
        line.Left(keyword.GetLength()).CompareNoCase(keyword) != 0)
        return CString();
    CString digest = line.Mid(keyword.GetLength());
    for (int i = 0; i < digest.GetLength(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(digest[i])))
            return CString();
    return digest.MakeLower();
}

}  // namespace

ProgramVersion ParseVersionText(const CString& text)
{
    ProgramVersion version;
    char product[64] = "";
    char suffix[32] = "";
    // The second word is skipped whatever it says: "Pelorin Version 1.8a" gives Pelorin, 1, 8 and
    // a. Each width leaves one byte of its buffer for the terminating null.
    std::sscanf(text.GetString(), "%63s %*s %u.%u%31s", product, &version.major, &version.minor, suffix);
    version.product = product;
    version.suffix = suffix[0] ? suffix : " ";
    return version;
}

ProgramVersion ReadVersionFile(const CString& runningProduct, const std::function<BOOL(CString&)>& readLine)
{
    ProgramVersion server;
    CString line;
    if (!readLine(line))
        return server;
    server.product = Trimmed(line);
    if (server.product.CompareNoCase(Trimmed(runningProduct)) != 0)
        return server;
    UINT major = 0, minor = 0;
    if (!readLine(line) || std::sscanf(line.GetString(), "%u", &major) != 1)
        return server;
    server.major = major;
    if (!readLine(line) || std::sscanf(line.GetString(), "%u", &minor) != 1)
        return server;
    server.minor = minor;
    if (!readLine(line))
        return server;
    // The cut matches the longest suffix ParseVersionText can return.
    server.suffix = Trimmed(line).Left(MaxSuffixLength);
    if (server.suffix.IsEmpty())
        server.suffix = " ";
    int count = 0;
    if (!readLine(line) || std::sscanf(line.GetString(), "%d", &count) != 1)
        return server;
    // A count of zero or less reads no change lines; the next line is then tried as the digest.
    for (int i = 0; i < count; ++i) {
        if (!readLine(line))
            return server;
        server.changes += line + "\n";
    }
    if (readLine(line))
        server.updateDigest = DigestOfLine(Trimmed(line));
    return server;
}

bool IsNewerVersion(const ProgramVersion& running, const ProgramVersion& server)
{
    if (server.major != running.major)
        return server.major > running.major;
    if (server.minor != running.minor)
        return server.minor > running.minor;
    return strcasecmp(running.suffix.GetString(), server.suffix.GetString()) < 0;
}
