/*
 * Checks what the readers of CRYSTMET, LPF and IDF exports leave in a CVezavoder for each entry.
 * An object that has counted the structures holds the offsets at which the entries start, and
 * reading one entry depends on them, so each test counts first and reads afterwards. The reader
 * tests look at the fields straight after reading, when a space group may still be only a number
 * or a symbol. The last test sends the same fixtures through Convert and finds the group codes
 * settled in the container.
 */
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "conversionrun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace convertfiles;
using namespace conversionrun;

namespace {

// Every entry of the fixture as its reader leaves it, before the space group is settled.
std::vector<std::unique_ptr<CVezavoder>> ReadEntries(int format, const std::string& name)
{
    // One object counts, and then every entry is read by an object of its own, so no field of one
    // entry can show up in the next. A failed open or read is reported with EXPECT and the entry
    // is kept all the same, since the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    std::vector<std::unique_ptr<CVezavoder>> entries;
    CVezavoder counter(format, FormatContainer, Fixture(name).c_str(), "");
    EXPECT_TRUE(counter.m_fileIn.Open(Fixture(name).c_str(), CFile::modeRead | CFile::typeBinary));
    const int count = counter.CountStructures();
    for (int i = 0; i < count; ++i) {
        auto v = std::make_unique<CVezavoder>(format, FormatContainer, Fixture(name).c_str(), "");
        EXPECT_TRUE(v->m_fileIn.Open(Fixture(name).c_str(), CFile::modeRead | CFile::typeBinary));
        // The new object has not counted the structures itself, so it takes over the offsets the
        // counter found; the index passed to ReadStructure refers to them.
        v->m_aStructureOffsets.Copy(counter.m_aStructureOffsets);
        EXPECT_EQ(v->ReadStructure(i), 1) << name << " " << i;
        entries.push_back(std::move(v));
    }
    return entries;
}

// Three entries that differ in how much of the cell is given, which shows what the reader fills in
// from the crystal system and what it leaves Unset.
TEST(CrystmetReader, ReadsRecordsAtomsAndDisplacements)
{
    auto entries = ReadEntries(FormatCrystmet, "entries.crystmet");
    ASSERT_EQ(entries.size(), 3u);  // "?ABC" starts none
    CVezavoder& cu = *entries[0];
    EXPECT_EQ(cu.m_nDatabase, 2);
    EXPECT_STREQ(cu.m_szRefCode, "123456");
    EXPECT_EQ(std::string(cu.m_strFormulaStructural), "Cu");
    EXPECT_EQ(std::string(cu.m_strStructureType), "Cu");
    EXPECT_EQ(std::string(cu.m_strPearsonSymbol), "cF4");
    EXPECT_EQ(std::string(cu.m_strMineralName), "Copper");
    EXPECT_EQ(std::string(cu.m_strAuthors), "Smith J.");
    EXPECT_STREQ(cu.m_szCoden, "ACCRA");
    EXPECT_STREQ(cu.m_szYear, "1990");
    EXPECT_STREQ(cu.m_szVolume, "46");
    EXPECT_STREQ(cu.m_szFirstPage, "100");
    EXPECT_STREQ(cu.m_szLastPage, "110");
    // alpha= before a= does not give a; cubic fills b, c and the angles.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(cu.m_cell[k], 3.615f) << k;
        // m_cell holds the lengths in 0 to 2, the angles in 3 to 5 and the uncertainties of both
        // in the same order six places further on. Lengths filled from a take over its
        // uncertainty; angles fixed by the system get the uncertainty 0, not Unset.
        EXPECT_FLOAT_EQ(cu.m_cell[6 + k], 0.001f) << k;
        EXPECT_EQ(cu.m_cell[3 + k], 90) << k;
        EXPECT_EQ(cu.m_cell[9 + k], 0) << k;
    }
    // Number and symbol are all the reader gives here; the code 22500 of this same entry appears
    // only after the import through Convert, in the last test.
    EXPECT_EQ(cu.m_nSpaceGroupNumber, 225);
    EXPECT_EQ(std::string(cu.m_strHmSymbol), "Fm-3m");
    EXPECT_EQ(cu.m_crystalData.Z, 4);
    EXPECT_FLOAT_EQ(cu.m_crystalData.measuredDensity, 8.93f);
    EXPECT_FLOAT_EQ(cu.m_crystalData.density, 8.96f);
    EXPECT_FLOAT_EQ(cu.m_crystalData.rAll, 0.045f);
    // Records without a field of their own are kept as remarks, each with its keyword and a line
    // end, in the order of the file.
    EXPECT_EQ(std::string(cu.m_strPublComment),
              "#Stability stable below 1357 K\n#Remark first remark\n#Sdata rfac=0.045 n=100\n#Bond not read\n");
    // The name is made of values checked above: formula, structure type, Pearson symbol and space
    // group number, joined by commas.
    EXPECT_EQ(std::string(cu.m_strNameCommon), "Cu,Cu,cF4,225");
    ASSERT_EQ(cu.m_aParms.GetSize(), 1);
    EXPECT_EQ(cu.m_aParms[0].element, 29);
    EXPECT_EQ(cu.m_aParms[0].multiplicity, 4);
    EXPECT_EQ(cu.m_aParms[0].wyckoff, 'a');
    EXPECT_EQ(cu.m_aParms[0].occupancy, 1);
    EXPECT_EQ(cu.m_aParms[0].displacementKind, 5);
    EXPECT_FLOAT_EQ(cu.m_aParms[0].isotropic, 0.55f);

