#include "document/files/documenthead.h"
#include "document/files/filekind.h"
#include "resources/resourceareas.h"

#include "powder/diffractiondata.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/exceptions.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Fixture(const char* name)
{
    return TestData(name).string();
}

void WriteBytes(const char* name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// The 12-byte document head with the given signature.
std::string DocumentHead(std::uint32_t signature)
{
    std::string head("VSF2\x1A\0\x00\x02", 8);
    for (int shift = 0; shift < 32; shift += 8)
        head += char(signature >> shift & 0xFF);
    return head;
}

std::string ContainerHead(int version)
{
    std::string head("Vistrel Structure File\x1A\0", 24);
    head += char(version & 0xFF);
    head += char(version >> 8);
    return head + std::string(10, '\0');
}

TEST(FileKind, ExecutablesAreRefusedByTheirExtensionWhateverTheyHold)
{
    // An own document under an executable's name is still refused.
    for (const char* name : {"prog.exe", "lib.DLLx", "run.Bat", "x.com", "driver.sys"}) {
        WriteBytes(name, DocumentHead(0x3C810F8A));
        EXPECT_EQ(FileKindNotRecognised, DetectFileKind(name)) << name;
    }
    // Only the name's own extension counts, and only its first three letters.
    std::filesystem::create_directory("tools.exe");
    WriteBytes("tools.exe/job", "optimize\n");
    EXPECT_EQ(FormatEngineScript, DetectFileKind("tools.exe/job"));
    WriteBytes("a.ex", "optimize\n");
    EXPECT_EQ(FormatEngineScript, DetectFileKind("a.ex"));
}

TEST(FileKind, ALargeTextIsToldByItsHead)
{
    // Two-column data for more than the head, then a line of another kind: the head decides.
    std::string columns;
    while (columns.size() <= 5u << 20)
        columns += "10.000 123.4\r\n";
    WriteBytes("long.dat", columns + "not a data line\n");
    EXPECT_EQ(71, DetectFileKind("long.dat"));
    // A text without a line end is told by its head's part of its one line.
    WriteBytes("oneline.dat", std::string(5u << 20, 'x'));
    WriteBytes("x.dat", "xxxx");
    EXPECT_EQ(DetectFileKind("x.dat"), DetectFileKind("oneline.dat"));
    // Below the head the whole text counts, its last line also without a line end.
    WriteBytes("short.dat", "10.000 123.4\r\nnot a data line");
    EXPECT_NE(71, DetectFileKind("short.dat"));
}

TEST(FileKind, PathsThatCannotBeReadAreUnreadable)
{
    EXPECT_EQ(FileKindUnreadable, DetectFileKind(nullptr));
    EXPECT_EQ(FileKindUnreadable, DetectFileKind(""));
    EXPECT_EQ(FileKindUnreadable, DetectFileKind("missing.pld"));
    // An empty file has no lines for the diffraction reader, which calls it unreadable.
    WriteBytes("empty.dat", "");
    EXPECT_EQ(FileKindUnreadable, DetectFileKind("empty.dat"));
}

TEST(FileKind, BinaryHeadsDecideBeforeAnyText)
{
    const struct {
        std::string bytes;
        int kind;
    } cases[] = {
        {DocumentHead(0x3C810F8A) + "optimize\n", FormatPelorinDocument},
        {ContainerHead(1) + "optimize\n", FormatOldBinary},
        {ContainerHead(511), FormatOldBinary},
        {ContainerHead(512), FormatContainer},
        {ContainerHead(0x0300), FormatContainer},
        // A wrong signature or magic is no document head: the text below decides.
        {DocumentHead(0x3C810F8B) + "\noptimize\n", FormatEngineScript},
        {std::string("VSF2\x1Ax", 6) + DocumentHead(0x3C810F8A).substr(6) + "\noptimize\n", FormatEngineScript},
    };
    for (const auto& c : cases) {
        WriteBytes("head.bin", c.bytes);
        EXPECT_EQ(c.kind, DetectFileKind("head.bin")) << c.bytes;
    }
}

TEST(FileKind, TextFilesByTheirLinesAndExtension)
{
    const struct {
        const char* fixture;
        int kind;
    } cases[] = {
        {"job.txt", FormatEngineScript}, {"both.cif", FormatCifBoth}, {"reflections.cif", FormatCifReflections},
        {"structure.cif", FormatCif},    {"salt.sif", FormatSifText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, DetectFileKind(Fixture(c.fixture).c_str())) << c.fixture;
}

TEST(FileKind, WhatTheProgramDoesNotReadItselfGoesToTheConverter)
{
    // "optimize 5" is no job line; the SIF lines under another extension, and a SIF whose space
    // group is no number, are the converter's to judge.
    for (const char* fixture : {"notjob.txt", "salt.txt", "nonumber.sif"}) {
        const std::string path = Fixture(fixture);
        const int kind = DetectFileKind(path.c_str());
        EXPECT_EQ(convertentry::GetFileFormat(path.c_str()), kind) << fixture;
        EXPECT_NE(FormatEngineScript, kind) << fixture;
        EXPECT_NE(FormatSifText, kind) << fixture;
    }
}

TEST(FileKind, DiffractionDataTakesTheSniffersCode)
{
    const std::string path = Fixture("peaks.dif");
    CStringArray lines;
    lines.Add("10.0 100");
    lines.Add("20.5 50");
    lines.Add("31.2 25");
    const int sniffed = DetectDiffractionFormat(lines);
    ASSERT_GE(sniffed, FormatDiffractionFirst);
    EXPECT_EQ(sniffed, DetectFileKind(path.c_str()));
}

TEST(FileKind, TheDocumentHeadIsReadAsAZeroEndedText)
{
    std::string head = DocumentHead(0x3C810F8A);
    EXPECT_TRUE(IsAcceptedDocumentHead(reinterpret_cast<const BYTE*>(head.data())));
    head[6] = '\x7F';  // the version is not tested
    EXPECT_TRUE(IsAcceptedDocumentHead(reinterpret_cast<const BYTE*>(head.data())));
    head[5] = 'x';
    EXPECT_FALSE(IsAcceptedDocumentHead(reinterpret_cast<const BYTE*>(head.data())));
}

class FileFormatName : public ::testing::Test {
protected:
    void SetUp() override { InstallStringTable(resources::DocumentFilesStrings()); }
};

TEST_F(FileFormatName, EveryListGivesTheEntryAtTheCodesPlace)
{
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {0, "(Automatic)"},
        {11, "Crystallographic Information File (CIF)"},
        {22, "KPlot Format"},
        {32, "Vistrel 2.x or Pelorin 1.x"},
        {34, "Pelorin Kernel Script"},
        {37, "Tarvex File Browser Download (SIF)"},
        {59, "X'Pert HighScore Plus (HPF)"},
        {64, "2Theta [deg.] vs. Intensity"},
        {67, "h k l F^2"},
        {76, "(ambiguous 5-column hkl format)"},
        {80, "2thmin 2thmax Icalc Iexp"},
        {82, "2thmin 2thmax Iexp"},
        {96, "Vistrel 3/4 document"},
        {98, "Vistrel 3/4 XML"},
        {-1, "File format #-1"},
        {40, "File format #40"},
        {77, "File format #77"},
        {88, "File format #88"},
        {99, "File format #99"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, GetFileFormatName(c.code)) << c.code;
}

TEST_F(FileFormatName, ACodeItsListHasNoEntryForIsAnInvalidArgument)
{
    EXPECT_THROW(GetFileFormatName(23), CInvalidArgException);
    EXPECT_THROW(GetFileFormatName(38), CInvalidArgException);
    InstallStringTable({});
    EXPECT_THROW(GetFileFormatName(59), CInvalidArgException);
    EXPECT_THROW(GetFileFormatName(11), CInvalidArgException);
}

}  // namespace
