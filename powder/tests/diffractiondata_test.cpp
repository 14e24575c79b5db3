/*
 * Checks the path of diffraction data from text lines to a pattern: detecting the layout, reading
 * it into reflections and peaks, reporting the result and loading it into a CPowder. Lines come
 * from fixture files or are written inline, and Read passes them to the reader with the CuKa1
 * wavelength. A result of 0 or more counts entries, while a negative one is a code that may still
 * come with filled lists, so tests check both. The value -999 stands for an undefined quantity
 * throughout. Expected angles and intensities are worked out here from Bragg's law rather than
 * copied from the reader's output.
 */
#include "powder/diffractiondata.h"
#include "powder/powder.h"

#include "powderfixture.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"

#include "orvix/orvix.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <string>

namespace {

using powdertest::CuKa1;
using powdertest::UseGroup;

// The lines of a fixture file.
struct ReadLines : CStringArray {
    explicit ReadLines(const std::string& name)
    {
        std::ifstream file(TestData(name));
        EXPECT_TRUE(file.good()) << name;
        for (std::string line; std::getline(file, line);) {
            // std::getline drops only the line feed, so a fixture with CRLF line ends would
            // otherwise leave a carriage return on its last word.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            Add(CString(line.c_str()));
        }
    }
};

struct Lines : CStringArray {
    Lines(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            Add(CString(t));
    }
};

// A cube of edge 5, which makes the expected values easy to derive: d(100) is 5, so sin(theta) is
// CuKa1 / (2 * 5) = CuKa1 / 10. The metrics are computed after the parameters they depend on.
struct Cubic {
    CCell cell;
    Cubic()
    {
        cell.SetParameters(5, 5, 5, 90, 90, 90);
        cell.ComputeMetrics();
    }
};

struct Outcome {
    CArray<CRefl> reflections;
    CArray<CPeakObs> peaks;
    float range[2] = {0, 0};
    int result = 0;
};

// Without a cell, the reader cannot derive angles from indices; without a symmetry and merge,
// equivalents are not looked for in these tests. The import list is left null here, and tests that
// need it call the reader directly.
std::unique_ptr<Outcome> Read(const CStringArray& lines, int format, const CCell* cell = nullptr,
                              const CSymmetry* symmetry = nullptr, int merge = 0, BYTE options = 0)
{
    auto o = std::make_unique<Outcome>();
    o->result = ReadDiffractionFile(o->reflections, o->peaks, lines, format, cell, symmetry, CuKa1, 0, merge, o->range,
                                    options, nullptr);
    return o;
}

TEST(DetectDiffractionFormatTest, RecognisesEveryLayoutFromItsLines)
{
    struct Case {
        const char* file;
        // The detected code may name just a column shape, which GetDiffractionFileFormat then
        // resolves to a meaning: 71 (two columns) becomes 64 for 2Theta or 70 for d, 75 becomes 69
        // and 76 becomes 72. The other codes pass through unchanged.
        int detected, resolved;
    };
    const Case cases[] = {
        {"twotheta.xy", 71, 64},     {"dspacing.xy", 71, 70},   {"peaks.cif", 65, 65},        {"spacings.cif", 65, 65},
        {"reflnonly.cif", 65, 65},   {"peaklist.txt", 66, 66},  {"peakssection.txt", 68, 68}, {"hkl4.hkl", 75, 69},
        {"hkl5.hkl", 76, 72},        {"calc.dff", 81, 81},      {"ranges.dff", 80, 80},       {"ranges3.dif", 82, 82},
        {"reflections.idf", 17, 17}, {"structure.sif", -1, -1},
    };
    for (const Case& c : cases) {
        const ReadLines lines(c.file);
        EXPECT_EQ(DetectDiffractionFormat(lines), c.detected) << c.file;
        EXPECT_EQ(GetDiffractionFileFormat(lines), c.resolved) << c.file;
    }
    // An empty list gives -2, distinct from the -1 of lines that match no layout.
    EXPECT_EQ(DetectDiffractionFormat(CStringArray()), -2);
    // A header naming the engine's columns wins over the lines below it.
    EXPECT_EQ(DetectDiffractionFormat(Lines({"h k l Mult d |Fcalc| |Fexp|", "1 2", "3 4"})), 81);
    // Two columns of numbers do not say whether the first is d or 2Theta, so the values decide:
    // 1.2 and 14.0 are taken as spacings, 5 and 80 as angles.
    EXPECT_EQ(GetDiffractionFileFormat(Lines({"1.2 10", "14.0 20"})), 70);
    EXPECT_EQ(GetDiffractionFileFormat(Lines({"5 10", "80 20"})), 64);
    for (int code : {67, 69, 72, 73, 74})
        EXPECT_TRUE(IsReflectionFormat(code));
    // 75 and 76 are column shapes of h k l lists, but they count as reflection formats only after
    // they are resolved to a code such as 69 or 72.
    for (int code : {64, 65, 66, 70, 75, 76, 80})
        EXPECT_FALSE(IsReflectionFormat(code));
}

TEST(ReadDiffractionFileTest, TwoColumnsOfTwoThetaOrSpacing)
{
    auto o = Read(ReadLines("twotheta.xy"), 64);
    ASSERT_EQ(o->result, 3);
    EXPECT_FLOAT_EQ(o->peaks[1].twoTheta, 20.25f);
    EXPECT_FLOAT_EQ(o->peaks[1].intensity, 1000.0f) << "a largest intensity of 500 is scaled to 1000";
    // The same factor of 1000 / 500 = 2 applies to the whole list, so this peak's 120 becomes 240.
    EXPECT_FLOAT_EQ(o->peaks[0].intensity, 240.0f);
    EXPECT_FLOAT_EQ(o->range[0], 10.5f);
    EXPECT_FLOAT_EQ(o->range[1], 35.0f);

    o = Read(ReadLines("dspacing.xy"), 70);
    ASSERT_EQ(o->result, 3);
    // Bragg's law for the first spacing, 8.42. The factor is 180/pi cut to float precision, so the
    // tolerance need not cover a different constant.
    EXPECT_NEAR(o->peaks[0].twoTheta, 2 * std::asin(CuKa1 / (2 * 8.42)) * 57.2957763671875, 1e-4);
    // Largest 5000: not scaled.
    o = Read(Lines({"10 5000", "20 100"}), 64);
    EXPECT_FLOAT_EQ(o->peaks[0].intensity, 5000.0f);

    CArray<CRefl> reflections;
    CArray<CPeakObs> peaks;
    CArray<CPeakD2ThInt> imported;
    float range[2];
    ReadDiffractionFile(reflections, peaks, ReadLines("twotheta.xy"), 64, nullptr, nullptr, CuKa1, 0, 0, range, 0,
                        &imported);
    ASSERT_EQ(imported.GetSize(), 3);
    // The import list keeps the file's own intensity, 500, where the peak list holds the scaled
    // 1000. Its d, which the file lacks, is derived from 2Theta.
    EXPECT_FLOAT_EQ(imported[1].intensity, 500.0f);
    EXPECT_NEAR(imported[1].d, CuKa1 / (2 * std::sin(20.25 / 2 * 0.01745329238474369)), 1e-5);
}

TEST(ReadDiffractionFileTest, ReadOptionsForUnconvertibleSpacingsAndZeroIntensities)
{
    struct Case {
        std::vector<const char*> lines;
        int format;
        BYTE options;
        int result;
        int peaks;
    };
    // For d = 0.5 the sine CuKa1 / (2 * 0.5) exceeds 1, so no angle exists. Bit 1 reports that as
    // -10 and keeps the peak, bit 2 drops the peak and gives -11; with both set, bit 1 wins. Bits
    // 4 and 8 do the same for zero intensities with -12 and -13. When both conditions occur, the
    // spacing's code is the one returned.
    const Case cases[] = {
        {{"0.5 100", "3.0 50"}, 70, 0, 2, 2},      {{"0.5 100", "3.0 50"}, 70, 1, -10, 2},
        {{"0.5 100", "3.0 50"}, 70, 3, -10, 2},    {{"0.5 100", "3.0 50"}, 70, 2, -11, 1},
        {{"10 0", "20 50"}, 64, 0, 2, 2},          {{"10 0", "20 50"}, 64, 4, -12, 2},
        {{"10 0", "20 50"}, 64, 12, -12, 2},       {{"10 0", "20 50"}, 64, 8, -13, 1},
        {{"0.5 100", "3.0 0"}, 70, 1 | 4, -10, 2},  // the later check overwrites
        {{"0.5 100", "3.0 0"}, 70, 2 | 8, -11, 0},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        for (const char* l : c.lines)
            lines.Add(CString(l));

        const auto o = Read(lines, c.format, nullptr, nullptr, 0, c.options);
        EXPECT_EQ(o->result, c.result) << int(c.options);
        EXPECT_EQ(o->peaks.GetSize(), c.peaks) << int(c.options);
    }
}

TEST(ReadDiffractionFileTest, ReflectionListsInEveryHklLayout)
{
    Cubic cubic;
    struct Case {
        const char* file;
        int format;
        double fObs, iObs;  // of 1 0 0
    };
    const double theta = std::asin(CuKa1 / 10.0);
    // The Lorentz-polarisation factor at the angle of 1 0 0. An intensity is F squared times this
    // factor times a multiplicity of 2.
    const double lp = (1 + std::pow(std::cos(2 * theta), 2)) / (2 * std::pow(std::sin(theta), 2) * std::cos(theta));
    // The value of 1 0 0 is 100 in both files, and the format decides what it means. As F squared
    // (67, 72) it gives F = 10, as |F| (69, 73) it gives F squared = 10000, and as an intensity
    // (74) F follows by dividing out lp * 2 and taking the root.
    const Case cases[] = {
        {"hkl4.hkl", 67, 10, 100 * lp * 2},
        {"hkl4.hkl", 69, 100, 10000 * lp * 2},
        {"hkl4.hkl", 74, std::sqrt(100 / (lp * 2)), 100},
        {"hkl5.hkl", 72, 10, 100 * lp * 2},
        {"hkl5.hkl", 73, 100, 10000 * lp * 2},
    };
    for (const Case& c : cases) {
        const auto o = Read(ReadLines(c.file), c.format, &cubic.cell);
        ASSERT_EQ(o->result, 3) << c.file << " " << c.format;
        const CRefl& r = o->reflections[0];
        EXPECT_EQ(r.h, 1);
        EXPECT_NEAR(r.fObs, c.fObs, 1e-9 * c.fObs) << c.format;
        EXPECT_NEAR(r.iObs, c.iObs, 1e-9 * c.iObs) << c.format;
        EXPECT_EQ(r.iObsRel, r.iObs);
        EXPECT_NEAR(r.twoThetaObs, 2 * theta * 57.2957763671875, 1e-9);
        EXPECT_EQ(o->peaks.GetSize(), 3) << "peaks are made from the reflections";
    }
    // Comment lines and lines of other shapes are passed over; without a cell nothing is computed.
    const auto plain = Read(Lines({"# h k l F2", "1 0 0 25", "1 1", "2 0 0 -4"}), 67);
    ASSERT_EQ(plain->result, 2);
    // A negative F squared is kept, and fObs is the root of its magnitude: -4 gives 2.
    EXPECT_EQ(plain->reflections[1].fObs, 2);
    EXPECT_EQ(plain->reflections[0].twoThetaObs, -999.0);
    EXPECT_EQ(plain->peaks.GetSize(), 0);
}

TEST(ReadDiffractionFileTest, EngineListsAndTwoThetaRanges)
{
    Cubic cubic;
    auto o = Read(ReadLines("calc.dff"), 81, &cubic.cell);
    ASSERT_EQ(o->result, 2);
    EXPECT_EQ(o->reflections[0].multiplicity, 6);
    EXPECT_EQ(o->reflections[0].fCalc, 10);
    EXPECT_EQ(o->reflections[0].fObs, 12);
    // The intensities use multiplicity 2, not the line's.
    EXPECT_NEAR(o->reflections[0].iCalc / o->reflections[0].iObs, 100.0 / 144.0, 1e-12);
    EXPECT_GT(o->reflections[0].twoThetaCalc, 0);
    // The same list without a cell: the angles and the intensities that depend on them stay
    // undefined, though the reflections are still read.
    o = Read(ReadLines("calc.dff"), 81);
    EXPECT_EQ(o->reflections[0].twoThetaObs, -999.0);
    EXPECT_EQ(o->reflections[0].iObs, -999.0);

    o = Read(ReadLines("ranges.dff"), 80);
    ASSERT_EQ(o->result, 2);
    EXPECT_FLOAT_EQ(o->peaks[0].twoTheta, 17.725f);
    EXPECT_FLOAT_EQ(o->peaks[0].intensity, 1000.0f);
    EXPECT_FLOAT_EQ(o->peaks[1].intensity, 380.0f);
    o = Read(ReadLines("ranges3.dif"), 82);
    ASSERT_EQ(o->result, 3);
    EXPECT_FLOAT_EQ(o->peaks[2].twoTheta, 30.95f);
    EXPECT_FLOAT_EQ(o->peaks[2].intensity, 20.5f);
}

TEST(ReadDiffractionFileTest, PeakListsOfTheTwoInstrumentKinds)
{
    auto o = Read(ReadLines("peaklist.txt"), 66);
    ASSERT_EQ(o->result, 3);
    const CRefl& r = o->reflections[1];
    EXPECT_EQ(r.d, 3.5355);
    EXPECT_EQ(r.twoThetaObs, 25.169);
    EXPECT_EQ(r.iObs, 1000.0);
    EXPECT_EQ(r.iObsRel, 1000.0) << "the relative column is replaced";
    EXPECT_EQ(r.fwhm, 0.085);
    EXPECT_EQ(r.h, 1);
    EXPECT_EQ(r.k, 1);
    EXPECT_EQ(r.l, 0);
    EXPECT_EQ(o->peaks.GetSize(), 3);
    // The code tells how far a line got: two numbers give -2, three give -3, and a text without
    // the list's heading gives -1.
    EXPECT_EQ(Read(Lines({"peaklist", "5.0 17.7"}), 66)->result, -2);
    o = Read(Lines({"peaklist", "5.0 17.7 100"}), 66);
    EXPECT_EQ(o->result, -3);
    EXPECT_EQ(o->reflections.GetSize(), 1) << "the line is still stored";
    EXPECT_EQ(Read(Lines({"no list here"}), 66)->result, -1);

    o = Read(ReadLines("peakssection.txt"), 68);
    ASSERT_EQ(o->result, 3);
    EXPECT_FLOAT_EQ(o->peaks[0].twoTheta, 12.5f);
    EXPECT_FLOAT_EQ(o->peaks[0].intensity, -999.0f);
    EXPECT_FLOAT_EQ(o->peaks[1].intensity, 1000.0f);
    EXPECT_EQ(Read(Lines({"Peaks"}), 68)->result, -1);
}

TEST(ReadDiffractionFileTest, CifLoops)
{
    auto o = Read(ReadLines("peaks.cif"), 65);
    ASSERT_EQ(o->result, 4);
    EXPECT_EQ(o->reflections[0].twoThetaObs, 12.345);
    EXPECT_EQ(o->reflections[0].iObs, 1500);
    EXPECT_EQ(o->reflections[1].iObs, -999.0) << "\"?\" is undefined";
    EXPECT_EQ(o->reflections[2].fwhm, -999.0) << "\".\" is undefined";
    EXPECT_EQ(o->reflections[3].fwhm, -999.0) << "a missing word is undefined";
    EXPECT_EQ(o->reflections[3].iObs, 120);
    EXPECT_EQ(o->peaks.GetSize(), 3);

    o = Read(ReadLines("spacings.cif"), 65);
    ASSERT_EQ(o->result, 3);
    EXPECT_NEAR(o->reflections[0].twoThetaObs, 2 * std::asin(CuKa1 / 10.0) * 57.2957763671875, 1e-9);
    EXPECT_EQ(o->reflections[2].twoThetaObs, -999.0) << "beyond the wavelength limit";

    Cubic cubic;
    o = Read(Lines({"loop_", "_pd_refln_index_h", "_pd_refln_index_k", "_pd_refln_index_l", "_pd_refln_i100_meas",
                    "1 0 0 50", "1 1 ? 10"}),
             65, &cubic.cell);
    ASSERT_EQ(o->result, 2);
    // The loop holds only indices and intensities, so d comes from the cell, and the angle 2 *
    // asin(CuKa1 / 10) is about 17.7 degrees.
    EXPECT_EQ(o->reflections[0].d, 5.0);
    EXPECT_GT(o->reflections[0].twoThetaObs, 17);
    // An unknown index leaves the angle undefined, but the entry is still stored and counted.
    EXPECT_EQ(o->reflections[1].l, -999);
    EXPECT_EQ(o->reflections[1].twoThetaObs, -999.0);

    // Detection recognises this file as 65, yet reading it fails, so a known layout does not
    // promise usable data.
    EXPECT_EQ(Read(ReadLines("reflnonly.cif"), 65)->result, -1);
}

TEST(ReadDiffractionFileTest, IdfAndSifReflections)
{
    auto o = Read(ReadLines("reflections.idf"), 17);
    ASSERT_EQ(o->result, 3);
    EXPECT_FLOAT_EQ(o->peaks[1].twoTheta, 15.35f);
    EXPECT_FLOAT_EQ(o->peaks[0].intensity, 1000.0f);
    EXPECT_FLOAT_EQ(o->peaks[1].intensity, 505.0f);
    // Positions and intensities stand in separate sections and are paired by their place. Three
    // positions with two intensities leave the third peak undefined instead of failing the read.
    o = Read(Lines({"[REFL]", "10 20 30", "", "[SKAL]", "5 6"}), 17);
    ASSERT_EQ(o->result, 3);
    EXPECT_FLOAT_EQ(o->peaks[2].intensity, -999.0f);
    // A missing section, an empty intensity section and a text with neither section all fail with
    // -1.
    EXPECT_EQ(Read(Lines({"x", "[REFL]"}), 17)->result, -1);
    EXPECT_EQ(Read(Lines({"[REFL]", "10 20", "", "[SKAL]"}), 17)->result, -1);
    EXPECT_EQ(Read(Lines({"nothing"}), 17)->result, -1);

    // Detection gives -1 for this layout, so its format must be passed explicitly.
    o = Read(ReadLines("structure.sif"), 37);
    ASSERT_EQ(o->result, 2) << "a short PDIF line is skipped";
    EXPECT_DOUBLE_EQ(o->reflections[1].d, 3.5355);
    EXPECT_EQ(o->reflections[1].h, 1);
    EXPECT_NEAR(o->reflections[0].twoThetaObs, 2 * std::asin(CuKa1 / 10.0) * 57.2957763671875, 1e-9);
}

TEST(ReadDiffractionFileTest, EquivalentReflectionsAreMergedOrReported)
{
    CSymmetry symmetry;
    UseGroup(symmetry, "P 1 2/m 1");
    CCell cell;
    cell.SetParameters(5, 6, 7, 90, 100, 90);
    cell.ComputeMetrics();
    // 1 2 3 and -1 2 -3 are equivalent under 2/m (n = 4).
    auto o = Read(Lines({"1 2 3 10", "-1 2 -3 20", "0 0 1 5"}), 69, &cell, &symmetry, 1);
    EXPECT_EQ(o->result, -16);
    ASSERT_EQ(o->reflections.GetSize(), 2);
    // Picks the merged entry by its indices, because the test does not rely on where the reader
    // puts 0 0 1.
    const CRefl& merged = o->reflections[0].h == 0 ? o->reflections[1] : o->reflections[0];
    // Merged |F| values are averaged: (10 + 20) / 2 = 15.
    EXPECT_DOUBLE_EQ(merged.fObs, 15);
    o = Read(Lines({"1 2 3 10", "-1 2 -3 20"}), 74, &cell, &symmetry, 1);
    ASSERT_EQ(o->reflections.GetSize(), 1);
    // Intensities add up, and the sum is scaled from the members present to the whole family: 30
    // from 2 of 4 members gives 60.
    EXPECT_DOUBLE_EQ(o->reflections[0].iObs, 30 * 4 / 2.0);
    // Kept individually without merging.
    o = Read(Lines({"1 2 3 10", "-1 2 -3 20"}), 69, &cell, &symmetry, 0);
    EXPECT_EQ(o->result, -16);
    EXPECT_EQ(o->reflections.GetSize(), 2);
    // More equivalents than the multiplicity.
    o = Read(Lines({"0 1 0 1", "0 1 0 2", "0 -1 0 3"}), 69, &cell, &symmetry, 1);
    EXPECT_EQ(o->result, -17);
    // None: each gets its multiplicity.
    o = Read(Lines({"1 2 3 10", "1 2 -3 20"}), 69, &cell, &symmetry, 1);
    EXPECT_EQ(o->result, 2);
    EXPECT_EQ(o->reflections[0].multiplicity, 4);
}

TEST(ReadDiffractionFileTest, ClosePeaksAreJoined)
{
    // The peaks are sorted first, which brings the two near 20 together. They lie 0.00005 degrees
    // apart and become one peak of 2000 + 1000 = 3000.
    const auto o = Read(Lines({"30 5000", "20.00005 2000", "20.00000 1000"}), 64);
    ASSERT_EQ(o->result, 2);
    EXPECT_FLOAT_EQ(o->peaks[0].intensity, 3000.0f);
    EXPECT_FLOAT_EQ(o->range[0], 20.0f);
    EXPECT_FLOAT_EQ(o->range[1], 30.0f);
    // No lines, or a format code the reader does not know, give 0 and not an error code.
    EXPECT_EQ(Read(CStringArray(), 64)->result, 0);
    EXPECT_EQ(Read(Lines({"text"}), 99)->result, 0);
}

TEST(ReportDiffractionReadResultTest, ShowsTheMessageOfEveryResult)
{
    InstallStringTable({
        {746, "Cannot read diffraction data from file %1 !\n(Probably because of a syntax error.)"},
        {958,
         "The hkl input file %1\ncontains redundant and/or symmetry-equivalent hkl data, which will be treated "
         "individually."},
        {1120,
         "Symmetry-equivalent hkl reflections have been found in the diffraction file\n%1\nand have been "
         "merged to one hkl reflection each."},
        {1121, "No diffraction data found in file %1 !"},
        {1136,
         "At least one d-spacing could not be converted to 2theta when reading from\nfile \"%1\".\n(Most "
         "probable reason: a wrong wavelength.)"},
        {1137, "At least one d-spacing could not be converted ... \"%1\" skipped."},
        {1147, "At least one peak or reflection encountered with zero intensity when reading from\nfile \"%1\"."},
        {1148, "zero intensity \"%1\" skipped."},
    });
    struct Case {
        int result, merge;
        const char* text;
        UINT icon;
    };
    // Only -16 is tried with both merge settings, since its text depends on them. Codes -10 to -13
    // and -16 are notices about data that were read, hence the information icon; 0, -1 and -17
    // bring the exclamation icon.
    const Case cases[] = {
        {-16, 1,
         "Symmetry-equivalent hkl reflections have been found in the diffraction file\nd.hkl\nand have been "
         "merged to one hkl reflection each.",
         MB_ICONINFORMATION},
        {-16, 0,
         "The hkl input file d.hkl\ncontains redundant and/or symmetry-equivalent hkl data, which will be "
         "treated individually.",
         MB_ICONINFORMATION},
        {-10, 0,
         "At least one d-spacing could not be converted to 2theta when reading from\nfile \"d.hkl\".\n(Most "
         "probable reason: a wrong wavelength.)",
         MB_ICONINFORMATION},
        {-11, 0, "At least one d-spacing could not be converted ... \"d.hkl\" skipped.", MB_ICONINFORMATION},
        {-12, 0, "At least one peak or reflection encountered with zero intensity when reading from\nfile \"d.hkl\".",
         MB_ICONINFORMATION},
        {-13, 0, "zero intensity \"d.hkl\" skipped.", MB_ICONINFORMATION},
        {0, 0, "No diffraction data found in file d.hkl !", MB_ICONEXCLAMATION},
        {-1, 0, "Cannot read diffraction data from file d.hkl !\n(Probably because of a syntax error.)",
         MB_ICONEXCLAMATION},
        {-17, 1, "Cannot read diffraction data from file d.hkl !\n(Probably because of a syntax error.)",
         MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        HeadlessPrompt().Clear();
        ReportDiffractionReadResult(c.result, "d.hkl", c.merge);
        ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u) << c.result;
        EXPECT_STREQ(HeadlessPrompt().Messages()[0].text.GetString(), c.text);
        // The type also carries the button bits, so the mask isolates the icon.
        EXPECT_EQ(HeadlessPrompt().Messages()[0].type & MB_ICONMASK, c.icon);
    }
    HeadlessPrompt().Clear();
    // A positive result is a count of entries and shows no message.
    ReportDiffractionReadResult(5, "d.hkl", 0);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    // The string table is shared by the whole program, so it is emptied for the tests that follow.
    InstallStringTable({});
}

TEST(LoadDiffractionDataTest, ReadsIntoThePatternAndSetsTheWindow)
{
    CPowder p;
    p.profileType = 1;
    p.twoThetaStep = 0.02f;
    p.fwhm = 0.1f;
    p.background = 0;
    p.radiationCode = 0;
    // One stale entry in each list, so that the counts below show old data being replaced and not
    // added to.
    p.calcReflections.Add(CRefl());
    p.observedPeaks.Add(CPeakObs());
    Cubic cubic;
    // Format -1 asks for detection, and the resolved code 64 is then stored in dataFormat.
    EXPECT_EQ(p.LoadDiffractionData(ReadLines("twotheta.xy"), -1, &cubic.cell, nullptr, CuKa1, TRUE, 0, 0), 3);
    EXPECT_EQ(p.dataFormat, 64);
    EXPECT_EQ(p.observedPeaks.GetSize(), 3);
    EXPECT_EQ(p.calcReflections.GetSize(), 0);
    ASSERT_EQ(p.assignedPeaks.GetSize(), 3);
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].intensityObs, 1000.0f);
    // The observed side is filled with the scaled intensity, while the calculated angle stays
    // undefined because no calculated reflection has been assigned.
    EXPECT_EQ(p.assignedPeaks[1].twoThetaCalc, -999.0f);
    // d(100) = 5 lies at 17.7, above the first peak: the window is 10.5 .. 35 rounded outward.
    EXPECT_FLOAT_EQ(p.twoThetaMin, 5.0f);
    // 35 is itself a multiple of 5, yet the upper end moves on to 40, so the last peak does not
    // sit on the window's edge.
    EXPECT_FLOAT_EQ(p.twoThetaMax, 40.0f);
    ASSERT_GT(p.profilePoints.GetSize(), 0);
    // A Gaussian of unit area has a height of about 0.94 / fwhm. An intensity of 1000 spread over
    // steps of 0.02 therefore peaks near 1000 * 0.02 / 0.1 * 0.94 = 188, and the tolerance of 30
    // leaves room for the profile's shape and sampling.
    EXPECT_NEAR(p.profileMax, 1000.0f * 0.02f / 0.1f * 0.94, 30);

    // An empty read returns 0 before the lists are replaced, so the pattern keeps its three peaks
    // from the load above.
    EXPECT_EQ(p.LoadDiffractionData(CStringArray(), -1, nullptr, nullptr, CuKa1, TRUE, 0, 0), 0);
    EXPECT_EQ(p.observedPeaks.GetSize(), 3) << "nothing read, nothing changed";
}

}  // namespace