    CVezavoder& mg = *entries[1];
    EXPECT_FLOAT_EQ(mg.m_cell[1], 3.209f);  // hexagonal with gamma 120: b = a
    EXPECT_EQ(mg.m_cell[3], 90);
    EXPECT_EQ(mg.m_cell[4], 90);
    ASSERT_EQ(mg.m_aParms.GetSize(), 2);
    EXPECT_FLOAT_EQ(mg.m_aParms[0].x, 1.0f / 3);
    EXPECT_FLOAT_EQ(mg.m_aParms[0].z, 0.25f);
    // A site can stand in the list without coordinates or occupancy; both are then Unset and not
    // 0, which would be a real position.
    EXPECT_EQ(mg.m_aParms[1].x, Unset);
    EXPECT_EQ(mg.m_aParms[1].occupancy, Unset);
    // "ib" in lower case changes nothing; "U" appends a displacement record.
    EXPECT_EQ(mg.m_aParms[0].displacementKind, 1);
    ASSERT_EQ(mg.m_aTherms.GetSize(), 1);
    EXPECT_FLOAT_EQ(mg.m_aTherms[0].values[3], 0.005f);
    EXPECT_EQ(mg.m_aTherms[0].esds[0], Unset);

    // Hexagonal without angles: beta and gamma 90, alpha unset, c = b; the file ends without End.
    CVezavoder& fe = *entries[2];
    EXPECT_EQ(fe.m_cell[3], Unset);
    EXPECT_EQ(fe.m_cell[4], 90);
    EXPECT_FLOAT_EQ(fe.m_cell[2], 2.87f);
    ASSERT_EQ(fe.m_aParms.GetSize(), 1);
    EXPECT_STREQ(fe.m_aParms[0].label, "Fe1_lon");
    EXPECT_EQ(fe.m_aParms[0].displacementKind, 4);  // the Tfac label agrees in its first 7 characters
}

// Entries that name their group by code and by symbol. A code is a hundred times the group number
// plus the setting, so 22500 is group 225 in setting 0 and 22701 is group 227 in setting 1.
TEST(LpfReader, ReadsSentryEntries)
{
    auto entries = ReadEntries(FormatLpf, "entries.lpf");
    ASSERT_EQ(entries.size(), 3u);  // "sentryX" without a number starts none
    CVezavoder& si = *entries[0];
    EXPECT_EQ(si.m_nDatabase, 5);
    EXPECT_STREQ(si.m_szRefCode, "1001");
    EXPECT_EQ(si.m_nSpaceGroupCode, 22500);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(si.m_cell[k], 5.431f);
        EXPECT_EQ(si.m_cell[3 + k], 90);
    }
    ASSERT_EQ(si.m_aParms.GetSize(), 2);
    EXPECT_EQ(si.m_aParms[0].element, 14);
    // An eighth is exact in binary, so EXPECT_EQ holds; values such as 5.431 or 2/3 need the
    // comparison with a tolerance.
    EXPECT_EQ(si.m_aParms[0].x, 0.125f);
    EXPECT_EQ(si.m_aParms[0].multiplicity, 8);
    EXPECT_EQ(si.m_aParms[0].wyckoff, 'a');
    EXPECT_EQ(si.m_aParms[0].occupancy, 1);
    EXPECT_STREQ(si.m_aParms[1].label, "M1");
    // The element is 26 although the label is M1, so the label cannot be its source.
    EXPECT_EQ(si.m_aParms[1].element, 26);
    EXPECT_EQ(si.m_aParms[1].occupancy, Unset);

    CVezavoder& mg = *entries[1];
    EXPECT_EQ(std::string(mg.m_strHmSymbol), "P63/mmc");
    EXPECT_EQ(mg.m_nSpaceGroupNumber, 194);
    EXPECT_FLOAT_EQ(mg.m_cell[2], 5.211f);
    // Unlike the hexagonal CRYSTMET entries, this one keeps alpha Unset: nothing is filled in from
    // the group P63/mmc.
    EXPECT_EQ(mg.m_cell[3], Unset);
    EXPECT_FLOAT_EQ(mg.m_aParms[0].y, 2.0f / 3);

    EXPECT_EQ(entries[2]->m_nSpaceGroupCode, 22701);
}

