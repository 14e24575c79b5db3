// Reading the engine's protocol into a result: a protocol the engine wrote, and the variants of
// its sections that other runs write.
#include "jobs/diff42.h"

#include "platform/core/file.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A job's result read from the lines.
int Read(CDiff42& job, const std::vector<std::string>& texts, int kind = 0)
{
    // Turns plain strings into the array ReadProtocol takes, so that a test can spell out its
    // protocol line by line.
    CStringArray lines;
    for (const std::string& t : texts)
        lines.Add(t.c_str());
    // The kind is passed on and ends up in the result's kind field.
    return job.ReadProtocol(lines, kind);
}

// Appends the lines of a test data file to the array, without clearing it first.
void ReadFixture(const char* name, CStringArray& lines)
{
    CStdioFile file;
    const std::string path = TestData(name).string();
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) << path;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
}

// The parts of the engine's final configuration, with the atom table's header given.
std::vector<std::string> FinalConfiguration(const std::string& atomHeader, const std::vector<std::string>& atoms)
{
    // The heading is the first line on purpose, since one test erases it to see what is read
    // without it. The cell and space group are valid, so a test has to supply only the atom table.
    std::vector<std::string> lines = {"Final configuration:",
                                      "",
                                      "     a          b          c        alpha    beta   gamma",
                                      "   5.6400     5.6400     5.6400     90.00   90.00   90.00",
                                      "",
                                      "Space group   : F 4/m -3 2/m",
                                      "",
                                      atomHeader};
    lines.insert(lines.end(), atoms.begin(), atoms.end());
    return lines;
}

}  // namespace

