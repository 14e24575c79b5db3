/*
 * Checks how potential parameters for pairs of atom types reach CResources from a sectioned text
 * file, from direct calls and from the profile. All three routes end in AtomTypePairs, where a
 * pair is found again in either element order and with slightly different charges, so that values
 * from several sources merge into one entry. Load takes the file first and the profile second,
 * which lets profile values win. A parameter or charge of -999 is unset.
 */
#include "model/potentials.h"
#include "model/resources.h"

#include "platform/core/file.h"

#include "model/base/tests/profilefixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PotentialsTest : public ProfileTest {
protected:
    // Binary mode keeps the mixed \r\n and \n line ends exactly as given. The temporary stream
    // closes at the end of its statement, so the file is complete before a test loads it; a second
    // call overwrites it.
    std::string WriteFile(const std::string& text)
    {
        std::string path = (std::filesystem::current_path() / "pot.pdt").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Sets the identity of the pair and leaves its parameters at their unset defaults, so a test
    // defines just the groups it is about.
    static CDiff42AtomTypePair Pair(int e1, float c1, int e2, float c2)
    {
        CDiff42AtomTypePair p;
        p.element1 = BYTE(e1);
        p.charge1 = c1;
        p.element2 = BYTE(e2);
        p.charge2 = c2;
        return p;
    }
};

TEST_F(PotentialsTest, SectionsInAnyCaseAndOrderMergeTheirPairs)
{
    // Lines with a malformed number (2.5x) or too few values (C-H with two, the second Buckingham
    // line with three) are dropped. A blank line does not end a section, but "< next" does, so N-N
    // is not read. A heading may stand inside other text, and a repeated one is ignored, otherwise
    // its O-O line would add a second pair.
    const std::string path = WriteFile(
        "<Repulsion>\r\n"
        "  Si 4 O -2 1.6\r\n"
        "O -2 O -2 2.5x\r\n"
        "\r\n"
        "<covalent>\n"
        "  C 0 C 0 1.0 2.0 3.0\n"
        "\n"
        "  C 0 H 0 1.0 2.0\n"
        "  Xx 0 H 0 1.5 2.5 3.5\n"
        "< next\n"
        "N 0 N 0 1 2 3\n"
        "   the <LENNARD-JONES> parameters\n"
        "O -2 Si 4 100.5 20.25\n"
        "O -2.004 Si 4 100.5 20.25\n"
        "<lennard-jones>\n"
        "O -2 O -2 1 1\n"
        "<buckingham>\n"
        "O -2 Si 4 1 2 3 4\n"
        "O -2 Si 4 5 6 7");
    CResources r;
    r.Load(path.c_str());
    ASSERT_EQ(r.AtomTypePairs.GetSize(), 1);
    const CDiff42AtomTypePair& p = r.AtomTypePairs[0];
    // The first section read fixes the element order.
    EXPECT_EQ(p.element1, 8);
    EXPECT_EQ(p.element2, 14);
    EXPECT_EQ(p.buckingham[0], 1.0);
    EXPECT_EQ(p.buckingham[3], 4.0);
    EXPECT_EQ(p.ljA, 100.5);
    EXPECT_EQ(p.ljC, 20.25);
    // The repulsion line names Si first, yet its value lands in the O-Si entry.
    EXPECT_EQ(p.repulsionDistance, 1.6f);

    ASSERT_EQ(r.CovalentParms.GetSize(), 2);
    EXPECT_EQ(r.CovalentParms[0].element1, 6);
    EXPECT_EQ(r.CovalentParms[0].covalentValues[2], 3.0f);
    // An unknown symbol does not drop a covalent line; the element is stored as -1.
    EXPECT_EQ(r.CovalentParms[1].element1, -1);
    EXPECT_EQ(r.CovalentParms[1].charge2, 0.0f);

    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CResources again;
    // Reading discards what the list held: if this H-H pair survived, there would be two entries.
    again.AtomTypePairs.Add(Pair(1, 1, 1, 1));
    EXPECT_EQ(again.ReadPotentialFile(file), 4);
    EXPECT_EQ(again.AtomTypePairs.GetSize(), 1);
}

TEST_F(PotentialsTest, LastLineWithoutLineEndIsTaken)
{
    const std::string path = WriteFile("<repulsion>\nNa 1 Cl -1 2.8");
    CResources r;
    r.Load(path.c_str());
    ASSERT_EQ(r.AtomTypePairs.GetSize(), 1);
    EXPECT_EQ(r.AtomTypePairs[0].element2, 17);
    EXPECT_EQ(r.AtomTypePairs[0].ljA, -999.0);
}

