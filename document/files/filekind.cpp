/*
 * Classifies a file by a chain of tests in which the first match wins. DetectFileKind rules out
 * executables by name, checks the binary heads, then reads the beginning of the file as lines for
 * the text tests: job script, CIF, diffraction data, SIF. What none of them claims goes to the
 * conversion library, whose answer is returned as it is. The order matters, since a later test may
 * also accept what an earlier one has claimed. GetFileFormatName stands apart and turns codes into
 * names from string-table lists.
 */
#include "document/files/filekind.h"

#include "document/files/documenthead.h"

#include "powder/diffractiondata.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/exceptions.h"
#include "platform/core/file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

constexpr UINT ContainerHeadSize = 36;
constexpr char ContainerMagic[] = "Vistrel Structure File\x1A";  // the zero byte ends it
// 24 bytes: 23 characters and the zero that ends the literal.
constexpr UINT ContainerMagicSize = sizeof ContainerMagic;
constexpr WORD ContainerFirstVersion = 512;
// The kind of a text shows in its head: a file of gigabytes is not read whole to tell it.
constexpr UINT TextHeadSize = 4u << 20;

// The text after the last '.' of the file's own name; a dot in a folder name is no extension.
CString NameExtension(const char* path)
{
    // Cutting off the folders first makes "/data.v2/run" give an empty extension, where a search
    // of the whole path would find "v2/run".
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    return dot ? CString(dot + 1) : CString();
}

// Compares the first three letters without regard to case, so longer extensions match too: "cif2"
// counts as CIF.
bool ExtensionStartsWith(const CString& extension, const char* start)
{
    return extension.GetLength() >= 3 && strncasecmp(extension, start, 3) == 0;
}

bool IsExecutableExtension(const CString& extension)
{
    for (const char* executable : {"EXE", "COM", "BAT", "DLL", "SYS"})
        if (ExtensionStartsWith(extension, executable))
            return true;
    return false;
}

int ContainerKind(const BYTE* head, UINT size)
{
    // The two bytes after the magic hold the version, so at least 26 bytes must have been read.
    if (size < ContainerMagicSize + 2 || std::memcmp(head, ContainerMagic, ContainerMagicSize) != 0)
        return 0;
    // Low byte first: 00 02 is 512 and gives FormatContainer, FF 01 is 511 and gives
    // FormatOldBinary.
    const WORD version = WORD(head[ContainerMagicSize] | head[ContainerMagicSize + 1] << 8);
    return version < ContainerFirstVersion ? FormatOldBinary : FormatContainer;
}

// The lines of the file's first TextHeadSize bytes as CStdioFile::ReadString reads them; a line
// that the head cuts off is left out unless it is the head's only one.
void ReadTextHead(CStringArray& lines, CFile& file)
{
    const bool whole = file.GetLength() <= TextHeadSize;
    std::string head(TextHeadSize, '\0');
    // Shrinks the buffer to what was really read, so a short file leaves no zero bytes behind its
    // text.
    head.resize(file.Read(head.data(), TextHeadSize));
    const std::string_view text(head);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.Add(CString(line));
    }
    // The rest after the last line feed. A text that ends in a line feed has none, so no empty
    // line is added; "a\r\nb" gives "a" and "b".
    if (start < text.size() && (whole || lines.GetSize() == 0))
        lines.Add(CString(text.substr(start)));
}

bool HasJobCommandLine(const CStringArray& lines)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        line.TrimLeft();
        line.TrimRight();
        // The word must be the whole line apart from surrounding blanks, so "refine" within a
        // sentence does not make a job script.
        if (line.CompareNoCase("optimize") == 0 || line.CompareNoCase("refine") == 0)
            return true;
    }
    return false;
}

