// Settings of an older version of Pelorin, which kept them in an INI file ("Pelorin.ini") instead
// of the user's profile store: in the folder of the user's profile (the older versions' Windows
// folder) or, where that folder was not writable, in a per-user copy under the local
// application-data folder. Start-up takes them over once, when the store holds no version yet.
#pragma once

#include "platform/core/cstring.h"

// Versions are stored as 0x100 + 16 x minor + the index of a revision letter (0 none, 1 'a', ...).
constexpr UINT kProgramVersion = 384;  // 1.8
constexpr UINT kOldestOldVersion = 256;
constexpr UINT kNewestOldVersion = 383;

// The INI file's name: the profile name with ".ini" appended unless it ends so already.
CString OldIniName(const CString& profileName);
// The per-user copy: "<local application data>/VirtualStore/Windows/Pelorin.ini"; empty when that
// folder is unknown.
CString PerUserIniPath();
// The local application-data folder without a trailing separator: the folder of the profile store
// named by PELORIN_PROFILE, else $XDG_DATA_HOME, else ~/.local/share; empty when none is known.
CString LocalAppDataFolder();

// The version of older settings found in the INI files, after marking them taken over: the
// version is rewritten as 384 in the file the settings were found in (the profile's folder first),
// in the other only when that one cannot be written, so that the settings are read from where
// they are. 0 when there is none. A working folder without a version counts as 383 ("1.7 or
// earlier").
UINT TakeOverOldVersion(const CString& profileName);
// "1.7 or earlier" for 383, else "1.<minor><letter>" with a blank for no letter.
CString OldVersionText(UINT version);
