// The files the report panes write (lists as text, data sheets as rich or plain text): a chosen
// name completed with the extension of the chosen type, and the bytes written through a file
// beside the target that replaces it only once complete, so a failed write leaves the old file.
#pragma once

#include "platform/core/cstring.h"

#include <string_view>

// The string that names a file that could not be written ("%1" the path).
constexpr UINT IDS_REPORT_FILE_NOT_WRITTEN = 452;

// Appends ".<extension>" when the file name (after the last '/') has no dot; no extension leaves
// the path alone.
CString& AppendMissingExtension(CString& path, const char* extension);
// Writes, flushes to the disk and renames onto the path. FALSE when any step fails: the file is
// then as it was, and a message box names it.
BOOL WriteReportFile(const char* path, std::string_view bytes);
