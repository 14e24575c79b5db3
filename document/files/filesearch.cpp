/*
 * Finds files by folder and mask and tests the structures of one file against search criteria.
 * CollectFiles takes a folder and mask as SplitSearchPath yields them and appends paths; ScanFile
 * takes one path, converts the file if its format is foreign, and reads structure by structure up
 * to the first match. Both work on their arguments and locals and only read the cancel flag.
 */
#include "document/files/filesearch.h"

#include "document/files/containerreader.h"
#include "document/files/docinfo.h"
#include "document/files/filesearchcriteria.h"
#include "model/filehelpers.h"
#include "model/structure.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/exceptions.h"
#include "platform/os/filefind.h"
#include "platform/os/system.h"

#include <filesystem>
#include <system_error>

namespace {

bool IsLinkedFolder(const CString& path)
{
    // With an error code the query does not throw; a path that cannot be examined counts as no
    // link.
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::path(path.GetString()), error);
}

// A temporary container that deletes itself.
class TemporaryContainer {
public:
    TemporaryContainer()
    {
        char folder[MAX_PATH] = "";
        // GetTempPath returns the size it needs when the buffer is too small, so only a smaller
        // result means that the folder was filled in.
        if (GetTempPath(sizeof folder, folder) < sizeof folder && CreateTempStructureFile(folder, m_path))
            m_made = true;
    }
    ~TemporaryContainer()
    {
        if (m_made)
            DeleteFile(m_path);
    }
    TemporaryContainer(const TemporaryContainer&) = delete;
    TemporaryContainer& operator=(const TemporaryContainer&) = delete;

    bool Made() const { return m_made; }
    const char* Path() const { return m_path; }

private:
    char m_path[MAX_PATH] = "";
    bool m_made = false;
};

}  // namespace

void SplitSearchPath(const CString& path, CString& folder, CString& mask)
{
    const int last = path.ReverseFind('/');
    folder = path.Left(last + 1);
    mask = path.Mid(last + 1);
}

void CollectFiles(std::vector<CString>& files, const CString& folder, const CString& mask, bool subFolders,
                  const std::function<void(const CString& folder)>& scanning, const std::atomic<bool>& cancel)
{
    if (scanning)
        scanning(folder);
    // "data" and "data/" both become "data/". An empty folder stays empty, as a lone "/" would
    // name the root instead of the current folder.
    const CString root = folder.IsEmpty() || folder[folder.GetLength() - 1] == '/' ? folder : folder + "/";
    // Sub-folders need a search of their own, since their names need not match the mask. They are
    // entered only after this folder's files are appended.
    std::vector<CString> folders;
    CFileFind find;
    if (subFolders && find.FindFile(root + "*.*")) {
        for (BOOL more = TRUE; more;) {
            // FindNextFile makes an entry current and tells whether another follows, so the entry
            // is used even when more turns FALSE; otherwise the last one would be lost.
            more = find.FindNextFile();
            if (find.IsDirectory() && !find.IsDots() && !IsLinkedFolder(find.GetFilePath()))
                folders.push_back(find.GetFilePath());
        }
    }
    find.Close();
    if (find.FindFile(root + mask)) {
        for (BOOL more = TRUE; more;) {
            more = find.FindNextFile();
            if (!find.IsDirectory())
                files.push_back(find.GetFilePath());
        }
    }
    for (const CString& sub : folders) {
        if (cancel)
            return;
        CollectFiles(files, sub, mask, subFolders, scanning, cancel);
    }
}

FileScanResult ScanFile(const CString& path, bool foreign, const FileSearchCriteria& criteria,
                        const std::atomic<bool>& cancel, const std::function<void(int structure)>& unreadable)
{
    const int format = convertentry::GetFileFormat(path);
    const bool own = format == FormatContainer || format == FormatStructureRecord;
    if (format == ConvertUnknown || (!foreign && !own))
        return FileScanResult::Skipped;
    // Declared before the reader and so destroyed after it, on whichever return the function
    // takes.
    TemporaryContainer converted;
    CString container = path;
    int count = 1;
    if (format == FormatContainer) {
        count = convertentry::GetStructureCount(path);
    } else if (format != FormatStructureRecord) {
        if (format < 0 || !converted.Made())
            return FileScanResult::ConversionFailed;
        count = convertentry::VezavodFile(format, FormatContainer, path, converted.Path());
        container = converted.Path();
    }
    if (count < 0)
        return FileScanResult::ConversionFailed;
    if (count == 0)
        return FileScanResult::NoStructures;

    // The flag is false only for a structure record, whose count stays 1; a converted file is read
    // as a container like a native one.
    const StructureReader read = ReadContainerInSequence(container, format != FormatStructureRecord);
    for (int index = 0; index < count && !cancel; ++index) {
        CStructure structure;
        bool wasRead = false;
        try {
            wasRead = read(index, structure);
        } catch (const CException&) {
            // Said below like a refused head.
        }
        if (!wasRead) {
            unreadable(index);
            break;
        }
        CDocInfo entry;
        // The entry gets the path of the file searched, not that of the temporary container.
        entry.FillFromStructure(structure, path, index);
        if (criteria.Matches(entry))
            return FileScanResult::Matched;
    }
    return FileScanResult::NotMatched;
}
