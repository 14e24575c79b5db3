/*
 * Checks how a file's content decides its format and where the structures inside it begin. Each
 * table row pairs a content with its expected result, and the content goes to disk first, because
 * RecognizeFileFormat takes a file name and FindStructureStarts an open CFile. FindStructureStarts
 * fills an array with byte offsets and returns their count or a Convert error code; its callback
 * can end the search early. The boundary tests pass the format in directly, so they do not depend
 * on recognition.
 */
#include "vezavod/convert.h"
#include "vezavod/formatrecognition.h"
#include "vezavod/structureboundaries.h"

#include "convertfiles.h"

#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace convertfiles;
using namespace std::string_literals;

namespace {

// The s suffix keeps the zero bytes. Built from a plain literal, the string would end at the first
// of them, after five characters.
const std::string StructureRecordHead = "VSF2\x1A\0\0\x02\x8A\x0F\x81\x3C"s;

// The version alone changes the outcome: in the table below 512 is a container, 300 the old binary
// format, and 0 no known format.
std::string ContainerText(int version)
{
    const recordbytes::Bytes head = ContainerHead(1, -1, version);
    return std::string(head.begin(), head.end()) + StructureRecordHead;
}

const char* const EngineConfiguration =
    "p21c\n1400 (P 1 21/c 1)\n  7.2300   8.0600   9.3400  90.000 104.500  90.000   1.30\n"
    "  sn    0.0    2d     0.50000    0.00000    0.50000 1.00000   0   0\n";

// The name is part of the case, not just a label: the same content can give another format under
// another name.
struct Recognition {
    const char* name;
    std::string content;
    int format;
};

TEST(FormatRecognition, NamesEachFormatByItsContent)
{
    // The last two rows show the name overruling the content: the version 512 text that is a
    // container as container.vsf is unknown as setup.exe, and SETUP.Exe shows that the case of the
    // extension does not matter. mol.xyz announces 3 atoms and holds 2, so the count line need not
    // match the atoms.
    const Recognition cases[] = {
        {"record.vsf", StructureRecordHead + "rest", FormatStructureRecord},
        {"container.vsf", ContainerText(512), FormatContainer},
        {"old.vs1", ContainerText(300), FormatOldBinary},
        // A head of version 0 is no head: the file falls through every test.
        {"zero.vsf", ContainerText(0), ConvertUnknown},
        {"z.str", "Z Struct File\0\0\x03"s, FormatZStructure},
        {"z.pic", "Z Picture File\0\0"s, FormatZPicture},
        {"z.txt", "beg of some text file\n", FormatZText},
        {"crystin.dat", " 0000 some ICSD text\n", FormatCrystin},
        {"twelve.dat", "12 is not a zero at all\n", ConvertUnknown},
        {"cif.cif", "# CIF\n  data_quartz\n_cell_length_a 4.9\n", FormatCif},
        // "data_" inside a line is no data block: the FDAT test follows.
        {"fdat.dat", "#ABC123 has data_ inside\n", FormatFdat},
        {"mixed.cif", "TITL x\nCELL 1.54 5 5 5 90 90 90\nDATA_x\n", FormatCif},
        {"pdb.pdb", "header    some protein\n", FormatPdb},
        {"crystmet.dat", "?12345 crystmet entry\n", FormatCrystmet},
        {"lpf.dat", "SENTRY 123 an entry of the pauling file\n", FormatLpf},
        {"shelx.res", "TITL x\nCELL 1.5418 5.0 5.0 5.0 90 90 90\n", FormatShelx},
        // A CELL line giving 0 is no SHELX cell; its "Ce" and four numbers make a molecule.
        {"cell0.res", "TITL x\nCELL 0 5.0 5.0 5.0 90 90 90\n", FormatEngineMolecule},
        {"mol.xyz", "3\nwater\r\nO 0.0 0.0 0.0\nH 0.9 0 0\n", FormatXyz},
        {"five.xyz", "3\nwater\nO 0.0 0.0 0.0 1.0\n", ConvertUnknown},
        // A title that reads like another format's line stays XYZ's title.
        {"titled.xyz", "1\ndata_NACL; rock salt\nNa 0.0 0.0 0.0\n", FormatXyz},
        {"cell.xyz", "1\nCELL 1.5418 5.0 5.0 5.0 90 90 90\nNa 0.0 0.0 0.0\n", FormatXyz},
        {"idf.idf", "x\n[ANZAHLATOME]\n", FormatIdf},
        {"cssr.cssr", "a\nb\nc\nd\n1 Si 0.1 0.2 0.3 0 0 0 0 0 0 0 0 0.0\n", FormatCssr},
        {"sybyl.mol", "1 MOL benzene 12\n", FormatSybylMol},
        {"tripos.mol2", "# made by hand\n@<tripos>MOLECULE\n", FormatSybylMol2},
        {"mdl.mol", "name\nprog\ncomment\n  3  2  0  0  0  0  0  0  0  0999 V2000\n    0.0 0.0 0.0 C\n", FormatMdlMol},
        {"kplot.dat", " NDLG\n ATOM (   3) 'Si' '1' 0.1 0.2 0.3\n", FormatKPlot},
        {"endjob.cfg", EngineConfiguration, FormatEngineConfiguration},
        {"molecule.pmo", "# benzene\nC 0.0 1.39 0.0 0.0\n", FormatEngineMolecule},
        {"plain.txt", "nothing to see here\n", ConvertUnknown},
        {"empty.txt", "", ConvertUnknown},
        {"setup.exe", ContainerText(512), ConvertUnknown},
        {"SETUP.Exe", "3\nwater\nO 0.0 0.0 0.0\n", ConvertUnknown},
    };
    for (const Recognition& c : cases) {
        WriteFile(c.name, c.content);
        EXPECT_EQ(RecognizeFileFormat(c.name), c.format) << c.name;
    }
    // A file that cannot be opened has its own code, apart from ConvertUnknown, which an existing
    // but empty file gives. An empty or null name must end here too.
    EXPECT_EQ(RecognizeFileFormat("missing.xyz"), ConvertCannotOpen);
    EXPECT_EQ(RecognizeFileFormat(""), ConvertCannotOpen);
    EXPECT_EQ(RecognizeFileFormat(nullptr), ConvertCannotOpen);
}

TEST(FormatRecognition, DataInALongLineIsFoundInItsPiece)
{
    // A text line is taken in reads of 511 characters: a block name behind them starts a piece.
    WriteFile("long.cif", std::string(511, 'x') + "data_late\n");
    EXPECT_EQ(RecognizeFileFormat("long.cif"), FormatCif);
    // A zero byte does not begin a new piece as the read limit does, so the data_x behind it is
    // not taken for a block name.
    WriteFile("nul.cif", "ab\0data_x\n"s);
    EXPECT_EQ(RecognizeFileFormat("nul.cif"), ConvertUnknown);
}

// The starts are byte offsets into the content, so line ends count as well, with two bytes for a
// CRLF.
struct Boundaries {
    int format;
    std::string content;
    std::vector<LONG> starts;
};

TEST(StructureBoundaries, MarkerLinesBeginStructures)
{
    // A start is the first byte of the marker line, leading blanks included: in the Crystin row
    // "0\n" and "NaCl\n" take 2 + 5 bytes, so " 0" starts at 7, and " 0\n" and "KCl\n" lead on to
    // 14. MDL structures start behind a "$$$$" line instead, but the last one, at the end of the
    // file, opens no fourth structure. Case matters for some markers: "header b" begins no PDB
    // entry and "#a" no FDAT entry, while "DATA_b" does begin a CIF block.
    const Boundaries cases[] = {
        {FormatCrystin, "0\nNaCl\n 0\nKCl\n00x\n", {0, 7, 14}},
        {FormatFdat, "#AB\nx\n#1\n#a\n", {0, 6}},
        {FormatCif, "# c\ndata_a\nx\n  DATA_b\n", {4, 13}},
        {FormatPdb, "HEADER a\nheader b\nHEADER c\n", {0, 18}},
        {FormatCrystmet, "?1 a\n?x\r\n?2\n", {0, 9}},
        {FormatLpf, "sentry 12\n  SENTRY 3  \nsentry x\nsentryx 4\n", {0, 10, 32}},
        {FormatIdf, "[PHASE]\nx\nb [PHASE] c\n", {0, 10}},
        {FormatMdlMol, "a\n$$$$\nb\n$$$$\nc\n$$$$\n", {0, 7, 14}},
        {FormatMdlMol, "", {0}},
        {FormatXyz, "anything", {0}},
        {FormatShelx, "TITL a\nCELL 0.71 5 5 5 90 90 90\n", {0}},
        {FormatSybylMol2, "# made by hand\n@<TRIPOS>MOLECULE\n", {0}},
        {FormatEngineMolecule, "no atom here\n", {}},  // no line shows the structure
        {FormatShelx, "\n\n\n", {}},
        {FormatZPicture, "", {32}},
    };
    for (const Boundaries& c : cases) {
        WriteFile("source", c.content);
        CFile file("source", CFile::modeRead);
        CArray<LONG> starts;
        std::vector<int> found;
        const int count = FindStructureStarts(file, c.format, starts, [&](int n) {
            found.push_back(n);
            return true;
        });
        // Must be an ASSERT: the loop below indexes both arrays up to count, which is valid only
        // when the sizes agree.
        ASSERT_EQ(count, int(c.starts.size())) << c.format << " " << c.content;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(starts[i], c.starts[size_t(i)]) << c.format << " structure " << i;
        // Formats searched for several structures must call back once for each start. For the
        // others the number of calls is left open.
        if (!HoldsOneStructure(c.format) && c.format != FormatZPicture) {
            EXPECT_EQ(found.size(), c.starts.size());
        }
    }
}

// The entry search counts each PDB entry's site records as the entry reader tells them, by the
// record name at the line's start; lines before the first entry belong to none.
TEST(StructureBoundaries, PdbEntriesCountTheirSiteRecords)
{
    // The remark is far longer than an ordinary line, so the ATOM and HETATM lines behind it are
    // counted only if the search still knows where a line begins.
    const std::string longRemark = "REMARK " + std::string(200000, 'x') + "\n";
    // In the first row the ATOM line before the first HEADER is not counted, and entry a gets 2,
    // from ATOM and HETATM; ANISOU, "REMARK ATOM" and the indented " ATOM" add nothing. In the
    // second row ATOM, ATOMXX and HETATM give 3: the four letters ATOM are enough, but HETAT lacks
    // the last letter of its name.
    const struct {
        std::string content;
        std::vector<LONG> atoms;
    } cases[] = {
        {"ATOM      1\nHEADER a\nATOM      1\nHETATM    2\nANISOU    2\nREMARK ATOM\n ATOM\nHEADER b\n", {2, 0}},
        {"HEADER a\r\nATOM\r\nATOMXX\r\nHETAT\r\nHETATM\r\n", {3}},
        {"HEADER a\n" + longRemark + "ATOM      1\n" + longRemark + "HETATM    2", {2}},
    };
    for (const auto& c : cases) {
        WriteFile("source", c.content);
        CFile file("source", CFile::modeRead);
        CArray<LONG> starts;
        CArray<LONG> atoms;
        atoms.Add(7);  // emptied first
        ASSERT_EQ(FindStructureStarts(file, FormatPdb, starts, nullptr, &atoms), int(c.atoms.size()));
        // The two arrays run in parallel, so an entry without sites still needs its count of 0.
        ASSERT_EQ(atoms.GetSize(), starts.GetSize());
        for (size_t i = 0; i < c.atoms.size(); ++i)
            EXPECT_EQ(atoms[INT_PTR(i)], c.atoms[i]) << c.content.substr(0, 40) << " entry " << i;
    }
    // Other formats leave the counts alone.
    WriteFile("source", "data_a\nATOM\n");
    CFile file("source", CFile::modeRead);
    CArray<LONG> starts;
    CArray<LONG> atoms;
    EXPECT_EQ(FindStructureStarts(file, FormatCif, starts, nullptr, &atoms), 1);
    EXPECT_EQ(atoms.GetSize(), 0);
}

TEST(StructureBoundaries, BinaryHeadsAreCheckedAgainstTheFile)
{
    using recordbytes::Bytes;
    Bytes zstruct(16, 0);
    std::copy_n("Z Struct File", 13, zstruct.begin());
    // Byte 15 holds the number of structures. The loop below adds a position and a zero word for
    // each.
    zstruct[15] = 2;
    for (int position : {24, 32}) {
        recordbytes::Put32(zstruct, position);
        recordbytes::Put32(zstruct, 0);
    }
    WriteBytes("z.str", zstruct);
    {
        CFile file("z.str", CFile::modeRead);
        CArray<LONG> starts;
        ASSERT_EQ(FindStructureStarts(file, FormatZStructure, starts, nullptr), 2);
        EXPECT_EQ(starts[1], 32);
    }
    // Cut to 24 bytes, the file has room for only one of the two table entries that byte 15 still
    // announces.
    zstruct.resize(24);
    WriteBytes("short.str", zstruct);
    CFile shortFile("short.str", CFile::modeRead);
    CArray<LONG> starts;
    EXPECT_EQ(FindStructureStarts(shortFile, FormatZStructure, starts, nullptr), ConvertReadError);

    // Format 1: a table position beyond the end is a read error.
    Bytes old = ContainerHead(0, 0, 300);
    old.resize(34);
    old[28] = 1;
    // Byte 30 holds the table position: 200 lies far behind the 34 bytes of this file.
    old[30] = 200;
    WriteBytes("old.vs1", old);
    CFile oldFile("old.vs1", CFile::modeRead);
    EXPECT_EQ(FindStructureStarts(oldFile, FormatOldBinary, starts, nullptr), ConvertReadError);
    old[30] = 30;
    old.resize(40, 0);
    // Now the table position 34 lies inside the 40 bytes, and the entry found there gives 36 as
    // the start of the structure.
    old[30] = 34;
    old[34] = 36;
    WriteBytes("old.vs1", old);
    CFile goodOld("old.vs1", CFile::modeRead);
    ASSERT_EQ(FindStructureStarts(goodOld, FormatOldBinary, starts, nullptr), 1);
    EXPECT_EQ(starts[0], 36);
}

TEST(StructureBoundaries, AFalseAnswerStopsTheSearchAsAUserBreak)
{
    WriteFile("source", "0\na\n0\nb\n0\nc\n");
    CFile file("source", CFile::modeRead);
    CArray<LONG> starts;
    // The callback gets the running count from 1 on: it answers true for 1 and false for 2. The
    // second start is already stored by then, so the array keeps 2 entries although the result is
    // an error code, and the third "0" line is not reached.
    EXPECT_EQ(FindStructureStarts(file, FormatCrystin, starts, [](int n) { return n < 2; }), ConvertUserBreak);
    EXPECT_EQ(starts.GetSize(), 2);
}

}  // namespace
