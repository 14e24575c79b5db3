// The structure record between convert and the structure model, both ways: what convert writes
// the model loads, and what the model stores convert reads, passing over what it does not take.
#include "vezavod/vezavoder.h"

#include "recordlayout.h"
#include "vezavodfixture.h"

#include "model/structure.h"
#include "model/tests/structurefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace recordbytes;
using namespace vezavodtest;

namespace {

// The record written by convert is cut after its first 12 bytes before the model sees it, because
// the model's loader starts at the first tagged record. Floats are compared exactly: they should
// travel as stored bits, with no text conversion that could round them.
TEST(VezavodModelRecord, ConvertRecordLoadsIntoTheModel)
{
    CVezavoder v(1, 32, "", "");
    FillEveryMember(v);
    // Set after the fixture has filled the converter, so this code replaces whatever was there and
    // the symmetry check below has a known value.
    v.m_nSpaceGroupCode = 22500;
    const Bytes bytes = Store([&](CArchive& ar) { v.WriteRecordStream(ar); });

    CStructure s;
    // The document reads the record head; the structure reads the tagged records after it.
    Load(Bytes(bytes.begin() + 12, bytes.end()), [&](CArchive& ar) { EXPECT_EQ(s.LoadFromArchive(ar), 0); });
    EXPECT_EQ(std::string(s.title), "Rock salt");
    EXPECT_EQ(s.cell.a, 5.64f);
    EXPECT_EQ(s.cell.gamma, 90.0f);
    EXPECT_EQ(s.cell.esdA, 0.001f);
    EXPECT_EQ(s.crystalData.volume, 179.4f);
    EXPECT_EQ(s.crystalData.z, 4);
    EXPECT_EQ(s.symmetry.code, 22500);
    // An ASSERT, because the lines below index both sites; with a wrong count they would read past
    // the array.
    ASSERT_EQ(s.parms.sites.GetSize(), 2);
    EXPECT_EQ(s.parms.sites[0].element, 11);
    EXPECT_EQ(std::string(s.parms.sites[1].label), "Cl1");
    EXPECT_EQ(s.parms.sites[1].xyz[2], 0.5f);
    EXPECT_EQ(s.parms.sites[1].charge, -1.0f);
    EXPECT_EQ(std::string(s.parms.sites[0].description), "sodium site");
    // The expected texts come from the converter itself, so the loop needs no literals and the tag
    // number in the message tells which text was lost.
    for (LONG tag : {528, 529, 533, 536, 544, 545, 546})
        EXPECT_EQ(std::string(*s.biblio.TextOfTag(tag)), std::string(*v.TextOfTag(tag))) << tag;
    EXPECT_EQ(std::string(s.biblio.referenceCode), "ICSD1234");
    EXPECT_EQ(std::string(s.biblio.journalCode), "ZEKRDZ");
    EXPECT_EQ(s.conns.conns.GetSize(), 1);
    EXPECT_EQ(s.geomInfos.distances.GetSize(), 1);
}

TEST(VezavodModelRecord, ModelRecordReadsIntoConvert)
{
    CStructure s;
    FillSampleStructure(s);
    Bytes bytes;
    PutStructureHead(bytes);
    // The converter's reader takes the record head as well, unlike the model's loader, so the head
    // has to come before the tagged records.
    Append(bytes, Store([&](CArchive& ar) { EXPECT_EQ(s.StoreToArchive(ar), 0); }));

    // This guards the test itself: if the model stopped storing these four records, a successful
    // read would no longer show that convert passes over them.
    const std::vector<int> tags = TagsOf(bytes);
    for (int passedOver : {368, 384, 386, 400})
        EXPECT_NE(std::find(tags.begin(), tags.end(), passedOver), tags.end()) << passedOver;

    CVezavoder v(32, 13, "", "");
    int result = 0;
    Load(bytes, [&](CArchive& ar) { result = v.ReadRecordStream(ar); });
    ASSERT_EQ(result, 1);
    EXPECT_EQ(std::string(v.m_strTitle), "Rock salt");
    EXPECT_EQ(std::string(v.m_strAuthors), "A. Author");
    EXPECT_EQ(std::string(v.m_strMineralName), "Halite");
    EXPECT_EQ(std::string(v.m_szRefCode), "XY123");
    EXPECT_EQ(std::string(v.m_szYear), "1999");
    EXPECT_EQ(v.m_dateCreated.year, 2021);
    EXPECT_EQ(v.m_dateUpdated.month, 11);
    EXPECT_EQ(v.m_cell[0], 5.64f);
    EXPECT_EQ(v.m_cell[6], 0.01f);
    EXPECT_EQ(v.m_crystalData.volume, 179.4f);
    EXPECT_EQ(v.m_crystalData.Z, 4);
    EXPECT_EQ(v.m_nSpaceGroupCode, 100);
    EXPECT_EQ(v.m_nOperators, 1);
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    EXPECT_EQ(v.m_aParms[0].element, 11);
    EXPECT_EQ(std::string(v.m_aParms[1].label), "Cl1");
    EXPECT_EQ(v.m_aParms[1].x, 0.5f);
    ASSERT_EQ(v.m_aSiteTexts.GetSize(), 1);
    EXPECT_EQ(std::string(v.m_aSiteTexts[0].text), "from the sample");
    EXPECT_EQ(v.m_aSiteTexts[0].parm, 0);
    ASSERT_EQ(v.m_aConns.GetSize(), 1);
    EXPECT_EQ(v.m_aConns[0].value, 2.82f);
    // A negative translation shows that the sign survives the trip, which a value read as an
    // unsigned byte (255) would not.
    EXPECT_EQ(v.m_aConns[0].second.translation[0], -1);
    EXPECT_EQ(v.m_aAtomTypes.GetSize(), 2);
    EXPECT_EQ(v.m_aBondTypes.GetSize(), 1);
    EXPECT_EQ(v.m_aAtoms.GetSize(), 6);
    EXPECT_EQ(v.m_aBonds.GetSize(), 4);
    EXPECT_EQ(v.m_aAtomDesigns.GetSize(), 1);
    EXPECT_EQ(v.m_aBondDesigns.GetSize(), 1);
    EXPECT_EQ(v.m_aAtomLabels.GetSize(), 1);
    EXPECT_EQ(v.m_aBondLabels.GetSize(), 1);
    ASSERT_EQ(v.m_aUserTexts.GetSize(), 1);
    // The text's bytes pass through as the model counted them, its zero byte included.
    const std::string note = "Rock salt at room temperature";
    // The note has 29 characters; taking size() + 1 from c_str() adds its terminating zero, so 30
    // bytes are compared.
    EXPECT_EQ(std::string(v.m_aUserTexts[0].text.begin(), v.m_aUserTexts[0].text.end()),
              std::string(note.c_str(), note.size() + 1));
    ASSERT_EQ(v.m_aDistances.GetSize(), 1);
    EXPECT_EQ(v.m_aDistances[0].distance, 2.82f);
}

}  // namespace
