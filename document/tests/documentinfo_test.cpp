/*
 * Writes rock salt with bibliographic data to a document file and reads it back as the short
 * description in CDocInfo. The source path and structure index come from the DocumentOrigin given
 * to the document, the rest from the file. The tests cover a full entry, the names of the
 * databases, a refused head and a structure without a space group.
 */
#include "document/files/docinfo.h"
#include "document/pelorindoc.h"
#include "rocksalt.h"

#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <utility>

namespace {

// Rock salt with the descriptive data an ICSD entry brings, as a document file.
void WriteDescribedRockSalt(const std::string& path, LONG database)
{
    CStructure s;
    rocksalt::Define(s, 1.0f);
    CBiblio& b = s.biblio;
    b.database = database;
    std::strcpy(b.referenceCode, "18189");
    b.casCode = "7647-14-5";
    std::strcpy(b.year, "1999");
    std::strcpy(b.journalCode, "ACSA");
    std::strcpy(b.volume, "55");
    std::strcpy(b.firstPage, "123");
    std::strcpy(b.lastPage, "130");
    b.authors = "Rock, S.";
    b.mineralName = "Halite";
    b.pearsonCode = "cF8";
    b.recorded = {1999, 4, 12};
    s.crystalData.z = 4;
    s.crystalData.measuredDensity = 2.17f;
    s.firstDate = {2024, 1, 2};
    rocksalt::WriteStructureDocument(path, s);
}

// Returns the number of entries read: 1 for an accepted file, 0 for a refused head.
int ReadInfo(const std::string& path, CDocInfo& info)
{
    DocumentOrigin origin;
    origin.sourcePath = "/data/salts.vsf";
    origin.structureIndex = 3;
    CPelorinDoc doc(origin);
    CFile file;
    file.Open(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    return doc.ReadDocumentInfo(ar, info);
}

}  // namespace

TEST(DocumentInfo, DescribesTheStructureOfTheNextRecords)
{
    TempFolder temp;
    const std::string path = (temp.Path() / "salt.pld").string();
    WriteDescribedRockSalt(path, DatabaseICSD);
    CDocInfo info;
    ASSERT_EQ(1, ReadInfo(path, info));
    EXPECT_STREQ("/data/salts.vsf", info.source);
    EXPECT_EQ(3, info.index);
    EXPECT_EQ(2024, info.created.year);
    EXPECT_STREQ("ICSD", info.origin);
    EXPECT_STREQ("18189", info.code);
    EXPECT_STREQ("7647-14-5", info.caan);
    EXPECT_EQ(1999, info.year);
    // Joined from four fields: journal code, volume, and first and last page with a hyphen.
    EXPECT_STREQ("ACSA,55,123-130", info.journal);
    EXPECT_STREQ("Rock, S.", info.authors);
    EXPECT_STREQ("Halite", info.mineralName);
    EXPECT_STREQ("cF8", info.pearsonCode);
    EXPECT_EQ(12, info.recorded.day);
    EXPECT_FLOAT_EQ(5.64f, info.a);
    EXPECT_FLOAT_EQ(90.0f, info.gamma);
    // In a cubic cell the edges are equal, so the ratios are 1 whichever edge they are taken
    // against.
    for (const float relative : {info.relativeA, info.relativeB, info.relativeC})
        EXPECT_FLOAT_EQ(1.0f, relative);
    // The cube of 5.64 is about 179.41; the tolerance allows for single-precision cell lengths.
    EXPECT_NEAR(5.64 * 5.64 * 5.64, info.volume, 0.01);
    EXPECT_EQ(4, info.z);
    EXPECT_FLOAT_EQ(2.17f, info.density);
    EXPECT_EQ(225, info.number);
    EXPECT_FALSE(info.symbol.IsEmpty());
}

TEST(DocumentInfo, NamesTheDatabaseOfOrigin)
{
    TempFolder temp;
    const std::string path = (temp.Path() / "salt.pld").string();
    // DatabaseNone and the unlisted number 9 both give a question mark.
    const std::pair<LONG, const char*> cases[] = {{DatabaseICSD, "ICSD"}, {DatabaseCRYSTMET, "CRYSTMET"},
                                                  {DatabaseCSD, "CSD"},   {DatabasePDB, "PDB"},
                                                  {DatabaseNone, "?"},    {9, "?"}};
    for (const auto& [database, name] : cases) {
        WriteDescribedRockSalt(path, database);
        CDocInfo info;
        ASSERT_EQ(1, ReadInfo(path, info));
        EXPECT_STREQ(name, info.origin) << database;
    }
}

TEST(DocumentInfo, AHeadThatIsNotAcceptedGivesNoEntry)
{
    TempFolder temp;
    const std::string path = (temp.Path() / "other.pld").string();
    // The length 12 is given because the head contains zero bytes, at which a plain C string would
    // end. It differs from an accepted head in the fourth byte alone, '1' for '2'.
    std::ofstream(path, std::ios::binary) << std::string("VSF1\x1a\0\0\x02\x8a\x0f\x81\x3c", 12) << "rest";
    CDocInfo info;
    EXPECT_EQ(0, ReadInfo(path, info));
    // The origin does carry a path, so an empty source shows that the head is checked before the
    // entry is filled.
    EXPECT_STREQ("", info.source);
}

TEST(DocumentInfo, AStructureWithoutSpaceGroupHasNoSymbol)
{
    TempFolder temp;
    const std::string path = (temp.Path() / "empty.pld").string();
    CStructure empty;
    rocksalt::WriteStructureDocument(path, empty);
    CDocInfo info;
    // An empty structure still counts as an entry; its fields are merely blank.
    ASSERT_EQ(1, ReadInfo(path, info));
    EXPECT_STREQ("", info.symbol);
    EXPECT_EQ(0, info.number);
    // -999 marks a ratio that has no value, as opposed to a ratio of 0.
    EXPECT_EQ(-999.0f, info.relativeA);
}
