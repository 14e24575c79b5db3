/*
 * Checks writing and reading of the potential sections for pairs of atom types. Formatting appends
 * a heading and the pairs whose values are complete. Reading comes in two forms:
 * LoadPotentialParameters takes one section of a file, updates pairs already in the list and
 * reports problems through message boxes, while ReadPotentialLines takes all sections of a list of
 * lines, adds pairs it doesn't find and passes over bad lines. The message boxes are recorded by a
 * shared headless prompt, which has to be cleared before each group of calls whose messages are
 * compared.
 */
#include "jobs/diff42.h"
#include "jobs/potentialfile.h"

#include "platform/ui/messagebox.h"

#include "textlines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sets only the elements and charges. The potential values stay at their undefined defaults, so a
// test fills in just what it needs.
CDiff42AtomTypePair Pair(int e1, float q1, int e2, float q2)
{
    CDiff42AtomTypePair p;
    p.element1 = BYTE(e1), p.charge1 = q1, p.element2 = BYTE(e2), p.charge2 = q2;
    return p;
}

using textlines::Texts;

void Fill(CStringArray& lines, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        lines.Add(t);
}

// ASSERT_NE returns from the function it stands in, so this helper has to return void, and a
// failure here doesn't by itself stop the calling test.
void WriteFile(const char* path, const char* text)
{
    std::FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

// The texts of the boxes shown since the last Clear, oldest first.
std::vector<std::string> Messages()
{
    std::vector<std::string> out;
    for (const auto& m : HeadlessPrompt().Messages())
        out.emplace_back(m.text.GetString());
    return out;
}

}  // namespace

TEST(PotentialFileTest, WritesEachSectionWithCompletePairsOnly)
{
    CArray<CDiff42AtomTypePair> pairs;
    CDiff42AtomTypePair a = Pair(8, -2, 14, 4);
    a.repulsionDistance = 1.6f;
    a.ljA = 12345.678, a.ljC = 20.5;
    for (int i = 0; i < 4; ++i)
        a.buckingham[i] = i + 0.5;
    // Element 0 is written as Du and the undefined charge -999 as 0.00.
    CDiff42AtomTypePair b = Pair(0, -999, 11, 1);
    b.repulsionDistance = 2.3f;
    b.ljA = 10;  // C unset: no Lennard-Jones line
    pairs.Add(a);
    pairs.Add(b);
    CStringArray lines;
    // The result is the number of lines now in the list, not of those added: 1 + 2 = 3, then two
    // more make 5, and two more 7.
    EXPECT_EQ(FormatPotentialParameters(lines, PotentialRepulsion, pairs), 3);
    EXPECT_EQ(FormatPotentialParameters(lines, PotentialLennardJones, pairs), 5);
    EXPECT_EQ(FormatPotentialParameters(lines, PotentialBuckingham, pairs), 7);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                                "<repulsion>", "O  -2.00 Si  4.00       1.60", "Du  0.00 Na  1.00       2.30",
                                "<lennard-jones>", "O  -2.00 Si  4.00   12345.678000      20.500000", "<buckingham>",
                                "O  -2.00 Si  4.00       0.500000       1.500000       2.500000       3.500000"}));

    CDiff42 job;
    job.typePairs.Copy(pairs);
    lines.RemoveAll();
    for (int kind : {0, 1}) {
        job.potentialKind = BYTE(kind);
        EXPECT_GT(job.FormatPotentialFile(lines), 0);
    }
    // These kinds have no file, even though the first pair holds all four Buckingham values.
    for (int kind : {2, 3}) {
        job.potentialKind = BYTE(kind);
        CStringArray none;
        EXPECT_EQ(job.FormatPotentialFile(none), 0);
        EXPECT_EQ(none.GetSize(), 0);
    }
}

