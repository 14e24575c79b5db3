// Folders that only the user can write into, for files that no one else may plant, replace or read.
#pragma once

#include <string>

// The user's folder that the XDG variable names when it holds an absolute path, else the home
// folder followed by fallback (as "/.config").
std::string UserFolder(const char* variable, const char* fallback);

// True for a folder owned by the user, not a symbolic link, that neither group nor others may
// write.
bool IsPrivateFolder(const char* path);

// The program's folder in the user's cache ($XDG_CACHE_HOME, else ~/.cache, then "pelorin/"),
// made with mode 0700 when missing and closed to everyone else when the user's own; empty when it
// cannot be made or belongs to someone else.
std::string PrivateCacheFolder();
