// The results as rich text (the formatted report against a reviewed golden file, and its
// variants fragment by fragment), the ranking and the choice of the lowest cost.
#include "jobs/diff42.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the reviewed text in one piece through the stream buffer. A file that cannot be opened
// gives an empty string, so the comparison with a filled report fails.
std::string Golden(const char* name)
{
    // Binary mode keeps the file's line ends; in text mode Windows would turn carriage return and
    // line feed into a bare line feed and hide the difference.
    std::ifstream in(TestData(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A global run over rock salt with every part of the report filled.
CDiff42ResultsInfo SaltResult()
{
    CDiff42ResultsInfo r;
    r.startTime = MakeRunDateTime(2026, 3, 7, 9, 5, 30);
    r.endTime = MakeRunDateTime(2026, 3, 8, 10, 7, 1);  // 25 h 1 min 31 s later
    r.seed = 3;
    r.optSpeed = 10;
    r.paretoParameter = 0.5f;
    r.ewaldFlag = 1;
    r.potentialKind = 0;
    CDiff42AtomTypePair pair;
    pair.element1 = 11, pair.charge1 = 1, pair.element2 = 17, pair.charge2 = -1, pair.repulsionDistance = 2.4f;
    r.pairs.Add(pair);
    r.radiationCode = 0;
    r.scatteringCount = 1;
    // Element 17 with charge -1 and nine coefficients: the neutron variant replaces the first of
    // them, the precision test the last.
    r.scatteringFactors[0] = {17, -1, {18.2915, 0.0066, 7.2084, 1.1717, 6.5337, 19.5424, 2.3386, 60.4486, -16.378}};
    r.wavelength = 1.540598f;
    r.background = 0.1f;
    r.twoThetaMin = 2.0f;
    r.twoThetaMax = 60.0f;
    r.tLimit = 0.001f;
    tagDIFF42STEPINFO step;
    // The local optimisation variant finds this step as a table row: the cost with six decimals as
    // 6.500000, the R-factor with one decimal and a padding blank before 65.2.
    step.stepNumber = 0, step.percentFinished = 0, step.cost = 6.5f, step.rFactor = 65.2f, step.controlParameter = 0.5f;
    r.steps.Add(step);
    step.stepNumber = 400, step.percentFinished = 99.9f, step.cost = 0.25f, step.rFactor = 2.5f;
    step.controlParameter = 0.0009f;
    r.steps.Add(step);
    r.endReason = 0;
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90, 90, 90};
    std::copy_n(cell, 6, r.cell);
    std::strcpy(r.spaceGroupSymbol, "F m -3 m");
    tagDIFF42RESULTPARM atom;
    atom.element = 11, atom.multiplicity = 4, atom.wyckoff = 'a', atom.charge = 1, atom.siteFlags = 16;
    atom.rigidBody = -1;
    r.atoms.Add(atom);
    // The same variable serves for the second atom, so a field not set again carries over: the
    // multiplicity stays 4.
    atom.element = 17, atom.wyckoff = 'b', atom.charge = -1, atom.siteFlags = 0, atom.rigidBody = 0;
    atom.x = atom.y = atom.z = 0.5f;
    r.atoms.Add(atom);
    tagDIFF42RESULTCONN bond;
    bond.firstAtom = 0, bond.secondAtom = 1, bond.translation[0] = -1;
    r.connectivity.Add(bond);
    r.reflectionListKind = 0;
    CRefl refl;
    refl.twoThetaCalc = 27.365, refl.twoThetaObs = -27.4, refl.iCalc = 100.0, refl.iObs = 90.5;
    r.reflections.Add(refl);
    r.totalCost = 0.25f;
    r.twoBodyEnergy = 0.0f;
    r.rFactor = 2.5f;
    r.bestTempFactor = 1.3f;
    return r;
}

std::string Report(const CDiff42ResultsInfo& r)
{
    CString text;
    r.AppendReportRtf(text);
    return text.GetString();
}

// The part has to occur literally, RTF control words, blanks and line ends included, so a fragment
// also pins the layout around its values.
bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(ResultsReport, AFullReportIsTheReviewedText)
{
    EXPECT_EQ(Report(SaltResult()), Golden("saltreport.rtf"));
}

// Each case starts from a new salt result, changes a few fields, then looks for the text that must
// appear and the text that must not. The lambdas capture nothing, which lets them convert to the
// plain function pointer in Case.
TEST(ResultsReport, VariantsChangeTheirFragments)
{
    struct Case {
        const char* name;
        void (*change)(CDiff42ResultsInfo&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"Lennard-Jones pairs",
         [](CDiff42ResultsInfo& r) {
             // Six decimals turn 1500.25 into 1500.250000. A charge gets a field of four with one
             // decimal, hence the blank in Na( 1.0) and none in Cl(-1.0).
             r.potentialKind = 1;
             r.pairs[0].ljA = 1500.25;
             r.pairs[0].ljC = 12.5;
         },
         {"\\par\\pard\\tx3600 Two-body potential:\\tab Lennard-Jones\n",
          "\\par \\b Parameters for Lennard-Jones potential:\\par \n",
          "\\par\\pard\\tx3600\\tx5400 \\b Interaction\\tab A\\tab C \\b0 \n",
          "\\par\\pard\\tx3600\\tx5400 Na( 1.0) - Cl(-1.0)\\tab 1500.250000\\tab 12.500000\n"},
         {"min. distance"}},
        {"no pair table for the Hofmann potential",
         [](CDiff42ResultsInfo& r) { r.potentialKind = 3; },
         {"Two-body potential:\\tab Hofmann intermolecular potential\n",
          "\\par \\b Parameters for Hofmann intermolecular potential potential:\\par \n\\par \\par \\b Parameters for "
          "calculation"},
         {"Interaction"}},
        {"neutrons",
         [](CDiff42ResultsInfo& r) {
             r.radiationCode = 11;
             r.scatteringFactors[0].coefficients[0] = 0.9577;
         },
         {"\\par Scattering:\\tab Neutron\n\\par Scattering lengths (bc) [10{\\super -14} m]:\\par \n"
          "\\par\\pard\\tx1000 \\b El\\tab bc\\b0 \n\\par\\pard\\tx1000 Cl\\tab 0.95770\n",
          "\\par Only Lorentz-correction is applied in intensity calculation.\n"},
         {"\\b El\\tab chrg"}},
        {"electrons with blocks",
         [](CDiff42ResultsInfo& r) { r.radiationCode = 22; },
         {"\\par\\pard\\tx400\\tx1400\\tx2400\\tx3400\\tx4400\\tx5400\\tx6400\\tx7400\\tx8400 \\b El\\tab a1",
          "\\par\\pard\\tx400\\tx1400\\tx2400\\tx3400\\tx4400\\tx5400\\tx6400\\tx7400\\tx8400 Cl\\tab 18.2915\\tab "
          "0.00660",
          "\\par Only Polarization-correction is applied in intensity calculation.\n"},
         {"\\b El\\tab chrg", "Mott-Bethe"}},
        {"electrons without blocks",
         [](CDiff42ResultsInfo& r) {
             // With no scattering block there are no coefficients to list, so the report names the
             // Mott-Bethe formula as their source and the heading of the coefficients must be
             // gone.
             r.radiationCode = 32;
             r.scatteringCount = 0;
         },
         {"\\par Atomic scattering factors for electron diffraction are calculated from the\n\\par corresponding "
          "X-ray factors using the Mott-Bethe-formula.\n",
          "\\par No Lorentz- or Polarization-correction is applied in intensity calculation.\n"},
         {"Scattering coefficients"}},
        {"undefined radiation",
         [](CDiff42ResultsInfo& r) { r.radiationCode = -999; },
         {"\\par \\par \n\\par No Lorentz- or Polarization-correction is applied in intensity calculation.\n"},
         {"Scattering:"}},
        {"local optimisation ended otherwise",
         [](CDiff42ResultsInfo& r) {
             // The step table of this kind has four columns: the control parameter is left out,
             // and with it the heading about Pareto optimization.
             r.kind = 1;
             r.endReason = 1;
         },
         {"\\par \\b \\i Local optimization:\\i0 \\b0 \\par \n"
          "\\par\\pard\\tx1440\\tx2880\\tx4320\\b Steps\\tab % finished\\tab costfunction\\tab R-factor [%]\\b0 \n"
          "\\par\\pard\\tx1440\\tx2880\\tx4320 0\\tab 0\\tab 6.500000\\tab  65.2\n",
          "\\par Optimization finished by user.\n"},
         {"Pareto optimization", "controlparameter\\b0", "fallen below"}},
        {"a symmetry calculation has no step table",
         [](CDiff42ResultsInfo& r) {
             // The two steps are still in the result, so the table is missing because of what is
             // set here and not because the list is empty.
             r.kind = 2;
             r.endReason = -1;
         },
         {"tlimit\\i0 = 0.001000\\par \n\\par \n\\par \n\\par \\b \\ul Final configuration"},
         {"Steps", "Optimization finished"}},
        {"amplitudes",
         [](CDiff42ResultsInfo& r) {
             // The last column is the difference 30.25 - 29.0 = 1.25. Both 30.25 and 1.25 are
             // exact in binary, so one decimal rounds the half to the even digit: 30.2 and 1.2,
             // not 30.3 and 1.3.
             r.reflectionListKind = 1;
             CRefl& f = r.reflections[0];
             f.h = 2, f.k = 0, f.l = 0, f.multiplicity = 6, f.d = 2.82, f.fCalc = 30.25, f.fObs = 29.0;
         },
         {"\\par \\i Selected peaks:\\i0 \\par \n\\par\\pard\\tx480\\tx960\\tx1440\\tx1920\\tx2640\\tx3360 \\b h\\tab "
          "k\\tab l\\tab mul\\tab d\\tab |Fcalc|\\tab |Fexp|\\tab D(|F|)\\b0 \n"
          "\\par\\pard\\tx480\\tx960\\tx1440\\tx1920\\tx2640\\tx3360 2\\tab 0\\tab 0\\tab 6\\tab 2.820\\tab  30.2\\tab "
          " "
          "29.0\\tab   1.2\n"},
         {"2theta(min)"}},
        {"an incomplete protocol prints what is undefined",
         [](CDiff42ResultsInfo& r) {
             r.totalCost = -999.0f;
             r.wavelength = -999.0f;
         },
         {"\\par\\pard\\tx2880 Total costfunction\\tab -999.0000\n",
          "Wavelength of radiation [\\'C5]\\tab -999.000000\n"},
         {}},
        {"outside text escaped",
         [](CDiff42ResultsInfo& r) {
             // Backslash and braces are RTF syntax and need a backslash in front; the byte e9 lies
             // outside ASCII and becomes a hexadecimal escape. The Wyckoff letter, a single
             // character, takes the same route.
             std::strcpy(r.spaceGroupSymbol, "P\\1{}\xe9");
             r.atoms[0].wyckoff = '}';
         },
         {"Space-group:\\tab P\\\\1\\{\\}\\'e9\n", "\\tab 4\\}\\tab"},
         {}},
    };
    for (const Case& c : cases) {
        CDiff42ResultsInfo r = SaltResult();
        c.change(r);
        const std::string text = Report(r);
        for (const std::string& part : c.present)
            EXPECT_TRUE(Holds(text, part)) << c.name << ": " << part;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Holds(text, part)) << c.name << ": " << part;
    }
}

// The length of a first formatting sets the decimals of the second. 18.2915 first gives 18.29150,
// 8 characters, so 4 decimals remain: 18.2915. 123456 first gives 123456.00000, 12 characters, so
// none remain, and the field of 7 puts a blank in front.
TEST(ResultsReport, CoefficientsKeepTwelveCharactersOfPrecision)
{
    struct Case {
        double value;
        const char* text;
    };
    // "%6.5f" gives n characters; the text then has 12 - n decimals in a field of 7.
    const Case cases[] = {{18.2915, "18.2915"}, {0.0066, "0.00660"}, {-16.378, "-16.378"},
                          {129.4, "129.400"},   {-0.5, "-0.5000"},   {123456.0, " 123456"}};
    for (const Case& c : cases) {
        CDiff42ResultsInfo r = SaltResult();
        // The tab in front ties the match to the start of the field, so the padding blank of
        // 123456 counts too.
        r.scatteringFactors[0].coefficients[8] = c.value;
        EXPECT_TRUE(Holds(Report(r), std::string("\\tab ") + c.text)) << c.text;
    }
}

TEST(ResultsReport, TheJobListsItsResultsByFilterAndTheRunInProgress)
{
    CDiff42 job;
    job.results.Add(SaltResult());
    job.results.Add(SaltResult());
    job.results[0].runNumber = 1;
    job.results[1].runNumber = 2;
    job.results[1].protocolLines.Add("R-factor {%}: \\5");
    // Bytes above 127, written as hexadecimal escapes so that the encoding of the source file does
    // not matter; the report must turn them into RTF escapes.
    job.results[1].protocolLines.Add("\xc5ngstr\xf6m");
    job.jobState = CDiff42::LocalRunning;

    CString text;
    // Filter 2 takes the result with run number 2 only. With FALSE its protocol lines are written
    // instead of the formatted report, and the run in progress gets number 3, one past the two
    // stored results.
    EXPECT_EQ(job.AppendResultsRtf(text, 2, FALSE), 2);
    EXPECT_EQ(std::string(text.GetString()),
              "\\b \\ul Calculation number 2\\ul0 \\b0 \\par \n"
              "\\par R-factor \\{%\\}: \\\\5\\par \n"
              "\\'c5ngstr\\'f6m\\par \n"
              "\\par \\par "
              "\\b \\i Calculation number 3 in progress...\\i0 \\b0 \\par \n");

    // No result passes the filter: the line of the run in progress still ends the text.
    text.Empty();
    job.AppendResultsRtf(text, 7, TRUE);
    EXPECT_EQ(std::string(text.GetString()), "\\b \\i Calculation number 3 in progress...\\i0 \\b0 \\par \n");

    // A run stopped before its end, on request or by a save while it ran, says how it goes on.
    for (const SHORT stopped : {CDiff42::GlobalStopped, CDiff42::LocalStopped}) {
        // The job appends to what the string holds, so it is emptied before each call.
        text.Empty();
        job.jobState = stopped;
        job.AppendResultsRtf(text, 7, TRUE);
        EXPECT_EQ(std::string(text.GetString()),
                  "\\b \\i The run was stopped before it finished; Start Solution resumes it.\\i0 \\b0 \\par \n");
    }

    text.Empty();
    // An ended run adds no closing line, and the filter -1 takes both results. The expected text
    // is built with Report, so this checks headings and order and leaves the report's own layout
    // to the golden file.
    job.jobState = CDiff42::GlobalEnded;
    job.AppendResultsRtf(text, -1, TRUE);
    EXPECT_EQ(std::string(text.GetString()),
              "\\b \\ul Calculation number 1\\ul0 \\b0 \\par \n" + Report(job.results[0]) +
                  "\\b \\ul Calculation number 2\\ul0 \\b0 \\par \n" + Report(job.results[1]));
}

// In the first case the two results at 8.5 beat 12.0, and between them cost 2.0 beats 3.0, which
// gives the ranks 2, 1, 0. An R-factor of -999 is ranked, but behind the defined ones; 999 and
// not-a-number keep the rank -1.
TEST(ResultsRanking, RFactorsRankAscendingWithTheWeightedCostOnTiesAndUndefinedLast)
{
    struct Case {
        const char* name;
        std::vector<float> rFactors;
        std::vector<float> costs;
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {"ties go to the lower weighted cost", {12.0f, 8.5f, 8.5f}, {1.0f, 3.0f, 2.0f}, {2, 1, 0}},
        {"an equal weighted cost keeps the earlier", {8.5f, 8.5f}, {2.0f, 2.0f}, {0, 1}},
        {"undefined after every defined one", {-999.0f, 30.0f, 999.0f, 10.0f}, {1, 1, 1, 1}, {2, 1, -1, 0}},
        {"not a number is never ranked", {std::nanf(""), 5.0f}, {1, 1}, {-1, 0}},
    };
    for (const Case& c : cases) {
        CDiff42 job;
        for (size_t i = 0; i < c.rFactors.size(); ++i) {
            CDiff42ResultsInfo r;
            r.rFactor = c.rFactors[i];
            r.totalCost = c.costs[i];
            r.paretoParameter = 0.5f;
            job.results.Add(r);
        }
        // The return value counts the results in the list, not the ranked ones: the case with 999
        // expects 4 although only three results get a rank.
        EXPECT_EQ(job.RankResults(), int(c.rFactors.size())) << c.name;
        for (size_t i = 0; i < c.ranks.size(); ++i) {
            EXPECT_EQ(job.results[INT_PTR(i)].rank, c.ranks[i]) << c.name << " result " << i;
            EXPECT_EQ(job.results[INT_PTR(i)].reservedRank, -1) << c.name;
        }
    }
}

TEST(ResultsRanking, TheLowestDefinedCostWinsAndTheEarlierOnTies)
{
    struct Case {
        const char* name;
        std::vector<float> costs;
        // Both ends of the range belong to it, and chosen is an index into the whole list. For the
        // range 2 to 3 over 3.0, 1.0, 2.0, 0.5 the answer is 3; the 1.0 at index 1 lies outside.
        int first, last, chosen;
    };
    const Case cases[] = {
        {"lowest", {3.0f, 1.0f, 2.0f}, 0, 2, 1},
        {"earlier on a tie", {3.0f, 1.0f, 1.0f}, 0, 2, 1},
        {"within the range", {3.0f, 1.0f, 2.0f, 0.5f}, 2, 3, 3},
        {"a last below the first gives the first", {3.0f, 1.0f}, 1, 0, 1},
        {"undefined costs are passed over", {-999.0f, 4.0f, -999.0f}, 0, 2, 1},
        {"all undefined: the first", {-999.0f, -999.0f}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CDiff42 job;
        for (float cost : c.costs) {
            CDiff42ResultsInfo r;
            r.totalCost = cost;
            job.results.Add(r);
        }
        EXPECT_EQ(job.FindLowestCostResult(c.first, c.last), c.chosen) << c.name;
    }
}