TEST(IdfReader, ReadsPhasesApart)
{
    auto entries = ReadEntries(FormatIdf, "entries.idf");
    ASSERT_EQ(entries.size(), 2u);
    CVezavoder& si = *entries[0];
    EXPECT_EQ(std::string(si.m_strTitle), "Silicon");
    EXPECT_EQ(si.m_nDatabase, 1);
    EXPECT_STREQ(si.m_szRefCode, "12345");
    EXPECT_TRUE(si.m_dateCreated == (VezavodDate{2010, 12, 11}));
    EXPECT_EQ(std::string(si.m_strFormulaSum), "Si8");
    EXPECT_STREQ(si.m_szCoden, "PRVBAQX");
    EXPECT_STREQ(si.m_szYear, "2003");
    EXPECT_EQ(si.m_nSpaceGroupCode, 22701);
    EXPECT_FLOAT_EQ(si.m_cell[0], 5.431f);
    EXPECT_FLOAT_EQ(si.m_cell[6], 0.002f);
    EXPECT_FLOAT_EQ(si.m_cell[1], 5.431f);
    // b has the same length as a, yet only a has an uncertainty.
    EXPECT_EQ(si.m_cell[7], Unset);
    ASSERT_EQ(si.m_aParms.GetSize(), 2);
    const tagPARM& first = si.m_aParms[0];
    const tagPARM& second = si.m_aParms[1];
    EXPECT_STREQ(first.label, "Si1");
    EXPECT_EQ(second.element, 14);
    EXPECT_FLOAT_EQ(first.x, 0.125f);
    EXPECT_FLOAT_EQ(first.sx, 0.001f);
    EXPECT_FLOAT_EQ(second.x, 0.5f);
    EXPECT_EQ(second.sx, Unset);
    EXPECT_FLOAT_EQ(first.z, 0.125f);
    EXPECT_EQ(second.z, Unset);  // the list ran out
    EXPECT_EQ(first.displacementKind, 2);
    EXPECT_FLOAT_EQ(first.isotropic, 0.5f);
    // Kind 0 goes with an Unset isotropic value: the site has no displacement at all, which
    // differs from a displacement of zero.
    EXPECT_EQ(second.displacementKind, 0);
    EXPECT_EQ(second.isotropic, Unset);
    EXPECT_EQ(first.occupancy, 1);
    EXPECT_EQ(first.occupancyEsd, 0);
    EXPECT_FLOAT_EQ(second.occupancy, 0.5f);
    EXPECT_EQ(first.wyckoff, 'a');
    EXPECT_EQ(second.multiplicity, 8);
    // [B11] 0 leaves the second site without a record; its [B22] is passed over.
    ASSERT_EQ(si.m_aTherms.GetSize(), 1);
    // parm is the index of the site in m_aParms, counted from 0, so this record belongs to Si1.
    EXPECT_EQ(si.m_aTherms[0].parm, 0);
    EXPECT_FLOAT_EQ(si.m_aTherms[0].values[1], 0.3f);
    EXPECT_EQ(si.m_aTherms[0].values[2], Unset);

    CVezavoder& second_phase = *entries[1];
    EXPECT_EQ(std::string(second_phase.m_strTitle), "Second");
    EXPECT_TRUE(second_phase.m_dateCreated == (VezavodDate{2003, 7, 15}));
    ASSERT_EQ(second_phase.m_aParms.GetSize(), 1);
    EXPECT_EQ(second_phase.m_aParms[0].x, 0.25f);  // the [X] before the count filled nothing
    EXPECT_EQ(second_phase.m_aTherms.GetSize(), 0);
}

