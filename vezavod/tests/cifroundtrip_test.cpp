/*
 * Checks that structures keep their content when converted between CIF, SHELX and the container
 * format. Conversions run on files in the working folder, and the containers are then loaded as
 * CVezavoder objects whose fields are compared, either with literals or with the same structure
 * after a trip through a written CIF. Where the writer rounds or fills in a value, the test allows
 * for that difference first and compares the rest exactly. Array sizes are asserted before
 * elements are indexed, since a fatal failure has to stop the test before it reads past the end.
 */
#include "vezavod/container.h"
#include "vezavod/displacementtensor.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "conversionrun.h"
#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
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
    // Convert returns the number of structures converted, so 1 means that the fixture's single
    // structure came through.
    ASSERT_EQ(Convert(FormatCif, FormatContainer, Fixture("refined.cif"), "a.vsf"), 1);
    auto structures = Structures("a.vsf");
    ASSERT_EQ(structures.size(), 1u);
    CVezavoder& v = *structures[0];
    EXPECT_EQ(std::string(v.m_strTitle), "mono");
    EXPECT_EQ(std::string(v.m_strAuthors), "Smith, J.; O'Brien, P.");
    // A text field keeps its line end as part of the value, hence the trailing \r\n that the
    // quoted title above does not have.
    EXPECT_EQ(std::string(v.m_strPublTitle), "A refined test structure\r\n");
    // The division drops the last two digits of the code, so this checks the space group number 14
    // and leaves the setting open.
    EXPECT_EQ(v.m_nSpaceGroupCode / 100, 14);
    EXPECT_FLOAT_EQ(v.m_cell[4], 105.12f);
    // The cell array holds three lengths, three angles and then the six s.u.s in the same order,
    // so index 10 is the s.u. of the angle at index 4: 105.12(1).
    EXPECT_FLOAT_EQ(v.m_cell[10], 0.01f);
    ASSERT_EQ(v.m_aParms.GetSize(), 6);
    EXPECT_STREQ(v.m_aParms[2].label, "H1A");
    EXPECT_EQ(v.m_aParms[2].element, 1);
    EXPECT_EQ(v.m_aParms[2].flags, 1);
    EXPECT_EQ(v.m_aParms[3].displacementKind, 1);
    EXPECT_FLOAT_EQ(v.m_aParms[3].occupancy, 0.6f);
    // A missing coordinate is stored as Unset, which keeps it apart from a real 0.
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
    for (const char* name : {"centred.cif", "refined.cif", "longlabels.cif", "bvalues.cif"}) {
        // The suffixes follow the chain: a.vsf is the first import, b.cif its export, b.vsf that
        // file read back. Each step needs the file the previous one wrote, so a failure ends the
        // test.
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
        // An empty text stays empty and one that already ends in \r\n is left alone, so only the
        // line end gained by writing is made up for.
        for (CString* text : {&a[0]->m_strNameCommon, &a[0]->m_strMineralName, &a[0]->m_strNameSystematic})
            if (!text->IsEmpty() && text->Right(2) != "\r\n")
                *text += "\r\n";
        // Three decimals put the written weight at most half a unit of the third decimal, 0.0005,
        // from the original.
        EXPECT_NEAR(a[0]->m_crystalData.formulaWeight, b[0]->m_crystalData.formulaWeight, 0.0005f) << name;
        EXPECT_NEAR(a[0]->m_crystalData.density, b[0]->m_crystalData.density, 1e-4f * b[0]->m_crystalData.density);
        // Once found close enough, the read-back values are copied into the first structure, so
        // that the comparison of whole structures below does not fail on a rounding already
        // accepted.
        a[0]->m_crystalData.formulaWeight = b[0]->m_crystalData.formulaWeight;
        a[0]->m_crystalData.density = b[0]->m_crystalData.density;
        // A Uani site without its U(eq) is written with the one its tensor gives.
        for (INT_PTR i = 0; i < a[0]->m_aParms.GetSize() && i < b[0]->m_aParms.GetSize(); ++i) {
            // Taken by reference because the U(eq) is filled in within the array that is compared
            // afterwards.
            tagPARM& site = a[0]->m_aParms[i];
            const tagTHERM* therm = ThermOf(*a[0], i);
            // Sites that are not Uani, already have an isotropic value or lack a tensor are
            // skipped: nothing is computed for them, so they must match as they are.
            if (site.displacementKind != 1 || site.isotropic != Unset || !therm)
                continue;
            EXPECT_NEAR(b[0]->m_aParms[i].isotropic, EquivalentU(therm->values, a[0]->m_cell), 5e-6f) << name;
            site.isotropic = b[0]->m_aParms[i].isotropic;
        }
        ExpectSameStructure(*a[0], *b[0], Compare::AfterRecord);
        ExpectSameArray(a[0]->m_aDisorders, b[0]->m_aDisorders, "disorders");
        // The first pass may still change the text, for instance by adding the maker's name. From
        // b.vsf onwards nothing may change any more, so two further passes must write identical
        // files.
        ASSERT_EQ(Convert(FormatContainer, FormatCif, "b.vsf", "c.cif"), 1) << name;
        ASSERT_EQ(Convert(FormatCif, FormatContainer, "c.cif", "c.vsf"), 1) << name;
        ASSERT_EQ(Convert(FormatContainer, FormatCif, "c.vsf", "d.cif"), 1) << name;
        EXPECT_EQ(ReadFile("c.cif"), ReadFile("d.cif")) << name;
    }
}

