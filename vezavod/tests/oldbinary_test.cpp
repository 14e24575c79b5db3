/*
 * Builds old binary structure files byte by byte, reads them through the converter and checks
 * where each field lands, then writes structures back and checks the bytes. Sample supplies the
 * sections of one structure, Block and OldFile join them into a file, and ReadOld and WriteOld run
 * a single structure through the converter. The driver tests at the end go through whole files
 * instead, from recognition over import into a container to export. Offsets in the damage table
 * and in the writer test follow the sizes laid down in Sample, so a change to one has to be
 * carried into the others.
 */
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/formatrecognition.h"
#include "vezavod/oldbinary.h"
#include "vezavod/pictureblocks.h"
#include "vezavod/vezavoder.h"

#include "platform/core/archive.h"

#include "convertfiles.h"
#include "vezavodfixture.h"
#include "oldbinaryfile.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace oldbinaryfile;
using convertfiles::TempFolder;
using convertfiles::WriteBytes;

namespace {

// Lays down four bytes, the lowest colour byte first: 0x123456 becomes 56 34 12, followed by the
// style byte.
void PutColour(Bytes& b, int colour, int style)
{
    Put8(b, colour & 0xFF);
    Put8(b, (colour >> 8) & 0xFF);
    Put8(b, (colour >> 16) & 0xFF);
    Put8(b, style);
}

// A font takes 50 bytes: five 16-bit numbers, eight single bytes and a face name of 32. That puts
// the weight at offset 8, the italic byte at 10 and the character set at 13. Callers copy exactly
// 50 bytes, so the size must not change.
void PutOldFont(Bytes& b, int weight, int italic, int charset, const std::string& face)
{
    for (int v : {-12, 0, 0, 0, weight})
        Put16(b, v);
    for (int v : {italic, 0, 0, charset, 0, 0, 0, 0})
        Put8(b, v);
    // The name field is always 32 bytes; zeros fill what the face name leaves.
    Bytes name(32, 0);
    SetText(name, 0, face);
    b.insert(b.end(), name.begin(), name.end());
}

// Sizes of the sample's second section, for the offsets of its records.
constexpr size_t SecondHead = 22, AtomTypes = 22 + 2 * 24, BondTypes = AtomTypes + 3 * 26, Reserved = BondTypes + 6,
                 Atoms = Reserved + 2 * 12, Bonds = Atoms + 24, AtomLabels = Bonds + 8, BondLabels = AtomLabels + 8,
                 UserTexts = BondLabels + 80 + 5, Polyhedra = UserTexts + 38 + 2 * 28, Display = Polyhedra + 574;

// Two sites, one operator, an anisotropic record and a link; two atom types with their bond
// triangle, two atoms, a bond, a label of each kind, a user text, a polyhedron with two vertices,
// the display block and, when asked, the extension with its sub-block.
OldStructure Sample(bool extension)
{
    OldStructure s;
    Bytes& h = s.head;
    Set16(h, 0, 1);
    Set16(h, 2, 2001);
    h[4] = 2;
    h[5] = 3;
    SetText(h, 18, "ABCDEFGH");
    SetText(h, 27, "7647-14-5");
    SetText(h, 47, "ZEKRDZ");
    Set16(h, 54, 1990);
    Set16(h, 56, 12);
    Set16(h, 58, 100);
    Set16(h, 60, 110);
    // There are 15 text offsets, and -1 marks a text the structure does not have. All are set to
    // absent first, then the two texts in use get theirs.
    for (int i = 0; i < 15; ++i)
        Set32(h, 68 + 4 * i, -1);
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first. "Smith, J." and its zero take 10 bytes, so "remark" starts at 10 and the area is
    // 17 long.
    recordbytes::PutText(s.texts, std::string("Smith, J.\0remark\0", 17));
    Set32(h, 68, 0);
    Set32(h, 68 + 4 * 4, 10);
    SetFloat(h, 128, 58.44f);
    for (int i = 0; i < 3; ++i) {
        SetFloat(h, 148 + 4 * i, 5.64f);
        SetFloat(h, 160 + 4 * i, 90.0f);
    }
    Set16(h, 204, 4);
    h[216] = 225;
    h[217] = 2;
    SetText(h, 234, "F m -3 m");
    SetText(h, 246, "-F 4 2 3");
    // The identity as three rows of four floats, rotation and then translation, 48 bytes in all.
    for (float v : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0})
        PutFloat(s.operators, v);
    for (auto [element, label, x] : {std::tuple{11, "Na1", 0.0f}, std::tuple{17, "Cl1", 0.5f}}) {
        // Each site is a fixed 58 bytes; what is not set here stays zero.
        Bytes site(58, 0);
        site[0] = BYTE(element);
        SetText(site, 2, label);
        SetFloat(site, 14, x);
        SetFloat(site, 38, 1.0f);
        site[46] = 'a';
        site[47] = 4;
        s.sites.insert(s.sites.end(), site.begin(), site.end());
    }
    Put16(s.therms, 1);
    // Six values and then their six uncertainties. The twelfth number, 0.11, is therefore the last
    // uncertainty, which the reader test looks up. With the site index the record is 50 bytes.
    for (int i = 0; i < 12; ++i)
        PutFloat(s.therms, 0.01f * float(i));
    s.links.resize(14, 0);
    Set16(s.links, 6, 1);
    s.links[8] = 1;  // translation along a
    s.links[12] = 7;
    s.links[13] = 8;

