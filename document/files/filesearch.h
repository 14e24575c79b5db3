// The folder-wide search's work, apart from its dialog: the walk that collects the files a path
// and mask name, and the reading of one file's structures through the conversion library, each
// matched with the criteria. Both look at a cancel flag that another thread may set, and neither
// touches a window, so the search's worker thread runs them.
#pragma once

#include "platform/core/cstring.h"

#include <atomic>
#include <functional>
#include <vector>

struct FileSearchCriteria;

// The folder of a search path, up to and including its last separator (empty: the current
// folder), and the mask after it (the whole text without a separator).
void SplitSearchPath(const CString& path, CString& folder, CString& mask);

// Appends the files of the folder whose names match the mask, then, with subFolders, those of
// each sub-folder in turn, in name order. Links to folders are not followed, so the walk never
// leaves the folder it was given. scanning hears each folder before it is read; a set cancel
// flag ends the walk before the next sub-folder.
void CollectFiles(std::vector<CString>& files, const CString& folder, const CString& mask, bool subFolders,
                  const std::function<void(const CString& folder)>& scanning, const std::atomic<bool>& cancel);

enum class FileScanResult {
    Skipped,  // no structure file (without foreign formats: none of the program's own)
    ConversionFailed,
    NoStructures,
    Matched,  // a structure met the criteria
    NotMatched,
};

// Reads the structures of the file until one meets the criteria. Foreign formats are converted
// into a temporary container, deleted afterwards; without foreign only structure containers and
// document files are read. unreadable hears the place (from 0) of a structure that cannot be
// read; the file's later structures cannot be found behind it. A set cancel flag stops reading.
FileScanResult ScanFile(const CString& path, bool foreign, const FileSearchCriteria& criteria,
                        const std::atomic<bool>& cancel, const std::function<void(int structure)>& unreadable);
