// The physical checks of the diffraction-data reader: lines whose values cannot be real are left
// out and counted by reason, detection looks past leading lines it cannot read, and a wavelength
// not above 0 converts nothing.
#include "powder/diffractiondata.h"

#include "powderfixture.h"

#include "model/base/cell.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using powdertest::CuKa1;

struct LinesOf : CStringArray {
    explicit LinesOf(const std::vector<const char*>& texts)
    {
        for (const char* t : texts)
            Add(CString(t));
    }
};

struct Skipped {
    int unreadable, position, amount;
};

TEST(DiffractionChecksTest, BadLinesAreLeftOutAndCountedByReason)
{
    struct Case {
        int format;
        std::vector<const char*> lines;
        int kept;  // peaks, or reflections for the reflection layouts
        Skipped skipped;
    };
    const Case cases[] = {
        // Three columns: 2Theta range and intensity.
        {82, {"20 20 100", "99999 99999 1e30"}, 1, {0, 1, 0}},
        {82, {"20 20 100", "0 0 100"}, 1, {0, 1, 0}},
        {82, {"20 20 100", "180 180 100"}, 1, {0, 1, 0}},
        {82, {"20 20 100", "30 30 -5"}, 1, {0, 0, 1}},
        {82, {"20 20 100", "30 30 inf"}, 1, {0, 0, 1}},
        {82, {"20 20 100", "30 30 nan"}, 1, {0, 0, 1}},
        {82, {"20 20 100", "30 30 1e39"}, 1, {0, 0, 1}},
        {82, {"20 20 100", "no numbers here"}, 1, {1, 0, 0}},
        // Two columns of 2Theta, then of d.
        {64, {"20 100", "1e39 100"}, 1, {0, 1, 0}},
        {64, {"20 100", "400 100"}, 1, {0, 1, 0}},
        {64, {"20 100", "-5 100"}, 1, {0, 1, 0}},
        {64, {"20 100", "nan 100"}, 1, {0, 1, 0}},
        {64, {"20 100", "30 -1"}, 1, {0, 0, 1}},
        {64, {"20 100", "30 -inf"}, 1, {0, 0, 1}},
        {64, {"20 100", "30 nan"}, 1, {0, 0, 1}},
        {64, {"Sample 7, counts", "20 100"}, 1, {1, 0, 0}},
        {70, {"3 100", "0 100"}, 1, {0, 1, 0}},
        {70, {"3 100", "-2 100"}, 1, {0, 1, 0}},
        {70, {"3 100", "1e39 100"}, 1, {0, 1, 0}},
        // Reflection lists: |F|, intensities and sigma must not be negative; measured F^2 may.
        {74, {"1 0 0 100", "1 1 0 -5"}, 1, {0, 0, 1}},
        {69, {"1 0 0 100", "1 1 0 inf"}, 1, {0, 0, 1}},
        {67, {"1 0 0 100", "1 1 0 -4"}, 2, {0, 0, 0}},
        {67, {"1 0 0 100", "1 1 0 nan"}, 1, {0, 0, 1}},
        {72, {"1 0 0 100 2", "1 1 0 25 -1"}, 1, {0, 0, 1}},
        {73, {"1 0 0 100 2", "1 1 0 25 nan"}, 1, {0, 0, 1}},
        {73, {"1 0 0 100 2", "1 1 0"}, 1, {1, 0, 0}},
        // The other layouts.
        {66, {"peaklist", "3.5 25.1 10 100 0.1 1 1 0", "3.5 400 10 100 0.1 1 1 0"}, 1, {0, 1, 0}},
        {66, {"peaklist", "3.5 25.1 10 100 0.1 1 1 0", "3.5 25.3 10 -100 0.1 1 1 0"}, 1, {0, 0, 1}},
        {68, {"Peaks,/", "12.5 100", "1e39 50", "/"}, 1, {0, 1, 0}},
        {17, {"[REFL]", "10 400 30", "", "[SKAL]", "5 6 7"}, 2, {0, 1, 0}},
        {17, {"[REFL]", "10 20 30", "", "[SKAL]", "5 -6 7"}, 2, {0, 0, 1}},
        {65, {"loop_", "_pd_peak_2theta_centroid", "_pd_peak_intensity", "20 50", "200 50", "25 -3"}, 1, {0, 1, 1}},
        {81,
         {"h k l Mult d |Fcalc| |Fexp|", "1 0 0 6 5.0 10 12", "1 1 0 12 -3.5 10 12", "1 1 1 8 2.9 10 -1"},
         1,
         {0, 1, 1}},
        {37, {"PDIF 0.5 100 1 0 0", "PDIF -0.3 100 1 1 0", "PDIF 0.3 nan 1 1 1"}, 1, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        CArray<CRefl> reflections;
        CArray<CPeakObs> peaks;
        float range[2];
        DiffractionReadSkips skips;
        ReadDiffractionFile(reflections, peaks, LinesOf(c.lines), c.format, nullptr, nullptr, CuKa1, 0, 0, range, 0,
                            nullptr, &skips);
        const bool reflectionLayout =
            IsReflectionFormat(c.format) || c.format == 66 || c.format == 65 || c.format == 81 || c.format == 37;
        const std::string where = std::to_string(c.format) + ": " + c.lines.back();
        EXPECT_EQ(reflectionLayout ? reflections.GetSize() : peaks.GetSize(), c.kept) << where;
        EXPECT_EQ(skips.unreadable, c.skipped.unreadable) << where;
        EXPECT_EQ(skips.position, c.skipped.position) << where;
        EXPECT_EQ(skips.amount, c.skipped.amount) << where;
        for (INT_PTR i = 0; i < peaks.GetSize(); ++i) {
            EXPECT_TRUE(peaks[i].twoTheta > 0 && peaks[i].twoTheta < 180) << where;
            EXPECT_TRUE(std::isfinite(peaks[i].intensity)) << where;
        }
        EXPECT_TRUE(range[1] < 180) << where;
    }
}

TEST(DiffractionChecksTest, NoWavelengthConvertsNothing)
{
    for (const float wavelength : {0.0f, -1.5f, NAN}) {
        for (const int format : {70, 64}) {
            CArray<CRefl> reflections;
            CArray<CPeakObs> peaks;
            CArray<CPeakD2ThInt> imported;
            float range[2];
            ReadDiffractionFile(reflections, peaks, LinesOf({format == 70 ? "3 100" : "20 100"}), format, nullptr,
                                nullptr, wavelength, 0, 0, range, 0, &imported);
            ASSERT_EQ(imported.GetSize(), 1);
            EXPECT_EQ(format == 70 ? imported[0].twoTheta : imported[0].d, -999.0f) << wavelength << " " << format;
        }
    }
}

TEST(DiffractionChecksTest, DetectionLooksPastLeadingLinesItCannotRead)
{
    struct Case {
        std::vector<const char*> lines;
        int detected;
    };
    const Case cases[] = {
        {{"Calculated pattern of salt", "12.636 12.636 808406.3", "14.711 14.711 29699.3"}, 82},
        // A stray line of two numbers at the top no longer turns three columns into two.
        {{"1.0 2.0", "12.636 12.636 808406.3", "14.711 14.711 29699.3"}, 82},
        {{"Sample 7", "counts per step", "10.5 120", "20.25 500"}, 71},
        {{"# h k l |F|", "1 0 0 12.5", "1 1 0 8.25"}, 75},
        // Junk near the top is passed over when the data below it are most of the file.
        {{"10.5 120", "junk", "20.25 500"}, -1},
        {{"Peaks of salt", "12.636 12.636 808406.3", "junk", "14.711 14.711 29699.3", "16.762 16.762 323373.5",
          "17.752 17.752 1510304.9", "19.619 19.619 795375.8", "20.528 20.528 891285.0", "21.7 21.7 5000",
          "22.1 22.1 6000", "23.4 23.4 7000", "24.2 24.2 800"},
         82},
        {{"1 0 0 12.5", "junk", "1 1 0 8.25", "1 1 1 3.5", "2 0 0 1.25", "2 1 0 0.5", "2 1 1 0.75", "2 2 0 0.3"}, 75},
        // Data that do not end the file, or a break below most of them: a molecule's atoms and bonds.
        {{"12.636 12.636 808406.3", "14.711 14.711 29699.3", "16.762 16.762 323373.5", "17.752 17.752 1510304.9",
          "M  END"},
         -1},
        {{"1 33 0.0 0.0 0.0 C1", "2 32 1.2 0.0 0.0 O1", "3 31 0.0 1.5 0.0 N1", "4 13 -0.9 -0.5 0.0", "4 mol", "1 1 2 2",
          "2 1 3 4"},
         -1},
        // A line that marks another layout among the data.
        {{"12.5 100", "13.5 100", "14.5 100", "peaklist", "15.5 100", "16.5 100", "17.5 100", "18.5 100"}, 66},
        // A line that marks another layout is not passed over.
        {{"peaklist", "3.5 25.1 10 100 0.1 1 1 0"}, 66},
        {{"Peaks,/", "12.5 100", "/"}, 68},
        {{"", "  "}, 82},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectDiffractionFormat(LinesOf(c.lines)), c.detected) << c.lines.front();
}

// The pattern: the bundled example's lines with junk at the top and a bad line inside.
TEST(DiffractionChecksTest, JunkPatternReadsAsItsGoodLines)
{
    std::ifstream file(TestData("junk.dif"));
    ASSERT_TRUE(file.good());
    CStringArray lines;
    for (std::string line; std::getline(file, line);)
        lines.Add(CString(line.c_str()));
    ASSERT_EQ(GetDiffractionFileFormat(lines), 82);
    CArray<CRefl> reflections;
    CArray<CPeakObs> peaks;
    float range[2];
    DiffractionReadSkips skips;
    EXPECT_EQ(
        ReadDiffractionFile(reflections, peaks, lines, 82, nullptr, nullptr, CuKa1, 0, 0, range, 0, nullptr, &skips),
        5);
    EXPECT_EQ(skips.unreadable, 2);
    EXPECT_EQ(skips.position, 1);
    EXPECT_EQ(skips.amount, 1);
    EXPECT_FLOAT_EQ(range[0], 12.636f);
    EXPECT_FLOAT_EQ(range[1], 20.528f);
}

}  // namespace