    Bytes& b = s.second;
    // Nine 16-bit counts and the 32-bit size of the polyhedron data make up the 22 bytes of the
    // section head. The size covers one polyhedron head of 38 bytes and two vertices of 28.
    for (int count : {2, 3, 1, 2, 1, 1, 1, 1, 1})
        Put16(b, count);
    Put32(b, 38 + 2 * 28);
    for (auto [element, charge, first, radius, second, colour, style] :
         {std::tuple{11, 1.0f, 0.5f, 1.02f, 0.3f, 0x0000FF, 0x41},
          std::tuple{17, -1.0f, 0.6f, 1.81f, 0.4f, 0x00FF00, 0x52}}) {
        Put16(b, element);
        PutFloat(b, charge);
        PutFloat(b, first);
        PutFloat(b, radius);
        PutFloat(b, second);
        PutColour(b, colour, style);
        Put8(b, 0);
        Put8(b, 0);
    }
    // Two atom types give three unordered pairs, 0-0, 0-1 and 1-1. The high bit on the middle
    // pair's first element is read as its flag, and limits that depend on i + j let the test tell
    // the pairs apart: the last maximum is 3 + 2 = 5.
    for (auto [i, j] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        Put16(b, i == 0 && j == 1 ? 11 | 0x8000 : 11);
        Put16(b, 17);
        PutFloat(b, 0);
        PutFloat(b, 0);
        PutFloat(b, 2.0f + float(i + j));
        PutFloat(b, 3.0f + float(i + j));
        PutColour(b, 0x808080, 0x49);
        Put8(b, 40);
        Put8(b, 0);
    }
    // Six bytes the reader has to step over. They are not zero, so reading them as data would
    // show.
    b.resize(b.size() + 6, 0xEE);
    // Atom 0 flagged, of type 0; atom 1 of type 1, one cell along a, operator 1.
    Put16(b, 0);
    Put32(b, 0);
    PutColour(b, 0x123456, 0x41);
    Put8(b, 0);
    // The last byte carries two things: the high bit is the atom's flag and the low bits are its
    // type, here 0. The second atom ends with 1, which is type 1 without the flag.
    Put8(b, 0x80);
    Put16(b, 1);
    for (int v : {1, 0, 0, 1})
        Put8(b, v);
    PutColour(b, 0, 0x41);
    Put8(b, 0);
    Put8(b, 1);
    Put16(b, 0);
    Put16(b, 1);
    PutColour(b, 0xAABBCC, 0x49);
    // The radius is stored in steps of 1/200, so 50 reads as 0.25.
    Put8(b, 50);
    Put8(b, 0x80);
    b.resize(b.size() + 8, 0);
    Put16(b, 3);
    Put16(b, -1);
    Put16(b, -1);
    // The atom label takes its atom's colour (bit 1 of its last byte); the bond label does not.
    Put16(b, 0);
    // The offsets are signed bytes in hundredths: -20 is read as -0.2.
    for (int v : {1, 2, 10, -20, 50, 0x12})
        Put8(b, v);
    Put16(b, 0);
    for (int v : {0, 0, 5, 5, 40, 0x30})
        Put8(b, v);
    // A user text is a head of 80 bytes with its length at offset 4, followed by that many
    // characters and no terminating zero.
    Bytes text(80, 0);
    Set16(text, 4, 5);
    Set32(text, 6, 100);
    Set32(text, 10, 200);
    Set32(text, 14, 300);
    Set16(text, 26, -14);
    Set16(text, 34, 700);
    SetText(text, 44, "Courier");
    Set32(text, 76, 0x0000FF);
    b.insert(b.end(), text.begin(), text.end());
    recordbytes::PutText(b, "Hello");
    Bytes polyhedron(38, 0);
    Set16(polyhedron, 0, 7);
    polyhedron[2] = 3;
    polyhedron[3] = 11;
    polyhedron[4] = 4;
    polyhedron[5] = 50;
    Set32(polyhedron, 6, 0x112233);
    Set32(polyhedron, 30, 99);
    Set16(polyhedron, 34, -2);
    Set16(polyhedron, 36, 2);
    b.insert(b.end(), polyhedron.begin(), polyhedron.end());
    // The second vertex starts at 16 instead of 0, so its last byte is 16 + 27 = 43 and a mix-up
    // of the two would show.
    for (int vertex = 0; vertex < 2; ++vertex)
        for (int i = 0; i < 28; ++i)
            Put8(b, 16 * vertex + i);
    const size_t display = b.size();
    // Each byte of the block depends on its own offset, modulo 256, so the test can tell where a
    // copied byte came from: offset 96 holds 288 - 256 = 32. The fields with a meaning are written
    // over this pattern afterwards, so this loop has to come first.
    for (int i = 0; i < 574; ++i)
        Put8(b, i * 3);
    Set32(b, display + 132, 0x00018021);  // bits 0, 5, 15, 16
    Bytes atomFont, bondFont;
    PutOldFont(atomFont, 700, 1, 0, "Arial");
    PutOldFont(bondFont, 400, 0, 2, "Symbol");
    // The two fonts and two colours fill the end of the block without a gap: 466 + 50 = 516, 516 +
    // 50 = 566, and two colours of 4 bytes reach 574.
    std::memcpy(b.data() + display + 466, atomFont.data(), 50);
    std::memcpy(b.data() + display + 516, bondFont.data(), 50);
    Set32(b, display + 566, 0);
    Set32(b, display + 570, 0x00FF00);
    // The display factor. Without an extension it is only kept; with one, the reader multiplies it
    // into the atom sizes.
    SetFloat(b, display + 92, 2.0f);

    if (extension) {
        Bytes& e = s.extension;
        // The fixed part has 180 bytes. The two counts at its start give the lengths of the atom
        // lists appended after it, and the 68-byte sub-block comes last.
        e.resize(180, 0);
        Set16(e, 0, 1);
        Set16(e, 2, 1);
        e[4] = 1;
        e[5] = 3;
        SetFloat(e, 6, 2.5f);
        SetFloat(e, 10, 0.1f);
        SetFloat(e, 14, 0.2f);
        SetFloat(e, 18, 60.0f);
        Bytes font;
        PutOldFont(font, 400, 1, 0, "Times");
        std::memcpy(e.data() + 22, font.data(), 50);
        font.clear();
        PutOldFont(font, 800, 0, 0, "Helvetica");
        std::memcpy(e.data() + 72, font.data(), 50);
        Set32(e, 122, 0);
        Set32(e, 126, 0x0000FF);
        e[130] = 0x10;
        SetFloat(e, 132, 3.0f);
        Set32(e, 136, 77);
        Set32(e, 176, 1);
        Put16(e, 1);  // flagged: atom 1
        Put16(e, 0);  // marked: atom 0
        Bytes sub(68, 0);
        Set16(sub, 0, 5);
        Set16(sub, 2, 6);
        SetFloat(sub, 4, 0.5f);
        SetFloat(sub, 8, 0.25f);
        Set32(sub, 12, 123);
        SetFloat(sub, 16, 4.0f);
        Set16(sub, 22, 1);
        Set16(sub, 24, 0);
        for (int i = 0; i < 4; ++i)
            SetFloat(sub, 26 + 4 * i, float(i));
        Set16(sub, 42, 1);
        Set16(sub, 44, 1);
        // The negative third value is there on purpose: the legend test expects it back as 0.75.
        for (int i = 0; i < 4; ++i)
            SetFloat(sub, 46 + 4 * i, i == 2 ? -0.75f : 0.5f);
        Set16(sub, 62, 9);
        e.insert(e.end(), sub.begin(), sub.end());
    }
    return s;
}