// The fixture's one structure as imported (a.vsf), and as read back (b.vsf) from the CIF it is
// written as (b.cif).
void WriteAndReadBack(int format, const char* fixture, std::unique_ptr<CVezavoder>& imported,
                      std::unique_ptr<CVezavoder>& readBack)
{
    // A fatal assertion returns from this helper alone, leaving both pointers null. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE before they dereference them. Such
    // assertions also need a void function, which is why the results leave through reference
    // parameters.
    ASSERT_EQ(Convert(format, FormatContainer, Fixture(fixture), "a.vsf"), 1);
    ASSERT_EQ(Convert(FormatContainer, FormatCif, "a.vsf", "b.cif"), 1);
    ASSERT_EQ(Convert(FormatCif, FormatContainer, "b.cif", "b.vsf"), 1) << ReadFile("b.cif");
    auto a = Structures("a.vsf");
    auto b = Structures("b.vsf");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Ownership moves out of the local vectors, so the structures outlive them.
    imported = std::move(a[0]);
    readBack = std::move(b[0]);
}

// Each number of the file comes back with the value and s.u. it had, whatever the decimals its
// s.u. calls for: coordinates with s.u.s in the sixth decimal, U, occupancies, the cell and the
// geometry.
TEST(CifRoundTrip, ValuesAndUncertaintiesSurvive)
{
    TempFolder temp;
    std::unique_ptr<CVezavoder> a, b;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(FormatCif, "precise.cif", a, b));
    const CVezavoder& before = *a;
    const CVezavoder& after = *b;
    const std::string written = ReadFile("b.cif");
    ASSERT_EQ(before.m_aParms.GetSize(), 3);
    // Checked against literals because a loss in the import itself would strike both structures
    // alike and go unseen in the comparisons below. The value stands for 0.221998(5).
    EXPECT_EQ(before.m_aParms[0].x, 0.221998f);
    EXPECT_EQ(before.m_aParms[0].sx, 0.000005f);

    // Twelve entries cover the six cell parameters and their six s.u.s. Equality is exact here and
    // below: the CIF must carry enough digits to give the same float again.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(before.m_cell[k], after.m_cell[k]) << "cell " << k << "\n" << written;
    EXPECT_EQ(before.m_crystalData.volume, after.m_crystalData.volume) << written;
    EXPECT_EQ(before.m_crystalData.volumeEsd, after.m_crystalData.volumeEsd) << written;
    // Pointers to members let one loop check five pairs of value and s.u.; a further field needs
    // only another row.
    const struct {
        const char* name;
        float tagPARM::*value;
        float tagPARM::*su;
    } siteFields[] = {{"x", &tagPARM::x, &tagPARM::sx},
                      {"y", &tagPARM::y, &tagPARM::sy},
                      {"z", &tagPARM::z, &tagPARM::sz},
                      {"occupancy", &tagPARM::occupancy, &tagPARM::occupancyEsd},
                      {"U", &tagPARM::isotropic, &tagPARM::isotropicEsd}};
    ASSERT_EQ(after.m_aParms.GetSize(), before.m_aParms.GetSize()) << written;
    for (INT_PTR i = 0; i < before.m_aParms.GetSize(); ++i)
        for (const auto& field : siteFields) {
            const tagPARM& p = before.m_aParms[i];
            const tagPARM& q = after.m_aParms[i];
            // The dot binds tighter than .*, so field.value is picked first and then applied to
            // the site.
            EXPECT_EQ(p.*field.value, q.*field.value) << p.label << " " << field.name << "\n" << written;
            EXPECT_EQ(p.*field.su, q.*field.su) << p.label << " s.u. of " << field.name << "\n" << written;
        }
    ASSERT_EQ(after.m_aTherms.GetSize(), before.m_aTherms.GetSize()) << written;
    // Six tensor components per row, each with its s.u.; rows are matched by position, so their
    // order has to survive as well.
    for (INT_PTR i = 0; i < before.m_aTherms.GetSize(); ++i)
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(before.m_aTherms[i].values[k], after.m_aTherms[i].values[k]) << i << " U " << k << "\n"
                                                                                   << written;
            EXPECT_EQ(before.m_aTherms[i].esds[k], after.m_aTherms[i].esds[k]) << i << " s.u. " << k << "\n" << written;
        }
    ASSERT_EQ(after.m_aDistances.GetSize(), before.m_aDistances.GetSize()) << written;
    for (INT_PTR i = 0; i < before.m_aDistances.GetSize(); ++i) {
        EXPECT_EQ(before.m_aDistances[i].distance, after.m_aDistances[i].distance) << i << "\n" << written;
        EXPECT_EQ(before.m_aDistances[i].esd, after.m_aDistances[i].esd) << i << "\n" << written;
    }
    ASSERT_EQ(after.m_aAngles.GetSize(), before.m_aAngles.GetSize()) << written;
    for (INT_PTR i = 0; i < before.m_aAngles.GetSize(); ++i) {
        EXPECT_EQ(before.m_aAngles[i].angle, after.m_aAngles[i].angle) << i << "\n" << written;
        EXPECT_EQ(before.m_aAngles[i].esd, after.m_aAngles[i].esd) << i << "\n" << written;
    }
}

