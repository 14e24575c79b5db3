#include "container.h"
#include "convert.h"
#include "convertstrings.h"
#include "fdat.h"
#include "formatrecognition.h"
#include "oldbinary.h"
#include "progress.h"
#include "structureboundaries.h"
#include "vezavoder.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/os/replacefile.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace {

// Runs its function when the scope ends, on every path out of it.
template <typename F>
class AtScopeEnd {
public:
    explicit AtScopeEnd(F f) : m_f(std::move(f)) {}
    ~AtScopeEnd() { m_f(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    F m_f;
};

bool CanImport(int format)
{
    switch (format) {
    case FormatOldBinary:
    case FormatZStructure:
    case FormatZPicture:
    case FormatCrystin:
    case FormatFdat:
    case FormatShelx:
    case FormatCif:
    case FormatPdb:
    case FormatXyz:
    case FormatEngineMolecule:
    case FormatEngineConfiguration:
        return true;
    default:
        return format >= FormatCrystmet && format <= FormatKPlot;
    }
}

// Whether both paths name one existing file: writing the destination would then destroy the
// source.
bool SameFile(const CString& a, const CString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a.GetString(), b.GetString(), error) && !error;
}

// Opens an existing file for writing from its start; a missing one is not created, nor is a
// folder opened, nor the source (which the writing would destroy). An empty file, the temporary
// one a caller makes, is not truncated: after a truncation the file system writes the new content
// out as the file closes. One that holds more is emptied as it is opened, so that it ends with
// what is written, once it is found not to be the source; an empty one holds nothing the writing
// could destroy and is not compared with the source by name (two more looks at the disk).
bool OpenExistingForWriting(CStdioFile& file, const CString& path, UINT type, const CString& source)
{
    if (!file.Open(path, CFile::modeWrite | CFile::shareExclusive | type))
        return false;
    // The container comes in the archive's blocks of 64 KiB: the stream's own small buffer would
    // only split them into more system calls.
    std::setvbuf(file.m_pStream, nullptr, _IONBF, 0);
    try {
        if (file.GetLength() > 0) {
            if (SameFile(source, path)) {
                file.Abort();
                return false;
            }
            file.SetLength(0);
        }
    } catch (const CFileException&) {
        file.Abort();
        return false;
    }
    return true;
}

// Neither a cell nor a placed site: nothing that a file of one structure shows as one.
bool HoldsNoStructure(const CVezavoder& v)
{
    return v.m_cell[0] == Unset &&
           std::none_of(v.m_aParms.GetData(), v.m_aParms.GetData() + v.m_aParms.GetSize(), HasPosition);
}

// Whether the path names something that exists but is neither a file nor a folder.
bool IsDeviceOrPipe(const CString& path)
{
    std::error_code error;
    return IsOtherThanFile(path) && !std::filesystem::is_directory(path.GetString(), error);
}

}  // namespace

int CVezavoder::CountStructures()
{
    const auto found = [this](int n) {
        ShowRunningCount(n);
        return PollUserBreak() == 0;
    };
    if (m_nFromFormat == FormatCif)
        return m_cifBlocks.Find(m_fileIn, m_aStructureOffsets, found);
    return FindStructureStarts(m_fileIn, m_nFromFormat, m_aStructureOffsets, found, &m_aEntryAtomRecords);
}

int CVezavoder::ReadStructure(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return ConvertBadIndex;
    Reset();
    const int result = ReadSourceStructure(index);
    if (result < 0)
        return result;
    // A file of one structure that gives neither a cell nor a site holds none: a blank or foreign
    // file read as such a format.
    if (HoldsOneStructure(m_nFromFormat) && HoldsNoStructure(*this))
        return ConvertNoStructure;
    return HoldsStructureNumbers() ? result : ConvertSyntaxError;
}

int CVezavoder::ReadSourceStructure(int index)
{
    switch (m_nFromFormat) {
    case FormatZStructure:
    case FormatZPicture:
        return 1;
    case FormatOldBinary:
        return ReadOldBinary(index);
    case FormatCif:
        return ReadCif(index);
    case FormatShelx:
        return ReadShelx();
    case FormatPdb:
        return ReadPdb(index);
    case FormatXyz:
        return ReadXyz();
    case FormatEngineMolecule:
        return ReadEngineMolecule();
    case FormatEngineConfiguration:
        return ReadEngineConfiguration();
    case FormatSybylMol:
        return ReadSybylMol();
    case FormatSybylMol2:
        return ReadMol2();
    case FormatCssr:
        return ReadCssr();
    case FormatMdlMol:
        return ReadMdl(index);
    case FormatKPlot:
        return ReadKplot();
    case FormatCrystin:
        return ReadCrystin(EntryText(index));
    case FormatFdat:
        return ReadFdat(EntryText(index));
    case FormatCrystmet:
        return ReadCrystmet(index);
    case FormatLpf:
        return ReadLpf(index);
    case FormatIdf:
        return ReadXpertIdf(index);
    default:
        return ConvertInputNotSupported;
    }
}

