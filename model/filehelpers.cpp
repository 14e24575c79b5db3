/*
 * Helpers for paths, files, lists of text and menus, mostly independent of one another. The path
 * functions work on the text alone, without looking at the disk. The functions that split or read
 * into a list append to what the caller's list already holds, so the counts they return include
 * earlier entries. The path versions of reading and writing lines open the file and hand it to the
 * stream versions.
 */
#include "filehelpers.h"

#include "platform/gdi/dc.h"
#include "platform/os/filefind.h"
#include "platform/os/replacefile.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/os/system.h"

#include <cstring>
#include <vector>

namespace {

// Longer strings are cut to this many bytes when SplitMultiString stores them.
constexpr int MaxMultiStringLength = 4095;

}  // namespace

// Has to be called again after a field changes, since WritePlaceableMetafile writes the stored
// checksum as it is. The default header gives 0xCDD7 ^ 0x9AC6 ^ 0x09EC = 0x5EFD.
WORD PlaceableMetafileHeader::ComputeChecksum() const
{
    const WORD words[10] = {LOWORD(key), HIWORD(key),  handle, WORD(left),       WORD(top),
                            WORD(right), WORD(bottom), inch,   LOWORD(reserved), HIWORD(reserved)};
    WORD sum = 0;
    for (WORD w : words)
        sum ^= w;
    return sum;
}

CString& GetPathFolder(CString& folder, const char* path)
{
    const CString text(path);
    const int last = text.ReverseFind('/');
    // "data/x.cif" gives "data/", while "/x.cif" gives an empty folder because its separator is at
    // position 0.
    folder = last > 0 ? text.Left(last + 1) : CString();
    return folder;
}

int GetFileExtension(CString& extension, const char* fileName)
{
    if (!fileName || !*fileName)
        return -1;
    const CString text(fileName);
    const int dot = text.ReverseFind('.');
    extension = dot < 0 ? CString() : text.Mid(dot + 1);
    return extension.IsEmpty() ? 0 : 1;
}

int ReplaceFileExtension(CString& path, const char* extension)
{
    if (path.IsEmpty())
        return 0;
    const int dot = path.ReverseFind('.');
    // The dot is kept or added here, so the extension is passed without one.
    if (dot < 0)
        path += '.';
    else
        path = path.Left(dot + 1);
    path += extension;
    return 1;
}

int FileExtensionDot(const CString& path)
{
    const int dot = path.ReverseFind('.');
    // Without either character both searches give -1 and the result is -1. "x.y/file" has its dot
    // before the separator and also gives -1; "x.y/f.cif" gives 5.
    return dot > path.ReverseFind('/') ? dot : -1;
}

UINT CreateTempStructureFile(const char* folder, char* name)
{
    // A ".VSF" left by an earlier run may already hold the chosen number; the move then fails
    // rather than overwrite it, and another number is tried.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char created[MAX_PATH];
        // With 0 as the number the system picks a free one and creates the file, which is why it
        // is moved to its new name rather than created again.
        const UINT unique = GetTempFileName(folder, "~VS", 0, created);
        if (unique == 0)
            return 0;
        CString renamed(created);
        const int dot = renamed.ReverseFind('.');
        // Replaces the three letters after the dot, so the name keeps its length and fits the
        // caller's buffer.
        renamed = renamed.Left(dot + 1) + "VSF" + renamed.Mid(dot + 4);
        if (MoveFile(created, renamed)) {
            std::strcpy(name, renamed);
            return unique;
        }
        // Removes the file of the failed attempt so that no empty leftovers gather in the folder.
        DeleteFile(created);
    }
    return 0;
}

int DeleteFilesInFolder(const char* folder)
{
    if (!folder)
        return 0;
    const DWORD attributes = GetFileAttributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    CString pattern(folder);
    if (pattern.IsEmpty() || pattern[pattern.GetLength() - 1] != '/')
        pattern += '/';
    pattern += "*.*";
    // Names are collected first and deleted after the search, so the deletions cannot disturb the
    // listing.
    std::vector<CString> files;
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        // The result tells whether another entry follows; the current one is still handled when it
        // is FALSE.
        more = finder.FindNextFile();
        if (!finder.IsDots() && !finder.IsDirectory())
            files.push_back(finder.GetFilePath());
    }
    int deleted = 0;
    for (const CString& file : files)
        deleted += DeleteFile(file) ? 1 : 0;
    return deleted;
}

BOOL WritePlaceableMetafile(const char* source, const char* output, const PlaceableMetafileHeader* header)
{
    if (!source || !output || !header)
        return FALSE;
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::typeBinary))
        return FALSE;
    std::vector<BYTE> bytes(22);
    try {
        bytes.resize(22 + size_t(in.GetLength()));
        // A source that yields fewer bytes than its length counts as a failure, so no partial
        // picture is written.
        if (bytes.size() > 22 && in.Read(bytes.data() + 22, UINT(bytes.size() - 22)) != bytes.size() - 22)
            return FALSE;
    } catch (const CFileException&) {
        return FALSE;
    }
    BYTE* p = bytes.data();
    // Fields are written one by one, low byte first, because the structure in memory is padded to
    // 24 bytes while the file needs exactly 22.
    auto put = [&p](DWORD v, int width) {
        for (int i = 0; i < width; ++i)
            *p++ = BYTE(v >> (8 * i));
    };
    put(header->key, 4);
    put(header->handle, 2);
    put(WORD(header->left), 2);
    put(WORD(header->top), 2);
    put(WORD(header->right), 2);
    put(WORD(header->bottom), 2);
    put(header->inch, 2);
    put(header->reserved, 4);
    put(header->checksum, 2);
    // The picture replaces an old file only once it is whole on the disk.
    return ReplaceFileContent(output, bytes.data(), bytes.size());
}

