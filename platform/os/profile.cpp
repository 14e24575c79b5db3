/*
 * Keeps named values in a text file, with a parsed copy in memory that is compared with the file
 * before each lookup or change. A read goes through Find, which calls Refresh and, when the file
 * has changed, Parse. A change takes the lock, refreshes, edits a copy of the sections and hands
 * it to Commit, which serializes it, replaces the file and only then adopts the copy. That order
 * is what keeps another program's values, so a new way of changing the file has to follow it. The
 * INI functions at the end are thin layers over stores from CProfileStore::At.
 */
#include "profile.h"

#include "privatefolder.h"
#include "replacefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace {

// One hook for all stores in the process; while it is null, a write goes straight from filling the
// temporary file to committing it.
void (*g_beforeReplace)(const std::string&) = nullptr;

bool SameName(const std::string& a, const char* b)
{
    return CString(a).CompareNoCase(b) == 0;
}

// Takes an unsigned char so that bytes from 0x80 up compare as large values and fail the range
// test. The lower bound also keeps NUL away from strchr, which would find it as the end of the
// list. Escape and Unescape share this test, so changing the set makes files written earlier fail
// to parse where they hold a byte that is no longer plain.
bool IsPlain(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E && !std::strchr("\\\"=[];", c);
}

// Returns -1 for anything that is no hex digit, which callers check before they combine two digits
// into a byte.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Each byte that is not plain becomes four characters: "a=b" turns into a\x3db. The separators of
// the typed format therefore never occur raw inside a name or text, and Parse can look for the
// first '=' or ']' without regard to escapes.
std::string Escape(const std::string& bytes)
{
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPlain(c)) {
            out += ch;
        } else {
            // Backslash, x, two digits and the closing NUL.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out;
}

// Strict: a byte the writer would have escaped, or a broken escape, fails the whole text.
bool Unescape(std::string_view text, std::string& out)
{
    // On failure the output may hold the part decoded so far, so callers use it only after a true
    // result.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            if (!IsPlain(static_cast<unsigned char>(text[i])))
                return false;
            out += text[i];
            continue;
        }
        // All four characters of an escape must be there: in a text of length 4 an escape at 0
        // passes, since 0 + 3 is still inside, while one starting at 1 fails.
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return false;
        const int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
        if (hi < 0 || lo < 0)
            return false;
        out += char(hi * 16 + lo);
        // Together with the loop's own step this moves past the four characters of the escape.
        i += 3;
    }
    return true;
}