bool CVezavoder::CanWrite(int format)
{
    return format == FormatXyz || format == FormatOldBinary || format == FormatCif || format == FormatShelx ||
           format == FormatPdb || format == FormatKPlot || format == FormatCrystin || format == FormatFdat;
}

int CVezavoder::WriteStructure(int index)
{
    switch (m_nToFormat) {
    case FormatOldBinary:
        return WriteOldBinary(index);
    case FormatCif:
        return WriteCif();
    case FormatShelx:
        return WriteShelx();
    case FormatPdb:
        return WritePdb();
    case FormatXyz:
        return WriteXyz();
    case FormatKPlot:
        return WriteKplot();
    case FormatCrystin:
        return WriteCrystin(index);
    case FormatFdat:
        return WriteFdat(index);
    default:
        return ConvertOutputNotSupported;
    }
}

int CVezavoder::ImportFile()
{
    if (!CanImport(m_nFromFormat))
        return ConvertInputNotSupported;
    if (m_nToFormat != FormatContainer)
        return ConvertOutputNotSupported;
    if (IsOtherThanFile(m_strSource))
        return ConvertReadError;
    // The source is read in pieces where it lies: the progress window comes first.
    if (!m_fileIn.Open(m_strSource, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return ConvertCannotOpen;
    const AtScopeEnd closeFiles([this] {
        m_fileIn.Abort();
        m_fileOut.Abort();
    });
    // A PDB source is read only in large blocks, by the entry search and the entry reader: the
    // stream's own buffer would only cost a look at the file for its size and split the last
    // block of an entry into two reads.
    if (m_nFromFormat == FormatPdb)
        std::setvbuf(m_fileIn.m_pStream, nullptr, _IONBF, 0);

    m_aStructureOffsets.RemoveAll();
    m_aEntryAtomRecords.RemoveAll();
    BeginProgress(0);
    const AtScopeEnd closeProgress([this] { EndProgress(); });
    int count;
    try {
        count = CountStructures();
    } catch (const CFileException&) {
        count = ConvertReadError;
    }
    if (count <= 0)
        return count == 0 ? ConvertNoStructure : count;
    m_nStructures = count;
    if (!OpenExistingForWriting(m_fileOut, m_strDest, CFile::typeBinary, m_strSource))
        return ConvertWriteError;
    const int result = ImportStructures(count);
    Reset();
    return result;
}

int CVezavoder::ImportStructures(int count)
{
    CArray<LONG> table;
    int result = count;
    bool userBreak = false;
    try {
        // The container goes out through one archive from the head on, in large pieces: a protein's
        // record is hundreds of kilobytes, and each write to the file costs a system call. The
        // archive is made once the first structure is read (or the reading fails), so that its
        // buffer lies above that structure's arrays on the heap rather than below them: a large
        // entry's heap then grew past the C library's trim threshold and was given back after
        // each import.
        std::optional<CArchive> archive;
        const auto out = [&]() -> CArchive& {
            if (!archive) {
                archive.emplace(&m_fileOut, CArchive::store, 1 << 16);
                WriteContainerHead(*archive, count, -1);
            }
            return *archive;
        };
        SetProgressRange(count);
        for (int i = 0; i < count; ++i) {
            try {
                result = ReadStructure(i);
            } catch (const CFileException&) {
                result = ConvertReadError;
            }
            if (result < 0)
                break;
            ResolveSpaceGroup();
            CArchive& ar = out();
            if (count > 1) {
                ar.Flush();
                const ULONGLONG position = m_fileOut.GetPosition();
                if (position > ULONGLONG(INT32_MAX))
                    AfxThrowFileException(CFileException::diskFull);
                table.Add(LONG(position));
            }
            WriteRecordStream(ar);
            if (PollUserBreak()) {
                userBreak = true;
                break;
            }
            SetProgressPos(i);
        }
        out().Close();
        // A stopped import leaves the table position -1: no reader takes its records for whole.
        if (count > 1 && table.GetSize() == count && !userBreak && result >= 0)
            AppendContainerTable(m_fileOut, table);
        m_fileOut.Close();
    } catch (const CFileException&) {
        return ConvertWriteError;
    }
    if (userBreak)
        return ConvertUserBreak;
    return result < 0 ? result : count;
}

int CVezavoder::ExportFile()
{
    if (!CanWrite(m_nToFormat))
        return ConvertOutputNotSupported;
    if (m_nFromFormat != FormatContainer)
        return ConvertInputNotSupported;
    const int kind = RecognizeFileFormat(m_strSource);
    if (kind == ConvertCannotOpen)
        return ConvertCannotOpen;
    if (kind != FormatContainer && kind != FormatStructureRecord)
        return ConvertInputNotSupported;
    if (!m_fileIn.Open(m_strSource, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return ConvertCannotOpen;
    const AtScopeEnd closeFiles([this] {
        m_fileIn.Abort();
        m_fileOut.Abort();
        m_fileAux.Abort();
    });

    int count = 1;
    m_aStructureOffsets.RemoveAll();
    if (kind == FormatStructureRecord) {
        m_aStructureOffsets.Add(0);
    } else {
        try {
            count = ReadContainerStarts(m_fileIn, m_aStructureOffsets);
        } catch (const CFileException&) {
            count = ConvertReadError;
        }
        if (count <= 0)
            return ConvertReadError;
    }
    // A SHELX file holds one structure, and its readers stop at the END of the first: of several,
    // the first is written, and the export says so.
    const int structures = count;
    if (m_nToFormat == FormatShelx)
        count = 1;
    const UINT type = m_nToFormat == FormatOldBinary ? CFile::typeBinary : CFile::typeText;
    if (SameFile(m_strSource, m_strDest))
        return ConvertWriteError;
    // An existing destination keeps its content until the structures are written: they go into a
    // new file beside it, which takes its name at the end. A device or a pipe is written as it is.
    const bool inPlace = IsDeviceOrPipe(m_strDest);
    std::optional<CReplacementFile> replacement;
    if (!inPlace)
        replacement.emplace(m_strDest);
    if ((replacement && !replacement->IsOpen()) ||
        !m_fileOut.Open(inPlace ? m_strDest.GetString() : replacement->Path().c_str(),
                        CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | type))
        return ConvertWriteError;
    // The journal file beside an FDAT file is replaced the same way, before the entries that name
    // it; the entries are written without it when it cannot be made.
    std::optional<CReplacementFile> journal;
    if (m_nToFormat == FormatFdat) {
        journal.emplace(FdatJournalPath(m_strDest));
        if (!journal->IsOpen() ||
            !m_fileAux.Open(journal->Path().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText))
            journal.reset();
    }
    BeginProgress(1);
    const AtScopeEnd closeProgress([this] { EndProgress(); });
    const int result = ExportStructures(count);
    Reset();
    // A break keeps the structures written before it.
    if (result < 0 && result != ConvertUserBreak)
        return result;
    if ((journal && !journal->Commit()) || (replacement && !replacement->Commit()))
        return ConvertWriteError;
    if (result > 0 && structures > count) {
        CString text;
        text.Format(ConvertString(21), m_strDest.GetString(), structures);
        GetPromptService().MessageBox(text, "convert", MB_OK | MB_ICONWARNING);
    }
    return result;
}

int CVezavoder::ExportStructures(int count)
{
    SetProgressRange(count);
    int result = count;
    int written = 0;
    bool userBreak = false;
    try {
        m_aOutputOffsets.RemoveAll();
        if (m_nToFormat == FormatOldBinary)
            WriteOldBinaryHead(m_fileOut, count, 0);
        for (int i = 0; i < count && !userBreak; ++i) {
            try {
                Reset();  // the record reader appends to the lists
                result = ReadStructureRecord(i);
            } catch (const CException&) {
                result = ConvertReadError;
            }
            if (result < 0)
                break;
            result = WriteStructure(i);
            if (result < 0)
                break;
            written += result > 0 ? 1 : 0;
            m_fileOut.Flush();
            userBreak = PollUserBreak() != 0;
            SetProgressPos(i);
        }
        if (m_nToFormat == FormatOldBinary && result >= 0 && !userBreak)
            AppendOldBinaryTable(m_fileOut, m_aOutputOffsets);
        // On the disk before it takes the destination's name.
        m_fileOut.Flush();
        m_fileOut.CFile::Flush();
        m_fileOut.Close();
        m_fileAux.Close();
    } catch (const CFileException&) {
        return ConvertWriteError;
    }
    if (result < 0)
        return result;
    if (userBreak)
        return ConvertUserBreak;
    // A writer that skips a structure it cannot represent (no site for XYZ) leaves a file of none.
    return written > 0 ? count : ConvertNoStructure;
}

void CVezavoder::BeginProgress(int writing)
{
    if (!m_pProgress)
        return;
    CString text;
    text.Format(ConvertString(writing ? 13 : 12), (writing ? m_strDest : m_strSource).GetString());
    m_pProgress->Begin(text);
}

void CVezavoder::SetProgressRange(int count)
{
    if (m_pProgress)
        m_pProgress->SetRange(count);
}

void CVezavoder::SetProgressPos(int i)
{
    if (m_pProgress)
        m_pProgress->SetPos(i);
}

void CVezavoder::ShowRunningCount(int n)
{
    if (m_pProgress)
        m_pProgress->ShowRunningCount(n);
}

void CVezavoder::EndProgress()
{
    if (m_pProgress)
        m_pProgress->End();
}

int CVezavoder::PollUserBreak()
{
    return m_pProgress ? m_pProgress->PollUserBreak() : 0;
}