// Reads structure index of the bytes as an old binary file: the reader's result.
int ReadOld(CVezavoder& v, const Bytes& file, int index = 0)
{
    WriteBytes("input.vs1", file);
    EXPECT_TRUE(v.m_fileIn.Open("input.vs1", CFile::modeRead | CFile::typeBinary));
    // Offsets found in an earlier file would otherwise still be in the list when one converter
    // reads a second file.
    v.m_aStructureOffsets.RemoveAll();
    const int count = v.CountStructures();
    v.m_nStructures = count;
    // Clears the structure read before. It comes after the counting and must leave the offsets
    // alone, since the read that follows needs them.
    v.Reset();
    // When the table holds no such structure the reader is not called, and the caller gets the
    // same error as for a damaged block.
    const int result = count > index ? v.ReadOldBinary(index) : ConvertReadError;
    v.m_fileIn.Close();
    return result;
}

TEST(OldBinaryReader, HeadAndFirstSectionLandInTheStructure)
{
    TempFolder temp;
    CVezavoder v(FormatOldBinary, FormatContainer, "", "");
    ASSERT_EQ(ReadOld(v, OldFile({Block(Sample(false))})), 1);
    EXPECT_EQ(v.m_nDatabase, 1);
    EXPECT_TRUE((v.m_dateCreated == VezavodDate{2001, 2, 3}));
    EXPECT_STREQ(v.m_szRefCode, "ABCDEFGH");
    EXPECT_EQ(std::string(v.m_strCasCode), "7647-14-5");
    EXPECT_STREQ(v.m_szCoden, "ZEKRDZ");
    EXPECT_STREQ(v.m_szYear, "1990");
    EXPECT_STREQ(v.m_szLastPage, "110");
    EXPECT_EQ(std::string(v.m_strAuthors), "Smith, J.");
    EXPECT_EQ(std::string(v.m_strText512), "remark");
    // Its offset in the head is -1, which has to give an empty text.
    EXPECT_TRUE(v.m_strPublTitle.IsEmpty());
    EXPECT_FLOAT_EQ(v.m_crystalData.formulaWeight, 58.44f);
    EXPECT_FLOAT_EQ(v.m_cell[0], 5.64f);
    EXPECT_FLOAT_EQ(v.m_cell[5], 90.0f);
    EXPECT_EQ(v.m_crystalData.Z, 4);
    EXPECT_EQ(v.m_nSpaceGroupNumber, 225);
    // The reader fills in the number and the symbols only; the code stays unresolved.
    EXPECT_EQ(v.m_nSpaceGroupCode, -1);
    EXPECT_EQ(v.m_nCentringType, 2);
    EXPECT_EQ(v.m_nCentrings, 4);
    EXPECT_EQ(std::string(v.m_strHmSymbol), "F m -3 m");  // the second symbol when the first is empty
    EXPECT_EQ(std::string(v.m_strHallSymbol), "-F 4 2 3");
    EXPECT_EQ(v.m_nOperators, 1);
    EXPECT_EQ(v.m_nFileOperators, 1);
    EXPECT_FLOAT_EQ(v.m_aOperators[0][5], 1.0f);
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    EXPECT_EQ(v.m_aParms[1].element, 17);
    EXPECT_STREQ(v.m_aParms[1].label, "Cl1");
    EXPECT_FLOAT_EQ(v.m_aParms[1].x, 0.5f);
    EXPECT_EQ(v.m_aParms[1].wyckoff, 'a');
    EXPECT_EQ(v.m_aParms[1].atomType, 1);  // the type its atom names
    EXPECT_EQ(v.m_aParms[1].attachedTo, -1);
    ASSERT_EQ(v.m_aTherms.GetSize(), 1);
    EXPECT_EQ(v.m_aTherms[0].parm, 1);
    EXPECT_FLOAT_EQ(v.m_aTherms[0].esds[5], 0.11f);
    ASSERT_EQ(v.m_aConns.GetSize(), 1);
    EXPECT_EQ(v.m_aConns[0].second.parmIndex, 1);
    EXPECT_EQ(v.m_aConns[0].second.translation[0], 1);
    EXPECT_EQ(v.m_aConns[0].value, Unset);
    EXPECT_EQ(v.m_aConns[0].extra[0], 7);
    EXPECT_EQ(v.m_aConns[0].extra[1], 8);
    EXPECT_EQ(v.m_aConns[0].extra[2], 0);
}

