/*
 * Completes report file names and writes report files, telling the user when a write fails.
 */
#include "reportfile.h"

#include "platform/os/replacefile.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

CString& AppendMissingExtension(CString& path, const char* extension)
{
    if (!extension || !*extension)
        return path;
    // Without a slash this is -1, so the search covers the whole path; dots before the last slash
    // do not count.
    const int slash = path.ReverseFind('/');
    if (path.Mid(slash + 1).Find('.') < 0) {
        path += '.';
        path += extension;
    }
    return path;
}

BOOL WriteReportFile(const char* path, std::string_view bytes)
{
    if (ReplaceFileContent(path, bytes.data(), bytes.size()))
        return TRUE;
    CString message;
    AfxFormatString1(message, IDS_REPORT_FILE_NOT_WRITTEN, path);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