// A SIF text names its space group and its cell; the Bravais and matrix lines do not decide.
bool IsSifText(const CStringArray& lines)
{
    bool spaceGroup = false, cell = false;
    for (INT_PTR i = 0; i < lines.GetSize() && !(spaceGroup && cell); ++i) {
        CString line = lines[i];
        line.TrimLeft();
        int number = 0;
        float v[6];
        // The skipped keyword does not count in sscanf's result: "SPGR 62" returns 1. A line
        // without its number leaves the flag false, and a later one can still set it.
        if (!spaceGroup && strncasecmp(line, "SPGR", 4) == 0)
            spaceGroup = std::sscanf(line, "%*s %d", &number) == 1;
        else if (!cell && strncasecmp(line, "CELL", 4) == 0)
            cell = std::sscanf(line, "%*s %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6;
    }
    return spaceGroup && cell;
}

// A CIF may hold a structure, reflection data or both; both needs the user's choice.
int CifKind(const CStringArray& lines, const char* path)
{
    const int sniffed = DetectDiffractionFormat(lines);
    const int converted = convertentry::GetFileFormat(path);
    // The sniffer has found reflections; if the library also takes the file for a CIF, it holds
    // both kinds.
    if (sniffed == FormatCifReflections)
        return converted == FormatCif ? FormatCifBoth : FormatCifReflections;
    // 0 means undecided and lets DetectFileKind go on with its other tests.
    return converted == FormatCif ? FormatCif : 0;
}

}  // namespace

int DetectFileKind(const char* path)
{
    if (path == nullptr || *path == '\0')
        return FileKindUnreadable;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FileKindUnreadable;
    // Tested after opening but before reading: a missing executable is unreadable, an existing one
    // not recognised.
    const CString extension = NameExtension(path);
    if (IsExecutableExtension(extension))
        return FileKindNotRecognised;

    CStringArray lines;
    try {
        BYTE head[ContainerHeadSize] = {};
        const UINT size = file.Read(head, ContainerHeadSize);
        // A file shorter than 12 bytes cannot hold a document head; the zeros that fill up the
        // buffer are not to be judged.
        if (size >= 12 && IsAcceptedDocumentHead(head))
            return FormatPelorinDocument;
        if (const int container = ContainerKind(head, size))
            return container;
        // The head test has consumed up to 36 bytes, which belong to the text as well.
        file.SeekToBegin();
        ReadTextHead(lines, file);
    } catch (const CFileException&) {
        return FileKindUnreadable;
    }
    // From here on the tests use the lines in memory or pass the path on.
    file.Close();

    if (HasJobCommandLine(lines))
        return FormatEngineScript;
    if (ExtensionStartsWith(extension, "CIF"))
        if (const int cif = CifKind(lines, path))
            return cif;
    const int sniffed = DetectDiffractionFormat(lines);
    if (sniffed != -1)
        return sniffed;
    if (extension.CompareNoCase("SIF") == 0 && IsSifText(lines))
        return FormatSifText;
    return convertentry::GetFileFormat(path);
}

CString GetFileFormatName(int code)
{
    static const struct {
        int first, last;
        UINT list;
        char separator;  // 0: the whole string is the one name
    } lists[] = {
        {0, 31, IDS_FORMAT_NAMES_CONVERT, '|'},
        {32, 39, IDS_FORMAT_NAMES_OWN, '|'},
        {FormatHighScorePlus, FormatHighScorePlus, IDS_FORMAT_NAME_HIGHSCORE, 0},
        {FormatDiffractionFirst, 76, IDS_FORMAT_NAMES_DIFFRACTION, ';'},
        {80, 82, IDS_FORMAT_NAMES_PEAK_TABLES, ';'},
        {96, 98, IDS_FORMAT_NAMES_SIBLING, '|'},
    };
    // Code 33 lies in 32..39 and takes entry 1, the second name of that list. A code between the
    // ranges, such as 77, falls through to the numbered text below.
    for (const auto& list : lists) {
        if (code < list.first || code > list.last)
            continue;
        CString names;
        names.LoadString(list.list);
        if (list.separator == 0 && !names.IsEmpty())
            return names;
        CStringArray entries;
        SplitDelimitedText(names, entries, list.separator, FALSE);
        // A list without a separator gets here only when its string is empty, which counts as a
        // missing name.
        if (list.separator == 0 || code - list.first >= entries.GetSize())
            AfxThrowInvalidArgException();
        return entries[code - list.first];
    }
    CString name;
    name.Format("File format #%d", code);
    return name;
}
