/*
 * Looks for settings an older version left in INI files, marks them as taken over and puts their
 * version into words. TakeOverOldVersion ties the helpers together: it asks the file of the
 * profile's name first and the per-user copy second, and where neither holds a version it goes by
 * a stored working folder. The number it writes lies outside the old range, which ends the search
 * for a marked file.
 */
#include "oldversion.h"

#include "platform/os/profile.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

// Both ends count as old. 0, read when the entry is missing, and 384, the mark of a take-over,
// fall outside.
bool IsOldVersion(UINT version)
{
    return version >= kOldestOldVersion && version <= kNewestOldVersion;
}

CString WorkingDirectoryOf(const CString& ini)
{
    char buffer[1024];
    GetPrivateProfileString("Files", "WorkingDirectory", "", buffer, sizeof buffer, ini);
    return buffer;
}

}  // namespace

CString OldIniName(const CString& profileName)
{
    const int length = profileName.GetLength();
    if (length >= 4 && profileName.Right(4).CompareNoCase(".ini") == 0)
        return profileName;
    return profileName + ".ini";
}

CString LocalAppDataFolder()
{
    const char* profile = std::getenv("PELORIN_PROFILE");
    // The variable names a file, so its folder is returned; set but empty, it counts as unset.
    if (profile && *profile)
        return std::filesystem::path(profile).parent_path().string().c_str();
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        return data;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (std::string(home) + "/.local/share").c_str();
    return CString();
}

CString PerUserIniPath()
{
    const CString folder = LocalAppDataFolder();
    return folder.IsEmpty() ? CString() : folder + "/VirtualStore/Windows/Pelorin.ini";
}

UINT TakeOverOldVersion(const CString& profileName)
{
    const CString ini = OldIniName(profileName);
    const CString perUser = PerUserIniPath();
    // The file the older version's settings were found in; the other one stands in for it
    // when it cannot be written.
    CString found = ini;
    CString fallback = perUser;
    UINT version = GetPrivateProfileInt("Application", "Version", 0, ini);
    if (version == 0 && !perUser.IsEmpty()) {
        version = GetPrivateProfileInt("Application", "Version", 0, perUser);
        if (version != 0 && !IsOldVersion(version))
            return 0;
        if (version != 0)
            std::swap(found, fallback);
    }
    if (version == 0) {
        // The profile's file wins when both hold a working folder.
        if (WorkingDirectoryOf(ini).IsEmpty() && !perUser.IsEmpty() && !WorkingDirectoryOf(perUser).IsEmpty())
            std::swap(found, fallback);
        if (!WorkingDirectoryOf(found).IsEmpty())
            version = kNewestOldVersion;
    }
    if (!IsOldVersion(version))
        return 0;
    CString current;
    current.Format("%u", kProgramVersion);
    if (!WritePrivateProfileString("Application", "Version", current, found) && !fallback.IsEmpty())
        WritePrivateProfileString("Application", "Version", current, fallback);
    return version;
}

CString OldVersionText(UINT version)
{
    // 383 is 0x17F and would come out as 1.7o below.
    if (version == kNewestOldVersion)
        return "1.7 or earlier";
    const UINT letter = version & 0xF;
    CString text;
    // For example 355 is 0x163: minor 6 and letter 3 give 1.6c.
    text.Format("1.%u%c", (version >> 4) & 0xF, letter ? char('a' + letter - 1) : ' ');
    return text;
}