TEST(ProtocolReader, AProtocolOfTheEngineReadsBackWhole)
{
    // The job's own settings matter as well as the protocol: the radiation and data kind decide
    // how the tables are read, the run counter gives the new run its number, and the start
    // configuration is kept as the result's startRun.
    CDiff42 job;
    job.radiationCode = 0;
    job.dataKind = 0;
    job.optSpeed = 10;
    job.runCounter = 4;
    job.startConfiguration = 2;
    CStringArray lines;
    ReadFixture("repulsion.pro", lines);
    // An ASSERT, because results[0] below exists only when the reading succeeded.
    ASSERT_EQ(job.ReadProtocol(lines, 0), 0);
    const CDiff42ResultsInfo& r = job.results[0];

    // SplitRunDateTime fills six numbers in the order year, month, day, hour, minute, second.
    int started[6], finished[6];
    SplitRunDateTime(r.startTime, started);
    SplitRunDateTime(r.endTime, finished);
    EXPECT_EQ(std::vector<int>(started, started + 6), (std::vector<int>{2026, 12, 13, 10, 45, 56}));
    EXPECT_EQ(std::vector<int>(finished, finished + 6), (std::vector<int>{2026, 12, 13, 10, 45, 56}));
    EXPECT_EQ(r.seed, 3);
    EXPECT_EQ(r.optSpeed, 10);
    EXPECT_FLOAT_EQ(r.paretoParameter, 0.5f);
    EXPECT_FLOAT_EQ(r.wavelength, 1.540598f);
    EXPECT_FLOAT_EQ(r.background, 0.1f);
    EXPECT_FLOAT_EQ(r.twoThetaMin, 2.0f);
    EXPECT_FLOAT_EQ(r.twoThetaMax, 21.0f);
    EXPECT_FLOAT_EQ(r.tLimit, 0.001f);
    EXPECT_EQ(r.endReason, 0);
    EXPECT_EQ(r.ewaldFlag, 0);
    EXPECT_EQ(r.potentialKind, 0);

    // Six pairs of Sn, K and Cl with their distances.
    ASSERT_EQ(r.pairs.GetSize(), 6);
    EXPECT_EQ(r.pairs[0].element1, 50);
    EXPECT_EQ(r.pairs[2].element2, 17);
    EXPECT_FLOAT_EQ(r.pairs[2].repulsionDistance, 2.4f);
    EXPECT_EQ(r.pairs[4].element1, 19);

    // Each element has nine coefficients, so index 8 is the last one and shows that the whole row
    // was read.
    ASSERT_EQ(r.scatteringCount, 3);
    EXPECT_EQ(r.scatteringFactors[0].element, 50);
    EXPECT_EQ(r.scatteringFactors[0].charge, 0);
    EXPECT_FLOAT_EQ(float(r.scatteringFactors[0].coefficients[0]), 19.1889f);
    EXPECT_FLOAT_EQ(float(r.scatteringFactors[2].coefficients[8]), -9.5574f);

    // The step table prints the R-factor with one decimal, so the last step holds 27.3 while the
    // result's own R-factor below, read from a line of its own, holds 27.345765.
    ASSERT_EQ(r.steps.GetSize(), 10);
    const tagDIFF42STEPINFO& last = r.steps[9];
    EXPECT_EQ(last.stepNumber, 3600);
    EXPECT_FLOAT_EQ(last.percentFinished, 91.0f);
    EXPECT_FLOAT_EQ(last.cost, 2.734576f);
    EXPECT_FLOAT_EQ(last.rFactor, 27.3f);
    EXPECT_FLOAT_EQ(last.controlParameter, 0.001691f);

    // The final configuration, not the starting one printed above it.
    EXPECT_FLOAT_EQ(r.cell[1], 8.06f);
    EXPECT_FLOAT_EQ(r.cell[4], 104.5f);
    EXPECT_STREQ(r.spaceGroupSymbol, "P 1 21/c 1");
    ASSERT_EQ(r.atoms.GetSize(), 3);
    EXPECT_EQ(r.atoms[0].element, 50);
    // Multiplicity and Wyckoff letter stand together in one column of the atom table, as in 4a,
    // and are split on reading.
    EXPECT_EQ(r.atoms[0].multiplicity, 2);
    EXPECT_EQ(r.atoms[0].wyckoff, 'b');
    EXPECT_FLOAT_EQ(r.atoms[0].x, 0.5f);
    EXPECT_FLOAT_EQ(r.atoms[2].y, 0.59162f);
    EXPECT_EQ(r.atoms[2].siteFlags, 0);
    EXPECT_EQ(r.atoms[2].rigidBody, 0);  // the column is there, empty

    EXPECT_EQ(r.reflectionListKind, 0);
    ASSERT_EQ(r.reflections.GetSize(), 7);
    // The expected values are float literals because the numbers pass through a float before they
    // are stored as doubles. The double 12.636 would differ from the widened float by more than
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(r.reflections[0].twoThetaCalc, 12.636f);
    // In this kind of list twoThetaObs holds the upper limit of the 2theta range with its sign
    // turned. Here the range is a single point, so both limits are 12.636.
    EXPECT_DOUBLE_EQ(r.reflections[0].twoThetaObs, -12.636f);
    EXPECT_DOUBLE_EQ(r.reflections[0].iCalc, 535.1f);
    EXPECT_DOUBLE_EQ(r.reflections[6].iObs, 0.0f);
    // A list by angle names no indices, so they stay undefined.
    EXPECT_EQ(r.reflections[0].h, -999);

    EXPECT_FLOAT_EQ(r.totalCost, 2.734576f);
    EXPECT_FLOAT_EQ(r.twoBodyEnergy, 0.0f);
    EXPECT_FLOAT_EQ(r.rFactor, 27.345765f);
    EXPECT_FLOAT_EQ(r.bestTempFactor, 2.4f);

    // The run is counted and shown, and the job takes its R-factor.
    EXPECT_EQ(job.runCounter, 5);
    EXPECT_EQ(r.runNumber, 5);
    EXPECT_EQ(job.shownConfiguration, 5);
    EXPECT_EQ(r.startRun, 2);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.radiationCode, 0);
    EXPECT_FLOAT_EQ(job.rFactor, 27.345765f);
    // The result also keeps the text of the protocol itself.
    EXPECT_EQ(r.protocolLines.GetSize(), 166);
}

