// The framework's own texts (questions and failures of documents and printing, the name of an
// untitled document), by the framework's string numbers. A text the program's string table holds
// under the same number wins, so the program may word them its own way.
#pragma once

#include "platform/core/cstring.h"

constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_UNTITLED = 0xF000;
constexpr UINT AFX_IDS_OPENFILE = 0xF001;
constexpr UINT AFX_IDS_SAVEFILE = 0xF002;
constexpr UINT AFX_IDS_ALLFILTER = 0xF003;
constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF004;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF105;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF106;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF107;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF108;
constexpr UINT AFX_IDP_FILE_TOO_LARGE = 0xF109;
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 0xF10A;
constexpr UINT AFX_IDP_FAILED_TO_PRINT = 0xF10B;
constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF10C;
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 0xF10D;
constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF10E;
constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 0xF10F;
constexpr UINT AFX_IDP_FILE_DISK_FULL = 0xF110;

// The text of the number: the string table's, else the framework's; empty for an unknown one.
CString FrameworkString(UINT id);
