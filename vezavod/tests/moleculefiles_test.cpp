// The molecule readers: MDL molfiles and SD files, Sybyl MOL and MOL2 files, and CSSR files, each
// with its sites and its bonds as connection entries.
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace convertfiles;
using namespace vezavodtest;

namespace {

// Opens the text as the converter's input and finds its molfiles.
int CountMolfiles(CVezavoder& v, const std::string& text)
{
    // The text goes through a real file in the working folder, since the reader works on the
    // converter's open input. Each call overwrites the file of the call before.
    WriteFile("input.sdf", text);
    // Lets go of the input a previous call left open, so that table-driven tests can feed one
    // converter text after text.
    v.m_fileIn.Abort();
    EXPECT_TRUE(v.m_fileIn.Open("input.sdf", CFile::modeRead | CFile::typeBinary));
    return v.CountStructures();
}

// CountMolfiles must have run first, because the index refers to the molfiles it found. Reset
// drops the sites and bonds of the molecule read before, but has to keep the open file and the
// found positions: the SD test counts once and then reads several indices.
int ReadMolfile(CVezavoder& v, int index)
{
    v.Reset();
    return v.ReadMdl(index);
}

// Site indices count from 0 while the files count atoms from 1, so the file's bond "1 2 1" is
// expected as {0, 1, 1}. The value is the bond order, or Unset where the file's type has none.
struct Bond {
    LONG first, second;
    float value;
};

void ExpectBonds(const CVezavoder& v, const std::vector<Bond>& bonds)
{
    // A failed ASSERT leaves only this helper, not the calling test, but that is enough to keep
    // the loop from indexing missing entries.
    ASSERT_EQ(v.m_aConns.GetSize(), INT_PTR(bonds.size()));
    for (size_t i = 0; i < bonds.size(); ++i) {
        const tagCONN& conn = v.m_aConns[INT_PTR(i)];
        EXPECT_EQ(conn.first.parmIndex, bonds[i].first) << i;
        EXPECT_EQ(conn.second.parmIndex, bonds[i].second) << i;
        EXPECT_EQ(conn.value, bonds[i].value) << i;
        // Molecule files carry no symmetry, so both ends of a bond must stay in the original cell
        // under the identity operator.
        EXPECT_TRUE(conn.first.IsIdentity() && conn.second.IsIdentity()) << i;
    }
}

struct Atom {
    int element;
    const char* label;
    float x, y, z;
    float charge;
};

void ExpectAtoms(const CVezavoder& v, const std::vector<Atom>& atoms)
{
    ASSERT_EQ(v.m_aParms.GetSize(), INT_PTR(atoms.size()));
    for (size_t i = 0; i < atoms.size(); ++i) {
        const tagPARM& parm = v.m_aParms[INT_PTR(i)];
        EXPECT_EQ(parm.element, atoms[i].element) << i;
        EXPECT_STREQ(parm.label, atoms[i].label) << i;
        // Coordinates are compared with a tolerance of a few units in the last place, because some
        // readers convert them through the cell. Charges come from small codes or short decimals
        // and are compared exactly.
        EXPECT_FLOAT_EQ(parm.x, atoms[i].x) << i;
        EXPECT_FLOAT_EQ(parm.y, atoms[i].y) << i;
        EXPECT_FLOAT_EQ(parm.z, atoms[i].z) << i;
        EXPECT_EQ(parm.charge, atoms[i].charge) << i;
    }
}

// Reads all molecules of one file through one converter, so it also shows that nothing of the
// previous molecule stays behind: the third has no sites although the second had four.
TEST(MdlMolfile, SdFileGivesEachMoleculeWithItsBonds)
{
    CVezavoder v(FormatMdlMol, FormatContainer, "", "");
    ASSERT_EQ(CountMolfiles(v, FixtureText("molecules.sdf")), 3);  // the final $$$$ adds none

    ASSERT_EQ(ReadMolfile(v, 0), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "Ethanol");
    EXPECT_TRUE(v.m_strPublComment.IsEmpty());
    ExpectAtoms(v, {{6, "C1", 0, 0, 0, 0}, {6, "C2", 1.5f, 0, 0, 0}, {8, "O1", 2, 1.4f, -0.25f, -1}});
    EXPECT_EQ(v.m_aParms[2].hydrogens, 1);
    EXPECT_EQ(v.m_aParms[0].hydrogens, 0);
    ExpectBonds(v, {{0, 1, 1}, {1, 2, 1}});
    EXPECT_EQ(v.m_aConns[0].extra[1], 0);
    EXPECT_EQ(v.m_cell[0], Unset);

    // R# is no element: byte 255, labelled by its running number; charge codes 3 and 7 give +1
    // and -3; the aromatic bond is 1.5, type 8 unset, and the bond to atom 9 is dropped.
    ASSERT_EQ(ReadMolfile(v, 1), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "Ring fragment");
    ExpectAtoms(
        v,
        {{6, "C1", 0, 0, 0, 0}, {6, "C2", 1.4f, 0, 0, 1}, {255, "1", 2.1f, 1.2f, 0, 0}, {7, "N1", 0.7f, 2.4f, 0, -3}});
    EXPECT_EQ(v.m_aParms[3].hydrogens, 3);
    ExpectBonds(v, {{0, 1, 1.5f}, {1, 2, Unset}, {2, 3, 2}});

    // The counts of a V3000 molfile are 0 and 0.
    ASSERT_EQ(ReadMolfile(v, 2), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "V3000 record");
    EXPECT_EQ(std::string(v.m_strPublComment), "a comment line");
    EXPECT_EQ(v.m_aParms.GetSize(), 0);

    // One past the last molecule and a negative index both give -1, which differs from the -22 of
    // a molfile that is found but malformed.
    EXPECT_EQ(ReadMolfile(v, 3), -1);
    EXPECT_EQ(ReadMolfile(v, -1), -1);
}

// Bad atom or counts lines are errors, but bad bond lines are not. The sites read before an error
// stay in the list, hence one atom with -22 where two were promised.
TEST(MdlMolfile, BadLinesAndBondBlocks)
{
    // Three lines come before the counts line: name, program and an empty comment. Each case
    // continues with its own counts line.
    const std::string head = "name\nprogram\n\n";
    const std::string carbon = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n";
    // In the case with bond lines "1 2 1", "0 1 1" and "1 2 2" only the first is kept. The "2 1 3"
    // case shows that a repeated pair is accepted, so it is the atom number 0 that ends the block,
    // as "M  END" does in the next case. A last line without line end and CR LF line ends both
    // read normally, and with two atoms the numbers -1 and 3 give no bond.
    const struct {
        std::string text;
        int result;
        int atoms;
        int bonds;
    } cases[] = {
        {head + "  1  0\n    0.0000    0.0000    0.0000 C   0  0\n", -22, 0, 0},  // ends after its charge
        {head + "  1  0\n", -22, 0, 0},
        {head + "abc\n", -22, 0, 0},
        {head, -22, 0, 0},
        {head + "  2  0\n" + carbon, -22, 1, 0},
        {head + "  2  3\n" + carbon + carbon + "  1  2  1\n  0  1  1\n  1  2  2\n", 1, 2, 1},
        {head + "  2  3\n" + carbon + carbon + "  1  2  1\nM  END\n  1  2  2\n", 1, 2, 1},
        {head + "  2  3\n" + carbon + carbon + "  1  2  2\n  2  1  3", 1, 2, 2},
        {head + "  2  1\r\n" + carbon + carbon + "  1  2  1\r\n", 1, 2, 1},
        {head + "  2  2\n" + carbon + carbon + "  1 -1  1\n  2  3  1\n", 1, 2, 0},
    };
    CVezavoder v(FormatMdlMol, FormatContainer, "", "");
    for (const auto& c : cases) {
        ASSERT_EQ(CountMolfiles(v, c.text), 1) << c.text;
        EXPECT_EQ(ReadMolfile(v, 0), c.result) << c.text;
        EXPECT_EQ(v.m_aParms.GetSize(), c.atoms) << c.text;
        EXPECT_EQ(v.m_aConns.GetSize(), c.bonds) << c.text;
    }
}

// Covers one full file first, then short texts that each break or bend a single rule of the
// format.
TEST(SybylMol, TypeCodesGiveElementsChargesAndBonds)
{
    CVezavoder v(FormatSybylMol, FormatContainer, "", "");
    ASSERT_EQ(ReadText(v, FixtureText("handmade.mol"), &CVezavoder::ReadSybylMol), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "handmade");
    ExpectAtoms(v, {{6, "C1", 0, 0, 0, 1},
                    {8, "O1", 1.2f, 0, 0, 0.5f},
                    {7, "N1", 0, 1.5f, 0, 1},
                    {1, "", -0.9f, -0.5f, 0, 0},
                    {0, "LONGNAM", 0, 0, 1, 0}});
    // The bond to atom 7 names no atom of the file.
    ExpectBonds(v, {{0, 1, 2}, {0, 2, 1.5f}, {0, 3, 1}});
    // The file's bond code 4 is kept as a little-endian 32-bit number in the extra bytes, next to
    // the order 1.5 it was turned into.
    const BYTE typeCode[4] = {4, 0, 0, 0};
    EXPECT_EQ(std::memcmp(v.m_aConns[1].extra, typeCode, 4), 0);

    // The atom section must be complete and its header must carry the MOL word. The bond section
    // may be missing or announce 0 bonds, but once it announces two, a single bond line is an
    // error. The expected atom counts also need each read to start empty, since a count of 0
    // follows a count of 1.
    const struct {
        const char* text;
        int result;
        int atoms;
    } cases[] = {
        {"1 XYZ title 0\n1 1 0 0 0\n", -22, 0},
        {"1 MOL title\n1 1 0 0 0\n", -22, 0},
        {"2 MOL title 0\n1 1 0 0 0\n", -22, 1},
        {"1 MOL title 0\n1 1 0 0\n", -22, 0},
        {"1 MOL title 0\n1 1 0 0 0\n", 1, 1},
        {"1 MOL title 0\n1 1 0 0 0\n1 XYZ\n1 1 1 1\n", -22, 1},
        {"1 MOL title 0\n1 1 0 0 0\n0 MOL\n", 1, 1},
        {"1 MOL title 0\n1 1 0 0 0\n2 MOL\n1 1 1 1\n", -22, 1},
        {"1 MOL title 0\n1 1 0 0 0\n1 MOL\n1 1 1 9\n", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadText(v, c.text, &CVezavoder::ReadSybylMol), c.result) << c.text;
        EXPECT_EQ(v.m_aParms.GetSize(), c.atoms) << c.text;
    }
    // This looks at what the last row of the table left in the converter, so a row added after it
    // would change what is checked here.
    EXPECT_EQ(v.m_aConns[0].value, Unset);  // bond type 9
}

// Both molecules of the file end up in one structure under the title of the last one. The bond
// numbers of the second are shifted by the two atoms of the first: its bond 1-2 becomes 2-3 and
// its bond 2-3 becomes 3-4. Labels are cut at seven characters, as "Nitroge" shows.
TEST(Mol2, CellMakesTheMoleculesFractionalAndEachBondBlockCountsInItsMolecule)
{
    CVezavoder v(FormatSybylMol2, FormatContainer, "", "");
    ASSERT_EQ(ReadText(v, FixtureText("cell.mol2"), &CVezavoder::ReadMol2), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "second");
    ExpectAtoms(v, {{6, "C1", 0.1f, 0.1f, 0.1f, 0},
                    {255, "LP1", 0.2f, 0.2f, 0.2f, 0},
                    {17, "Cl1", 0.5f, 0.5f, 0.5f, 0},
                    {7, "Nitroge", 0, 0, 0, 0},
                    {8, "O1", 0.1f, 0.05f, 0.2f, 0}});
    // Atom 4 of the second molecule does not exist.
    ExpectBonds(v, {{0, 1, 1.5f}, {2, 3, 1.5f}, {3, 4, 1}});
    EXPECT_EQ(v.m_cell[1], 20.0f);
    EXPECT_EQ(v.m_nSpaceGroupNumber, 19);
    // The reader leaves only the group number; the code comes from this separate step, here 19 to
    // 1900, and stays -1 until then.
    v.ResolveSpaceGroup();
    EXPECT_EQ(v.m_nSpaceGroupCode, 1900);
}

TEST(Mol2, WithoutCellAndMalformedRecords)
{
    CVezavoder v(FormatSybylMol2, FormatContainer, "", "");
    // The title is trimmed, section names are matched in either case, and the blank line and the #
    // line between the atoms do not count towards the three atoms promised.
    const std::string molecule =
        "@<TRIPOS>MOLECULE\n  water  \n 3 2\n@<tripos>ATOM\n"
        "1 O 0 0 0.1 O.3\n\n# comment\n2 H1 0 0.75 -0.5 H\n3 H2 0 -0.75 -0.5 H\n";
    ASSERT_EQ(ReadText(v, molecule + "@<TRIPOS>BOND\n1 1 2 1\n2 1 3 du\n", &CVezavoder::ReadMol2), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "water");
    ExpectAtoms(v, {{8, "O", 0, 0, 0.1f, 0}, {1, "H1", 0, 0.75f, -0.5f, 0}, {1, "H2", 0, -0.75f, -0.5f, 0}});
    ExpectBonds(v, {{0, 1, 1}, {0, 2, Unset}});
    // With neither number nor symbol the code is still -1 after reading, and resolving turns it
    // into 0 instead of leaving it open.
    EXPECT_EQ(v.m_nSpaceGroupCode, -1);
    v.ResolveSpaceGroup();
    EXPECT_EQ(v.m_nSpaceGroupCode, 0);

    // The molecule promises two bonds, so a block with one complete bond line is an error just as
    // a bond line cut short is. An empty file is no error: it reads as a structure without atoms.
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {molecule + "@<TRIPOS>BOND\n1 1 2\n", -22},
        {molecule + "@<TRIPOS>BOND\n1 1 2 1\n", -22},
        {molecule + "@<TRIPOS>CRYSIN\n10 10 10 90 90 90 1\n", -22},
        {molecule + "@<TRIPOS>CRYSIN\n", -22},
        {"@<TRIPOS>MOLECULE\nw\n2 0\n@<TRIPOS>ATOM\n1 O 0 0 0 O.3\n2 H 0 0 0\n", -22},
        {"@<TRIPOS>MOLECULE\nw\n2 0\n@<TRIPOS>ATOM\n1 O 0 0 0 O.3\n", -22},
        {"@<TRIPOS>ATOM\n1 O 0 0 0 O.3\n", 1},  // no counts yet: no atom lines
        {"", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(v, c.text, &CVezavoder::ReadMol2), c.result) << c.text;
}

TEST(Cssr, OrthogonalCoordinatesBecomeFractionalWithTheConnectivityOnce)
{
    CVezavoder v(FormatCssr, FormatContainer, "", "");
    ASSERT_EQ(ReadText(v, FixtureText("orthogonal.cssr"), &CVezavoder::ReadCssr), 1);
    // The six constants lie one after the other in the converter, so one bytewise comparison
    // covers them; it works because the expected numbers are exactly the floats the text reads as.
    const float cell[6] = {5.43f, 5.43f, 5.43f, 90, 90, 90};
    EXPECT_EQ(std::memcmp(v.m_cell, cell, sizeof cell), 0);
    EXPECT_EQ(v.m_nSpaceGroupNumber, 1);
    // The symbol is taken as a field of 11 columns with its trailing blanks, so the comparison has
    // to include them.
    EXPECT_EQ(std::string(v.m_strHmSymbol), "P 1        ");
    EXPECT_EQ(std::string(v.m_strTitle), "Silicon and oxygen");
    EXPECT_EQ(std::string(v.m_strPublComment), "made by hand");
    ExpectAtoms(v, {{14, "Si1", 0, 0, 0, 0}, {14, "Si2", 0.25f, 0.25f, 0.25f, 0}, {8, "O12", 0.5f, 0, 0.5f, 0}});
    // 1-2 and 2-1 are one bond; the 3 after atom 1's first 0 is not read; 3-3 is kept once, 3-99
    // names no atom.
    ExpectBonds(v, {{0, 1, Unset}, {2, 2, Unset}});
    v.ResolveSpaceGroup();
    EXPECT_EQ(v.m_nSpaceGroupCode, 100);
}

// An empty title must not shift the lines that follow: the cell, the group number 225 and both
// atoms still have to be found.
TEST(Cssr, FileWithoutTitleReadsItsCellGroupAndAtoms)
{
    CVezavoder v(FormatCssr, FormatContainer, "", "");
    ASSERT_EQ(ReadText(v, FixtureText("notitle.cssr"), &CVezavoder::ReadCssr), 1);
    EXPECT_TRUE(v.m_strTitle.IsEmpty());
    EXPECT_EQ(v.m_cell[0], 5.6402f);
    EXPECT_EQ(v.m_nSpaceGroupNumber, 225);
    ExpectAtoms(v, {{11, "Na1", 0, 0, 0, 0}, {17, "Cl1", 0.5f, 0.5f, 0.5f, 0}});
    v.ResolveSpaceGroup();
    EXPECT_EQ(v.m_nSpaceGroupCode, 22500);
}

TEST(Cssr, HeaderVariants)
{
    CVezavoder v(FormatCssr, FormatContainer, "", "");
    // The CSSR header is read by column. Cell lengths start after 38 blanks on the first line and
    // angles after 21 on the second, which is why the texts here are built from counted runs of
    // spaces.
    const std::string atom = "   1 C1     1.0   2.0   3.0    0   0   0   0   0   0   0   0  0.000\n";
    // Kind 1 with a cell that does not read keeps the orthogonal coordinates.
    ASSERT_EQ(ReadText(v, "short\n" + std::string(21, ' ') + "90 90 90\n   1   1 t\n\n" + atom, &CVezavoder::ReadCssr),
              1);
    // The first line, "short", ends before the columns of the lengths, so they stay Unset while
    // the angles of the second line are still taken.
    EXPECT_EQ(v.m_cell[0], Unset);
    EXPECT_EQ(v.m_cell[3], 90.0f);
    EXPECT_EQ(v.m_nSpaceGroupNumber, 0);
    EXPECT_TRUE(v.m_strHmSymbol.IsEmpty());
    ExpectAtoms(v, {{6, "C1", 1, 2, 3, 0}});
    // Kind 0 is fractional as read; the symbol takes what the line has.
    ASSERT_EQ(ReadText(v,
                       std::string(38, ' ') + "10 10 10\n" + std::string(21, ' ') +
                           "90 90 90 SPGR =  1 P 1\n"
                           "   1   0 t\n\n" +
                           atom,
                       &CVezavoder::ReadCssr),
              1);
    EXPECT_EQ(std::string(v.m_strHmSymbol), "P 1");
    EXPECT_EQ(v.m_aParms[0].z, 3.0f);

    const std::string cellLines = std::string(38, ' ') + "10 10 10\n" + std::string(21, ' ') + "90 90 90\n";
    // A header must give both the atom count and the coordinate kind, and each promised atom must
    // be there in full: the fifth case lacks only the final charge and fails. With a count of 0
    // the file may end right after the header line.
    const struct {
        std::string text;
        int result;
        int atoms;
    } cases[] = {
        {cellLines + "   1   1\n\n" + atom, 1, 1},  // no title
        {cellLines + "   1\n\n" + atom, -22, 0},  // no coordinate kind
        {cellLines, -22, 0},
        {cellLines + "   2   1 t\n\n" + atom, -22, 1},
        {cellLines + "   1   1 t\n\n   1 C1 1 2 3 0 0 0 0 0 0 0 0\n", -22, 0},
        {cellLines + "   0   1 t\n", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadText(v, c.text, &CVezavoder::ReadCssr), c.result) << c.text;
        EXPECT_EQ(v.m_aParms.GetSize(), c.atoms) << c.text;
    }
}

}  // namespace