TEST(ProtocolReader, NoLinesChangeNothing)
{
    CDiff42 job;
    job.runCounter = 3;
    // An empty protocol gives -1 before anything is counted or added, so a failed run uses up no
    // run number.
    EXPECT_EQ(job.ReadProtocol(CStringArray(), 0), -1);
    EXPECT_EQ(job.runCounter, 3);
    EXPECT_TRUE(job.results.IsEmpty());
}

TEST(ProtocolReader, LabelsAndDatesReadOnlyWhatTheyHold)
{
    CDiff42 job;
    // A date needs all six numbers, and the seconds are missing here. The step table holds rows
    // with and without a control parameter, and a line of words after which one more valid row
    // follows.
    const std::vector<std::string> lines = {
        "Calculation started 13.12.2026, 10:45",  // five numbers: no date
        "Two-body potential  : Buckingham",  // not a name the reports know
        "Coulomb interactions: Ewald sum",
        "Optimization finished by user.",
        "R-factor [%]             :     0.000000",
        "   Steps    % finished   costfunction   R-factor [%]  controlparameter",
        "",
        "     100         50         1.500000        0.0",
        "     200        100         1.250000        0.0      0.25",
        "not a step",
        "     300        100         1.000000        0.0      0.10",
    };
    ASSERT_EQ(Read(job, lines, 1), 0);
    const CDiff42ResultsInfo& r = job.results[0];
    EXPECT_DOUBLE_EQ(r.startTime.date, 0.0);
    // An unknown potential name gives the undefined value and not 0, which is the kind of the
    // repulsion protocol above.
    EXPECT_EQ(r.potentialKind, -999);
    EXPECT_EQ(r.ewaldFlag, 1);
    EXPECT_EQ(r.endReason, 1);
    // The limit is read from the closing sentence that names it, and a run ended by the user has
    // no such sentence.
    EXPECT_FLOAT_EQ(r.tLimit, -999.0f);
    // An energy-only run's R-factor is 0, not undefined.
    EXPECT_FLOAT_EQ(r.rFactor, 0.0f);
    EXPECT_FLOAT_EQ(job.rFactor, 0.0f);
    // The empty line under the heading is skipped, but the words after step 200 end the table, so
    // step 300 isn't read.
    ASSERT_EQ(r.steps.GetSize(), 2);
    // A row of four numbers is still a step, with its control parameter left undefined.
    EXPECT_FLOAT_EQ(r.steps[0].controlParameter, -999.0f);
    EXPECT_FLOAT_EQ(r.steps[1].controlParameter, 0.25f);
    EXPECT_EQ(r.kind, 1);
    // Nothing else was there: cell and atoms keep their defaults.
    EXPECT_FLOAT_EQ(r.cell[0], -999.0f);
    EXPECT_TRUE(r.atoms.IsEmpty());
    EXPECT_EQ(r.reflectionListKind, -1);
}

