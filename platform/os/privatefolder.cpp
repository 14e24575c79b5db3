/*
 * Finds the user's base folders from the environment and checks or makes folders that others
 * cannot write into. PrivateCacheFolder builds on UserFolder and returns an empty string at the
 * first step that fails, so callers must test for that before they append a file name.
 */
#include "privatefolder.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UserFolder(const char* variable, const char* fallback)
{
    const char* xdg = std::getenv(variable);
    // A relative value is ignored, as it would depend on the current folder.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + fallback;
}

bool IsPrivateFolder(const char* path)
{
    struct stat info;
    // lstat looks at the path itself, so a symbolic link to a folder is refused.
    if (lstat(path, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Mode 0755 passes and 0775 does not: others may read the folder, but not write.
    return info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string PrivateCacheFolder()
{
    const std::string cache = UserFolder("XDG_CACHE_HOME", "/.cache");
    if (cache.empty() || cache[0] != '/')
        return {};
    // mkdir makes only the last level, so a missing parent ends in the empty answer.
    if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    const std::string folder = cache + "/pelorin";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info;
    // EEXIST above says nothing about what exists, so kind and owner are checked before the mode
    // is touched.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return {};
    // The mask includes the set-id and sticky bits; a folder found with 0755 is narrowed to 0700.
    if ((info.st_mode & 07777) != 0700 && chmod(folder.c_str(), 0700) != 0)
        return {};
    return folder + "/";
}
