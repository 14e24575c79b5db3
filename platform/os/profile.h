// The profile store: our stand-in for the current user's registry area and for the INI files of
// older versions. Sections hold named values of three kinds kept apart (32-bit numbers, texts,
// binary); names of sections and values compare without case and keep the case they were written
// with. Every write is complete when it returns: the whole file is rewritten into a temporary file
// beside it and renamed over the old one, so a write killed half-way leaves the old file whole.
// Like the registry, the store leaves flushing to disk to the system: syncing each of the several
// hundred values of a settings save would make saving take seconds. Another process's writes
// are picked up because the file's identity is checked on every call. A damaged line reads as a
// missing value and never stops the rest of the file loading. A file that is there but cannot be
// read gives only missing values and refuses every write, so it is never replaced by one that
// holds just the values written since.
//
// Typed file format (the registry's stand-in), one line each, LF-terminated:
//   ; comment                         ignored (the writer puts a header comment first)
//   [Section]                         starts a section
//   Name=dword:0000017f               a 32-bit number, exactly eight hex digits
//   Name=sz:"text"                    a text
//   Name=hex:00ff7f                   binary, two hex digits a byte (none for an empty value)
// Section names, value names and texts escape every byte outside printable ASCII and each of
// \ " = [ ] ; as \xHH, so any byte string round-trips. A line that does not parse exactly, a value
// outside a section, and a last line without its line feed (a truncated file) are skipped. When a
// name occurs twice in a section the later line wins.
//
// INI format (the files of older versions): "[Section]" and "name=value" lines, LF or CR LF,
// names and values trimmed of blanks, a value in matching double quotes loses them, ';' starts a
// comment line. Every value is text: numbers are written as signed decimal, binary as hex digits.
// Texts and names holding a line break or NUL cannot be stored there and are refused.
//
// Like the rest of the user interface's services, the store is used from one thread and takes no
// lock within the program. Between programs, each write (re-read, change, replace) holds an
// exclusive advisory lock on "<file>.lock" beside the file, so that two copies of the program
// writing at once keep each other's values.
#pragma once

#include "platform/core/cstring.h"

#include <string>
#include <vector>

struct stat;

enum class ProfileKind { Number, Text, Binary };

struct ProfileValueInfo {
    CString name;
    ProfileKind kind;
};

class CProfileStore {
public:
    enum Format { Typed, Ini };

    // The one store of that file in this process (it need not exist yet).
    static CProfileStore& At(const std::string& path, Format format);

    // The file that stands for HKEY_CURRENT_USER\Software\<company>\<app>: $PELORIN_PROFILE when
    // set, else $XDG_CONFIG_HOME/<company>/<app>/profile.ini (XDG_CONFIG_HOME defaults to
    // ~/.config).
    static std::string UserProfilePath(const char* company, const char* app);
    // An INI name without a folder lies in the folder of the user's profile (the place older
    // versions called the Windows folder); a name with a folder is used as it is.
    static std::string IniPath(const char* name);

    const std::string& Path() const { return m_path; }
    Format GetFormat() const { return m_format; }

    // FALSE when the value is missing, damaged or of another kind.
    BOOL ReadNumber(const char* section, const char* name, DWORD& value);
    BOOL ReadText(const char* section, const char* name, CString& value);
    BOOL ReadBinary(const char* section, const char* name, std::vector<BYTE>& value);

    // FALSE when the file could not be written, or exists but could not be read; the stored file
    // is then unchanged.
    BOOL WriteNumber(const char* section, const char* name, DWORD value);
    BOOL WriteText(const char* section, const char* name, const CString& value);
    BOOL WriteBinary(const char* section, const char* name, const BYTE* data, size_t size);

    // TRUE the first time it is asked after a change could not be saved (the file could not be
    // replaced, or exists but could not be read); FALSE before and ever after.
    BOOL TakeUnreportedFailure();

    // TRUE when the value or section existed and is gone from the file.
    BOOL DeleteValue(const char* section, const char* name);
    BOOL DeleteSection(const char* section);

    // The section's values in file order (new values are appended; rewriting keeps the place).
    std::vector<ProfileValueInfo> EnumValues(const char* section);

    // Called with the temporary file's path after it is written, before it is synced and replaces
    // the profile; lets tests stop a write at its most delicate point.
    static void SetBeforeReplaceHook(void (*hook)(const std::string& tempPath));

    CProfileStore(const std::string& path, Format format);
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

private:
    struct Value {
        std::string name;
        ProfileKind kind;
        DWORD number;
        std::string bytes;  // the text or the binary data
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
    };
    struct Identity {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Identity&) const = default;
    };

    void Refresh();
    const Value* Find(const char* section, const char* name);
    BOOL Store(const char* section, const char* name, Value value);
    BOOL Commit(std::vector<Section> sections);
    BOOL Refused();
    static Identity IdentityOf(const struct stat& st);
    std::string Serialize(const std::vector<Section>& sections) const;
    std::vector<Section> Parse(const std::string& content) const;

    std::string m_path;
    Format m_format;
    std::vector<Section> m_sections;
    Identity m_identity;
    bool m_loaded = false;
    bool m_readable = true;
    enum class Failure { None, Unreported, Reported } m_failure = Failure::None;
};

// How an INI file's number reads: leading blanks, an optional sign, then decimal digits or "0x"
// and hex digits, up to the first other character; a text without digits reads as 0 and an
// empty text as the default. Values wrap to 32 bits.
UINT ParseProfileInt(const char* text, int nDefault);

// The system's INI-file functions over the INI format above; a file name without a folder lies
// where CProfileStore::IniPath puts it. The text is copied into the buffer, cut to size-1 bytes,
// and its length returned. Writing a null text deletes the key, a null key the section.
UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName);
DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCTSTR lpFileName);
BOOL WritePrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString, LPCTSTR lpFileName);