// The lines between levels where a run's cycle ended leave its later steps in the table.
TEST(ProtocolReader, StepsAfterTheEndOfACycleAreRead)
{
    CDiff42 job;
    // The sentences between the rows contain numbers of their own, such as costs and cycle counts,
    // which must neither be taken for a step nor end the table. The empty lines around them must
    // not end it either.
    const std::vector<std::string> lines = {
        "   Steps    % finished   costfunction   R-factor [%]  controlparameter",
        "",
        "     100         20         1.500000       30.0           0.100000",
        "",
        "Cycle 1 ended at costfunction 1.400000, the lowest end 1.400000.",
        "Reheated from random atom positions to controlparameter 1.000000.",
        "",
        "     200         40         1.250000       25.0           0.500000",
        "",
        "Cycle 2 ended at costfunction 1.200000, the lowest end 1.200000.",
        "Reheated from the lowest end to controlparameter 0.600000.",
        "",
        "     250         60         1.300000       26.0           0.300000",
        "",
        "Cycle 4 ended at costfunction 1.300000, the lowest end 1.200000.",
        "Cooling on from the lowest end.",
        "",
        "     300         90         1.000000       20.0           0.010000",
        "",
        "Optimization finished. Controlparameter has fallen below 0.001000.",
    };
    ASSERT_EQ(Read(job, lines, 1), 0);
    const CDiff42ResultsInfo& r = job.results[0];
    // The steps 100, 200, 250 and 300, with none lost at the three breaks.
    ASSERT_EQ(r.steps.GetSize(), 4);
    EXPECT_EQ(r.steps[1].stepNumber, 200);
    EXPECT_EQ(r.steps[3].stepNumber, 300);
    EXPECT_FLOAT_EQ(r.steps[3].controlParameter, 0.01f);

    // A run with molecules keeps ladders of replicas instead, and says where they started and ended,
    // how the polish of each ladder's lowest and coldest configuration lowered its cost, and which
    // cools on.
    CDiff42 replicaJob;
    // The replica sentences differ in wording and carry more numbers, up to four in one line, yet
    // just the rows 100, 200 and 300 may count as steps.
    const std::vector<std::string> replicaLines = {
        "   Steps    % finished   costfunction   R-factor [%]  controlparameter",
        "",
        "     100          0         4.000000      150.0          19.000000",
        "",
        "Replicas: 16 in 2 ladders between controlparameters 0.019000 and 0.190000.",
        "",
        "     200         10         2.500000       90.0           0.019000",
        "",
        "Replicas ended after 45 rounds, 320 of 630 exchanges taken, the lowest 1.800000.",
        "Replicas' lowest of ladder 1 polished by turns about its bonds: 2 kept, costfunction 1.800000 to 1.750000.",
        "Replicas' coldest of ladder 1 polished by turns about its bonds: 1 kept, costfunction 1.900000 to 1.700000.",
        "Replicas' lowest of ladder 2 polished by turns about its bonds: 0 kept, costfunction 1.850000 to 1.850000.",
        "Cooling on from the coldest of ladder 1.",
        "",
        "     300         95         1.750000       70.0           0.010000",
        "",
        "Optimization finished. Controlparameter has fallen below 0.001000.",
    };
    ASSERT_EQ(Read(replicaJob, replicaLines, 1), 0);
    const CDiff42ResultsInfo& replicas = replicaJob.results[0];
    ASSERT_EQ(replicas.steps.GetSize(), 3);
    EXPECT_EQ(replicas.steps[1].stepNumber, 200);
    EXPECT_EQ(replicas.steps[2].stepNumber, 300);
    EXPECT_FLOAT_EQ(replicas.steps[2].controlParameter, 0.01f);
}