// A SHELX file repeats an atom's name in each part of a disorder: the CIF names every site once,
// in the aniso loop too, gives a Uani site its U(eq), and keeps the parts as disorder groups.
TEST(CifRoundTrip, DisorderedShelxSitesKeepTheirOwnValues)
{
    TempFolder temp;
    std::unique_ptr<CVezavoder> a, b;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(FormatShelx, "disordered.res", a, b));
    const CVezavoder& res = *a;
    const CVezavoder& cif = *b;
    const std::string written = ReadFile("b.cif");
    // Rows stand in the order of the sites, since the loop below pairs them by index. The second
    // O1 and O2 get the suffix _2, which makes every label unique.
    const struct {
        const char* label;  // as the CIF names the site
        bool anisotropic;
        const char* group;  // "" outside the disorder
    } sites[] = {{"CL1", true, ""},   {"O1", true, "1"},    {"O2", true, "1"},
                 {"O1_2", true, "2"}, {"O2_2", false, "2"}, {"N1", false, ""}};
    ASSERT_EQ(res.m_aParms.GetSize(), INT_PTR(std::size(sites)));
    ASSERT_EQ(cif.m_aParms.GetSize(), INT_PTR(std::size(sites))) << written;
    for (INT_PTR i = 0; i < cif.m_aParms.GetSize(); ++i) {
        const auto& site = sites[i];
        const tagPARM& parm = cif.m_aParms[i];
        EXPECT_STREQ(parm.label, site.label) << written;
        // The coordinate shows that a label stayed with its own site; had O1 and O1_2 changed
        // places, the labels alone would not tell.
        EXPECT_EQ(parm.x, res.m_aParms[i].x) << site.label;
        const tagTHERM* before = ThermOf(res, i);
        const tagTHERM* after = ThermOf(cif, i);
        // Fatal, because the tensor is dereferenced below whenever the table calls the site
        // anisotropic.
        ASSERT_EQ(before != nullptr, site.anisotropic) << site.label;
        ASSERT_EQ(after != nullptr, site.anisotropic) << site.label << "\n" << written;
        if (site.anisotropic) {
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(after->values[k], before->values[k]) << site.label << " U " << k << "\n" << written;
            // The SHELX side gives no U(eq) to compare with for these sites, so the expected value
            // is computed from the imported tensor and cell.
            EXPECT_NEAR(parm.isotropic, EquivalentU(before->values, res.m_cell), 1e-5f) << site.label << "\n"
                                                                                        << written;
        } else {
            EXPECT_EQ(parm.isotropic, res.m_aParms[i].isotropic) << site.label;
        }
        EXPECT_EQ(DisorderGroup(cif, i), site.group) << site.label << "\n" << written;
    }
}