TEST(OldBinaryReader, SecondSectionBuildsThePicture)
{
    TempFolder temp;
    CVezavoder v(FormatOldBinary, FormatContainer, "", "");
    ASSERT_EQ(ReadOld(v, OldFile({Block(Sample(false))})), 1);
    ASSERT_EQ(v.m_aAtomTypes.GetSize(), 2);
    EXPECT_EQ(v.m_aAtomTypes[1].Element, 17);
    EXPECT_EQ(v.m_aAtomTypes[1].ComponentCount, 0);
    EXPECT_FLOAT_EQ(v.m_aAtomTypes[1].EffectiveRadius, 1.81f);
    // A type's sizes are not in the type record itself but in a design record that it names by
    // index.
    const AtomDesignRecord& typeDesign = v.m_aAtomDesigns[v.m_aAtomTypes[1].DesignIndex];
    EXPECT_FLOAT_EQ(typeDesign.FloatAt(0), 0.6f);
    EXPECT_FLOAT_EQ(typeDesign.FloatAt(4), 0.4f);
    ASSERT_EQ(v.m_aBondTypes.GetSize(), 3);
    EXPECT_EQ(v.m_aBondTypes[1].first, 0);
    EXPECT_EQ(v.m_aBondTypes[1].second, 1);
    EXPECT_EQ(v.m_aBondTypes[1].flag, 1);
    EXPECT_EQ(v.m_aBondTypes[2].flag, 0);
    EXPECT_FLOAT_EQ(v.m_aBondTypes[2].maximum, 5.0f);

    ASSERT_EQ(v.m_aAtoms.GetSize(), 2);
    EXPECT_EQ(v.m_aAtoms[0].flags, 0x80);
    EXPECT_EQ(v.m_aAtoms[1].flags, 0);
    EXPECT_EQ(v.m_aAtoms[1].code.parmIndex, 1);
    EXPECT_EQ(v.m_aAtoms[1].code.translation[0], 1);
    EXPECT_EQ(v.m_aAtoms[1].code.Operator(), 1);
    // Without extension the design values are the atom type's, unscaled.
    const AtomDesignRecord& atomDesign = v.m_aAtomDesigns[v.m_aAtoms[1].DesignIndex];
    EXPECT_FLOAT_EQ(atomDesign.FloatAt(0), 0.6f);
    EXPECT_EQ(v.m_aAtomDesigns[v.m_aAtoms[0].DesignIndex].Int32At(8), 0x123456);
    ASSERT_EQ(v.m_aBonds.GetSize(), 1);
    EXPECT_EQ(v.m_aBonds[0].second, 1);
    EXPECT_EQ(v.m_aBonds[0].value, 3);
    EXPECT_EQ(v.m_aBonds[0].displayFlag, 0x80);
    EXPECT_EQ(v.m_aBonds[0].links[1], -1);
    EXPECT_FLOAT_EQ(v.m_aBondDesigns[v.m_aBonds[0].DesignIndex].FloatAt(0), 0.25f);

    ASSERT_EQ(v.m_aAtomLabels.GetSize(), 1);
    EXPECT_EQ(v.m_aAtoms[0].LabelIndex, 0);
    EXPECT_EQ(v.m_aAtoms[1].LabelIndex, -1);
    const auto& atomLabel = v.m_aAtomLabels[0].head;
    EXPECT_EQ(atomLabel.Int32At(20), 0x123456);  // its atom's colour
    EXPECT_FLOAT_EQ(atomLabel.FloatAt(8), -0.2f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(atomLabel.bytes + 24)), "Arial");
    EXPECT_EQ(atomLabel.Int32At(56), FontFlagBold | FontFlagItalic);
    const auto& bondLabel = v.m_aBondLabels[0].head;
    EXPECT_EQ(v.m_aBonds[0].LabelIndex, 0);
    EXPECT_EQ(bondLabel.Int32At(20), 0x00FF00);  // the block's bond-label colour
    EXPECT_EQ(bondLabel.Int32At(56), FontFlagSymbol);
    EXPECT_EQ(bondLabel.Word16At(60), 3);

    ASSERT_EQ(v.m_aUserTexts.GetSize(), 1);
    EXPECT_EQ(std::string(v.m_aUserTexts[0].text.begin(), v.m_aUserTexts[0].text.end()), "Hello");
    EXPECT_EQ(v.m_aUserTexts[0].head.Int32At(8), 300);
    EXPECT_EQ(v.m_aUserTexts[0].head.Int32At(16), -14);
    EXPECT_EQ(v.m_aUserTexts[0].head.Int32At(12), 0x0000FF);

    ASSERT_EQ(v.m_listPolyhedra.GetSize(), 1);
    const PolyhedronRecord& polyhedron = v.m_listPolyhedra[0];
    EXPECT_EQ(polyhedron.head.bytes[8], 3);
    EXPECT_EQ(polyhedron.head.bytes[10], 0);  // style 11
    EXPECT_FLOAT_EQ(polyhedron.head.FloatAt(18), 0.5f);
    EXPECT_EQ(polyhedron.head.Int32At(22), 0x112233);
    EXPECT_FLOAT_EQ(polyhedron.head.FloatAt(82), 1.0f);
    EXPECT_EQ(polyhedron.head.bytes[86], 128);
    ASSERT_EQ(polyhedron.faces.size(), 2u);
    EXPECT_EQ(polyhedron.faces[1][27], 16 + 27);
    // The converter's face record is longer than the 28 bytes in the file, and what lies beyond
    // them must be zero.
    EXPECT_EQ(polyhedron.faces[1][28], 0);

    // The display block at the offsets of the display record.
    const DisplayDataBlock& d = v.m_displayData;
    EXPECT_EQ(d.bytes[0], 0);
    EXPECT_EQ(d.bytes[104], BYTE(96 * 3));
    EXPECT_EQ(d.bytes[152], BYTE(150 * 3));
    EXPECT_EQ(d.bytes[148], BYTE(462 * 3));
    EXPECT_EQ(d.bytes[440], BYTE(438 * 3));
    // A single byte of the file widens to a 16-bit field here: 136 * 3 = 408, which is 152 as a
    // byte, with nothing in the upper half.
    EXPECT_EQ(d.Word16At(470), BYTE(136 * 3));
    EXPECT_EQ(d.bytes[465], BYTE(140 * 3));
    for (auto [at, set] : {std::pair{480, 1}, std::pair{481, 0}, std::pair{488, 1}, std::pair{485, 0},
                           std::pair{486, 1}, std::pair{487, 1}})
        EXPECT_EQ(d.bytes[at], set) << at;
    EXPECT_FLOAT_EQ(d.FloatAt(92), 2.0f);  // kept without extension
    // No extension: the overlays keep their defaults.
    LegendBlock legend;
    SetDefaultLegend(legend);
    EXPECT_TRUE(v.m_legend == legend);
}

TEST(OldBinaryReader, ExtensionMarksAtomsAndSetsTheOverlays)
{
    TempFolder temp;
    CVezavoder v(FormatOldBinary, FormatContainer, "", "");
    ASSERT_EQ(ReadOld(v, OldFile({Block(Sample(true))})), 1);
    // Atom 0 had its flag already and gains the mark 0x04 from the second list. Atom 1 had none
    // and gets 0x80 from the first list, so the two lists set different bits.
    EXPECT_EQ(v.m_aAtoms[0].flags, 0x80 | 0x04);
    EXPECT_EQ(v.m_aAtoms[1].flags, 0x80);
    const AtomDesignRecord& design = v.m_aAtomDesigns[v.m_aAtoms[1].DesignIndex];
    EXPECT_FLOAT_EQ(design.FloatAt(0), 0.6f * 2.0f);  // scaled by the display factor
    EXPECT_FLOAT_EQ(design.FloatAt(20), 2.5f);
    // The factor 2 has moved into the atom sizes, 0.6 * 2 = 1.2, so the block must now hold 1 or
    // it would count twice.
    EXPECT_FLOAT_EQ(v.m_displayData.FloatAt(92), 1.0f);
    EXPECT_FLOAT_EQ(v.m_aBondDesigns[v.m_aBonds[0].DesignIndex].FloatAt(12), 0.2f);  // display flag set
    EXPECT_FLOAT_EQ(v.m_displayData.FloatAt(96), 60.0f);
    EXPECT_FLOAT_EQ(v.m_displayData.FloatAt(144), 3.0f);
    EXPECT_EQ(v.m_displayData.bytes[489], 1);
    EXPECT_EQ(v.m_displayData.Word16At(476), 5);
    EXPECT_EQ(v.m_displayData.Word16At(474), 9);
    EXPECT_FLOAT_EQ(v.m_displayData.FloatAt(124), 0.25f);
    EXPECT_EQ(v.m_coordSystem.Word16At(0), 1 | 0x80);
    EXPECT_EQ(v.m_coordSystem.Word16At(2), 1);
    EXPECT_FLOAT_EQ(v.m_coordSystem.FloatAt(12), 2.0f);
    EXPECT_EQ(v.m_coordSystem.Int32At(24), -1);
    EXPECT_EQ(v.m_coordSystem.Int32At(60), FontFlagItalic);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.m_coordSystem.bytes + 28)), "Times");
    EXPECT_EQ(v.m_legend.Word16At(0), 0);  // a negative corner value, made positive
    EXPECT_FLOAT_EQ(v.m_legend.FloatAt(12), 0.75f);
    EXPECT_EQ(v.m_legend.Word16At(2), 0);
    EXPECT_FLOAT_EQ(v.m_legend.FloatAt(20), 0.01f);
    EXPECT_EQ(v.m_legend.Int32At(24), 0x0000FF);
    EXPECT_EQ(v.m_legend.Int32At(60), FontFlagBold);
    const PolyhedronRecord& polyhedron = v.m_listPolyhedra[0];
    EXPECT_EQ(polyhedron.head.Int32At(12), 77);
    EXPECT_EQ(polyhedron.head.Int32At(50), 123);
    EXPECT_FLOAT_EQ(polyhedron.head.FloatAt(54), 4.0f);
}

