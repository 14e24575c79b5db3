// Damaged input of every kind the library reads: files cut at every line and inside lines, zero
// bytes, tokens of 100 KB, counts and table entries that point outside the file. Every call ends
// in a defined result, never in a crash or an exception (also under the sanitizer build).
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/formatrecognition.h"
#include "vezavod/structureboundaries.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace convertfiles;
using namespace std::string_literals;

namespace {

void ExpectDefinedEverywhere(const std::string& content, const std::string& what)
{
    // Every call below reads this one file, so a single variant passes through recognition,
    // splitting, counting, import, extraction and export in turn.
    WriteFile("variant", content);
    const int format = RecognizeFileFormat("variant");
    // Either no format is recognized (-1) or the number lies from 1 to 36.
    EXPECT_TRUE(format == -1 || (format >= 1 && format <= 36)) << what;
    for (int source : {1, 2, 3, 5, 6, 11, 12, 15, 16, 17, 21, 32, 33}) {
        // Opened anew for each source, so every search starts at the beginning of the file.
        CFile file("variant", CFile::modeRead);
        CArray<LONG> starts;
        EXPECT_TRUE(Defined(FindStructureStarts(file, source, starts, nullptr))) << what << " cut as " << source;
    }
    // The container's count is its head's, whatever that holds.
    for (int source : {1, 2, 21})
        EXPECT_TRUE(Defined(convertentry::GetStructureCountEx("variant", source, nullptr))) << what;
    // The recognized format is tried along with fixed ones, so readers also meet content that is
    // not theirs. It may be -1, which the importer must answer with a defined result too.
    for (int source : {format, int(FormatXyz), int(FormatEngineMolecule), int(FormatEngineConfiguration),
                       int(FormatZStructure), int(FormatCif)}) {
        // The output is emptied before each import, so one source's result does not build on
        // another's.
        WriteFile("out.vsf", "");
        CVezavoder importer(source, FormatContainer, "variant", "out.vsf");
        int result = 0;
        // The assignment is inside the macro: if the call throws, that is reported, and result
        // keeps its 0 for the next check.
        EXPECT_NO_THROW(result = importer.ImportFile()) << what << " read as " << source;
        EXPECT_TRUE(Defined(result)) << what << " read as " << source << ": " << result;
    }
    // The indices include ones beyond what a damaged file holds.
    for (int index : {0, 1, 2, 5})
        EXPECT_TRUE(Defined(ExtractContainerStructure(index, "variant", "out.vsf"))) << what;
    // The variant is also taken as a container, so text that was never one reaches the export path
    // as well.
    CVezavoder exporter(FormatContainer, FormatXyz, "variant", "out.xyz");
    int result = 0;
    EXPECT_NO_THROW(result = exporter.ExportFile()) << what;
    EXPECT_TRUE(Defined(result)) << what << ": " << result;
}

TEST(Robustness, DamagedTextSourcesEndInDefinedResults)
{
    TempFolder temp;
    const std::string configuration =
        "p21c\n1400 (P 1 21/c 1)\n 7.23 8.06 9.34 90 104.5 90 1.3\n  sn 0.0 2d 0.5 0 0.5 1.0 0 0\n"
        "  cl 0.0 4e 0.28 0.33 0.37 1.0 0 0\n 1 2 0 0 0 1.0\n";
    // One short, well-formed sample for each kind of text. The last has zero bytes inside, and its
    // s suffix keeps them; a plain literal would end at the first zero.
    const std::string seeds[] = {
        "3\nwater\nO 0 0 0.1\nH 0 0.75 -0.47\nH 0 -0.75 -0.47\n",
        configuration,
        "# molecule\nC 0 0 0 0\nO 0 1.2 0 0 # carbonyl\n1 2 2.0\n",
        "data_global\n_a 1\ndata_one\n_b 2\ndata_two\n",
        "a\n\n\n  1  0\n    0.0 0.0 0.0 C\n$$$$\nb\n",
        "0\nNaCl\n0\nKCl\n",
        "Z Struct File\0\0\x02\x10\0\0\0\0\0\0\0\x18\0\0\0\0\0\0\0"s,
    };
    for (const std::string& seed : seeds)
        for (const std::string& variant : Variants(seed))
            ExpectDefinedEverywhere(variant, seed.substr(0, 12));
    // No temporary file may stay behind, even after a conversion that failed.
    EXPECT_TRUE(temp.IsEmpty());
}

TEST(Robustness, ContainersPointingOutsideThemselvesEndInDefinedResults)
{
    TempFolder temp;
    CVezavoder v(13, 32, "", "");
    v.m_aParms.Add(vezavodtest::Site(8, "O1", 0.1f, 0.2f, 0.3f));
    // Stored once and used three times, so the container's records are identical.
    const recordbytes::Bytes record = recordbytes::Store([&](CArchive& ar) { v.WriteRecordStream(ar); });
    const recordbytes::Bytes good = Container({record, record, record});
    const std::string text(good.begin(), good.end());
    // The step of 11 is not a multiple of 4, so the cuts fall at changing places within the 32-bit
    // words.
    for (size_t cut = 0; cut < text.size(); cut += 11)
        ExpectDefinedEverywhere(text.substr(0, cut), "container cut at " + std::to_string(cut));
    // The table closes the container, with one 4-byte entry for each of the three records, hence
    // the 12 bytes.
    const size_t table = good.size() - 12;
    for (size_t offset : {size_t(28), size_t(32), table, table + 4, table + 8})
        for (LONG value : {LONG(0x7FFFFFFF), LONG(-1), LONG(-36), LONG(1000), LONG(0)}) {
            std::string damaged = text;
            // Stored lowest byte first. The conversion to DWORD makes the shift of a negative
            // value unsigned: -36 becomes DC FF FF FF.
            for (int i = 0; i < 4; ++i)
                damaged[offset + size_t(i)] = char(DWORD(value) >> (8 * i));
            ExpectDefinedEverywhere(damaged, "value " + std::to_string(value) + " at " + std::to_string(offset));
        }
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
