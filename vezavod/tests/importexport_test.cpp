#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/formatrecognition.h"
#include "vezavod/progress.h"
#include "vezavod/searchreport.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace convertfiles;
using recordbytes::Bytes;

namespace {

// The record an import writes for a structure that a reader left as reset.
Bytes EmptyRecord()
{
    CVezavoder v(2, 32, "", "");
    v.ResolveSpaceGroup();
    return recordbytes::Store([&](CArchive& ar) { v.WriteRecordStream(ar); });
}

int Import(int format, const std::string& source, const std::string& destination, CVezavodProgress* progress = nullptr)
{
    CVezavoder v(format, FormatContainer, source.c_str(), destination.c_str());
    v.m_pProgress = progress;
    return v.ImportFile();
}

int Export(int format, const std::string& source, const std::string& destination, CVezavodProgress* progress = nullptr)
{
    CVezavoder v(FormatContainer, format, source.c_str(), destination.c_str());
    v.m_pProgress = progress;
    return v.ExportFile();
}

TEST(ImportDriver, ContainersOfOneAndThreeStructuresAreExact)
{
    TempFolder temp;
    const Bytes record = EmptyRecord();
    // An existing destination holds the container alone, whether it was empty or held more.
    for (int count : {1, 3})
        for (const size_t held : {size_t(0), size_t(5000)}) {
            WriteZStructureFile("source.z", count);
            WriteFile("out.vsf", std::string(held, 'x'));
            EXPECT_EQ(Import(FormatZStructure, "source.z", "out.vsf"), count);
            std::vector<Bytes> records(size_t(count), record);
            EXPECT_EQ(ReadBytes("out.vsf"), Container(records)) << count << " " << held;
            EXPECT_TRUE(temp.IsEmpty());
        }
}

TEST(ImportDriver, FailuresReturnTheirCodeAndLeaveNoWorkingCopy)
{
    TempFolder temp;
    WriteFile("mol.xyz", "1\nwater\nO 0 0 0\n");
    WriteFile("out.vsf", "");
    WriteFile("bad.xyz", "1\n");
    WriteFile("empty.cif", "no blocks here\n");
    WriteFile("blocks.cif", "data_a\n_cell_length_a 1\n");
    WriteFile("empty.mol", "");
    const struct {
        int format;
        const char* source;
        const char* destination;
        int result;
    } cases[] = {
        {FormatXyz, "missing.xyz", "out.vsf", ConvertCannotOpen},
        {FormatXyz, "mol.xyz", "absent.vsf", ConvertWriteError},
        {FormatXyz, "bad.xyz", "out.vsf", ConvertSyntaxError},
        {FormatZText, "mol.xyz", "out.vsf", ConvertInputNotSupported},
        {FormatSchakal, "mol.xyz", "out.vsf", ConvertInputNotSupported},
        {FormatContainer, "out.vsf", "out.vsf", ConvertInputNotSupported},
        {FormatCif, "missing.cif", "out.vsf", ConvertCannotOpen},
        {FormatCif, "empty.cif", "out.vsf", ConvertNoStructure},
        {FormatCif, "blocks.cif", "out.vsf", 1},
        {FormatShelx, "mol.xyz", "out.vsf", ConvertNoStructure},  // no line shows a cell or an atom
        {FormatShelx, "empty.mol", "out.vsf", ConvertNoStructure},
        {FormatXyz, "empty.mol", "out.vsf", ConvertNoStructure},
        {FormatSybylMol2, "empty.mol", "out.vsf", ConvertNoStructure},
        {FormatXyz, "mol.xyz", "/dev/full", ConvertWriteError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Import(c.format, c.source, c.destination), c.result) << c.format << " " << c.source;
        EXPECT_TRUE(temp.IsEmpty()) << c.format << " " << c.source;
    }
    EXPECT_FALSE(std::filesystem::exists("absent.vsf"));
    // A destination that is the source would destroy it.
    EXPECT_EQ(Import(FormatXyz, "mol.xyz", "./mol.xyz"), ConvertWriteError);
    EXPECT_EQ(ReadFile("mol.xyz"), "1\nwater\nO 0 0 0\n");
    CVezavoder v(FormatXyz, FormatXyz, "mol.xyz", "out.vsf");
    EXPECT_EQ(v.ImportFile(), ConvertOutputNotSupported);
}

// A pipe, a device or a folder is refused before it is read: reading would block, never end or
// fail. Each runs in a child that an alarm ends should it block.
TEST(ImportDriver, OnlyFilesAreRead)
{
    TempFolder temp;
    std::filesystem::remove_all("fifo.xyz");
    std::filesystem::remove_all("folder.xyz");
    ASSERT_EQ(mkfifo("fifo.xyz", 0600), 0);
    std::filesystem::create_directory("folder.xyz");
    for (const char* source : {"fifo.xyz", "/dev/zero", "folder.xyz"}) {
        EXPECT_EXIT(
            {
                alarm(20);
                const bool refused = Import(FormatXyz, source, "out.vsf") == ConvertReadError &&
                                     RecognizeFileFormat(source) == ConvertCannotOpen;
                std::exit(refused ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << source;
    }
    EXPECT_TRUE(temp.IsEmpty());
    std::filesystem::remove("fifo.xyz");
    std::filesystem::remove("folder.xyz");
}

// The container's count and the extraction of one structure refuse a pipe or a device as the
// readers do, instead of waiting for a writer that never comes.
TEST(ImportDriver, ContainersAreOnlyFiles)
{
    TempFolder temp;
    std::filesystem::remove_all("fifo.vsf");
    ASSERT_EQ(mkfifo("fifo.vsf", 0600), 0);
    WriteFile("record", "");
    for (const char* container : {"fifo.vsf", "/dev/zero"}) {
        EXPECT_EXIT(
            {
                alarm(20);
                const bool refused = convertentry::GetStructureCount(container) < 0 &&
                                     convertentry::GetStructureCountEx(container, FormatContainer, nullptr) < 0 &&
                                     convertentry::ExtractStructure(0, container, "record") < 0;
                std::exit(refused ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << container;
    }
    std::filesystem::remove("fifo.vsf");
}

TEST(ImportDriver, CancelStopsAfterTheStructureBeingWritten)
{
    TempFolder temp;
    WriteZStructureFile("ten.z", 10);
    WriteFile("out.vsf", "");
    RecordingProgress progress(5);
    EXPECT_EQ(Import(FormatZStructure, "ten.z", "out.vsf", &progress), ConvertUserBreak);
    EXPECT_EQ(progress.Log(), "begin[Reading data from file:\nten.z] range 10 pos 0 pos 1 pos 2 pos 3 end");
    // Five records behind a head that still says ten, without a table.
    const Bytes record = EmptyRecord();
    Bytes expected = ContainerHead(10, -1);
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(ReadBytes("out.vsf"), expected);
    EXPECT_TRUE(temp.IsEmpty());
}

TEST(ImportDriver, CancelWhileCuttingATextSource)
{
    TempFolder temp;
    WriteFile("many.dat", "0\na\n0\nb\n0\nc\n");
    WriteFile("out.vsf", "");
    RecordingProgress progress(2);
    EXPECT_EQ(Import(FormatCrystin, "many.dat", "out.vsf", &progress), ConvertUserBreak);
    EXPECT_EQ(progress.Log(), "begin[Reading data from file:\nmany.dat] found 1 found 2 end");
    EXPECT_TRUE(temp.IsEmpty());
}

// Notes how far the source had been read at each poll for Cancel, and asks to stop at the first
// when told to.
class ReadPositions : public CVezavodProgress {
public:
    ReadPositions(const CFile& source, bool cancel) : m_source(source), m_cancel(cancel) {}
    void Begin(const CString&) override {}
    void SetRange(int) override {}
    void SetPos(int) override {}
    void ShowRunningCount(int) override {}
    void End() override {}
    int PollUserBreak() override
    {
        positions.push_back(m_source.GetPosition());
        return m_cancel ? 1 : 0;
    }
    std::vector<ULONGLONG> positions;

private:
    const CFile& m_source;
    bool m_cancel;
};

// A large source is read in pieces: the first poll for Cancel comes before much of it is read,
// Cancel there ends the import, and a source that holds no structure in its first 16 MiB is
// refused there rather than read to its end.
TEST(ImportDriver, ALargeSourceIsReadInPieces)
{
    TempFolder temp;
    constexpr size_t Size = 40u << 20;
    constexpr ULONGLONG Piece = 1u << 20;
    const auto repeat = [](const std::string& head, const std::string& line) {
        std::string text = head;
        while (text.size() < Size)
            text += line;
        return text;
    };
    WriteFile("junk", repeat("", "no structure here, 12.5 0.25 x y z\n"));
    WriteFile("big.cif", repeat("data_big\nloop_\n_atom_site_label\n_atom_site_fract_x\n", "C1 0.25\n"));
    // Zero bytes without a line end, as a file whose blocks were never written reads.
    WriteFile("zeros", "");
    std::filesystem::resize_file("zeros", Size);
    WriteFile("out.vsf", "");
    const struct {
        int format;
        const char* source;
        bool cancel;
        int result;
        size_t mostPolls;
    } cases[] = {
        {FormatCif, "junk", false, ConvertNoStructure, 16},
        {FormatPdb, "junk", false, ConvertNoStructure, 16},
        {FormatCrystin, "junk", false, ConvertNoStructure, 16},
        {FormatCif, "junk", true, ConvertUserBreak, 1},
        {FormatMdlMol, "junk", true, ConvertUserBreak, 1},
        {FormatCif, "big.cif", true, ConvertUserBreak, 1},
        // The formats of one structure read whole, as a user who picks the format imports them.
        {FormatShelx, "junk", false, ConvertNoStructure, 16},
        {FormatSybylMol2, "junk", false, ConvertNoStructure, 16},
        {FormatKPlot, "junk", false, ConvertNoStructure, 16},
        {FormatEngineMolecule, "junk", false, ConvertNoStructure, 16},
        {FormatShelx, "junk", true, ConvertUserBreak, 1},
        {FormatEngineMolecule, "junk", true, ConvertUserBreak, 1},
        {FormatShelx, "zeros", false, ConvertNoStructure, 16},
        {FormatSybylMol2, "zeros", false, ConvertNoStructure, 16},
        {FormatKPlot, "zeros", false, ConvertNoStructure, 16},
    };
    for (const auto& c : cases) {
        CVezavoder v(c.format, FormatContainer, c.source, "out.vsf");
        ReadPositions progress(v.m_fileIn, c.cancel);
        v.m_pProgress = &progress;
        EXPECT_EQ(v.ImportFile(), c.result) << c.format << " " << c.source;
        ASSERT_FALSE(progress.positions.empty()) << c.format << " " << c.source;
        EXPECT_LE(progress.positions.front(), 2 * Piece) << c.format << " " << c.source;
        EXPECT_LE(progress.positions.size(), c.mostPolls) << c.format << " " << c.source;
        EXPECT_LE(progress.positions.back(), CSearchReport::BarrenHead + 2 * Piece) << c.format << " " << c.source;
    }
}

// A file of one structure that shows neither a cell nor an atom (blank, zero-filled, other bytes,
// a head alone) is no structure: refused with the reason, and nothing is written.
TEST(ImportDriver, FilesOfNoCellAndNoAtomAreNoStructure)
{
    TempFolder temp;
    std::string noise(64 << 10, '\0');
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 16);
    }
    WriteFile("blank", "\n\n\n");
    WriteFile("zeros", std::string(64 << 10, '\0'));
    WriteFile("noise", noise);
    WriteFile("sfac.res", "TITL x\nSFAC C O\nEND\n");
    WriteFile("head.mol2", "@<TRIPOS>MOLECULE\nnothing\n");
    const struct {
        int format;
        const char* source;
    } cases[] = {
        {FormatShelx, "blank"},     {FormatShelx, "zeros"},         {FormatShelx, "noise"},
        {FormatShelx, "sfac.res"},  {FormatSybylMol2, "blank"},     {FormatSybylMol2, "zeros"},
        {FormatSybylMol2, "noise"}, {FormatSybylMol2, "head.mol2"}, {FormatKPlot, "blank"},
        {FormatKPlot, "zeros"},     {FormatKPlot, "noise"},         {FormatEngineMolecule, "zeros"},
    };
    for (const auto& c : cases) {
        WriteFile("out.vsf", "");
        EXPECT_EQ(Import(c.format, c.source, "out.vsf"), ConvertNoStructure) << c.format << " " << c.source;
        EXPECT_TRUE(temp.IsEmpty()) << c.format << " " << c.source;
    }
}

// The record of a structure titled "t", coded "R1", of one oxygen site at (0.5, 0.5, 0.5).
Bytes OneSiteRecord()
{
    CVezavoder v(13, 32, "", "");
    v.m_strTitle = "t";
    std::strcpy(v.m_szRefCode, "R1");
    tagPARM parm;
    InitParm(parm);
    parm.element = 8;
    parm.x = parm.y = parm.z = 0.5f;
    v.m_aParms.Add(parm);
    return recordbytes::Store([&](CArchive& ar) { v.WriteRecordStream(ar); });
}

TEST(ExportDriver, WritesEveryStructureOfAContainerOrRecord)
{
    const Bytes record = OneSiteRecord();
    const std::string block = "1\nR1; t\n O  0.50000  0.50000  0.50000\n";

    WriteBytes("one.vsf", Container({record}));
    WriteBytes("three.vsf", Container({record, record, record}));
    WriteBytes("record.vsr", record);
    RecordingProgress progress;
    EXPECT_EQ(Export(FormatXyz, "three.vsf", "out.xyz", &progress), 3);
    EXPECT_EQ(ReadFile("out.xyz"), block + block + block);
    EXPECT_EQ(progress.Log(), "begin[Writing data to file:\nout.xyz] range 3 pos 0 pos 1 pos 2 end");
    EXPECT_EQ(Export(FormatXyz, "one.vsf", "out.xyz"), 1);
    EXPECT_EQ(ReadFile("out.xyz"), block);
    EXPECT_EQ(Export(FormatXyz, "record.vsr", "out.xyz"), 1);
    EXPECT_EQ(ReadFile("out.xyz"), block);

    RecordingProgress cancel(2);
    EXPECT_EQ(Export(FormatXyz, "three.vsf", "out.xyz", &cancel), ConvertUserBreak);
    EXPECT_EQ(ReadFile("out.xyz"), block + block);
}

// Three structures exported: a SHELX file, whose readers stop at the END of the first, gets the
// first and the export says so; the formats that hold several, and XYZ, which writes one block
// after the other, get all three without a word.
TEST(ExportDriver, ASingleStructureFormatGetsTheFirstAndSaysSo)
{
    const Bytes record = OneSiteRecord();
    WriteBytes("three.vsf", Container({record, record, record}));
    const struct {
        int format;
        const char* structureLine;  // what begins each structure in the file
        int written;
    } cases[] = {{FormatShelx, "TITL", 1}, {FormatCif, "data_", 3}, {FormatXyz, "1", 3}, {FormatPdb, "HEADER", 3}};
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        EXPECT_EQ(Export(c.format, "three.vsf", "out"), c.written) << c.format;
        int blocks = 0;
        std::istringstream lines(ReadFile("out"));
        for (std::string line; std::getline(lines, line);)
            blocks += line.starts_with(c.structureLine) && (c.format != FormatXyz || line == "1") ? 1 : 0;
        EXPECT_EQ(blocks, c.written) << c.format << "\n" << ReadFile("out");
        if (c.written == 3) {
            EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << c.format;
        } else {
            ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u) << c.format;
            EXPECT_EQ(std::string(HeadlessPrompt().Messages()[0].text),
                      "The SHELX file\rout\rholds one structure: only the first of the 3 structures is written.");
        }
    }
}

TEST(ExportDriver, RefusesWithoutWritingAnEmptyFile)
{
    WriteFile("text.txt", "nothing of ours");
    Bytes damaged = Container({Bytes(20, 1), Bytes(20, 2)});
    damaged[32] = 0xFF;  // the table lies beyond the end
    WriteBytes("damaged.vsf", damaged);
    const Bytes record(12, 0);
    WriteBytes("garbage.vsf",
               Container({Bytes{'V', 'S', 'F', '2', 0x1A, 0, 0, 2, 0x8A, 0x0F, 0x81, 0x3C, 7, 0, 0, 0}}));
    const struct {
        int format;
        const char* source;
        int result;
    } cases[] = {
        {FormatSchakal, "damaged.vsf", ConvertOutputNotSupported},
        {FormatIdf, "damaged.vsf", ConvertOutputNotSupported},
        {FormatShelx, "damaged.vsf", ConvertReadError},
        {FormatXyz, "text.txt", ConvertInputNotSupported},
        {FormatXyz, "missing.vsf", ConvertCannotOpen},
        {FormatXyz, "damaged.vsf", ConvertReadError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Export(c.format, c.source, "refused.out"), c.result) << c.format << " " << c.source;
        EXPECT_FALSE(std::filesystem::exists("refused.out")) << c.format << " " << c.source;
    }
    // A record cut short is a read error once the destination exists.
    EXPECT_EQ(Export(FormatXyz, "garbage.vsf", "out"), ConvertReadError);
    EXPECT_EQ(Export(FormatXyz, "garbage.vsf", "/dev/full"), ConvertReadError);
    CVezavoder v(FormatXyz, FormatXyz, "garbage.vsf", "out2");
    EXPECT_EQ(v.ExportFile(), ConvertInputNotSupported);
}

TEST(ExportDriver, WriteErrorsAreReported)
{
    const Bytes record = OneSiteRecord();
    WriteBytes("record.vsr", record);
    EXPECT_EQ(Export(FormatXyz, "record.vsr", "/dev/full"), ConvertWriteError);
    EXPECT_EQ(Export(FormatXyz, "record.vsr", "no/such/folder/out.xyz"), ConvertWriteError);
    EXPECT_EQ(Export(FormatXyz, "record.vsr", "./record.vsr"), ConvertWriteError);
    EXPECT_EQ(ReadBytes("record.vsr"), record);
}

// An export that fails part-way leaves the file it was to replace as it was and nothing beside it;
// one that succeeds keeps the replaced file's permission bits.
TEST(ExportDriver, AFailedExportLeavesTheOldFile)
{
    const Bytes record = OneSiteRecord();
    // The first structure is written before the second, cut short, fails.
    const Bytes damaged =
        Container({record, Bytes{'V', 'S', 'F', '2', 0x1A, 0, 0, 2, 0x8A, 0x0F, 0x81, 0x3C, 7, 0, 0, 0}});
    WriteBytes("good.vsr", record);
    WriteBytes("damaged.vsf", damaged);
    WriteFile("kept.xyz", "the previous export\n");
    ASSERT_EQ(chmod("kept.xyz", 0640), 0);
    EXPECT_LT(Export(FormatXyz, "damaged.vsf", "kept.xyz"), 0);
    EXPECT_EQ(ReadFile("kept.xyz"), "the previous export\n");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        entries += entry.path().filename().string().rfind("kept.xyz", 0) == 0;
    EXPECT_EQ(entries, 1);

    EXPECT_EQ(Export(FormatXyz, "good.vsr", "kept.xyz"), 1);
    EXPECT_NE(ReadFile("kept.xyz"), "the previous export\n");
    struct stat st {};
    ASSERT_EQ(stat("kept.xyz", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
