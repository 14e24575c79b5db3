// Save Structure As and Save Molecule(s) As from the picture of rock salt, end to end: the save
// dialog, the type's extension, the document's export, and the file read back through the
// conversion library.
#include "viewfixture.h"

#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/file.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

using namespace viewtest;

namespace {

class StructureExport : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        std::filesystem::create_directory(Path("a.b"));
    }
    // The command with the save dialog's type (1-based) and the name typed.
    void SaveAs(UINT command, int type, const std::string& name)
    {
        HeadlessDialogs().Add([type, name](CDialog& d) {
            ChooseItem(d, cmb1, type - 1);
            TypeText(d, edt1, name.c_str());
            ClickButton(d, IDOK);
        });
        view->SendMessage(WM_COMMAND, command);
    }
    // The first structure of a foreign file, read through the conversion library into a
    // document of its own.
    std::unique_ptr<CPelorinDoc> ReadBack(int format, const std::string& path)
    {
        const std::string container = Path("back.vsf"), record = Path("back.rec");
        std::ofstream(container).close();
        std::ofstream(record).close();
        EXPECT_EQ(1, convertentry::VezavodFile(format, FormatContainer, path.c_str(), container.c_str()));
        EXPECT_EQ(0, convertentry::ExtractStructure(0, container.c_str(), record.c_str()));
        auto back = std::make_unique<CPelorinDoc>(DocumentOrigin{});
        EXPECT_TRUE(back->OnOpenDocument(record.c_str()));
        return back;
    }
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(StructureExport, ACifThroughTheConversionReadsBackWithTheSameCellAndSites)
{
    doc->SetModifiedFlag(FALSE);
    const CString title = doc->GetTitle();
    doc->m_structure.biblio.creationMethod = "by hand";
    // A folder with a dot in its name does not keep the type's extension off the file name.
    SaveAs(ID_SAVE_STRUCTURE_AS, 1, Path("a.b/salt"));
    const std::string path = Path("a.b/salt.cif");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(1, theConf.Files.SaveStructureFormat);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(title, doc->GetTitle());
    EXPECT_STREQ("by hand", doc->m_structure.biblio.creationMethod);

    const std::unique_ptr<CPelorinDoc> back = ReadBack(FormatCif, path);
    const CStructure& b = back->m_structure;
    const CCell& cell = b.cell;
    for (const float edge : {cell.a, cell.b, cell.c})
        EXPECT_NEAR(5.64f, edge, 1e-4f);
    for (const float angle : {cell.alpha, cell.beta, cell.gamma})
        EXPECT_NEAR(90.0f, angle, 1e-4f);
    EXPECT_EQ(225, b.symmetry.number);
    EXPECT_STREQ("Created with Pelorin Version 1.8a", b.biblio.creationMethod);
    const CArray<CParm>& original = doc->m_structure.parms.sites;
    ASSERT_EQ(original.GetSize(), b.parms.sites.GetSize());
    for (INT_PTR i = 0; i < original.GetSize(); ++i) {
        EXPECT_EQ(original[i].element, b.parms.sites[i].element) << i;
        EXPECT_STREQ(original[i].label, b.parms.sites[i].label) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(original[i].xyz[k], b.parms.sites[i].xyz[k], 1e-5f) << i;
    }
}

TEST_F(StructureExport, EachTypeWritesItsFormatAndANameWithAnExtensionKeepsIt)
{
    const std::string count = std::to_string(doc->m_structure.atoms.CountVisibleAtoms());
    struct Case {
        int type;
        const char* typed;
        const char* written;
        size_t line;
        std::string begins;  // what that line of the format begins with
    };
    const Case cases[] = {
        {7, "a.b/salt", "a.b/salt.xyz", 0, count},
        {7, "a.b/salt.", "a.b/salt.xyz", 0, count},
        {6, "a.b/salt.txt", "a.b/salt.txt", 1, "CELL"},  // Schakal under the name typed
        {10, "a.b/salt", "a.b/salt.mol", 1, "  PPPPPPPP"},
        {11, "a.b/salt", "a.b/salt.cssr", 2, std::string(2, ' ') + count + "   1"},
        {8, "a.b/salt", "a.b/salt.cfg", 0, "salt"},  // the space-group file's name
    };
    for (const Case& c : cases) {
        SaveAs(ID_SAVE_STRUCTURE_AS, c.type, Path(c.typed));
        const std::vector<std::string> lines = Lines(Path(c.written));
        ASSERT_GT(lines.size(), c.line) << c.written;
        EXPECT_EQ(0u, lines[c.line].rfind(c.begins, 0)) << c.written << ": " << lines[c.line];
        EXPECT_EQ(c.type, theConf.Files.SaveStructureFormat);
        std::filesystem::remove(Path(c.written));
    }
    // The space-group file stands beside the configuration.
    const std::vector<std::string> group = Lines(Path("a.b/salt.sdt"));
    EXPECT_FALSE(group.empty());
}

TEST_F(StructureExport, MoleculesAsWritesTheWholeMoleculeOfTheSelectedAtom)
{
    CStructure& s = doc->m_structure;
    // Rock salt's filled cell is one connected network: one selected atom selects all of it.
    s.SelectObject(CObjectInfo(ObjectAtom, FirstRealAtom), 1);
    const int atoms = s.atoms.CountVisibleAtoms();
    const int bonds = s.bonds.CountVisibleBonds();
    ASSERT_GT(atoms, 2);
    SaveAs(ID_FILE_SAVE_MOLECULES, 1, Path("a.b/salt"));
    CArray<int> selected;
    EXPECT_EQ(atoms, s.SelectedIndicesOfType(ObjectAtom, selected, FALSE));
    const std::vector<std::string> lines = Lines(Path("a.b/salt.pmo"));
    ASSERT_EQ(size_t(1 + atoms + bonds), lines.size());
    EXPECT_EQ("salt", lines[0]);
    EXPECT_EQ(1, theConf.Files.SaveMolFormat);

    // The MDL molfile reads back through the conversion library with every atom.
    SaveAs(ID_FILE_SAVE_MOLECULES, 2, Path("a.b/salt"));
    EXPECT_EQ(2, theConf.Files.SaveMolFormat);
    const std::unique_ptr<CPelorinDoc> back = ReadBack(FormatMdlMol, Path("a.b/salt.mol"));
    EXPECT_EQ(atoms, back->m_structure.parms.sites.GetSize());
}