TEST(ProtocolReader, FixedAndRigidColumnsAreFoundInTheHeader)
{
    // The reader finds both columns by where their names stand in the header, so the positions are
    // taken from this same string and not written as numbers.
    const std::string withColumns = "  no:  el:  chrg:  Position:    x:       y:       z:     fixed:    rigid no:";
    const int fixedAt = int(withColumns.find("fixed:"));
    const int rigidAt = int(withColumns.find("rigid no:"));
    // The atom's own text, and what stands at the header's columns of the line without its
    // leading blanks.
    const std::string atom = "1   na    1.0      4a    0.00000  0.00000  0.00000";
    // Builds an atom line with its entries exactly under the header names. The atom text is padded
    // up to the rigid column, the fixed entry overwrites as many blanks as it is long, so nothing
    // shifts, and the rigid number is appended at the end.
    const auto placed = [&](const char* fixed, const char* rigid) {
        std::string line = atom;
        line.resize(size_t(rigidAt), ' ');
        line.replace(size_t(fixedAt), std::string(fixed).size(), fixed);
        return line + rigid;
    };
    struct Case {
        const char* name;
        std::string header;
        std::string atom;
        int flags;
        int rigid;
    };
    // Letters in the fixed column set no flag, while a 1 gives 16. A rigid number is read whole,
    // as 12 shows. An empty column gives rigid body 0, but a header without the column gives -1,
    // even when text stands at that place.
    const Case cases[] = {
        {"letters", withColumns, placed(" p,x", "2"), 0, 2},
        {"fixed", withColumns, placed("  1", "12"), 16, 12},
        {"no rigid number", withColumns, atom, 0, 0},
        {"no columns", "  no:  el:  chrg:  Position:    x:       y:       z:", placed("  1", "2"), 0, -1},
    };
    for (const Case& c : cases) {
        CDiff42 job;
        // The three blanks in front would shift the columns if the reader didn't strip them before
        // it looks at the header's positions.
        ASSERT_EQ(Read(job, FinalConfiguration(c.header, {"   " + c.atom})), 0) << c.name;
        const CDiff42ResultsInfo& r = job.results[0];
        EXPECT_FLOAT_EQ(r.cell[0], 5.64f) << c.name;
        EXPECT_STREQ(r.spaceGroupSymbol, "F 4/m -3 2/m") << c.name;
        ASSERT_EQ(r.atoms.GetSize(), 1) << c.name;
        EXPECT_EQ(r.atoms[0].element, 11) << c.name;
        EXPECT_FLOAT_EQ(r.atoms[0].charge, 1.0f) << c.name;
        EXPECT_EQ(r.atoms[0].siteFlags, c.flags) << c.name;
        EXPECT_EQ(r.atoms[0].rigidBody, c.rigid) << c.name;
    }
}

TEST(ProtocolReader, WithoutTheFinalConfigurationHeadingEverythingIsSearchedFromTheTop)
{
    // The atom header has no coordinate names and no fixed or rigid columns, and the coordinates
    // are read all the same.
    std::vector<std::string> texts = FinalConfiguration("  no:  el:  chrg:  Position:", {"1 cl -1.0 4b 0.5 0.5 0.5"});
    // Takes away the heading, after which the reader would otherwise start looking for the final
    // cell and atoms.
    texts.erase(texts.begin());
    // The second reflection row lacks the last number, the difference, and is still accepted.
    texts.insert(texts.end(),
                 {"", "  2theta(min)   2theta(max)     I(calc)   I(exp)       D(I)",
                  "     27.3         27.4       100.0      90.0       10.0", "     31.7  31.7  50.0  60.0"});
    CDiff42 job;
    ASSERT_EQ(Read(job, texts), 0);
    const CDiff42ResultsInfo& r = job.results[0];
    ASSERT_EQ(r.atoms.GetSize(), 1);
    EXPECT_EQ(r.atoms[0].element, 17);
    ASSERT_EQ(r.reflections.GetSize(), 2);
    // The first row spans 27.3 to 27.4, and its upper limit is stored with its sign turned.
    EXPECT_DOUBLE_EQ(r.reflections[0].twoThetaObs, -27.4f);
    EXPECT_DOUBLE_EQ(r.reflections[1].iObs, 60.0f);
}