TEST(OldBinaryReader, WithoutSecondSectionThePictureKeepsItsDefaults)
{
    TempFolder temp;
    OldStructure s = Sample(false);
    s.second.clear();
    CVezavoder v(FormatOldBinary, FormatContainer, "", "");
    ASSERT_EQ(ReadOld(v, OldFile({Block(s)})), 1);
    // A sum of sizes can be 0 only if each list is empty, so one check covers all six.
    EXPECT_EQ(v.m_aAtomTypes.GetSize() + v.m_aAtoms.GetSize() + v.m_aBonds.GetSize() + v.m_aAtomLabels.GetSize() +
                  v.m_aAtomDesigns.GetSize() + v.m_listPolyhedra.GetSize(),
              0);
    // A newly built converter supplies the defaults, so the test does not repeat their values.
    CVezavoder reset(FormatOldBinary, FormatContainer, "", "");
    EXPECT_TRUE(v.m_displayData == reset.m_displayData);
    EXPECT_TRUE(v.m_legend == reset.m_legend);
    EXPECT_TRUE(v.m_coordSystem == reset.m_coordSystem);
}

TEST(OldBinaryReader, TheTableNamesEachStructure)
{
    TempFolder temp;
    OldStructure second = Sample(false);
    // Writes all eight characters of the field: the two zeros replace the G and H that the
    // sample's code would leave behind "SECOND".
    SetText(second.head, 18, std::string("SECOND\0\0", 8));
    CVezavoder v(FormatOldBinary, FormatContainer, "", "");
    const Bytes file = OldFile({Block(Sample(true)), Block(second)});
    ASSERT_EQ(ReadOld(v, file, 1), 1);
    EXPECT_STREQ(v.m_szRefCode, "SECOND");
    // Two structures have the indices 0 and 1, so 2 lies one past the table.
    EXPECT_EQ(ReadOld(v, file, 2), ConvertReadError);
}

// Every cut of the block short of its end, and every count, offset and index pushed past its
// list, the block or the file, is a read error.
TEST(OldBinaryReader, DamagedFilesAreReadErrors)
{
    TempFolder temp;
    const Bytes block = Block(Sample(true));
    // A step of 7 cuts every record kind at several of its fields.
    for (size_t length = 0; length < block.size(); length += 7) {
        // The file is put together by hand so that the table stays valid for every cut: it sits
        // right behind the shortened block, its position goes into the head at 30, and its one
        // entry names the block at 34.
        Bytes cut = FileHead(1, 0);
        cut.insert(cut.end(), block.begin(), block.begin() + std::ptrdiff_t(length));
        const size_t table = cut.size();
        Set32(cut, 30, std::int64_t(table));
        Put32(cut, 34);
        // The table's four bytes count as file: cut the block's sections where the table begins.
        CVezavoder v(FormatOldBinary, FormatContainer, "", "");
        const int result = ReadOld(v, cut);
        // A block short by four bytes or fewer could be completed by the table's own bytes, so
        // those cuts are only run, not judged.
        if (length + 4 < block.size())
            EXPECT_EQ(result, ConvertReadError) << length;
    }

    // Adds up the first section of the sample: head 304, texts 17, one operator 48, two sites of
    // 58, one anisotropic record 50 and one link 14, which makes 549.
    const size_t first = 304 + 17 + 48 + 2 * 58 + 50 + 14;  // the second section
    // The layout constants give the place where the records of that name end. The extension thus
    // begins at Display, and the atoms begin at Reserved.
    const size_t ext = first + Display;
    // One changed field: its offset from the start of the block, its width of 1, 2 or 4 bytes, and
    // the value to store there.
    struct Damage {
        const char* what;
        size_t at;
        int bytes;
        std::int64_t value;
    };
    // Many values lie just one past what is allowed, to catch a comparison that is off by one.
    // With two sites or atoms the index 2 is the first bad one; a text area of 15 cuts "remark"
    // before its zero; polyhedron data of 37 is a byte short of one head.
    const Damage damages[] = {
        {"193 operators", 266, 2, 193},
        {"operators past the file", 266, 2, 5000},
        {"operator offset past the file", 268, 4, 0x7FFFFFF0},
        {"operators without offset", 268, 4, -1},
        {"sites past the file", 278, 2, 60000},
        {"site offset negative", 280, 4, -7},
        {"anisotropic record of no site", 304 + 17 + 48 + 2 * 58, 2, 2},
        {"link to no site", 304 + 17 + 48 + 2 * 58 + 50 + 6, 2, 9},
        {"text area past the file", 62, 2, 65535},
        {"text offset outside the area", 68 + 4, 4, 17},
        {"text offset negative", 68 + 8, 4, -2},
        {"text without its end", 62, 2, 15},
        {"second section past the file", 296, 4, 0x7FFF0000},
        {"extension past the file", 300, 4, 0x7FFF0000},
        {"bond types no triangle", first + 2, 2, 2},
        {"atoms past the file", first + 6, 2, 900},
        {"user texts past the file", first + 14, 2, 900},
        {"atom of no site", first + Reserved, 2, 2},
        {"atom below the markers", first + Reserved, 2, -2},
        {"atom type index beyond the types", first + Reserved + 12 + 11, 1, 2},
        {"bond to no atom", first + Atoms + 2, 2, 2},
        {"atom label of no atom", first + Bonds, 2, 2},
        {"bond label of no bond", first + AtomLabels, 2, 1},
        {"user text longer than the file", first + BondLabels + 4, 2, 60000},
        {"vertices beyond the polyhedron data", first + UserTexts + 36, 2, 3},
        {"polyhedron data too short", first + 18, 4, 37},
        {"flagged atoms beyond the atoms", ext + 180, 2, 2},
        {"marked atoms past the file", ext + 2, 2, 4000},
    };
    const Bytes good = OldFile({block});
    for (const Damage& damage : damages) {
        // Starts again from the undamaged file, so each error has a single cause.
        Bytes file = good;
        // The block follows the 34-byte file head.
        const size_t at = 34 + damage.at;
        if (damage.bytes == 1)
            file[at] = BYTE(damage.value);
        else if (damage.bytes == 2)
            Set16(file, at, int(damage.value));
        else
            Set32(file, at, damage.value);
        CVezavoder v(FormatOldBinary, FormatContainer, "", "");
        EXPECT_EQ(ReadOld(v, file), ConvertReadError) << damage.what;
    }
    // The same file without damage must still read, otherwise the errors above would prove
    // nothing.
    CVezavoder v(FormatOldBinary, FormatContainer, "", "");
    EXPECT_EQ(ReadOld(v, good), 1);
}