std::string HexEncode(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Accepts digits of either case, and an empty text as zero bytes; an odd number of digits or a
// foreign character fails the whole value.
bool HexDecode(std::string_view hex, std::string& out)
{
    out.clear();
    if (hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += char(hi * 16 + lo);
    }
    return true;
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool HoldsLineBreak(const std::string& s)
{
    // The explicit length 3 makes the NUL part of the searched set; without it the string would
    // end before the NUL.
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::string ConfigHome()
{
    return UserFolder("XDG_CONFIG_HOME", "/.config");
}

// The file a path names, through any symbolic links to it (a link to the profile, as a dotfile
// manager makes, stays a link and its target receives the content); the path itself when it is
// no link. Relative link targets count from the link's folder.
std::string ThroughLinks(const std::string& path)
{
    std::filesystem::path current(path);
    // The bound ends a circle of links; the path reached by then is returned. A link whose target
    // does not exist yet resolves to that target, so the first write creates the file there.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error)
            break;
        // A link /home/u/a.ini that holds dot/a.ini leads to /home/u/dot/a.ini, whatever the
        // current folder is.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

// Writes the new content beside the file, syncs it and renames it over the old one, so that
// readers and a crash see either the old file or the new one, never a mixture. `written`
// receives the new file's status (a rename keeps device, inode, size and modification time).
bool ReplaceProfileContent(const std::string& path, const std::string& content, struct stat& written)
{
    const std::string target = ThroughLinks(path);
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // An error here is not reported by itself: without the folder the temporary file cannot be
    // written, and that fails the call.
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    CReplacementFile file(target.c_str());
    if (!file.Write(content.data(), content.size()))
        return false;
    if (g_beforeReplace)
        g_beforeReplace(file.Path());
    // The status is taken after the rename, under the final name. False can thus also mean that
    // the file was replaced but its status could not be had, which is why Commit then forgets what
    // it had loaded.
    return file.Commit() && stat(target.c_str(), &written) == 0;
}

// The lock that makes a write's re-read, change and replace one step against other programs
// writing the same profile: an exclusive advisory lock on "<profile>.lock" beside the file, held
// while the object lives. Without it two copies of the program each replace the file with their
// own reading of it, and the one that replaces it last loses the other's value. A lock file that
// cannot be had leaves the write as unguarded as before, never refused.
class ProfileWriteLock {
public:
    explicit ProfileWriteLock(const std::string& path)
    {
        // The lock name is built from the resolved file, so programs that reach one profile
        // through different links meet at the same lock.
        const std::string target = ThroughLinks(path);
        const std::filesystem::path folder = std::filesystem::path(target).parent_path();
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::create_directories(folder, ignored);
        // The lock lives on a file of its own because each write renames a new file over the
        // profile, and a lock on the old one would not hold back a program that opens the new one.
        // O_CLOEXEC keeps the descriptor out of started programs, where it would hold the lock on
        // after this object is gone. A lock name that is itself a symbolic link is not opened, and
        // the write goes on unguarded.
        m_fd = open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        int result;
        // Waits without a time limit until the other holder lets go; a signal only restarts the
        // wait.
        do
            result = flock(m_fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~ProfileWriteLock()
    {
        // Closing the descriptor releases the lock. The lock file itself stays: removing it would
        // let one program lock the old file while another locks a newly made one.
        if (m_fd >= 0)
            close(m_fd);
    }
    ProfileWriteLock(const ProfileWriteLock&) = delete;
    // A copy would close the same descriptor a second time.
    ProfileWriteLock& operator=(const ProfileWriteLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace

// Stores are told apart by the exact path text and the format, so two spellings of one path give
// two stores, each noticing the other's writes through the file's identity. A store lives until
// the program ends, so the reference may be kept.
CProfileStore& CProfileStore::At(const std::string& path, Format format)
{
    static std::map<std::pair<std::string, Format>, std::unique_ptr<CProfileStore>> stores;
    auto& store = stores[{path, format}];
    if (!store)
        store = std::make_unique<CProfileStore>(path, format);
    return *store;
}

std::string CProfileStore::UserProfilePath(const char* company, const char* app)
{
    const char* fixed = std::getenv("PELORIN_PROFILE");
    // A variable that is set but empty counts as not set.
    if (fixed && *fixed)
        return fixed;
    return ConfigHome() + "/" + company + "/" + app + "/profile.ini";
}

std::string CProfileStore::IniPath(const char* name)
{
    // The name must not be null. With PELORIN_PROFILE=/tmp/t/p.ini the name old.ini gives
    // /tmp/t/old.ini; with a PELORIN_PROFILE that has no folder it stays old.ini, relative to the
    // current folder. Without the variable the file lies directly in the configuration folder, not
    // in the company and app folder below it.
    if (std::strchr(name, '/'))
        return name;
    const char* fixed = std::getenv("PELORIN_PROFILE");
    if (fixed && *fixed) {
        const std::filesystem::path folder = std::filesystem::path(fixed).parent_path();
        return (folder.empty() ? std::filesystem::path(name) : folder / name).string();
    }
    return ConfigHome() + "/" + name;
}

// Applies to every store in the process; null switches the hook off.
void CProfileStore::SetBeforeReplaceHook(void (*hook)(const std::string&))
{
    g_beforeReplace = hook;
}

CProfileStore::CProfileStore(const std::string& path, Format format) : m_path(path), m_format(format) {}

// Brings m_sections in line with the file. There are three outcomes: a file that was read, a
// missing file, which counts as loaded and empty so that the first write may create it, and an
// unreadable one, which leaves m_loaded false so that the next call tries again. m_loaded is thus
// set only while m_readable is, and the early returns need not touch either.
void CProfileStore::Refresh()
{
    Identity now;
    std::string content;
    bool readable = true;
    const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        // Status and content come from the same open descriptor, so a rename by another program in
        // between cannot pair the new identity with the old content.
        readable = fstat(fd, &st) == 0;
        if (readable) {
            now = IdentityOf(st);
            if (m_loaded && now == m_identity) {
                close(fd);
                return;
            }
            char buffer[65536];
            ssize_t n;
            // An interrupted read returns -1 and appends nothing, then the loop tries again. It
            // ends with 0 at the end of the file or with -1 on a real error, in which case the
            // part already read is discarded.
            while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
                content.append(buffer, size_t(std::max<ssize_t>(n, 0)));
            readable = n == 0;
        }
        close(fd);
    } else if (errno != ENOENT) {
        readable = false;
    } else if (m_loaded && !m_identity.exists) {
        // The file was missing last time and still is, so the empty state stands.
        return;
    }
    // A file that is there but cannot be read reads as empty, and is not loaded, so no write
    // replaces it with only the values written since.
    m_sections = readable ? Parse(content) : std::vector<Section>();
    m_identity = now;
    m_loaded = readable;
    m_readable = readable;
}

// Goes through the text line by line; current is the section that values fall into, and null while
// they must be skipped. Section names in the result are unique without regard to case, and so are
// value names within a section, which lets the other methods stop at or rely on a single match.
std::vector<CProfileStore::Section> CProfileStore::Parse(const std::string& content) const
{
    std::vector<Section> sections;
    Section* current = nullptr;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            // A typed file always ends with a line feed; a missing one means it was cut short.
            if (m_format == Typed)
                break;
            // An INI file may end without a line feed, so its last line runs to the end of the
            // text.
            end = content.size();
        }
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Blanks go before the tests below, so an indented header or comment still counts in an
        // INI file. In a typed file a leading blank is part of the line.
        if (m_format == Ini)
            line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            std::string name;
            const size_t close = line.find(']');
            bool ok;
            // A raw ']' cannot occur in a typed name, so the first one must be the last character
            // of the line. An INI header may have more text after it, which is ignored: "[a] x"
            // opens section a. Both branches check the position first, so the substring is only
            // cut when there is a ']'.
            if (m_format == Typed)
                ok = close == line.size() - 1 && Unescape(line.substr(1, close - 1), name);
            else
                ok = close != std::string_view::npos && !(name = Trim(line.substr(1, close - 1))).empty();
            // Values after a damaged header must not fall into the section before it.
            current = nullptr;
            if (!ok || name.empty())
                continue;
            // A header that occurs again continues the earlier section, so its values merge and a
            // later one wins.
            for (auto& s : sections)
                if (SameName(s.name, name.c_str()))
                    current = &s;
            if (!current)
                current = &sections.emplace_back(Section{name, {}});
            continue;
        }

        // The first '=' divides the line, so an INI value may hold more of them: a=b=c gives a the
        // value b=c.
        const size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        Value value{{}, ProfileKind::Text, 0, {}};
        std::string_view data = line.substr(eq + 1);
        if (m_format == Ini) {
            value.name = Trim(line.substr(0, eq));
            data = Trim(data);
            // The length test keeps a single quote character from counting as both the opening and
            // the closing one.
            if (data.size() >= 2 && data.front() == '"' && data.back() == '"')
                data = data.substr(1, data.size() - 2);
            value.bytes = data;
        } else {
            if (!Unescape(line.substr(0, eq), value.name))
                continue;
            bool ok = false;
            // Six characters of prefix and eight digits.
            if (data.starts_with("dword:") && data.size() == 14) {
                std::string raw;
                ok = HexDecode(data.substr(6), raw);
                value.kind = ProfileKind::Number;
                // The most significant byte comes first: 0000017f decodes to the bytes 00 00 01
                // 7f, which add up to 0x17f, or 383.
                for (const char c : raw)
                    value.number = (value.number << 8) | static_cast<unsigned char>(c);
            } else if (data.starts_with("sz:\"") && data.size() >= 5 && data.back() == '"') {
                // The shortest text is sz:"" with five characters, which leaves 5 - 5 = 0
                // characters between the quotes; the length test before keeps the opening quote
                // from passing as the closing one.
                ok = Unescape(data.substr(4, data.size() - 5), value.bytes);
            } else if (data.starts_with("hex:")) {
                ok = HexDecode(data.substr(4), value.bytes);
                value.kind = ProfileKind::Binary;
            }
            if (!ok)
                continue;
        }
        auto& values = current->values;
        bool replaced = false;
        for (auto& v : values)
            if (SameName(v.name, value.name.c_str())) {
                // The later line takes the place of the earlier one, together with its spelling of
                // the name.
                v = value;
                replaced = true;
            }
        if (!replaced)
            values.push_back(std::move(value));
    }
    return sections;
}

// Builds the whole file from the parsed sections alone, so comments and lines that Parse skipped
// disappear with the next write that changes something.
std::string CProfileStore::Serialize(const std::vector<Section>& sections) const
{
    std::string out;
    if (m_format == Typed)
        out =
            "; Pelorin profile: [section] lines, then name=dword:<8 hex digits>, name=sz:\"text\" "
            "or name=hex:<bytes>; other bytes as \\xHH\n";
    for (const auto& section : sections) {
        // A section whose last value was deleted vanishes from the file.
        if (section.values.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += '[' + (m_format == Typed ? Escape(section.name) : section.name) + "]\n";
        for (const auto& v : section.values) {
            if (m_format == Ini) {
                out += v.name + '=' + v.bytes + '\n';
                continue;
            }
            out += Escape(v.name) + '=';
            switch (v.kind) {
            case ProfileKind::Number: {
                // Six characters of prefix, eight digits and the NUL make 15.
                char number[16];
                std::snprintf(number, sizeof number, "dword:%08x", unsigned(v.number));
                out += number;
                break;
            }
            case ProfileKind::Text:
                out += "sz:\"" + Escape(v.bytes) + '"';
                break;
            case ProfileKind::Binary:
                out += "hex:" + HexEncode(v.bytes);
                break;
            }
            out += '\n';
        }
    }
    return out;
}

CProfileStore::Identity CProfileStore::IdentityOf(const struct stat& st)
{
    // The order must follow the members of Identity, as the values are assigned by position.
    return {
        true, st.st_dev, st.st_ino, static_cast<unsigned long long>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// Records that a change was not saved. The state moves from None to Unreported and, once asked
// for, to Reported, where it stays, so later failures of this store raise no second report.
// Arguments that Store rejects do not pass through here.
BOOL CProfileStore::Refused()
{
    if (m_failure == Failure::None)
        m_failure = Failure::Unreported;
    return FALSE;
}

BOOL CProfileStore::TakeUnreportedFailure()
{
    if (m_failure != Failure::Unreported)
        return FALSE;
    m_failure = Failure::Reported;
    return TRUE;
}

// Takes the complete new content. Until the file is replaced m_sections keeps the old state, so a
// failed write does not leave values in memory that the file lacks.
BOOL CProfileStore::Commit(std::vector<Section> sections)
{
    struct stat written {};
    if (!ReplaceProfileContent(m_path, Serialize(sections), written)) {
        m_loaded = false;  // reread whatever the file holds now
        return Refused();
    }
    // What was written is what the file holds: no need to read it back.
    m_sections = std::move(sections);
    // With the new file's identity noted, the next Refresh sees no change and skips the reading.
    // Refresh opens the path through links, and the status was taken from the link's target, so
    // the two match.
    m_identity = IdentityOf(written);
    m_loaded = true;
    return TRUE;
}

// The pointer leads into m_sections and is valid only until the next Refresh or Commit replaces
// them; callers copy what they need at once.
const CProfileStore::Value* CProfileStore::Find(const char* section, const char* name)
{
    Refresh();
    for (const auto& s : m_sections)
        if (SameName(s.name, section))
            for (const auto& v : s.values)
                if (SameName(v.name, name))
                    return &v;
    return nullptr;
}

// An INI store holds texts only, so this finds no number there; ParseProfileInt turns such a text
// into one. On FALSE the caller's variable is left as it was.
BOOL CProfileStore::ReadNumber(const char* section, const char* name, DWORD& value)
{
    const Value* v = Find(section, name);
    if (!v || v->kind != ProfileKind::Number)
        return FALSE;
    value = v->number;
    return TRUE;
}

BOOL CProfileStore::ReadText(const char* section, const char* name, CString& value)
{
    const Value* v = Find(section, name);
    if (!v || v->kind != ProfileKind::Text)
        return FALSE;
    value = CString(v->bytes);
    return TRUE;
}

BOOL CProfileStore::ReadBinary(const char* section, const char* name, std::vector<BYTE>& value)
{
    const Value* v = Find(section, name);
    std::string bytes;
    if (!v)
        return FALSE;
    // INI binary is a text of hex digits, decoded only here; an empty one gives an empty result
    // and TRUE.
    if (m_format == Ini) {
        if (!HexDecode(v->bytes, bytes))
            return FALSE;
    } else {
        if (v->kind != ProfileKind::Binary)
            return FALSE;
        bytes = v->bytes;
    }
    value.assign(bytes.begin(), bytes.end());
    return TRUE;
}

// The path of all writes; the caller leaves value.name empty and it is filled in here. A value
// name may be empty, a section name may not, since Parse skips a header without a name.
BOOL CProfileStore::Store(const char* section, const char* name, Value value)
{
    if (!section || !*section || !name)
        return FALSE;
    value.name = name;
    // The INI format has no escapes: an '=' in a name or a ']' in a section name would move the
    // point where Parse cuts, and a line break would start a new line.
    if (m_format == Ini) {
        const std::string sectionName(section);
        if (HoldsLineBreak(value.name) || HoldsLineBreak(value.bytes) || HoldsLineBreak(sectionName) ||
            value.name.find('=') != std::string::npos || sectionName.find(']') != std::string::npos)
            return FALSE;
    }
    // Must come before Refresh: a value that another program writes between the reading and the
    // lock would be lost when the file is replaced.
    const ProfileWriteLock lock(m_path);
    Refresh();
    if (!m_readable)
        return Refused();
    // Works on a copy, so that m_sections stays true to the file if the write fails.
    std::vector<Section> sections = m_sections;
    Section* target = nullptr;
    for (auto& s : sections)
        if (SameName(s.name, section))
            target = &s;
    if (!target)
        target = &sections.emplace_back(Section{section, {}});
    bool replaced = false;
    for (auto& v : target->values)
        if (SameName(v.name, name)) {
            // Rewriting a value with what it holds leaves the file alone: a settings save
            // writes hundreds of values, most of them unchanged.
            if (v.kind == value.kind && v.number == value.number && v.bytes == value.bytes)
                return TRUE;
            // The registry keeps the spelling of the name it first saw.
            value.name = v.name;
            v = value;
            replaced = true;
        }
    if (!replaced)
        target->values.push_back(std::move(value));
    return Commit(std::move(sections));
}

BOOL CProfileStore::WriteNumber(const char* section, const char* name, DWORD value)
{
    if (m_format == Ini) {
        char text[16];
        // Large values come out negative: 4294967295 is written as -1, and ParseProfileInt turns
        // -1 back into 4294967295.
        std::snprintf(text, sizeof text, "%d", int(LONG(value)));
        return Store(section, name, {{}, ProfileKind::Text, 0, text});
    }
    return Store(section, name, {{}, ProfileKind::Number, value, {}});
}

BOOL CProfileStore::WriteText(const char* section, const char* name, const CString& value)
{
    return Store(section, name, {{}, ProfileKind::Text, 0, value.str()});
}

BOOL CProfileStore::WriteBinary(const char* section, const char* name, const BYTE* data, size_t size)
{
    // Null data stores an empty value, whatever the size says.
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    if (m_format == Ini)
        return Store(section, name, {{}, ProfileKind::Text, 0, HexEncode(bytes)});
    return Store(section, name, {{}, ProfileKind::Binary, 0, std::move(bytes)});
}

BOOL CProfileStore::DeleteValue(const char* section, const char* name)
{
    if (!section || !name)
        return FALSE;
    // As in Store, the lock comes first and covers the reading as well as the replacement.
    const ProfileWriteLock lock(m_path);
    Refresh();
    if (!m_readable)
        return Refused();
    std::vector<Section> sections = m_sections;
    for (auto& s : sections) {
        if (!SameName(s.name, section))
            continue;
        for (auto it = s.values.begin(); it != s.values.end(); ++it)
            if (SameName(it->name, name)) {
                // Erasing makes the iterator invalid, so the loop is left at once; names are
                // unique, so there is no second match to look for.
                s.values.erase(it);
                return Commit(sections);
            }
    }
    return FALSE;
}

BOOL CProfileStore::DeleteSection(const char* section)
{
    if (!section)
        return FALSE;
    const ProfileWriteLock lock(m_path);
    Refresh();
    if (!m_readable)
        return Refused();
    std::vector<Section> sections = m_sections;
    for (auto it = sections.begin(); it != sections.end(); ++it)
        if (SameName(it->name, section)) {
            sections.erase(it);
            return Commit(sections);
        }
    return FALSE;
}

// Returns copies, so the caller may change the store while going through the list. A file that is
// missing or cannot be read gives an empty list.
std::vector<ProfileValueInfo> CProfileStore::EnumValues(const char* section)
{
    std::vector<ProfileValueInfo> list;
    Refresh();
    for (const auto& s : m_sections)
        if (SameName(s.name, section))
            for (const auto& v : s.values)
                list.push_back({CString(v.name), v.kind});
    return list;
}

UINT ParseProfileInt(const char* text, int nDefault)
{
    if (!text || !*text)
        return UINT(nDefault);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Unsigned arithmetic makes overflow wrap: 4294967296 reads as 0.
    UINT value = 0;
    // The second character is looked at only after a '0', so the test does not pass the end of the
    // text.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2; std::isxdigit(static_cast<unsigned char>(*p)); ++p)
            value = value * 16 + UINT(HexDigit(*p));
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value * 10 + UINT(*p - '0');
    }
    // "-0x10" gives 16 and then 0 - 16, which is 4294967280, the bits of -16.
    return negative ? 0u - value : value;
}

UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName)
{
    CString text;
    if (!CProfileStore::At(CProfileStore::IniPath(lpFileName), CProfileStore::Ini).ReadText(lpAppName, lpKeyName, text))
        return UINT(nDefault);
    // A key that is there but empty also gives the default; a text such as "abc" gives 0.
    return ParseProfileInt(text, nDefault);
}

DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCTSTR lpFileName)
{
    CString text;
    if (!CProfileStore::At(CProfileStore::IniPath(lpFileName), CProfileStore::Ini).ReadText(lpAppName, lpKeyName, text))
        text = lpDefault;
    // Has to come before nSize - 1, which would wrap to the largest number for a size of 0.
    if (nSize == 0)
        return 0;
    // With a size of 4 the text "hello" is stored as "hel" and a NUL, and 3 is returned. The
    // buffer must have room for nSize bytes.
    const DWORD length = std::min(DWORD(text.GetLength()), nSize - 1);
    std::memcpy(lpReturnedString, text.GetString(), length);
    lpReturnedString[length] = '\0';
    return length;
}

BOOL WritePrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString, LPCTSTR lpFileName)
{
    CProfileStore& ini = CProfileStore::At(CProfileStore::IniPath(lpFileName), CProfileStore::Ini);
    if (lpKeyName && lpString)
        return ini.WriteText(lpAppName, lpKeyName, lpString);
    // Deleting what is not there succeeds here, unlike in the registry.
    bool present = false;
    // With a null key a single value is enough for the section to count as present; otherwise the
    // key itself must be among them, compared without case.
    for (const auto& value : ini.EnumValues(lpAppName))
        present = present || !lpKeyName || value.name.CompareNoCase(lpKeyName) == 0;
    if (!present)
        return TRUE;
    return lpKeyName ? ini.DeleteValue(lpAppName, lpKeyName) : ini.DeleteSection(lpAppName);
}