TEST(ProtocolReader, ReflectionListsGiveTheAmplitudeTable)
{
    CDiff42 job;
    // With this data kind the reader looks for the table headed by h, k and l and passes over the
    // heading by angle, even though that one comes first.
    job.dataKind = 1;
    const std::vector<std::string> lines = {
        "Final configuration:",
        "  2theta(min)   2theta(max)     I(calc)   I(exp)       D(I)",  // not this one
        "    h    k    l  mul      d     |Fcalc|   |Fexp|    D(|F|)",
        "    1    1    1    8  3.256    12.5     13.0      0.5",
        "    2    0    0    6  2.820    30.25",  // six numbers end the table
        "    2    2    0   12  1.994    40.0     41.0      1.0",
    };
    ASSERT_EQ(Read(job, lines), 0);
    const CDiff42ResultsInfo& r = job.results[0];
    EXPECT_EQ(r.reflectionListKind, 1);
    // The row of 2 0 0 ends the table instead of being skipped, so the complete row after it is
    // lost too and one reflection remains.
    ASSERT_EQ(r.reflections.GetSize(), 1);
    const CRefl& refl = r.reflections[0];
    EXPECT_EQ(refl.h, 1);
    EXPECT_EQ(refl.multiplicity, 8);
    EXPECT_DOUBLE_EQ(refl.d, 3.256f);
    EXPECT_DOUBLE_EQ(refl.fCalc, 12.5f);
    EXPECT_DOUBLE_EQ(refl.fObs, 13.0f);
    // Amplitudes go to fCalc and fObs, so the intensities stay undefined.
    EXPECT_DOUBLE_EQ(refl.iCalc, -999.0);
}

TEST(ProtocolReader, ScatteringBlocksFollowTheRadiation)
{
    struct Case {
        const char* name;
        int jobRadiation;
        std::vector<std::string> lines;
        int count;
        int charge;
        double first, last;
    };
    // The X-ray row has a charge before its nine coefficients, and 0.6 is rounded to 1. Electron
    // rows have nine coefficients and no charge, so the charge is -999. Neutron rows have a single
    // length and leave the other coefficients at -999; the radiation named in the protocol wins
    // there over the job's 0. The unknown radiation 5 reads no rows at all.
    const Case cases[] = {
        {"X-ray",
         0,
         {"Scattering coefficients           :", "", "El chrg    a1      b1      a2",
          "na  0.6 4.76 3.28 3.17 8.84 1.27 0.31 1.11 129.4 0.68"},
         1,
         1,
         4.76,
         0.68},
        {"neutron named in the protocol",
         0,
         {"Scattering                        : Neutron", "Scattering lengths (bc) [10^-14 m]:", "El        bc",
          "na      0.3630", "cl      0.9577"},
         2,
         -999,
         0.363,
         -999.0},
        {"electron",
         2,
         {"Scattering coefficients           :", "El     a1      b1", "na 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9", "junk"},
         1,
         -999,
         0.1,
         0.9},
        {"none for a radiation without tables",
         5,
         {"Scattering coefficients           :", "na 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9"},
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        CDiff42 job;
        job.radiationCode = SHORT(c.jobRadiation);
        ASSERT_EQ(Read(job, c.lines), 0) << c.name;
        const CDiff42ResultsInfo& r = job.results[0];
        ASSERT_EQ(r.scatteringCount, c.count) << c.name;
        // Without a block there is nothing further to compare, and the zeros in that case are only
        // fillers.
        if (c.count == 0)
            continue;
        EXPECT_EQ(r.scatteringFactors[0].element, 11) << c.name;
        EXPECT_EQ(r.scatteringFactors[0].charge, c.charge) << c.name;
        EXPECT_FLOAT_EQ(float(r.scatteringFactors[0].coefficients[0]), float(c.first)) << c.name;
        EXPECT_FLOAT_EQ(float(r.scatteringFactors[0].coefficients[8]), float(c.last)) << c.name;
    }

    // A table longer than a result holds keeps its first sixteen blocks.
    std::vector<std::string> many = {"Scattering coefficients           :"};
    // Each row carries its own number as its charge, so a charge of 15 in the last place shows
    // that rows 16 to 19 were dropped and didn't overwrite earlier ones.
    for (int i = 0; i < 20; ++i)
        many.push_back("na  " + std::to_string(i) + ".0 1 2 3 4 5 6 7 8 9");
    CDiff42 job;
    job.radiationCode = 0;
    ASSERT_EQ(Read(job, many), 0);
    ASSERT_EQ(job.results[0].scatteringCount, MaxResultScatteringFactors);
    EXPECT_EQ(job.results[0].scatteringFactors[15].charge, 15);
}