// Writes the structure as block 0 of a file whose head the test does not need: the block's bytes.
Bytes WriteOld(CVezavoder& v, int* result = nullptr)
{
    EXPECT_TRUE(v.m_fileOut.Open("output.vs1", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    const int written = v.WriteOldBinary(0);
    // Closed before the bytes are read back, so that everything written is in the file.
    v.m_fileOut.Close();
    // A caller who passes a pointer judges the result itself, as the refusal test does; for the
    // others anything but 1 is a failure.
    if (result)
        *result = written;
    else
        EXPECT_EQ(written, 1);
    return convertfiles::ReadBytes("output.vs1");
}

tagPARM OldSite(int element, const char* label)
{
    tagPARM parm;
    InitParm(parm);
    parm.element = BYTE(element);
    // After a label shorter than the field strncpy fills the rest with zeros, so no old bytes
    // reach the written file.
    std::strncpy(parm.label, label, sizeof parm.label);
    return parm;
}

// Two sites, one of them with an eight-character label, an atom type, two atoms (one flagged,
// one labelled), a bond, a user text and a polyhedron with one vertex.
void FillPicture(CVezavoder& v)
{
    v.m_aParms.Add(OldSite(11, "Na1"));
    v.m_aParms.Add(OldSite(17, "Chlorine"));
    v.m_aParms[1].atomType = 0;
    v.m_aTherms.Add(tagTHERM{1, {0.01f, 0.02f, 0.03f, 0, 0, 0}, {Unset, Unset, Unset, Unset, Unset, Unset}});
    AtomDesignRecord design{};
    design.SetInt32At(8, 0x0000FF);
    design.SetInt32At(12, 0);
    design.SetInt32At(16, 0);
    design.bytes[28] = design.bytes[30] = design.bytes[31] = 1;
    design.SetFloatAt(0, 0.5f);
    v.m_aAtomDesigns.Add(design);
    // The records here are filled by position, so a member added or moved in one of these types
    // changes what the values mean.
    v.m_aAtomTypes.Add(tagATOMTYPE{11, 0, {}, {}, {}, 1.0f, 1.02f, 0, 0});
    SymmetryCode code;
    // The flags 0x84 combine the flag 0x80 with the mark 0x04; the label index -1 means no label.
    // The second atom reuses the code with site 1 and names label 0.
    v.m_aAtoms.Add(tagATOM{code, 0, -1, 0, 0x84, 0});
    code.parmIndex = 1;
    v.m_aAtoms.Add(tagATOM{code, 0, 0, 0, 0, 0});
    BondDesignRecord bondDesign{};
    bondDesign.SetFloatAt(0, 0.25f);
    v.m_aBondDesigns.Add(bondDesign);
    v.m_aBonds.Add(tagBOND{0, 1, {-1, -1}, 7, 0, 0, -1, 0, 0});
    LabelRecord label{};
    label.head.SetInt32At(20, 0x00FF00);
    label.head.SetInt32At(56, FontFlagItalic);
    v.m_aAtomLabels.Add(label);
    UserTextRecord text{};
    text.text = {'h', 'i'};
    v.m_aUserTexts.Add(text);
    PolyhedronRecord polyhedron{};
    polyhedron.faces.resize(1);
    polyhedron.faces[0].fill(5);
    v.m_listPolyhedra.Add(polyhedron);
}

TEST(OldBinaryWriter, BlockLayoutFollowsTheCounts)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatOldBinary, "", "");
    FillPicture(v);
    v.m_strAuthors = "Smith";
    v.m_strWyckoffSequence = "a b";
    v.m_nOperators = 1;
    v.m_aOperators[0][0] = 1;
    const Bytes b = WriteOld(v);
    EXPECT_EQ(Get32(b, 64), 304);
    EXPECT_EQ(Get16(b, 62), 10);
    EXPECT_EQ(Get32(b, 68), 0);
    // The texts sit in the first and last of the 15 slots. "Smith" and its zero take 6 bytes, so
    // the other starts at 6, and the slots between must say absent.
    EXPECT_EQ(Get32(b, 68 + 4 * 14), 6);
    for (int i = 1; i < 14; ++i)
        EXPECT_EQ(Get32(b, 68 + 4 * i), -1) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 304, 10), std::string("Smith\0a b\0", 10));
    EXPECT_EQ(Get16(b, 266), 1);
    EXPECT_EQ(Get32(b, 268), 314);
    EXPECT_EQ(Get16(b, 272), 0);
    // A list without entries is written as count 0 with offset -1, and the links further down
    // follow the same rule.
    EXPECT_EQ(Get32(b, 274), -1);
    EXPECT_EQ(Get16(b, 278), 2);
    EXPECT_EQ(Get32(b, 280), 314 + 48);
    EXPECT_EQ(Get16(b, 284), 1);
    EXPECT_EQ(Get32(b, 286), 314 + 48 + 2 * 58);
    EXPECT_EQ(Get16(b, 290), 0);
    EXPECT_EQ(Get32(b, 292), -1);
    // The parts follow each other in fixed order: 314 + 48 for the operator, + 116 for two sites,
    // + 50 for the anisotropic record, which puts the second section at 528.
    const size_t second = 314 + 48 + 2 * 58 + 50;
    EXPECT_EQ(Get32(b, 296), std::int32_t(second));
    EXPECT_EQ(Get32(b, 300), 0);
    // The eight-character label keeps its first seven.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 362 + 58 + 2), "Chlorin");
    EXPECT_EQ(Get16(b, second - 50), 1);  // the anisotropic record's site

    const size_t s = second;
    // No bond types: no triangle.
    for (auto [at, count] : {std::pair{0, 1}, std::pair{2, 0}, std::pair{4, 0}, std::pair{6, 2}, std::pair{8, 1},
                             std::pair{10, 1}, std::pair{12, 0}, std::pair{14, 1}, std::pair{16, 1}})
        EXPECT_EQ(Get16(b, s + at), count) << at;
    EXPECT_EQ(Get32(b, s + 18), 38 + 28);
    // Without bond types the atoms follow the atom types directly, so both names give the same
    // offset. The text takes 82 bytes, its head of 80 and "hi".
    const size_t types = s + 22, bondTypes = types + 24, atoms = bondTypes, bonds = atoms + 24, labels = bonds + 24,
                 texts = labels + 8, polyhedra = texts + 82, display = polyhedra + 38 + 28;
    EXPECT_EQ(b.size(), display + 574);
    EXPECT_FLOAT_EQ(GetFloat(b, types + 6), 0.5f);
    EXPECT_FLOAT_EQ(GetFloat(b, types + 10), 1.02f);
    EXPECT_EQ(b[types + 18], 0xFF);
    EXPECT_EQ(b[types + 21], 0x41);
    EXPECT_EQ(b[atoms + 11], 0x80);  // flagged, type 0; the mark has no place here
    EXPECT_EQ(Get16(b, atoms + 12), 1);
    EXPECT_EQ(b[atoms + 12 + 11], 0);
    // The inverse of the reader's step: 0.25 * 200 = 50.
    EXPECT_EQ(b[bonds + 8], 50);  // 0.25 Angstrom
    EXPECT_EQ(Get16(b, bonds + 18), 7);
    EXPECT_EQ(Get16(b, bonds + 20), 0xFFFF);
    EXPECT_EQ(Get16(b, bonds + 22), 0xFFFF);
    EXPECT_EQ(Get16(b, labels), 1);  // the atom whose label index names it
    EXPECT_EQ(Get16(b, texts + 4), 2);
    EXPECT_EQ(b[texts + 80], 'h');
    EXPECT_EQ(Get16(b, polyhedra + 36), 1);
    EXPECT_EQ(b[polyhedra + 38 + 27], 5);
    EXPECT_EQ(Get32(b, display + 132) & 0x7C40, 0x7C40);
    // The label's font flags say italic but not bold, so the weight has to come out as the normal
    // 400.
    EXPECT_EQ(Get16(b, display + 466 + 8), 400);
    EXPECT_EQ(b[display + 466 + 10], 1);  // italic
    EXPECT_EQ(Get32(b, display + 566), 0x00FF00);
    EXPECT_EQ(Get32(b, display + 570), 0);  // no bond label
}

