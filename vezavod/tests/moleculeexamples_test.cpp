// Real molecule files: the SD files, molfile and MOL2 file a molecular-graphics data package
// installs (found when the build was configured), and the kplot file the engine writes. Each is
// recognised, imported through the exported functions and loaded by the structure model with
// every atom and bond.
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "convertfiles.h"
#include "structureload.h"

#include "model/structure.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <string>

using namespace convertfiles;

namespace {

// The structures of an imported container loaded one by one: their atom and bond counts summed.
void CountAtomsAndBonds(const std::string& container, int structures, INT_PTR& atoms, INT_PTR& bonds)
{
    atoms = bonds = 0;
    for (int i = 0; i < structures; ++i) {
        CStructure structure;
        LoadStructure(container, i, structure);
        atoms += structure.parms.sites.GetSize();
        bonds += structure.conns.conns.GetSize();
    }
}

TEST(MoleculeExamples, SdMolfileAndMol2FilesImportWithEveryAtomAndBond)
{
#ifndef MOLECULE_EXAMPLES
    GTEST_SKIP() << "no example molecule files were installed when the build was configured";
#else
    const struct {
        const char* file;
        int format;
        int structures;
        INT_PTR atoms;
        INT_PTR bonds;
    } cases[] = {{"test/dat/ligs3d.sdf", FormatMdlMol, 10, 337, 369},
                 {"examples/devel/demo.sdf", FormatMdlMol, 10, 337, 369},
                 {"test/dat/small01.mol", FormatMdlMol, 1, 36, 37},
                 {"test/dat/small03.mol2", FormatSybylMol2, 1, 389, 397}};
    TempFolder temp;
    HeadlessPrompt().Clear();
    for (const auto& c : cases) {
        const std::string source = std::string(MOLECULE_EXAMPLES) + "/" + c.file;
        EXPECT_EQ(convertentry::GetFileFormat(source.c_str()), c.format) << c.file;
        WriteFile("out.vsf", "");
        ASSERT_EQ(convertentry::VezavodFile(c.format, FormatContainer, source.c_str(), "out.vsf"), c.structures)
            << c.file;
        EXPECT_EQ(convertentry::GetStructureCount("out.vsf"), c.structures) << c.file;
        INT_PTR atoms = 0, bonds = 0;
        CountAtomsAndBonds("out.vsf", c.structures, atoms, bonds);
        EXPECT_EQ(atoms, c.atoms) << c.file;
        EXPECT_EQ(bonds, c.bonds) << c.file;
    }
    // The first molecule of the SD file, as the model holds it.
    CStructure first;
    WriteFile("out.vsf", "");
    const std::string sd = std::string(MOLECULE_EXAMPLES) + "/test/dat/ligs3d.sdf";
    ASSERT_EQ(convertentry::VezavodFile(FormatMdlMol, FormatContainer, sd.c_str(), "out.vsf"), 10);
    LoadStructure("out.vsf", 0, first);
    EXPECT_EQ(std::string(first.title), "MFCD02681585");
    EXPECT_EQ(first.parms.sites[0].element, 8);
    EXPECT_STREQ(first.parms.sites[0].label, "O1");
    EXPECT_FLOAT_EQ(first.parms.sites[0].xyz[0], 52.5122f);
    EXPECT_FALSE(first.cell.IsComplete());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_TRUE(temp.IsEmpty());
#endif
}

TEST(MoleculeExamples, EngineKplotFileImportsAndTravelsOnAsKplot)
{
    TempFolder temp;
    HeadlessPrompt().Clear();
    const char* const golden = ENGINE_TESTDATA "/golden/endjob.kpl";
    EXPECT_EQ(convertentry::GetFileFormat(golden), FormatKPlot);
    WriteFile("endjob.vsf", "");
    ASSERT_EQ(convertentry::VezavodFile(FormatKPlot, FormatContainer, golden, "endjob.vsf"), 1);
    CStructure structure;
    LoadStructure("endjob.vsf", 0, structure);
    EXPECT_EQ(structure.symmetry.code, 1400);  // P 1 21/c 1
    EXPECT_EQ(structure.cell.a, 7.23f);
    EXPECT_EQ(structure.cell.beta, 104.5f);
    ASSERT_EQ(structure.parms.sites.GetSize(), 2);
    EXPECT_EQ(structure.parms.sites[0].element, 50);
    EXPECT_STREQ(structure.parms.sites[0].label, "sn  1  ");
    EXPECT_EQ(structure.parms.sites[1].element, 17);
    EXPECT_EQ(structure.parms.sites[1].xyz[1], 0.841492f);

    // Out as a dialogue block, and back to the same sites.
    ASSERT_EQ(convertentry::VezavodFile(FormatContainer, FormatKPlot, "record", "out.kpl"), 1);
    const std::string written = ReadFile("out.kpl");
    EXPECT_EQ(written.substr(0, 6), " NDLG\n");
    EXPECT_NE(written.find(" HMS 'P 1 21/c 1'\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" ATOM (   4) 'Cl  '     '2   '      0.715246  0.841492  0.118235    0.3000    1\n"),
              std::string::npos)
        << written;
    WriteFile("back.vsf", "");
    ASSERT_EQ(convertentry::VezavodFile(FormatKPlot, FormatContainer, "out.kpl", "back.vsf"), 1);
    CStructure back;
    LoadStructure("back.vsf", 0, back);
    EXPECT_EQ(back.symmetry.code, 1400);
    ASSERT_EQ(back.parms.sites.GetSize(), 2);
    EXPECT_EQ(back.parms.sites[1].xyz[2], 0.118235f);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
