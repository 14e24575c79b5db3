#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "conversionrun.h"
#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace conversionrun;
using namespace convertfiles;
using namespace vezavodtest;

namespace {

TEST(CifRoundTrip, RefinementFileImportsCompletely)
{
    TempFolder temp;
    ASSERT_EQ(Convert(FormatCif, FormatContainer, Fixture("refined.cif"), "a.vsf"), 1);
    auto structures = Structures("a.vsf");
    ASSERT_EQ(structures.size(), 1u);
    CVezavoder& v = *structures[0];
    EXPECT_EQ(std::string(v.m_strTitle), "mono");
    EXPECT_EQ(std::string(v.m_strAuthors), "Smith, J.; O'Brien, P.");
    EXPECT_EQ(std::string(v.m_strPublTitle), "A refined test structure\r\n");
    EXPECT_EQ(v.m_nSpaceGroupCode / 100, 14);
    EXPECT_FLOAT_EQ(v.m_cell[4], 105.12f);
    EXPECT_FLOAT_EQ(v.m_cell[10], 0.01f);
    ASSERT_EQ(v.m_aParms.GetSize(), 6);
    EXPECT_STREQ(v.m_aParms[2].label, "H1A");
    EXPECT_EQ(v.m_aParms[2].element, 1);
    EXPECT_EQ(v.m_aParms[2].flags, 1);
    EXPECT_EQ(v.m_aParms[3].displacementKind, 1);
    EXPECT_FLOAT_EQ(v.m_aParms[3].occupancy, 0.6f);
    EXPECT_EQ(v.m_aParms[5].y, Unset);
    EXPECT_EQ(v.m_aTherms.GetSize(), 3);
    EXPECT_FLOAT_EQ(v.m_aTherms[0].values[3], 0.0008f);  // U12 from its own column
    // The bond to operator 9 names no operator of the block and is dropped.
    EXPECT_EQ(v.m_aDistances.GetSize(), 4);
    EXPECT_EQ(v.m_aAngles.GetSize(), 1);
    EXPECT_EQ(v.m_aHBonds.GetSize(), 1);
}

TEST(CifRoundTrip, CifContainerCifContainerGivesEqualStructures)
{
    TempFolder temp;
    for (const char* name : {"centred.cif", "refined.cif", "longlabels.cif"}) {
        ASSERT_EQ(Convert(FormatCif, FormatContainer, Fixture(name), "a.vsf"), 1) << name;
        ASSERT_EQ(Convert(FormatContainer, FormatCif, "a.vsf", "b.cif"), 1) << name;
        ASSERT_EQ(Convert(FormatCif, FormatContainer, "b.cif", "b.vsf"), 1) << name << "\n" << ReadFile("b.cif");
        auto a = Structures("a.vsf");
        auto b = Structures("b.vsf");
        ASSERT_EQ(a.size(), b.size());
        // Documented differences: the written file names its maker, a text written as a text
        // field reads back with its line end, and a formula weight comes back at the three
        // decimals it is written with (and so does the density computed from it).
        if (a[0]->m_strCreationMethod.IsEmpty())
            a[0]->m_strCreationMethod = "Created with VEZAVOD.DLL";
        for (CString* text : {&a[0]->m_strNameCommon, &a[0]->m_strMineralName, &a[0]->m_strNameSystematic})
            if (!text->IsEmpty() && text->Right(2) != "\r\n")
                *text += "\r\n";
        EXPECT_NEAR(a[0]->m_crystalData.formulaWeight, b[0]->m_crystalData.formulaWeight, 0.0005f) << name;
        EXPECT_NEAR(a[0]->m_crystalData.density, b[0]->m_crystalData.density, 1e-4f * b[0]->m_crystalData.density);
        a[0]->m_crystalData.formulaWeight = b[0]->m_crystalData.formulaWeight;
        a[0]->m_crystalData.density = b[0]->m_crystalData.density;
        ExpectSameStructure(*a[0], *b[0], Compare::AfterRecord);
        ASSERT_EQ(Convert(FormatContainer, FormatCif, "b.vsf", "c.cif"), 1) << name;
        ASSERT_EQ(Convert(FormatCif, FormatContainer, "c.cif", "c.vsf"), 1) << name;
        ASSERT_EQ(Convert(FormatContainer, FormatCif, "c.vsf", "d.cif"), 1) << name;
        EXPECT_EQ(ReadFile("c.cif"), ReadFile("d.cif")) << name;
    }
}

TEST(CifRoundTrip, EngineResultFileImports)
{
    TempFolder temp;
    ASSERT_EQ(Convert(FormatCif, FormatContainer, ENGINE_TESTDATA "/golden/endjob.cif", "e.vsf"), 1);
    auto structures = Structures("e.vsf");
    ASSERT_EQ(structures.size(), 1u);
    CVezavoder& v = *structures[0];
    EXPECT_EQ(std::string(v.m_strTitle), "");
    EXPECT_EQ(v.m_nSpaceGroupCode / 100, 14);
    EXPECT_FLOAT_EQ(v.m_cell[0], 7.23f);
    EXPECT_FLOAT_EQ(v.m_cell[4], 104.5f);
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    EXPECT_EQ(v.m_aParms[0].element, 50);
    EXPECT_EQ(v.m_aParms[0].wyckoff, 'd');
    EXPECT_EQ(v.m_aParms[1].element, 17);
    EXPECT_EQ(v.m_aParms[1].wyckoff, 'e');
    EXPECT_FLOAT_EQ(v.m_aParms[1].y, 0.34149f);
}

}  // namespace