TEST(OldBinaryWriter, AStructureWithoutTextsHasNoTextArea)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatOldBinary, "", "");
    const Bytes b = WriteOld(v);
    EXPECT_EQ(Get16(b, 62), 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Get32(b, 68 + 4 * i), -1) << i;
    EXPECT_EQ(Get32(b, 296), 304);
    // Even an empty structure has the block head of 304, the section head of 22 and the display
    // block of 574, 900 bytes together.
    EXPECT_EQ(b.size(), 304u + 22 + 574);
}

TEST(OldBinaryWriter, FieldsTooSmallForTheStructureAreRefused)
{
    TempFolder temp;
    struct Case {
        const char* what;
        void (*spoil)(CVezavoder&);
    };
    // Each case breaks one field of a picture that otherwise writes. The text is longer than the
    // 65535 a 16-bit size can hold, 40000 is beyond a signed 16-bit index, and atom type 3 is
    // asked for where there is one type.
    const Case cases[] = {
        {"text area", [](CVezavoder& v) { v.m_strRemarks = v.m_strAuthors = CString('x', 70000); }},
        {"193 operators", [](CVezavoder& v) { v.m_nOperators = 193; }},
        {"atom type index", [](CVezavoder& v) { v.m_aParms[1].atomType = 3; }},
        {"site index", [](CVezavoder& v) { v.m_aAtoms[1].code.parmIndex = 40000; }},
        {"bond atom", [](CVezavoder& v) { v.m_aBonds[0].second = -1; }},
    };
    for (const Case& c : cases) {
        CVezavoder v(FormatContainer, FormatOldBinary, "", "");
        FillPicture(v);
        c.spoil(v);
        int result = 0;
        const Bytes b = WriteOld(v, &result);
        EXPECT_EQ(result, ConvertWriteError) << c.what;
        // The refusal has to come before the first byte is written and before the offset is
        // recorded, so that neither file nor table holds a half-written structure.
        EXPECT_TRUE(b.empty()) << c.what;
        EXPECT_EQ(v.m_aOutputOffsets.GetSize(), 0) << c.what;
    }
}

// Reading, writing and reading again must give the same structure. The sample goes in without its
// extension, because the writer does not write one.
TEST(OldBinaryWriter, WhatItWritesReadsBackTheSame)
{
    TempFolder temp;
    CVezavoder first(FormatOldBinary, FormatContainer, "", "");
    ASSERT_EQ(ReadOld(first, OldFile({Block(Sample(false))})), 1);
    first.m_aConns.RemoveAll();  // the writer writes no links
    const Bytes block = WriteOld(first);
    CVezavoder second(FormatOldBinary, FormatContainer, "", "");
    ASSERT_EQ(ReadOld(second, OldFile({block})), 1);
    vezavodtest::ExpectSameStructure(first, second);
}

}  // namespace

