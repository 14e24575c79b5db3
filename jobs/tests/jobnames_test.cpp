/*
 * Checks how free text becomes names for jobs, calculations and molecule files. Each character
 * that isn't kept turns into one underscore, so a short name keeps its length, and empty text gets
 * a stand-by name.
 */
#include "jobs/jobnames.h"

#include <gtest/gtest.h>

#include <string>

TEST(JobNamesTest, JobNamesKeepToSafeCharacters)
{
    struct Case {
        const char* title;
        const char* name;
    };
    for (const Case& c : {Case{"quartz", "quartz"}, Case{"Na Cl (high-T), run/2", "Na_Cl__high-T___run_2"},
                          Case{"", "job"}, Case{nullptr, "job"}, Case{"\xC5ngstr\xF6m", "_ngstr_m"}})
        EXPECT_EQ(std::string(MakeJobName(c.title).GetString()), c.name) << (c.title ? c.title : "null");
    // A longer title is cut to exactly the limit.
    EXPECT_EQ(MakeJobName(std::string(100, 'a').c_str()).GetLength(), MaxJobNameLength);
}

TEST(JobNamesTest, CalculationsAreNamedAfterTheTitleWithoutItsExtension)
{
    struct Case {
        const char* title;
        const char* name;
    };
    // Only the last extension goes, a leading dot starts no extension, and a path isn't stripped:
    // the two dots and the slash of ../up.pld become three underscores.
    for (const Case& c : {Case{"salt.pld", "salt"}, Case{"salt.v2.pld", "salt_v2"}, Case{".pld", "_pld"},
                          Case{"", "untitled"}, Case{"../up.pld", "___up"}, Case{"quartz", "quartz"}})
        EXPECT_EQ(std::string(MakeCalculationJobName(c.title).GetString()), c.name) << c.title;
}

TEST(JobNamesTest, MoleculeFilesGetSuffixesOnlyWhenNamesClash)
{
    CArray<CDiff42Rigid> bodies;
    bodies.SetSize(2);
    bodies[0].SetName("benzene");
    bodies[1].SetName("water, wet");
    CStringArray names;
    EXPECT_EQ(GetMoleculeFileNames(bodies, names), 2);
    EXPECT_EQ(names[0], "benzene.pmo");
    EXPECT_EQ(names[1], "water__wet.pmo");
    bodies.SetSize(3);
    bodies[2].SetName("Water  wet");  // the same once made safe, without regard to case
    // One clash numbers all files by position, so benzene gets _1 though its own name is unique.
    GetMoleculeFileNames(bodies, names);
    EXPECT_EQ(names[0], "benzene_1.pmo");
    EXPECT_EQ(names[1], "water__wet_2.pmo");
    EXPECT_EQ(names[2], "Water__wet_3.pmo");
    bodies[0].SetName("");
    GetMoleculeFileNames(bodies, names);
    EXPECT_EQ(names[0], "molecule_1.pmo");
}
