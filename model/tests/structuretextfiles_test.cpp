/*
 * Writes one small structure in several text formats and compares the output with the expected
 * text, column by column. The format number passed to Write selects the layout, and a flag limits
 * some layouts to the selected atoms, which are then numbered afresh. The fixture combines a
 * charged and an uncharged neighbour, a bond with a rule and one without, and known and unknown
 * hydrogen counts, so that unset values show up in the output too. Write goes through a temporary
 * file and returns its raw content.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "platform/core/file.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Three atoms in a P 1 cell of 10 Å: Na+ at the origin bonded to Cl- at 2.5 Å along x (through a
// rule of bond order 2 that may rotate) and to an oxygen without charge at 2 Å along y (no rule).
class TextFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        CParm na = BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f);
        CParm cl = BuildSite(17, -1.0f, 0.25f, 0.0f, 0.0f);
        // A charge of -999 is unset; the formats that print charges show it as 0.
        CParm o = BuildSite(8, -999.0f, 0.0f, 0.2f, 0.0f);
        std::strcpy(na.label, "Na1");
        std::strcpy(cl.label, "Cl1");
        std::strcpy(o.label, "O 1");
        // A hydrogen count of -1 means unknown. The molfile stores the count plus one, so -1
        // becomes 0 and the oxygen's 2 becomes 3.
        na.hydrogens = cl.hydrogens = -1;
        o.hydrogens = 2;
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f, {na, cl, o});
        // PlaceAtom returns the atom's index in the structure; marker atoms come first, so it
        // differs from the site number.
        for (int site = 0; site < 3; ++site)
            atom[site] = PlaceAtom(s, MakeCode(site));
        CConn rule;
        rule.value = 2.0f;
        rule.flags[1] = ConnRotatable;
        s.conns.conns.Add(rule);
        CBond naCl(atom[0], atom[1]);
        // Through this index the bond takes order 2 from the rule; the second bond keeps no rule
        // and shows what the writers do then.
        naCl.ruleIndex = 0;
        s.bonds.InsertBond(naCl, s.atoms, &bond[0]);
        s.bonds.InsertBond(CBond(atom[0], atom[2]), s.atoms, &bond[1]);
        s.title = "Test salt";
    }

    std::string Write(int format, BOOL selectedOnly, const char* name = nullptr, int* result = nullptr)
    {
        const std::string path = (m_temp.Path() / "out.txt").string();
        {
            // The inner scope closes the file, so that its content is on disk before it is read
            // back.
            CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
            const int written = s.WriteStructureFile(file, format, selectedOnly, name);
            if (result)
                *result = written;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Padded(const std::string& text, size_t width)
    {
        // The width must be at least the text's length, as the unsigned difference would wrap to a
        // huge count otherwise.
        return text + std::string(width - text.size(), ' ');
    }
    void SelectSodiumAndOxygen()
    {
        // Oxygen is selected before sodium, so the output would show it if atoms were written in
        // selection order. Chlorine stays out, and with it the bond to it.
        s.SelectObject(CObjectInfo(ObjectAtom, atom[2]), 1);
        s.SelectObject(CObjectInfo(ObjectAtom, atom[0]), 1);
        s.SelectObject(CObjectInfo(ObjectBond, bond[1]), 1);
    }

    TempFolder m_temp;
    CStructure s;
    int atom[3] = {};
    int bond[2] = {};
};

TEST_F(TextFileTest, TheAtomsStandWhereTheFixtureSaysAndAnEmptyPictureWritesNothing)
{
    EXPECT_NEAR(2.5f, s.atoms.atoms[atom[1]].position[0], 1e-5f);
    EXPECT_NEAR(2.0f, s.atoms.atoms[atom[2]].position[1], 1e-5f);
    for (const int i : atom)
        s.atoms.atoms[i].flags |= AtomHidden;
    // Starting from -1 shows that the 0 comes from the call.
    int result = -1;
    EXPECT_EQ("", Write(13, FALSE, nullptr, &result));
    EXPECT_EQ(0, result);
}

TEST_F(TextFileTest, XyzWritesEveryVisibleSiteAtomWithTheCodeAndTitleAsComment)
{
    int result = 0;
    EXPECT_EQ(
        "3\n"
        "\n"
        "Na    0.00000    0.00000    0.00000\n"
        "Cl    2.50000    0.00000    0.00000\n"
        " O    0.00000    2.00000    0.00000\n",
        Write(13, FALSE, nullptr, &result));
    EXPECT_EQ(5, result);
    std::strcpy(s.biblio.referenceCode, "ABCDEF");
    SelectSodiumAndOxygen();  // the selection plays no part
    const std::string text = Write(13, TRUE);
    // The 23 characters are the count line (2), the comment with its line end (18) and "Na " (3).
    // Without a reference code the comment line stays blank, even though a title is set.
    EXPECT_EQ("3\nABCDEF; Test salt\nNa ", text.substr(0, 23));
}

TEST_F(TextFileTest, TheMolfileNumbersTheAtomsAndCodesChargesHydrogensAndBondOrders)
{
    // The molfile codes a charge as 4 minus its value: +1 gives 3 and -1 gives 5, while 0 stands
    // for none. The bond with the rule is written with order 2, the one without as a single bond.
    EXPECT_EQ(Padded("Test salt", 80) + "\n" +
                  "  PPPPPPPP          3D                              \n"
                  "\n"
                  "  3  2  0  0  0  0  0  0  0  0  0     \n"
                  "    0.0000    0.0000    0.0000 Na  0  3  0  0\n"
                  "    2.5000    0.0000    0.0000 Cl  0  5  0  0\n"
                  "    0.0000    2.0000    0.0000 O   0  0  0  3\n"
                  "  1  2  2  0  0  0  0\n"
                  "  1  3  1  0  0  0  0\n"
                  "M  END\n",
              Write(21, FALSE));
}

// A site of no element, code 0 or one without a symbol, is named "Du", which the readers take back
// as none: a blank name would leave the line without its atom.
TEST_F(TextFileTest, SitesOfNoElementAreNamedAsADummy)
{
    for (const int element : {0, 255}) {
        s.parms.sites[2].element = BYTE(element);
        const std::string xyz = Write(13, FALSE);
        // The dummy's line is the last one and is 36 characters long with its line end.
        EXPECT_EQ("Du    0.00000    2.00000    0.00000\n", xyz.substr(xyz.size() - 36)) << element;
        const std::string molecule = Write(35, FALSE, "salt");
        EXPECT_EQ("Du  0.0  0.00000  2.00000  0.00000\n", molecule.substr(molecule.find("\nD") + 1, 35)) << element;
    }
}

TEST_F(TextFileTest, TheMoleculeFileOfTheSelectionNumbersItsAtomsInIndexOrder)
{
    int result = 0;
    // Here a bond without a rule is written as -1.0 instead of getting a default order. The result
    // counts 3 atoms and 2 bonds, leaving out the title line.
    EXPECT_EQ(
        "salt\n"
        "Na  1.0  0.00000  0.00000  0.00000\n"
        "Cl -1.0  2.50000  0.00000  0.00000\n"
        "O   0.0  0.00000  2.00000  0.00000\n"
        "1 2  1.0\n"
        "1 3 -1.0\n",
        Write(35, FALSE, "salt", &result));
    EXPECT_EQ(5, result);
    SelectSodiumAndOxygen();
    // Oxygen moves up from number 3 to 2 and its bond is renumbered with it. The bond to the
    // unselected chlorine disappears, so the result is 2 atoms + 1 bond = 3.
    EXPECT_EQ(
        "salt\n"
        "Na  1.0  0.00000  0.00000  0.00000\n"
        "O   0.0  0.00000  2.00000  0.00000\n"
        "1 2 -1.0\n",
        Write(35, TRUE, "salt", &result));
    EXPECT_EQ(3, result);
}

TEST_F(TextFileTest, CssrListsNeighboursByTheirNumbersAndStarsAMissingCell)
{
    // Each atom lists its neighbours in eight slots filled up with zeros, followed by its charge.
    const std::string atoms =
        "   1 Na1     0.00000   0.00000   0.00000    2   3   0   0   0   0   0   0   1.000\n"
        "   2 Cl1     2.50000   0.00000   0.00000    1   0   0   0   0   0   0   0  -1.000\n"
        "   3 O 1     0.00000   2.00000   0.00000    1   0   0   0   0   0   0   0   0.000\n";
    const std::string heading = Padded("   3   1 Test salt", 69) + "\n" + std::string(53, ' ') + "\n";
    const std::string text = Write(20, FALSE);
    EXPECT_EQ(std::string(40, ' ') + "10.000  10.000  10.000\n", text.substr(0, 63));
    // Reading starts at 63, just after the first line, and the 58 characters end before the space
    // group's name, which is not compared.
    EXPECT_EQ(std::string(23, ' ') + "90.000  90.000  90.000    SPGR=  1 ", text.substr(63, 58));
    EXPECT_EQ(heading + atoms, text.substr(text.find('\n', 63) + 1));

    // One unset angle makes the whole cell count as missing: all six cell values and the space
    // group turn into stars, while the atoms keep their coordinates in ångströms.
    s.cell.beta = -999.0f;
    SelectSodiumAndOxygen();
    // The unselected chlorine still takes sodium's first neighbour slot, as -1, and oxygen follows
    // under its new number 2.
    EXPECT_EQ(
        "                                      ************************\n"
        "                     ************************    SPGR=*** ***********\n" +
            Padded("   2   1 Test salt", 69) + "\n" + std::string(53, ' ') + "\n" +
            "   1 Na1     0.00000   0.00000   0.00000   -1   2   0   0   0   0   0   0   1.000\n"
            "   2 O 1     0.00000   2.00000   0.00000    1   0   0   0   0   0   0   0   0.000\n",
        Write(20, TRUE));
}

TEST_F(TextFileTest, SchakalGivesCartesianAtomsAboutTheCentreAndOneDistPerOrderedPair)
{
    // The centre is subtracted from each position, so sodium's x goes from 0 to -1 and chlorine's
    // from 2.5 to 1.5.
    s.displayData.rotationCentre[0] = 1.0f;
    // Na-Cl at 2.1 and 2.3, Cl-Na at 2.2, and a disabled Na-O.
    CArray<CBondType>& types = s.bondTypes.bondTypes;
    // This is a copy and not a reference, so it outlives the RemoveAll below and supplies the
    // members that the loop does not set.
    CBondType pattern = types[0];
    types.RemoveAll();
    for (const auto& [first, second, length, enabled] :
         {std::tuple{0, 1, 2.1f, 1}, {0, 1, 2.3f, 1}, {1, 0, 2.2f, 1}, {0, 2, 9.9f, 0}}) {
        pattern.atomType1 = first;
        pattern.atomType2 = second;
        pattern.maxDistance = length;
        pattern.enabled = enabled;
        types.Add(pattern);
    }
    // For Na-Cl the larger of 2.1 and 2.3 is written; Cl-Na is a pair of its own, and the disabled
    // Na-O gives no line. The blank in the label "O 1" is dropped.
    EXPECT_EQ(Padded("TITL Test salt", 69) + "\n" +
                  "CELL\n"
                  "ATOM Na1       -1.0000   0.0000   0.0000\n"
                  "ATOM Cl1        1.5000   0.0000   0.0000\n"
                  "ATOM O1        -1.0000   2.0000   0.0000\n"
                  "DIST  2.300 Na Cl\n"
                  "DIST  2.200 Cl Na\n"
                  "END\n",
              Write(9, FALSE));
}

TEST_F(TextFileTest, SelectedAtomsFromNoSiteAreLeftOut)
{
    SelectSodiumAndOxygen();
    const std::string sites = Write(35, TRUE, "salt");
    // A marker atom comes from no site; the axes are no ordinary bonds.
    s.SelectObject(CObjectInfo(ObjectAtom, 0), 1);
    s.SelectObject(CObjectInfo(ObjectBond, 0), 1);
    int result = 0;
    // Adding the marker and the axis to the selection must change neither the text nor the count
    // of 2 atoms and 1 bond.
    EXPECT_EQ(sites, Write(35, TRUE, "salt", &result));
    EXPECT_EQ(3, result);
}

TEST_F(TextFileTest, AnotherFormatWritesNothing)
{
    int result = -1;
    EXPECT_EQ("", Write(11, FALSE, nullptr, &result));
    EXPECT_EQ(0, result);
}

}  // namespace