namespace {

int ConvertFile(int from, int to, const std::string& source, const std::string& destination)
{
    // An import expects its container to exist, so an empty file is created first. An export opens
    // its target itself.
    if (to == FormatContainer)
        WriteBytes(destination, {});
    CVezavoder v(from, to, source.c_str(), destination.c_str());
    return to == FormatContainer ? v.ImportFile() : v.ExportFile();
}

// Three structures through the drivers: imported into a container with their picture records,
// exported back to a file of the format with its table, and imported again to the same
// container.
TEST(OldBinaryDrivers, ImportAndExportGoThroughTheTable)
{
    TempFolder temp;
    std::vector<Bytes> blocks;
    // Through a const char* the length of the literal is lost, so each code is padded to the eight
    // bytes that are copied below.
    for (const char* code : {"FIRST\0\0\0", "SECOND\0\0", "THIRD\0\0\0"}) {
        OldStructure s = Sample(false);  // what an extension sets is not written back
        s.links.clear();  // the format's writer keeps no links
        SetText(s.head, 18, std::string(code, 8));
        blocks.push_back(Block(s));
    }
    WriteBytes("source.vs1", OldFile(blocks));
    EXPECT_EQ(RecognizeFileFormat("source.vs1"), FormatOldBinary);
    ASSERT_EQ(ConvertFile(FormatOldBinary, FormatContainer, "source.vs1", "first.vsf"), 3);

    // The container's second record holds the extension's overlays and display settings.
    CVezavoder read(FormatOldBinary, FormatContainer, "", "");
    Bytes withExtension = Block(Sample(true));
    // The reference code is patched straight into the finished block, which works because the
    // block begins with the head and the code is at 18 there.
    SetText(withExtension, 18, std::string("SECOND\0\0", 8));
    blocks[1] = withExtension;
    WriteBytes("extension.vs1", OldFile(blocks));
    ASSERT_EQ(ConvertFile(FormatOldBinary, FormatContainer, "extension.vs1", "extension.vsf"), 3);
    // Reads the same structure directly from the old format, to compare it with the record that
    // went through the container.
    ASSERT_EQ(ReadOld(read, OldFile(blocks), 1), 1);
    CVezavoder record(FormatContainer, FormatOldBinary, "", "");
    ASSERT_TRUE(record.m_fileIn.Open("extension.vsf", CFile::modeRead | CFile::typeBinary));
    ASSERT_EQ(record.CountStructures(), 3);
    ASSERT_EQ(record.ReadStructureRecord(1), 1);
    EXPECT_STREQ(record.m_szRefCode, "SECOND");
    EXPECT_TRUE(record.m_legend == read.m_legend);
    EXPECT_TRUE(record.m_coordSystem == read.m_coordSystem);
    EXPECT_TRUE(record.m_displayData == read.m_displayData);
    CVezavoder reset(FormatOldBinary, FormatContainer, "", "");
    // Makes the comparisons above count: if the legend were still the default, both sides could
    // agree without the extension ever being read.
    EXPECT_FALSE(record.m_legend == reset.m_legend);
    record.m_fileIn.Close();

    ASSERT_EQ(ConvertFile(FormatContainer, FormatOldBinary, "first.vsf", "exported.vs1"), 3);
    const Bytes exported = convertfiles::ReadBytes("exported.vs1");
    ASSERT_GE(exported.size(), 34u + 12);
    EXPECT_EQ(Get16(exported, 24), 256);
    EXPECT_EQ(Get16(exported, 28), 3);
    const std::int32_t table = Get32(exported, 30);
    // The table is the last thing in the file, three offsets of four bytes, and its first entry
    // points right behind the 34-byte head.
    EXPECT_EQ(size_t(table) + 12, exported.size());
    EXPECT_EQ(Get32(exported, size_t(table)), 34);
    EXPECT_EQ(RecognizeFileFormat("exported.vs1"), FormatOldBinary);
    ASSERT_EQ(ConvertFile(FormatOldBinary, FormatContainer, "exported.vs1", "second.vsf"), 3);
    for (int i = 0; i < 3; ++i) {
        CVezavoder before(FormatContainer, FormatOldBinary, "", ""), after(FormatContainer, FormatOldBinary, "", "");
        for (auto [v, path] : {std::pair{&before, "first.vsf"}, std::pair{&after, "second.vsf"}}) {
            ASSERT_TRUE(v->m_fileIn.Open(path, CFile::modeRead | CFile::typeBinary));
            ASSERT_EQ(v->CountStructures(), 3);
            ASSERT_EQ(v->ReadStructureRecord(i), 1);
        }
        // Compares what the two containers hold, not the old files, so the round trip is judged on
        // records that were written and read the same way.
        vezavodtest::ExpectSameStructure(before, after, vezavodtest::Compare::AfterRecord);
    }
    EXPECT_TRUE(temp.IsEmpty());
}

// The fuzz seed beside the tests: three structures, the second with the extension.
TEST(OldBinaryDrivers, TheSeedFileImports)
{
    TempFolder temp;
    const std::string seed = TestData("picture.vs1").string();
    EXPECT_EQ(RecognizeFileFormat(seed.c_str()), FormatOldBinary);
    ASSERT_EQ(ConvertFile(FormatOldBinary, FormatContainer, seed, "seed.vsf"), 3);
    CVezavoder v(FormatContainer, FormatOldBinary, "", "");
    ASSERT_TRUE(v.m_fileIn.Open("seed.vsf", CFile::modeRead | CFile::typeBinary));
    ASSERT_EQ(v.CountStructures(), 3);
    ASSERT_EQ(v.ReadStructureRecord(1), 1);
    EXPECT_STREQ(v.m_szRefCode, "SECOND");
    EXPECT_EQ(v.m_aAtoms.GetSize(), 2);
    EXPECT_EQ(v.m_listPolyhedra.GetSize(), 1);
}

TEST(OldBinaryDrivers, TheVersionTellsTheFormats)
{
    TempFolder temp;
    // The version number at offset 24 alone decides: 511 is still the old format and 512 already
    // the container, with the rest of the file unchanged.
    for (auto [version, format] :
         {std::pair{1, FormatOldBinary}, std::pair{511, FormatOldBinary}, std::pair{512, FormatContainer}}) {
        Bytes file = OldFile({Block(Sample(false))});
        Set16(file, 24, version);
        WriteBytes("versioned.vs1", file);
        EXPECT_EQ(RecognizeFileFormat("versioned.vs1"), format) << version;
    }
}

// A structure the writer refuses stops the export with -21.
TEST(OldBinaryDrivers, ARefusedStructureStopsTheExport)
{
    TempFolder temp;
    CVezavoder w(FormatXyz, FormatContainer, "", "");
    // Each text would fit on its own, but the two need about 80000 bytes, more than the 65535 the
    // size field can express.
    w.m_strPublTitle = w.m_strAuthors = CString('x', 40000);  // together past the 16-bit text area
    ASSERT_TRUE(w.m_fileOut.Open("many.vsf", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    CArchive ar(&w.m_fileOut, CArchive::store);
    WriteContainerHead(ar, 1, -1);
    w.WriteRecordStream(ar);
    // The archive is closed before the file, because closing it writes out what it still holds in
    // its buffer.
    ar.Close();
    w.m_fileOut.Close();
    EXPECT_EQ(ConvertFile(FormatContainer, FormatOldBinary, "many.vsf", "out.vs1"), ConvertWriteError);
}

}  // namespace
