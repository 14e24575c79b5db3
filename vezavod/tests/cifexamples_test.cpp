// The example CIFs a crystallographic package installs (database entries as deposited), found
// when the build was configured.
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace convertfiles;

namespace {

// Each file is imported into a container and read back by a second converter, so the checks cover
// what was stored, not only what the CIF reader held in memory.
TEST(CifExamples, DatabaseEntriesImportWithCodeCellAndSites)
{
#ifndef CIF_EXAMPLES
    GTEST_SKIP() << "no example CIFs were installed when the build was configured";
#else
    const struct {
        const char* file;
        int number;
        float a;
        int sites;
        const char* letters;
    } cases[] = {{"2104737.cif", 227, 5.43096f, 1, "a"},
                 {"9013104.cif", 227, 5.4410f, 1, "a"},
                 {"Al.cif", 225, 4.0339f, 1, "a"},
                 {"LaMnO3.cif", 62, 5.5367f, 4, "cbcd"}};  // Mn at (1/2, 0, 0) lies on 4b of P b n m
    TempFolder temp;
    for (const auto& c : cases) {
        const std::string source = std::string(CIF_EXAMPLES) + "/" + c.file;
        // The container is emptied for each case, so that record 0 is the one just imported.
        WriteFile("out.vsf", "");
        CVezavoder importer(FormatCif, FormatContainer, source.c_str(), "out.vsf");
        ASSERT_EQ(importer.ImportFile(), 1) << c.file;
        CVezavoder v(FormatContainer, FormatCif, "out.vsf", "");
        ASSERT_TRUE(v.m_fileIn.Open("out.vsf", CFile::modeRead | CFile::typeBinary));
        // The offsets have to be filled before a record can be read by its index.
        ASSERT_EQ(ReadContainerStarts(v.m_fileIn, v.m_aStructureOffsets), 1);
        v.Reset();
        ASSERT_EQ(v.ReadStructureRecord(0), 1);
        // Integer division drops the last two digits of the code: any code from 22700 to 22799
        // counts as 227.
        EXPECT_EQ(v.m_nSpaceGroupCode / 100, c.number) << c.file;
        EXPECT_FLOAT_EQ(v.m_cell[0], c.a) << c.file;
        ASSERT_EQ(v.m_aParms.GetSize(), c.sites) << c.file;
        std::string letters;
        // Joining the letters in site order checks the order as well: "cbcd" differs from "bccd".
        for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i)
            letters += v.m_aParms[i].wyckoff;
        EXPECT_EQ(letters, c.letters) << c.file;
    }
#endif
}

}  // namespace