int SplitDelimitedText(const char* text, CStringArray& fields, char separator, BOOL removeQuotes)
{
    if (!text || !*text)
        return 0;
    auto append = [&](CString field) {
        // Removes the quotes inside the field as well as those around it.
        if (removeQuotes)
            field.Remove('"');
        fields.Add(field);
    };
    CString rest(text);
    for (;;) {
        // This also trims separators that are blanks or tabs, so a run of tabs between two fields
        // acts as one.
        rest.TrimLeft();
        // A text that ends in a separator gets a last empty field: "a," gives "a" and "".
        if (rest.IsEmpty()) {
            fields.Add(rest);
            break;
        }
        int from = 0;
        // Only a quote that starts the field protects separators. In "a,b",c with its quotes, the
        // search starts at the closing quote and the first field is "a,b". Without a closing quote
        // the whole rest is one field.
        if (rest[0] == '"') {
            const int closing = rest.Find('"', 1);
            if (closing < 0) {
                append(rest);
                break;
            }
            from = closing;
        }
        const int p = rest.Find(separator, from);
        if (p < 0) {
            append(rest);
            break;
        }
        append(rest.Left(p));
        rest = rest.Mid(p + 1);
    }
    return int(fields.GetSize());
}

int SplitMultiString(CStringList& list, const char* buffer, int length)
{
    int start = 0;
    for (int i = 0; i < length; ++i)
        if (buffer[i] == 0) {
            // Two zero bytes in a row give an empty string. After a cut the next string still
            // starts behind the zero byte, not at the cut.
            list.AddTail(CString(buffer + start, std::min(i - start, MaxMultiStringLength)));
            start = i + 1;
        }
    return int(list.GetCount());
}

int ReadTextLines(CStringArray& lines, CStdioFile& file)
{
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    return int(lines.GetSize());
}

BOOL ReadTextFileLines(CStringArray& lines, const char* path)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    ReadTextLines(lines, file);
    return TRUE;
}

int WriteTextLines(const CStringArray& lines, CStdioFile& file)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        file.WriteString(lines[i]);
        file.WriteString("\n");
    }
    return int(lines.GetSize());
}

int WriteTextLinesToFile(const CStringArray& lines, const char* folder, const char* name, const char* extension,
                         UINT errorId)
{
    // The parts are joined as they are, so the folder must end in its separator and the extension
    // must start with its dot.
    const CString path = CString(folder) + name + extension;
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        CString message;
        AfxFormatString1(message, errorId, path);
        AfxMessageBox(message);
        return -1;
    }
    const int written = WriteTextLines(lines, file);
    file.Close();
    return written;
}

UINT TrackPopupMenuWithInit(CMenu* menu, int x, int y, CWnd* owner)
{
    if (!menu || !menu->GetSafeHmenu() || menu->GetMenuItemCount() <= 0)
        return 0;
    if (owner) {
        // TrackPopupMenu is told below not to notify the owner, so the messages that update the
        // items are sent by hand before the menu shows. Menus nested deeper than one level get
        // none.
        owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->GetSafeHmenu()), 0);
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            if (CMenu* sub = menu->GetSubMenu(i))
                owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub->GetSafeHmenu()), 0);
    }
    // TPM_RETURNCMD makes the result the command itself; the owner is not sent it, so the caller
    // has to carry it out.
    return UINT(menu->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, x, y, owner));
}

BOOL SetWindowTextFitted(HWND window, const char* text)
{
    if (!window)
        return FALSE;
    CString fitted(text);
    if (!fitted.IsEmpty()) {
        CRect client;
        window->GetClientRect(&client);
        if (CDC* dc = window->GetDC()) {
            // Measures without drawing; DT_MODIFYSTRING writes the shortened text back into the
            // local copy.
            dc->DrawText(fitted, &client, DT_SINGLELINE | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
            window->ReleaseDC(dc);
        }
    }
    window->SetWindowText(fitted);
    return TRUE;
}

char* FitTextToWidth(char* text, int width, CDC* dc)
{
    if (!text || !dc)
        return text;
    int length = int(std::strlen(text));
    // Each round drops one character and puts the ellipsis in the last place: "abcdef" becomes
    // "abcd" plus the ellipsis, then "abc" plus it. The text only gets shorter, so the buffer
    // suffices.
    while (length > 0 && dc->GetTextExtent(text, length).cx > width) {
        if (length == 1) {
            length = 0;
        } else {
            text[length - 2] = '\x85';
            --length;
        }
        text[length] = '\0';
    }
    return text;
}
