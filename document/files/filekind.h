// What kind of file a path holds, decided before anything is opened as a document: the program's
// own documents, the structure containers, the engine's job scripts, SIF texts and diffraction
// data that the program imports itself, and everything else that the conversion library reads.
// Also the display names of all these format codes.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// The program's own format codes beside the conversion library's 1..36.
constexpr int FormatPelorinDocument = 33;  // a document head, then one structure record
constexpr int FormatSifText = 37;
constexpr int FormatHighScorePlus = 59;
constexpr int FormatDiffractionFirst = 64;  // 64..76 and 80..82: the diffraction sniffer's letters
constexpr int FormatCifReflections = 65;
constexpr int FormatCifBoth = 88;  // structure parameters and reflection data in one CIF

// Results of the classification that are no format.
constexpr int FileKindNotRecognised = -1;  // also an executable, which is never read
constexpr int FileKindUnreadable = -2;

// Messages of a file that cannot be opened.
constexpr UINT IDS_FILE_CANNOT_OPEN = 538;  // "Cannot open file\r%1"
constexpr UINT IDS_FILE_UNKNOWN_FORMAT = 539;  // "Cannot open file\r%1.\r(Unknown file format)"

// The string-table lists of format names.
constexpr UINT IDS_FORMAT_NAMES_CONVERT = 1100;  // codes 0.., '|'
constexpr UINT IDS_FORMAT_NAMES_OWN = 1101;  // codes 32.., '|'
constexpr UINT IDS_FORMAT_NAME_HIGHSCORE = 1102;  // code 59, whole
constexpr UINT IDS_FORMAT_NAMES_DIFFRACTION = 1103;  // codes 64.., ';'
constexpr UINT IDS_FORMAT_NAMES_SIBLING = 1104;  // codes 96.., '|'
constexpr UINT IDS_FORMAT_NAMES_CIF_CHOICE = 1154;  // the two readings of a CIF, '|'
constexpr UINT IDS_FORMAT_NAMES_PEAK_TABLES = 1160;  // codes 80.., ';'

// The format code of the file, FileKindNotRecognised for an executable (by its extension, before
// any byte is read) or an unknown format, FileKindUnreadable when it cannot be opened or read, or
// the conversion library's error code when that fails on it.
int DetectFileKind(const char* path);

// The display name of a format code; "File format #%d" for a code no list covers. A code whose
// list has no entry at its place raises the invalid-argument exception.
CString GetFileFormatName(int code);
