// Helpers the whole program shares for file names, folders, temporary structure files, text
// files held as lists of lines, the splitting of one text into fields, the writing of a
// placeable metafile, pop-up menus and texts fitted to a width. A file extension is the text
// after the last "." of the whole path.
#pragma once

#include "model/base/arguments.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/file.h"
#include "platform/core/lists.h"
#include "platform/core/types.h"
#include "platform/ui/wnd.h"

class CMenu;

// The 22-byte header in front of a placeable metafile.
struct PlaceableMetafileHeader {
    DWORD key = 0x9AC6CDD7;
    WORD handle = 0;
    SHORT left = 0, top = 0, right = 0, bottom = 0;  // in units of 1/2540 inch
    WORD inch = 2540;
    DWORD reserved = 0;
    WORD checksum = 0;

    // The exclusive-or of the ten 16-bit words before the checksum.
    WORD ComputeChecksum() const;
};

// The path up to and including its last separator; empty when there is none or it is the first
// character.
CString& GetPathFolder(CString& folder, const char* path);
// -1 (out untouched) for a null or empty name; else 1 when the text after the last "." is not
// empty, 0 when it is.
int GetFileExtension(CString& extension, const char* fileName);
// 0 for an empty path; else 1, with the extension replaced or appended.
int ReplaceFileExtension(CString& path, const char* extension);
// The '.' that starts the extension of the path's file name, -1 when the name has none; a '.' in a
// folder name starts no extension.
int FileExtensionDot(const CString& path);
// Creates an empty "~VS....VSF" file in the folder; its name goes to the buffer of MAX_PATH
// bytes. The unique number, 0 on failure.
UINT CreateTempStructureFile(const char* folder, char* name);
// The number of files deleted from the folder; sub-folders stay. 0 when it is no folder.
int DeleteFilesInFolder(const char* folder);
// The header, then the whole source metafile. FALSE when a file cannot be opened or written.
BOOL WritePlaceableMetafile(const char* source, const char* output, const PlaceableMetafileHeader* header);

// Fields between separators, blanks before a field dropped; separators inside double quotes do
// not split. Returns the array's count, 0 for a null or empty text.
int SplitDelimitedText(const char* text, CStringArray& fields, char separator, BOOL removeQuotes);
// Strings ended by zero bytes, up to length bytes; bytes after the last zero are ignored.
int SplitMultiString(CStringList& list, const char* buffer, int length);

int ReadTextLines(CStringArray& lines, CStdioFile& file);
// Appends the lines of the text file at the path; FALSE when it cannot be opened.
BOOL ReadTextFileLines(CStringArray& lines, const char* path);
int WriteTextLines(const CStringArray& lines, CStdioFile& file);
// Writes folder + name + extension; on failure shows the string-table message errorId with "%1"
// filled with the path and returns -1.
int WriteTextLinesToFile(const CStringArray& lines, const char* folder, const char* name, const char* extension,
                         UINT errorId);

// Lets the owner's update code set the menu's and its direct sub-menus' items, then tracks the
// menu for the owner and returns the command chosen; 0 when nothing was chosen or the menu is
// null, without handle or empty.
UINT TrackPopupMenuWithInit(CMenu* menu, int x, int y, CWnd* owner);
// Sets the window's text, shortened with a path ellipsis to its client width in its font; the
// caller's text is left as it was. FALSE without a window.
BOOL SetWindowTextFitted(HWND window, const char* text);
// Shortens the text in place until it fits the width on the context, the ellipsis character
// 0x85 standing for what was cut; a single character still too wide leaves it empty.
char* FitTextToWidth(char* text, int width, CDC* dc);