TEST(IdfReader, DatesByTheirNumbersAndSeparator)
{
    // A date needs three numbers. A first number of four digits is the year, otherwise the last
    // one is, and two digits mean 20xx. Slashes put the month first, so 12/11/10 is 11 December
    // 2010, while dots put the day first, so 03.04.05 is 3 April 2005. Where the month would
    // exceed 12, day and month change places: 15/07/03 is 15 July, and 2003-13-01 is 13 January.
    // If neither can be a month, as in 15-20-2003, the date stays empty.
    const struct {
        const char* text;
        VezavodDate date;
    } cases[] = {
        {"2003-07-15", {2003, 7, 15}},
        {"15.07.2003", {2003, 7, 15}},
        {"15-07-2003", {2003, 7, 15}},
        {"07/15/03", {2003, 7, 15}},
        {"03.04.05", {2005, 4, 3}},
        {"12/11/10", {2010, 12, 11}},
        {"2003.07.15", {2003, 7, 15}},
        {"15/07/03", {2003, 7, 15}},
        {"0.0.0", {}},
        {"2003-07", {}},
        {"15-20-2003", {}},
        {"", {}},
        {"2003-13-01", {2003, 1, 13}},
        {"x", {}},
    };
    for (const auto& c : cases) {
        WriteFile("date.idf", std::string("[PHASE]\n[AUDCREATDATE] ") + c.text + "\n");
        CVezavoder v(FormatIdf, FormatContainer, "date.idf", "");
        ASSERT_TRUE(v.m_fileIn.Open("date.idf", CFile::modeRead | CFile::typeBinary));
        ASSERT_EQ(v.CountStructures(), 1);
        // An entry whose date cannot be read is still read with the result 1; only the date stays
        // at its default.
        ASSERT_EQ(v.ReadStructure(0), 1);
        EXPECT_TRUE(v.m_dateCreated == c.date) << c.text << ": " << v.m_dateCreated.year << "-"
                                               << int(v.m_dateCreated.month) << "-" << int(v.m_dateCreated.day);
    }
}

TEST(IdfReader, FourColumnFieldsKeepTheirColumns)
{
    // Names are cut every four characters and not at blanks: "  O1  O2Fe12" gives O1, O2 and Fe12,
    // where splitting at blanks would join the last two. The indented [ELEMENT] must still be
    // recognised as a key.
    WriteFile("fields.idf",
              "[PHASE]\n[ANZAHLATOME] 3\n[NAME]\n  O1  O2Fe12\n  [ELEMENT]\n   O   O  Fe\n[WYKSEQ]\n 4e  2a 16b\n");
    CVezavoder v(FormatIdf, FormatContainer, "fields.idf", "");
    ASSERT_TRUE(v.m_fileIn.Open("fields.idf", CFile::modeRead | CFile::typeBinary));
    ASSERT_EQ(v.CountStructures(), 1);
    ASSERT_EQ(v.ReadStructure(0), 1);
    ASSERT_EQ(v.m_aParms.GetSize(), 3);
    // A field such as 16b holds the multiplicity 16 followed by the letter b.
    const struct {
        const char* label;
        int element;
        char wyckoff;
        int multiplicity;
    } expected[] = {{"O1", 8, 'e', 4}, {"O2", 8, 'a', 2}, {"Fe12", 26, 'b', 16}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_STREQ(v.m_aParms[k].label, expected[k].label) << k;
        EXPECT_EQ(v.m_aParms[k].element, expected[k].element) << k;
        EXPECT_EQ(v.m_aParms[k].wyckoff, expected[k].wyckoff) << k;
        EXPECT_EQ(v.m_aParms[k].multiplicity, expected[k].multiplicity) << k;
    }
}

// Convert returns the number of structures it wrote. The codes expected here come from a number
// with a symbol (22500), from the symbol P63/mmc (19400) and from a code the reader already had
// (22701).
TEST(DatabaseTexts, ImportThroughTheDriver)
{
    TempFolder temp;
    EXPECT_EQ(Convert(FormatCrystmet, FormatContainer, Fixture("entries.crystmet"), "a.vsf"), 3);
    auto metals = Structures("a.vsf");
    EXPECT_EQ(metals[0]->m_nSpaceGroupCode, 22500);
    EXPECT_EQ(std::string(metals[1]->m_strPearsonSymbol), "hP2");
    EXPECT_EQ(Convert(FormatLpf, FormatContainer, Fixture("entries.lpf"), "b.vsf"), 3);
    EXPECT_EQ(Structures("b.vsf")[1]->m_nSpaceGroupCode, 19400);
    EXPECT_EQ(Convert(FormatIdf, FormatContainer, Fixture("entries.idf"), "c.vsf"), 2);
    EXPECT_EQ(Structures("c.vsf")[0]->m_nSpaceGroupCode, 22701);
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
