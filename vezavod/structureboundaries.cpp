#include "structureboundaries.h"

#include "container.h"
#include "convert.h"
#include "formatrecognition.h"
#include "linereader.h"
#include "searchreport.h"

#include "platform/core/file.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

DWORD Dword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// Format 1: a 34-byte head with a 16-bit count at 28 and the table position at 30; the table
// holds one position per structure and must lie inside the file.
int OldBinaryStarts(CFile& file, CArray<LONG>& starts)
{
    BYTE head[34];
    if (file.Read(head, sizeof head) != sizeof head)
        return ConvertReadError;
    const int count = head[28] | head[29] << 8;
    const ULONGLONG table = Dword(head + 30);
    const ULONGLONG length = file.GetLength();
    if (table > length || table + 4ull * ULONGLONG(count) > length)
        return ConvertReadError;
    file.Seek(LONGLONG(table), CFile::begin);
    for (int i = 0; i < count; ++i) {
        BYTE entry[4];
        file.Read(entry, 4);
        const DWORD position = Dword(entry);
        if (position > length)
            return ConvertReadError;
        starts.Add(LONG(position));
    }
    return count;
}

// Format 2: a 16-byte head whose last byte is the count, then two 32-bit values per structure,
// the first its position.
int ZStructureStarts(CFile& file, CArray<LONG>& starts)
{
    BYTE head[16];
    if (file.Read(head, sizeof head) != sizeof head)
        return ConvertReadError;
    const int count = head[15];
    const ULONGLONG length = file.GetLength();
    for (int i = 0; i < count; ++i) {
        BYTE entry[8];
        if (file.Read(entry, sizeof entry) != sizeof entry || Dword(entry) > length)
            return ConvertReadError;
        starts.Add(LONG(Dword(entry)));
    }
    return count;
}

constexpr size_t PdbRecordName = 6;

bool IsMarker(int format, const std::string& line)
{
    switch (format) {
    case FormatCrystin:
        return ReadsAsZero(line.c_str());
    case FormatFdat:
        return IsFdatMarker(line);
    case FormatCif:
        return IsCifBlockLine(line);
    case FormatCrystmet:
        return IsCrystmetMarker(line);
    case FormatLpf:
        return IsLpfMarker(line);
    case FormatIdf:
        return line.find("[PHASE]") != std::string::npos;
    case FormatShelx:
        return IsShelxCell(line) || IsShelxSfac(line);
    case FormatSybylMol2:
        return IsTriposLine(line);
    case FormatKPlot:
        return IsKplotAtom(line);
    case FormatEngineMolecule:
        return IsEngineMoleculeAtom(line);
    default:
        return false;
    }
}

int MarkedStarts(CFile& file, int format, CArray<LONG>& starts, const std::function<bool(int)>& found,
                 CArray<LONG>* atomRecords)
{
    CSearchReport report(found);
    const auto add = [&](ULONGLONG position) {
        if (position > ULONGLONG(INT32_MAX))
            return ConvertReadError;
        starts.Add(LONG(position));
        if (atomRecords)
            atomRecords->Add(0);
        return report.Found(int(starts.GetSize()), position) ? 0 : ConvertUserBreak;
    };
    // The one structure of a source read whole begins at 0, once a line shows it.
    const bool whole = HoldsOneStructure(format);
    // An SD file's first molecule starts at 0, each further one after a "$$$$" line.
    bool afterDollars = false;
    if (format == FormatMdlMol)
        if (const int stop = add(0))
            return stop;
    // A PDB entry's start is told by its record name alone: each line's first bytes are looked at
    // where they lie, the line neither copied nor read on.
    const bool byRecordName = format == FormatPdb;
    if (!byRecordName)
        atomRecords = nullptr;
    // A source of one structure is looked through in pieces of a line, so that one without line
    // ends (a file of zero bytes) is given up after its barren head rather than read to its end.
    CLineReader reader(file, whole ? CSearchReport::Piece : 0,
                       byRecordName ? PdbRecordName
                       : whole      ? 0
                                    : CSearchReport::Piece);
    std::string line;
    std::string_view head;
    bool shown = false;
    while (byRecordName ? reader.NextHead(head) : reader.Next(line)) {
        const ULONGLONG position = reader.LinePosition();
        const bool marker = format == FormatMdlMol ? afterDollars
                            : byRecordName
                                ? head.size() == PdbRecordName && std::memcmp(head.data(), "HEADER", PdbRecordName) == 0
                                : IsMarker(format, line);
        if (marker) {
            shown = true;
            if (whole)
                break;
            if (const int stop = add(position))
                return stop;
        } else if (CSearchReport::Barren(int(starts.GetSize()), position)) {
            return 0;
        } else if (!report.Passed(int(starts.GetSize()), position)) {
            return ConvertUserBreak;
        }
        afterDollars = line.compare(0, 4, "$$$$") == 0;
        // As the entry reader tells a site's record.
        if (atomRecords && !atomRecords->IsEmpty() &&
            (head.substr(0, 4) == "ATOM" || head.substr(0, PdbRecordName) == "HETATM"))
            ++(*atomRecords)[atomRecords->GetSize() - 1];
    }
    // A source no line of which shows the structure (blank, zero-filled or other bytes) holds none.
    if (whole && shown)
        if (const int stop = add(0))
            return stop;
    return int(starts.GetSize());
}

}  // namespace

bool HoldsOneStructure(int format)
{
    switch (format) {
    case FormatShelx:
    case FormatXyz:
    case FormatSybylMol:
    case FormatSybylMol2:
    case FormatCssr:
    case FormatKPlot:
    case FormatStructureRecord:
    case FormatEngineMolecule:
    case FormatEngineConfiguration:
        return true;
    default:
        return false;
    }
}

int FindStructureStarts(CFile& file, int format, CArray<LONG>& starts, const std::function<bool(int)>& found,
                        CArray<LONG>* atomRecords)
{
    starts.RemoveAll();
    if (atomRecords)
        atomRecords->RemoveAll();
    file.SeekToBegin();
    switch (format) {
    case FormatOldBinary:
        return OldBinaryStarts(file, starts);
    case FormatZStructure:
        return ZStructureStarts(file, starts);
    case FormatZPicture:
        starts.Add(32);
        return 1;
    case FormatContainer:
        return ReadContainerStarts(file, starts);
    case FormatCrystin:
    case FormatFdat:
    case FormatCif:
    case FormatPdb:
    case FormatCrystmet:
    case FormatLpf:
    case FormatIdf:
    case FormatMdlMol:
    case FormatShelx:
    case FormatSybylMol2:
    case FormatKPlot:
    case FormatEngineMolecule:
        return MarkedStarts(file, format, starts, found, atomRecords);
    default:
        if (!HoldsOneStructure(format))
            return ConvertUnknown;
        if (file.GetLength() == 0)
            return 0;
        starts.Add(0);
        return 1;
    }
}