TEST_F(PotentialsTest, StoringIsKindSelectiveAndRejectsIncompletePairs)
{
    CResources r;
    CDiff42AtomTypePair p = Pair(8, -2, 14, 4);
    // Kind 0 is the repulsion distance, 1 Lennard-Jones, 2 Buckingham and -1 all of them. The pair
    // is refused while the group asked for has no value, and below also when a charge is unset.
    EXPECT_EQ(r.SetPotentialParameters(p, 0), -1);
    p.repulsionDistance = 1.5f;
    p.ljA = 10;
    CDiff42AtomTypePair unset = p;
    unset.charge2 = -999.0f;
    EXPECT_EQ(r.SetPotentialParameters(unset, -1), -1);
    EXPECT_EQ(r.SetPotentialParameters(p, 0), 0);
    // A new pair is stored whole, whatever the kind; the kind limits what is replaced in a pair
    // already present.
    EXPECT_EQ(r.AtomTypePairs[0].ljA, 10.0);

    CDiff42AtomTypePair swapped = Pair(14, 4, 8, -2.004f);
    swapped.repulsionDistance = 1.7f;
    swapped.ljA = 20;
    EXPECT_EQ(r.SetPotentialParameters(swapped, 0), 0);
    EXPECT_EQ(r.AtomTypePairs[0].repulsionDistance, 1.7f);
    EXPECT_EQ(r.AtomTypePairs[0].ljA, 10.0);
    // One defined Lennard-Jones constant is enough for the group to be accepted; ljC stays unset.
    EXPECT_EQ(r.SetPotentialParameters(swapped, 1), 0);
    EXPECT_EQ(r.AtomTypePairs[0].ljA, 20.0);
    EXPECT_EQ(r.AtomTypePairs[0].ljC, -999.0);
    EXPECT_EQ(r.SetPotentialParameters(swapped, 7), 0);
    EXPECT_EQ(r.AtomTypePairs[0].element1, 8);
    EXPECT_EQ(r.AtomTypePairs.GetSize(), 1);

    // A charge 0.02 away makes this a different pair, so it is appended at index 1, while the
    // 0.004 of the swapped pair still matched.
    CDiff42AtomTypePair other = Pair(8, -2.02f, 14, 4);
    other.buckingham[0] = 1;
    EXPECT_EQ(r.SetPotentialParameters(other, 2), 1);
}

TEST_F(PotentialsTest, CompletingFillsOnlyUndefinedValues)
{
    CResources r;
    CDiff42AtomTypePair stored = Pair(8, -2, 14, 4);
    stored.repulsionDistance = 1.6f;
    stored.ljA = 1;
    stored.ljC = 2;
    r.SetPotentialParameters(stored, -1);

    CDiff42AtomTypePair query = Pair(14, 4, 8, -2);
    query.ljA = 5;
    EXPECT_EQ(r.GetPotentialParameters(query), 1);
    EXPECT_EQ(query.repulsionDistance, 1.6f);
    EXPECT_EQ(query.ljA, 5.0);
    EXPECT_EQ(query.ljC, 2.0);
    // The result tells whether anything was filled in. Only the Buckingham values are still open
    // and the stored pair lacks them too, so the second call gives 0, the same as for an unknown
    // pair.
    EXPECT_EQ(r.GetPotentialParameters(query), 0);
    CDiff42AtomTypePair absent = Pair(8, -2, 8, -2);
    EXPECT_EQ(r.GetPotentialParameters(absent), 0);
}

TEST_F(PotentialsTest, ProfileValuesRoundTripAndOverlayTheFile)
{
    CDiff42AtomTypePair p = Pair(0, 1, 14, 4);
    p.repulsionDistance = 1.6f;
    p.ljC = 0.125;
    // Order of the fields: both elements with their charges, the repulsion distance, ljA, ljC and
    // the four Buckingham values. Element 0 is written as Du.
    EXPECT_STREQ(FormatPotentialParameterValue(p),
                 "Du,1.00,Si,4.00,1.600,-999.000000,0.125000,-999.000000,-999.000000,-999.000000,-999.000000");

    app.WriteProfileInt("PotentialParameters", "PotParmCount", 4);
    app.WriteProfileString("PotentialParameters", "PotParm#000", "O,-2.00,Si,4.00,1.700");
    app.WriteProfileString("PotentialParameters", "PotParm#001", FormatPotentialParameterValue(p));
    // This entry has no parameter at all and the next one an unknown symbol; both are skipped,
    // leaving two pairs out of four.
    app.WriteProfileString("PotentialParameters", "PotParm#002", "O,-2.00,Si,4.00");
    app.WriteProfileString("PotentialParameters", "PotParm#003", "Oxyg,-2.00,Si,4.00,1.700");
    const std::string path = WriteFile("<lennard-jones>\nO -2 Si 4 100 20\n");
    CResources r;
    r.Load(path.c_str());
    ASSERT_EQ(r.AtomTypePairs.GetSize(), 2);
    // Kind -1 takes every group of the profile value, unset ones included.
    EXPECT_EQ(r.AtomTypePairs[0].repulsionDistance, 1.7f);
    EXPECT_EQ(r.AtomTypePairs[0].ljA, -999.0);
    EXPECT_EQ(r.AtomTypePairs[1].element1, 0);
    EXPECT_EQ(r.AtomTypePairs[1].ljC, 0.125);

    r.Save();
    // Saving numbers the pairs anew and lowers the count from 4 to 2, so the skipped entries no
    // longer count.
    EXPECT_EQ(app.GetProfileInt("PotentialParameters", "PotParmCount", 0), 2u);
    CDiff42AtomTypePair back;
    ASSERT_TRUE(ParsePotentialParameterValue(app.GetProfileString("PotentialParameters", "PotParm#001"), back));
    EXPECT_TRUE(back.IsSamePair(p));
    EXPECT_EQ(back.ljC, 0.125);
}

}  // namespace