// Each kind of displacement comes back as it was, value and s.u.; and a reader that knows the
// U column alone (the type column and the B column under names it does not know) takes a U from
// it for every site.
TEST(CifRoundTrip, DisplacementKindsKeepTheirValues)
{
    TempFolder temp;
    // Kinds 1 and 2 carry a tensor, in U and in B, while 4 and 5 have an isotropic value alone. B2
    // lacks an s.u., and B4 lacks the isotropic value too, which covers the Unset paths.
    const struct {
        const char* label;
        BYTE kind;
        float isotropic, su;
        bool tensor;
    } sites[] = {{"U1", 4, 0.0123f, 0.0004f, false}, {"B1", 5, 1.23f, 0.04f, false}, {"B2", 5, 0.68f, Unset, false},
                 {"U2", 1, 0.015f, 0.001f, true},    {"B3", 2, 1.5f, 0.1f, true},    {"B4", 2, Unset, Unset, true}};
    // This structure is built in memory instead of being read from a fixture, so the file names
    // are empty. Reset comes first, as the fields set after it must not be cleared again.
    CVezavoder v(FormatCif, FormatContainer, "", "");
    v.Reset();
    const float cell[6] = {5.1f, 6.2f, 7.3f, 90, 100, 90};
    std::copy(std::begin(cell), std::end(cell), v.m_cell);
    v.m_nSpaceGroupCode = 0;
    for (const auto& site : sites) {
        tagPARM parm = Site(11, site.label, 0.1f * float(v.m_aParms.GetSize()), 0.2f, 0.3f);
        parm.displacementKind = site.kind;
        parm.isotropic = site.isotropic;
        parm.isotropicEsd = site.su;
        // The tensor refers to its site by index. The site is added only at the end of the loop
        // body, so the array's present size is the index it is about to get.
        const tagTHERM u{LONG(v.m_aParms.GetSize()),
                         {0.012f, 0.014f, 0.016f, 0.001f, 0.002f, 0.003f},
                         {0.001f, 0.001f, 0.001f, Unset, Unset, Unset}};
        // B is 8π² times U, about 79, so these values describe roughly the same motion as the U
        // tensor: 0.012 becomes 0.95.
        const tagTHERM b{LONG(v.m_aParms.GetSize()),
                         {0.95f, 1.1f, 1.25f, 0.08f, 0.16f, 0.24f},
                         {0.08f, 0.08f, 0.08f, Unset, Unset, Unset}};
        if (site.tensor)
            v.m_aTherms.Add(site.kind == 2 ? b : u);
        v.m_aParms.Add(parm);
    }
    WriteBytes("a.vsf", Container({recordbytes::Store([&](CArchive& ar) { v.WriteRecordStream(ar); })}));
    ASSERT_EQ(Convert(FormatContainer, FormatCif, "a.vsf", "b.cif"), 1);
    const std::string written = ReadFile("b.cif");
    ASSERT_EQ(Convert(FormatCif, FormatContainer, "b.cif", "b.vsf"), 1) << written;
    // Only the column names change; the values stay in the rows, so the loop keeps its width. Both
    // names must occur in the written file, as replace throws when find returns npos.
    std::string uOnly = written;
    for (const char* name : {"_atom_site_B_iso_or_equiv", "_atom_site_thermal_displace_type"})
        uOnly.replace(uOnly.find(name), std::strlen(name), std::string(name) + "_unknown");
    WriteFile("u.cif", uOnly);
    ASSERT_EQ(Convert(FormatCif, FormatContainer, "u.cif", "u.vsf"), 1) << uOnly;
    auto back = Structures("b.vsf");
    auto uBack = Structures("u.vsf");
    ASSERT_EQ(back[0]->m_aParms.GetSize(), INT_PTR(std::size(sites))) << written;
    ASSERT_EQ(uBack[0]->m_aParms.GetSize(), INT_PTR(std::size(sites))) << written;
    for (INT_PTR i = 0; i < INT_PTR(std::size(sites)); ++i) {
        const auto& site = sites[i];
        const tagPARM& parm = back[0]->m_aParms[i];
        // The reference is the structure built above, not one read from a.vsf, so a loss in the
        // container would show as well.
        const tagTHERM* before = ThermOf(v, i);
        EXPECT_EQ(parm.displacementKind, site.kind) << site.label << "\n" << written;
        // A tensor without its equivalent value is written with the one it gives.
        const float expected = site.isotropic != Unset ? site.isotropic : EquivalentU(before->values, v.m_cell);
        EXPECT_NEAR(parm.isotropic, expected, 5e-7f * expected) << site.label << "\n" << written;
        EXPECT_EQ(parm.isotropicEsd, site.su) << site.label << "\n" << written;
        const tagTHERM* after = ThermOf(*back[0], i);
        ASSERT_EQ(after != nullptr, site.tensor) << site.label;
        // The test of site.tensor in the loop condition keeps after and before from being
        // dereferenced for sites without a tensor.
        for (int k = 0; site.tensor && k < 6; ++k) {
            EXPECT_EQ(after->values[k], before->values[k]) << site.label << " " << k << "\n" << written;
            EXPECT_EQ(after->esds[k], before->esds[k]) << site.label << " " << k << "\n" << written;
        }
        // That reader may still tell a Bani site by its tensor's names, and keep its B. A U is
        // written to the decimals its s.u. calls for.
        const tagPARM& w = uBack[0]->m_aParms[i];
        // Brings the expected value to U before comparing: a site read back with B values is
        // scaled by BToU, others stay as they are. The tolerance is half the s.u. on the same
        // scale, so U1 with 0.0004 may differ by 0.0002.
        const float scale = HasBValues(parm) ? BToU : 1.0f;
        EXPECT_NEAR(HasBValues(w) ? w.isotropic * BToU : w.isotropic, expected * scale,
                    site.su != Unset ? site.su * scale / 2 : 1e-6f)
            << site.label << "\n"
            << uOnly;
    }
}

