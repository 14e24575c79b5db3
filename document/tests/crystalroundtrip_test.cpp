// A structure file opened as the program opens it (converted, opened by the document, built) and
// saved in every text format that describes any group (CIF's operators, SHELX's LATT and SYMM,
// PDB's symbol or whole cell, CRYSTIN's operator cards) is the same crystal when read back: the cell,
// and the atoms of a whole cell, each site expanded with the symmetry read, with their elements
// and positions up to an origin shift.
#include "documentfixture.h"

#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "vezavod/tests/cellatoms.h"
#include "vezavod/tests/conversionrun.h"
#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace documenttest;

namespace {

struct Case {
    const char* fixture;
    size_t atomsPerCell;
    size_t ofNoElement = 0;  // of them
};

class CrystalRoundTrip : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        std::filesystem::create_directory(m_temporaries);
    }
    // The cell's atoms of the first structure of a container; readers give a symbol they do not
    // know code 255 or 0, both no element.
    static std::vector<cellatoms::CellAtom> AtomsOf(const CVezavoder& v, double tolerance)
    {
        std::vector<cellatoms::CellAtom> atoms = cellatoms::CellAtoms(v, tolerance);
        for (cellatoms::CellAtom& atom : atoms)
            atom.element = atom.element == 255 ? 0 : atom.element;
        return atoms;
    }
    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_temporaries = m_temp.Path() / "tmp";
    ScopedEnv m_tmpdir{"TMPDIR", m_temporaries.c_str()};
};

TEST_F(CrystalRoundTrip, EveryFormatWithSymmetryKeepsTheCrystal)
{
    const Case cases[] = {// A -1 by its symbol alone, beside a bond that names no operator: 2 x 4.
                          {"geombond.cif", 8},
                          // I -1 by its symbol alone: 2 x 4.
                          {"symbolonly.cif", 8},
                          // Cu and Al share a site, whose type the document makes a mixed one, before
                          // Sn and Cl: 1 + 1 + 1 + 4 + 16.
                          {"mixedsite.cif", 23},
                          // "P 4 2" by its Hall tag is P 4 2 2, never P 42: 8, not 4.
                          {"hallaxes.cif", 8},
                          // A lone pair, no element, between two atoms.
                          {"lonepair.mol2", 3, 1},
                          // Sites of no element by their type '?', labelled as a dummy and as an
                          // oxygen: 3 x 4.
                          {"dummies.cif", 12, 8}};
    const struct {
        int format;
        const char* extension;
        double tolerance;
    } exports[] = {{FormatCif, "cif", 2e-4},
                   {FormatShelx, "res", 2e-4},
                   {FormatPdb, "pdb", 2e-3},
                   {FormatCrystin, "crystin", 2e-4}};
    for (const Case& c : cases) {
        const std::string source = TestData(c.fixture).string();
        CPelorinDoc* doc = OpenConverted(source, convertentry::GetFileFormat(source.c_str()), Path("source.vsf"));
        ASSERT_NE(doc, nullptr) << c.fixture;
        const auto read = conversionrun::Structures(Path("source.vsf"));
        ASSERT_EQ(read.size(), 1u) << c.fixture;
        const std::vector<cellatoms::CellAtom> expected = AtomsOf(*read[0], 1e-4);
        EXPECT_EQ(expected.size(), c.atomsPerCell) << c.fixture;
        EXPECT_EQ(size_t(std::count_if(expected.begin(), expected.end(),
                                       [](const cellatoms::CellAtom& atom) { return atom.element == 0; })),
                  c.ofNoElement)
            << c.fixture;
        for (const auto& out : exports) {
            const std::string written = Path("written.") + out.extension;
            if (!doc->ExportStructure(out.format, written.c_str(), FALSE)) {
                ADD_FAILURE() << c.fixture << " is not written as " << written;
                continue;
            }
            const std::string back = Path("back.vsf");
            std::ofstream(back).close();
            ASSERT_GE(convertentry::VezavodFile(out.format, FormatContainer, written.c_str(), back.c_str()), 1)
                << c.fixture << " as " << written;
            const auto again = conversionrun::Structures(back);
            ASSERT_EQ(again.size(), 1u);
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(again[0]->m_cell[k], read[0]->m_cell[k], 1e-3) << c.fixture << " as " << written;
            EXPECT_EQ(cellatoms::Differences(expected, AtomsOf(*again[0], out.tolerance), out.tolerance), "")
                << c.fixture << " as " << written << ":\n"
                << Text(written);
        }
    }
}

}  // namespace
