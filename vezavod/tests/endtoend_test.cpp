// The engine's result becomes a document: the configuration file solvcore writes is recognised,
// imported, extracted and loaded by the structure model, then exported to XYZ and read back.
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "convertfiles.h"
#include "structureload.h"

#include "model/base/cell.h"
#include "model/structure.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace convertfiles;

namespace {

TEST(EndToEnd, EngineConfigurationBecomesAStructureAndTravelsOnAsXyz)
{
    TempFolder temp;
    // The prompt is emptied first, so that a message found at the end can only come from this
    // test.
    HeadlessPrompt().Clear();
    std::filesystem::copy_file(ENGINE_TESTDATA "/golden/endjob.cfg", "endjob.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(convertentry::GetFileFormat("endjob.cfg"), FormatEngineConfiguration);
    // The containers and the extracted record start as empty files, so nothing left by an earlier
    // run can be taken for a result.
    WriteFile("endjob.vsf", "");
    ASSERT_EQ(convertentry::VezavodFile(FormatEngineConfiguration, FormatContainer, "endjob.cfg", "endjob.vsf"), 1);
    EXPECT_EQ(convertentry::GetStructureCount("endjob.vsf"), 1);

    CStructure structure;
    LoadStructure("endjob.vsf", 0, structure);
    EXPECT_EQ(std::string(structure.title), "p21c");
    EXPECT_EQ(structure.symmetry.code, 1400);  // P 1 21/c 1
    // Compared exactly: the text of the configuration has to give the same floats as these
    // literals.
    EXPECT_EQ(structure.cell.a, 7.23f);
    EXPECT_EQ(structure.cell.b, 8.06f);
    EXPECT_EQ(structure.cell.c, 9.34f);
    EXPECT_EQ(structure.cell.beta, 104.5f);
    ASSERT_EQ(structure.parms.sites.GetSize(), 2);
    EXPECT_EQ(structure.parms.sites[0].element, 50);
    EXPECT_EQ(structure.parms.sites[1].element, 17);
    EXPECT_EQ(structure.parms.sites[0].xyz[0], 0.5f);
    EXPECT_EQ(structure.parms.sites[1].xyz[1], 0.34149f);

    // Out as Cartesian Angstrom, and back as a structure without a cell.
    WriteFile("record", "");
    // Here 0 is the expected answer, whereas VezavodFile answers with the number of structures.
    ASSERT_EQ(convertentry::ExtractStructure(0, "endjob.vsf", "record"), 0);
    ASSERT_EQ(convertentry::VezavodFile(FormatContainer, FormatXyz, "record", "endjob.xyz"), 1);
    EXPECT_EQ(convertentry::GetFileFormat("endjob.xyz"), FormatXyz);
    WriteFile("back.vsf", "");
    ASSERT_EQ(convertentry::VezavodFile(FormatXyz, FormatContainer, "endjob.xyz", "back.vsf"), 1);
    CStructure back;
    LoadStructure("back.vsf", 0, back);
    ASSERT_EQ(back.parms.sites.GetSize(), 2);
    CCell cell;
    // XYZ has no cell and holds Cartesian coordinates, so the sites read back are not fractions of
    // the old cell. The expected positions are computed from the fractions first loaded, with the
    // same six cell values; the metrics must be computed before the coordinates can be converted.
    cell.SetParameters(7.23f, 8.06f, 9.34f, 90, 104.5f, 90);
    ASSERT_TRUE(cell.ComputeMetrics());
    for (int i = 0; i < 2; ++i) {
        float cartesian[3];
        cell.VezavodCoordinates(structure.parms.sites[i].xyz, cartesian, 1);
        EXPECT_EQ(back.parms.sites[i].element, structure.parms.sites[i].element);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back.parms.sites[i].xyz[k], cartesian[k], 1e-5) << i << " " << k;
    }
    // Nothing may invent a cell on the way back.
    EXPECT_FALSE(back.cell.IsComplete());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