TEST(PotentialFileTest, LoadUpdatesMatchingPairsAndReportsProblems)
{
    CArray<CDiff42AtomTypePair> pairs;
    pairs.Add(Pair(8, -2, 14, 4));
    pairs.Add(Pair(11, 1, 17, -1));
    // The Si-O line matches the O-Si pair in the list, so order within a pair doesn't matter. Ca-O
    // matches nothing and is dropped without a message. The empty line ends the section with an
    // error, which leaves Na-Cl unread.
    WriteFile("pot.pdt",
              "<Repulsion>\nO -2 Si 4 1.7\n  <  LENNARD-JONES >  \n"
              "   <Lennard-Jones>  \nSi 4.0 O -2.0 100.5 2.5\nCa 2 O -2 1 1\n\nNa 1 Cl -1 3 4\n");
    HeadlessPrompt().Clear();
    EXPECT_EQ(LoadPotentialParameters("pot.pdt", PotentialLennardJones, pairs), 1);
    EXPECT_EQ(pairs[0].ljA, 100.5);
    EXPECT_EQ(pairs[0].ljC, 2.5);
    EXPECT_EQ(pairs[1].ljA, -999.0);  // after the empty line
    EXPECT_EQ(pairs.GetSize(), 2);  // no pair is added
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error in potential parameters:\n\nin file pot.pdt !"}));

    HeadlessPrompt().Clear();
    EXPECT_EQ(LoadPotentialParameters("pot.pdt", PotentialRepulsion, pairs), 1);
    EXPECT_FLOAT_EQ(pairs[0].repulsionDistance, 1.7f);

    WriteFile("six.pdt", "<repulsion>\nO -2 Si 4 1.7 9\n");
    HeadlessPrompt().Clear();
    // Here a surplus number makes the line an error. The section was found but updated nothing,
    // hence 0, while -1 means that there was no section to read.
    EXPECT_EQ(LoadPotentialParameters("six.pdt", PotentialRepulsion, pairs), 0);
    EXPECT_EQ(LoadPotentialParameters("six.pdt", PotentialBuckingham, pairs), -1);
    EXPECT_EQ(LoadPotentialParameters("missing.pdt", PotentialRepulsion, pairs), -1);
    // An unknown kind fails without a message, so four calls leave three messages.
    EXPECT_EQ(LoadPotentialParameters("six.pdt", 3, pairs), -1);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Error in potential parameters:\nO -2 Si 4 1.7 9\nin file six.pdt !",
                                        "No Buckingham potential parameters defined in file six.pdt !",
                                        "Cannot load potential parameters from file missing.pdt !"}));
    HeadlessPrompt().Clear();
}

TEST(PotentialFileTest, JobMergesAllSectionsOfALinesFile)
{
    CDiff42 job;
    job.typePairs.Add(Pair(8, -2, 14, 4));
    CStringArray lines;
    Fill(lines, {"# pairs", "<buckingham>", "O -2 O -2 1 2 3 4", "O -2 O -2 1 2 3 4", "<Lennard-Jones>",
                 "Si 4.0 O -2.0 100.5 2.5", "", "bad line", "Na 1 Cl -1 3 4", "<repulsion>", "O -2 Si 4 1.7",
                 "Na 1 Cl -1 2.9 7"});
    // Six lines are taken, two from each section, and the count is of lines, not of pairs. The
    // repeated O-O line makes a pair of its own, so the list grows from one to four.
    EXPECT_EQ(job.ReadPotentialLines(lines), 6);
    ASSERT_EQ(job.typePairs.GetSize(), 4);
    EXPECT_EQ(job.typePairs[0].ljA, 100.5);
    EXPECT_FLOAT_EQ(job.typePairs[0].repulsionDistance, 1.7f);
    EXPECT_EQ(job.typePairs[1].buckingham[3], 4.0);
    EXPECT_EQ(job.typePairs[2].buckingham[0], 1.0);
    EXPECT_EQ(job.typePairs[3].element1, 11);
    EXPECT_EQ(job.typePairs[3].ljC, 4.0);
    EXPECT_FLOAT_EQ(job.typePairs[3].repulsionDistance, 2.9f);  // numbers beyond the section's are not read
}