TEST(CifRoundTrip, EngineResultFileImports)
{
    TempFolder temp;
    // The path is joined from adjacent string literals, so ENGINE_TESTDATA has to expand to a
    // quoted string.
    ASSERT_EQ(Convert(FormatCif, FormatContainer, ENGINE_TESTDATA "/golden/endjob.cif", "e.vsf"), 1);
    auto structures = Structures("e.vsf");
    ASSERT_EQ(structures.size(), 1u);
    CVezavoder& v = *structures[0];
    // A file without a title must import with an empty one and not be refused.
    EXPECT_EQ(std::string(v.m_strTitle), "");
    EXPECT_EQ(v.m_nSpaceGroupCode / 100, 14);
    EXPECT_FLOAT_EQ(v.m_cell[0], 7.23f);
    EXPECT_FLOAT_EQ(v.m_cell[4], 104.5f);
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    // Elements are held as atomic numbers: 50 is tin and 17 is chlorine.
    EXPECT_EQ(v.m_aParms[0].element, 50);
    EXPECT_EQ(v.m_aParms[0].wyckoff, 'd');
    EXPECT_EQ(v.m_aParms[1].element, 17);
    EXPECT_EQ(v.m_aParms[1].wyckoff, 'e');
    EXPECT_FLOAT_EQ(v.m_aParms[1].y, 0.34149f);
}

}  // namespace
