/*
 * Checks the text that CPowder writes from its reflection and peak arrays, the lines it formats
 * for the engine, the tables it reads back, and the button states and choices of
 * DiffExportOptions. The CPowder tests fill its arrays, call a writer or reader and compare the
 * result, so column widths are part of what is checked. WriteDiffractionData takes 0 for
 * reflections or 1 for peaks, then a calculated flag, a relative flag and a format letter. In a
 * CPeak, -999 is no value, and a negative twoThetaObs marks a block from twoThetaCalc up to its
 * absolute value.
 */
#include "powder/diffexportoptions.h"
#include "powder/powder.h"

#include "model/base/cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the lines into a standard vector so that one EXPECT_EQ compares the whole output: an
// extra, missing or reordered line fails as well as a changed one, and the failure message prints
// both lists.
std::vector<std::string> Lines(const CStringArray& lines)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.emplace_back(lines[i].GetString());
    return out;
}

// Sets indices and multiplicity and leaves the other fields as CRefl's constructor made them. The
// tests rely on the writers treating those untouched fields as having no value.
CRefl ExportedReflection(int h, int k, int l, int multiplicity)
{
    CRefl r;
    r.h = SHORT(h), r.k = SHORT(k), r.l = SHORT(l);
    r.multiplicity = SHORT(multiplicity);
    return r;
}

// The arguments follow the order observed position, calculated position, observed intensity,
// calculated intensity. Passing -10.2f and 10.0f, for example, makes a block from 10.0 to 10.2.
CPeak ExportedPeak(float obs, float calc, float intensityObs, float intensityCalc)
{
    CPeak p;
    p.twoThetaObs = obs, p.twoThetaCalc = calc;
    p.intensityObs = intensityObs, p.intensityCalc = intensityCalc;
    return p;
}

using Strings = std::vector<std::string>;

TEST(DiffractionExport, CifReflectionLoopWritesOnlyColumnsThatHaveValues)
{
    CPowder p;
    CRefl a = ExportedReflection(1, 0, 0, 2);
    // The CIF columns hold squares, so an fObs of 12 comes out as 144.00.
    a.fObs = 12;
    CRefl b = ExportedReflection(1, 1, 0, 0);
    // A multiplicity of 49 is above 48, the highest a reflection can have in any crystal class,
    // and is written as a question mark, just like the 0 of the reflection before.
    CRefl c = ExportedReflection(2, 0, 0, 49);
    p.calcReflections.Add(a);
    p.calcReflections.Add(b);
    p.calcReflections.Add(c);
    CStringArray lines, notes;
    // Eleven lines are loop_, seven column names and three rows. No reflection has an fCalc yet,
    // so the calculated column is missing altogether.
    EXPECT_EQ(p.WriteDiffractionData(0, 0, 0, 'A', lines, "", nullptr, notes), 11);
    EXPECT_EQ(Lines(lines),
              (Strings{"loop_", "_refln_index_h", "_refln_index_k", "_refln_index_l", "_refln_F_squared_meas",
                       "_refln_F_squared_sigma", "_refln_symmetry_multiplicity", "_refln_include_status",
                       "  1   0   0   144.00        0.00  2 o", "  1   1   0           ?           ?  ? ?",
                       "  2   0   0           ?           ?  ? ?"}));
    // A single calculated value brings in the column for the whole loop: this row shows 2 squared,
    // 4.00, and the other two rows get a question mark. The new name stands before the measured
    // one, so the rows start at index 9 instead of 8. The indices also show that the writer
    // replaces the old contents of the array.
    p.calcReflections[1].fCalc = 2;
    EXPECT_EQ(p.WriteDiffractionData(0, 0, 0, 'A', lines, "", nullptr, notes), 12);
    EXPECT_EQ(lines[4], "_refln_F_squared_calc");
    EXPECT_EQ(lines[9], "  1   0   0           ?   144.00        0.00  2 o");
    EXPECT_EQ(lines[10], "  1   1   0     4.00           ?           ?  ? ?");
    EXPECT_EQ(lines[11], "  2   0   0           ?           ?           ?  ? ?");
}

TEST(DiffractionExport, CifPeakLoopLeavesOutBlocks)
{
    CPowder p;
    p.assignedPeaks.Add(ExportedPeak(10.5f, 10.4f, 300, -999));
    // As a block, this peak has no single observed position. The observed loop skips it and
    // numbers the next peak 2, without a gap.
    p.assignedPeaks.Add(ExportedPeak(-12.2f, 12.0f, 200, 150));
    p.assignedPeaks.Add(ExportedPeak(14.0f, 14.1f, -999, 80));
    CStringArray lines, notes;
    EXPECT_EQ(p.WriteDiffractionData(1, 0, 0, 'A', lines, "", nullptr, notes), 6);
    EXPECT_EQ(Lines(lines), (Strings{"loop_", "_pd_peak_id", "_pd_peak_2theta_centroid", "_pd_peak_intensity",
                                     "   1  10.500     300.00", "   2  14.000         ?"}));
    // With the calculated flag the block does appear, at its twoThetaCalc of 12.000, so the peak
    // at 14.100 is now number 3. The first peak keeps its row although its calculated intensity is
    // missing.
    p.WriteDiffractionData(1, 1, 0, 'A', lines, "", nullptr, notes);
    EXPECT_EQ(lines[4], "   1  10.400         ?");
    EXPECT_EQ(lines[5], "   2  12.000     150.00");
    EXPECT_EQ(lines[6], "   3  14.100      80.00");
}

TEST(DiffractionExport, TwoThetaListsOfReflectionsAndPeaks)
{
    CPowder p;
    p.lambda1 = 1.540598f;
    CRefl a = ExportedReflection(1, 0, 0, 2);
    a.twoThetaObs = 20.1234, a.twoThetaCalc = 20.2, a.iObs = 512.34, a.iCalcRel = 1000, a.d = 4.41;
    CRefl b = ExportedReflection(1, 1, 0, 4);
    // Only calculated values are set here, so this reflection is absent from the observed lists
    // and present in the calculated one.
    b.twoThetaCalc = 25.0, b.iCalcRel = 250;
    p.calcReflections.Add(a);
    p.calcReflections.Add(b);
    CStringArray lines, notes;
    p.WriteDiffractionData(0, 0, 0, '@', lines, "", nullptr, notes);
    EXPECT_EQ(Lines(lines), (Strings{"  20.123          512.3"}));
    // The relative flag selects iCalcRel, and the lines of the call before are replaced, not added
    // to.
    p.WriteDiffractionData(0, 1, 1, '@', lines, "", nullptr, notes);
    EXPECT_EQ(Lines(lines), (Strings{"  20.200         1000.0", "  25.000          250.0"}));
    // Format F puts the d-spacing where format @ has the angle; the intensity column is the same.
    p.WriteDiffractionData(0, 0, 0, 'F', lines, "", nullptr, notes);
    EXPECT_EQ(Lines(lines), (Strings{" 4.41000          512.3"}));

    // A calculated block is written at its mean, with a note.
    p.assignedPeaks.Add(ExportedPeak(-10.2f, 10.0f, 500, 400));
    p.assignedPeaks.Add(ExportedPeak(30.0f, 30.0f, 100, 90));
    p.WriteDiffractionData(1, 1, 0, '@', lines, "", nullptr, notes);
    EXPECT_EQ(Lines(lines), (Strings{"  10.100          400.0", "  30.000           90.0"}));
    EXPECT_EQ(Lines(notes), (Strings{"10.000 .. 10.200  ===>  10.100"}));

    // d-spacings of observed peaks only between 0.1 and 179.9 degrees.
    CPeakObs low, mid, high;
    low.twoTheta = 0.05f, low.intensity = 1;
    mid.twoTheta = 30.0f, mid.intensity = 2;
    high.twoTheta = 179.95f, high.intensity = 3;
    p.observedPeaks.Add(low);
    p.observedPeaks.Add(mid);
    p.observedPeaks.Add(high);
    p.WriteDiffractionData(1, 0, 0, 'F', lines, "", nullptr, notes);
    // The angle is turned into a spacing with lambda1: 1.540598 / (2 sin 15°) = 2.97621. The
    // intensity 2.0 shows that the line comes from observedPeaks, since the assigned peak at the
    // same 30 degrees has 100.
    EXPECT_EQ(Lines(lines), (Strings{" 2.97621            2.0"}));
}

TEST(DiffractionExport, PeakListTextHasItsHeaderAndHklListsTheirLayouts)
{
    CPowder p;
    p.lambda1 = 1.540598f;
    CRefl a = ExportedReflection(1, 0, 0, 2);
    a.d = 4.41, a.twoThetaObs = 20.12, a.iObsRel = 1000, a.iObs = 512.3, a.fwhm = 0.1, a.fObs = 3, a.fCalc = 4;
    CRefl b = ExportedReflection(1, 1, 0, 4);  // no value: no hkl line
    p.calcReflections.Add(a);
    p.calcReflections.Add(b);
    CCell cell;
    cell.SetParameters(5, 6, 7, 90, 100, 90);
    CStringArray lines, notes;
    // Six counts the array's entries, five of header and one reflection, not lines of text: the
    // header entries carry their own line breaks, and the last of them spans several lines.
    EXPECT_EQ(p.WriteDiffractionData(0, 0, 0, 'B', lines, "Quartz", &cell, notes), 6);
    // The comparison stops inside the word before the version number, so a new version does not
    // break the test.
    EXPECT_EQ(lines[0].Left(29), "! Created with Pelorin Versio");
    EXPECT_EQ(lines[1], "Title : Quartz\n");
    EXPECT_EQ(lines[2], "Wavelength     : 1.540598\n");
    EXPECT_EQ(lines[3], "Cell       :  5.0000   6.0000   7.0000  90.00 100.00  90.00\n");
    EXPECT_EQ(lines[4], "Peaklist [ Range 1 ]\n\n!      D       2Theta   I(rel)   I(abs)   FWHM     h   k   l\n\n");
    EXPECT_EQ(lines[5], "    4.410000   20.1200  1000.0   512.3  0.1000   1   0   0");
    // No peak was added to this CPowder, and the result is 0, not the number of header entries.
    EXPECT_EQ(p.WriteDiffractionData(1, 0, 0, 'B', lines, "Quartz", &cell, notes), 0);

    // One hkl layout: the format letter, the calculated flag, and the line expected for the
    // reflection (1 0 0).
    struct Case {
        int format, calculated;
        const char* line;
    };
    for (const Case& c :
         {Case{'C', 0, "1 0 0     9.00"}, Case{'E', 1, "1 0 0     4.00"}, Case{'H', 1, "   1   0   0   16.00    0.00"},
          Case{'I', 0, "   1   0   0    3.00    0.00"}, Case{'J', 0, "1 0 0   512.30"}}) {
        EXPECT_EQ(p.WriteDiffractionData(0, c.calculated, 0, c.format, lines, "", nullptr, notes), 1) << c.format;
        EXPECT_EQ(lines[0], c.line) << c.format;
    }
    // An unknown format letter yields no lines and the result 0.
    EXPECT_EQ(p.WriteDiffractionData(0, 0, 0, 'Z', lines, "", nullptr, notes), 0);
}

TEST(EngineData, PeakAndReflectionFiles)
{
    CPowder p;
    p.peakList.Add(ExportedPeak(25.5f, 25.5f, 1000, -999));
    p.peakList.Add(ExportedPeak(-10.2f, 10.0f, 250.5f, -999));
    p.peakList.Add(ExportedPeak(30.0f, -999, 40, -999));  // no position: left out
    // Ends between the digits written are rounded outward, so that the engine takes every
    // reflection within: a position, and a block whose ends would round to one.
    p.peakList.Add(ExportedPeak(32.3f, 32.3118f, 100, -999));
    // Rounding to the nearest thousandth would turn both ends, 32.3118 and 32.3124, into 32.312.
    // Lower ends go down and upper ends go up instead, which gives 32.311 to 32.313.
    p.peakList.Add(ExportedPeak(-32.3124f, 32.3118f, 100, -999));
    CStringArray lines;
    EXPECT_EQ(p.FormatPeakLines(lines), 4);
    EXPECT_EQ(Lines(lines), (Strings{"  25.500   25.500    1000.00", "  10.000   10.200     250.50",
                                     "  32.311   32.312     100.00", "  32.311   32.313     100.00"}));

    // The reflections a measured peak stands for come from the positions of the engine's cell;
    // a block the user made stands for its own range.
    CArray<CPeak> positions;
    positions.Add(ExportedPeak(-999, 10.0f, -999, -999));
    // This position is itself a range, 25.4998 to 25.5006, around the measured peak at 25.5. The
    // peak's line therefore widens from 25.500 25.500 to 25.499 25.501, again rounded outward.
    positions.Add(ExportedPeak(-25.5006f, 25.4998f, -999, -999));
    positions.Add(ExportedPeak(-999, 32.3118f, -999, -999));
    lines.RemoveAll();
    EXPECT_EQ(p.FormatPeakLines(lines, &positions), 4);
    EXPECT_EQ(Lines(lines), (Strings{"  25.499   25.501    1000.00", "  10.000   10.200     250.50",
                                     "  32.311   32.312     100.00", "  32.311   32.313     100.00"}));

    CRefl a = ExportedReflection(1, 0, 0, 2);
    a.iObs = 512.3, a.fObs = 22.6;
    CRefl b = ExportedReflection(1, 1, 0, 2);
    b.fObs = 3.5;  // no intensity
    p.dataReflections.Add(a);
    p.dataReflections.Add(b);
    // Format J takes intensities, so the reflection that has only fObs is left out and the kind
    // reported to the engine is 2.
    p.dataFormat = 'J';
    lines.RemoveAll();
    EXPECT_EQ(p.FormatReflectionLines(lines), 1);
    EXPECT_EQ(Lines(lines), (Strings{"   1   0   0 512.300"}));
    EXPECT_EQ(p.GetEngineReflectionKind(), 2);
    // For both letters the lines hold fObs as it is, with kind 0. The export format C squares the
    // factor, but the engine's lines do not: 22.6 stays 22.600.
    for (int format : {'E', 'C'}) {
        p.dataFormat = SHORT(format);
        lines.RemoveAll();
        EXPECT_EQ(p.FormatReflectionLines(lines), 2);
        EXPECT_EQ(Lines(lines), (Strings{"   1   0   0  22.600", "   1   1   0   3.500"}));
        EXPECT_EQ(p.GetEngineReflectionKind(), 0);
    }
}

// Appends the texts to what the array already holds; the callers pass a fresh array.
void Fill(CStringArray& lines, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        lines.Add(t);
}

TEST(EngineData, ReadsPeakComparisonAndProfile)
{
    CPowder p;
    p.peakList.Add(ExportedPeak(12.64f, 12.636f, 1000, -999));
    p.peakList.Add(ExportedPeak(-20.6f, 20.5f, 500, -999));
    CStringArray comparison;
    // The first entry is the table's heading and yields no data. The row at 30.000 has no
    // counterpart in peakList: it is included in the result 3, yet only two assigned peaks come
    // out.
    Fill(comparison,
         {"  2theta(min)   2theta(max)     I(calc)   I(exp)", "     12.636         12.636      1002.3     1000.0",
          "     20.500         20.600       652.9      658.3", "     30.000         30.000         1.0        2.0"});
    CStringArray profile;
    // The first data row lacks the Delta(I) column and is still read as a profile point.
    Fill(profile, {"  2theta       I(calc)     I(exp)      Delta(I)", "     10.000      200.0      100.0",
                   "     10.100      400.0       50.0     350.0"});
    EXPECT_EQ(p.ReadEngineReflections(comparison, 0, nullptr, 1.54f, profile), 3);
    ASSERT_EQ(p.assignedPeaks.GetSize(), 2);
    // The position is the measured 12.64 from peakList, not the 12.636 that the engine printed.
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].twoThetaObs, 12.64f);
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].intensityCalc, 1002.3f);
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].twoThetaObs, -20.6f);
    // The observed intensity comes from the engine's table, 658.3, and not from the 500 in
    // peakList.
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].intensityObs, 658.3f);
    ASSERT_EQ(p.profilePoints.GetSize(), 2);
    // Each curve is scaled to 1000 at its own maximum: the calculated 400 is the largest of its
    // column and becomes 1000, and the observed 50 is half of 100 and becomes 500. profileMax
    // keeps the unscaled 400.
    EXPECT_FLOAT_EQ(p.profilePoints[1].iCalcRel, 1000.0f);
    EXPECT_FLOAT_EQ(p.profilePoints[1].iObsRel, 500.0f);
    EXPECT_FLOAT_EQ(p.profileMax, 400.0f);

    // A line without four numbers changes nothing.
    CStringArray bad;
    Fill(bad, {"header", "     12.636         12.636      1002.3"});
    EXPECT_EQ(p.ReadEngineReflections(bad, 0, nullptr, 1.54f, CStringArray()), -1);
    EXPECT_EQ(p.assignedPeaks.GetSize(), 2);
    EXPECT_EQ(p.profilePoints.GetSize(), 2);
}

// A measured peak at a position, written over the reflections it stands for, comes back as a
// range: it keeps its measured position; a range over several measured peaks is their block.
TEST(EngineData, AMeasuredPeakWrittenOverItsReflectionsKeepsItsPosition)
{
    CPowder p;
    p.peakList.Add(ExportedPeak(32.312f, 32.3118f, 100, -999));
    // This peak and the next both fall into the second range, 40.100 to 40.104, so they come back
    // as one block whose upper end is stored as -40.104.
    p.peakList.Add(ExportedPeak(40.101f, 40.1002f, 50, -999));
    p.peakList.Add(ExportedPeak(40.104f, 40.1031f, 60, -999));
    CStringArray comparison;
    Fill(comparison,
         {"  2theta(min)   2theta(max)     I(calc)   I(exp)", "     32.311         32.313        98.0      100.0",
          "     40.100         40.104       111.0      110.0"});
    EXPECT_EQ(p.ReadEngineReflections(comparison, 0, nullptr, 1.54f, CStringArray()), 2);
    ASSERT_EQ(p.assignedPeaks.GetSize(), 2);
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].twoThetaObs, 32.312f);
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].twoThetaCalc, 32.311f);
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].intensityObs, 100.0f);
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].twoThetaObs, -40.104f);
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].intensityObs, 110.0f);
}

TEST(EngineData, ReadsReflectionComparisonSkippingShortLines)
{
    CPowder p;
    p.radiationCode = 0;
    CCell cell;
    cell.SetParameters(5, 5, 5, 90, 90, 90);
    cell.ComputeMetrics();
    CStringArray comparison;
    // The row (1 1 0) ends after |Fcalc| and is dropped alone; the row after it is still read and
    // lands at index 1. In a peak table the same shortage made the whole call return -1.
    Fill(comparison, {"  h  k  l    Mult     d      |Fcalc|   |Fexp|    Diff",
                      "  1  0  0     6   5.0000     10.00     12.00     2.00", "  1  1  0    12   3.5355     20.00",
                      "  1  1  1     8   2.8868     30.00     15.00    15.00"});
    EXPECT_EQ(p.ReadEngineReflections(comparison, 1, &cell, 1.540598f, CStringArray()), 2);
    ASSERT_EQ(p.calcReflections.GetSize(), 2);
    const CRefl& r = p.calcReflections[1];
    EXPECT_EQ(r.h, 1);
    EXPECT_EQ(r.multiplicity, 8);
    EXPECT_DOUBLE_EQ(r.fCalc, 30.0);
    // Bragg's law gives this angle from the cell: d = 5/√3 = 2.8868, sin theta = 1.540598 / (2 ·
    // 2.8868) = 0.2668, hence 2theta = 30.953.
    EXPECT_NEAR(r.twoThetaCalc, 30.953, 0.001);
    // The scale is checked through the maximum, so the test does not depend on which of the two
    // reflections is the stronger.
    double largest = 0;
    for (INT_PTR i = 0; i < 2; ++i)
        largest = std::max(largest, p.calcReflections[i].iCalcRel);
    EXPECT_DOUBLE_EQ(largest, 1000.0);
}

TEST(EngineData, TakesResultEntriesAsPeaksOrReflections)
{
    CPowder p;
    CArray<CRefl> entries;
    CRefl single, block;
    // The two positions differ by only 0.0005 and count as one peak at 15.0, while the next entry
    // spans 20.0 to 20.3 and becomes a block. observedPeaks can hold just one angle, so it gets
    // the block's mean, 20.15.
    single.twoThetaObs = 15.0, single.twoThetaCalc = 15.0005, single.iObs = 100, single.iCalc = 90;
    block.twoThetaObs = 20.3, block.twoThetaCalc = 20.0, block.iObs = 50, block.iCalc = 60;
    entries.Add(single);
    entries.Add(block);
    EXPECT_EQ(p.TakeResultData(entries, 0), 2);
    EXPECT_FLOAT_EQ(p.observedPeaks[0].twoTheta, 15.0f);
    EXPECT_FLOAT_EQ(p.observedPeaks[1].twoTheta, 20.15f);
    EXPECT_FLOAT_EQ(p.observedPeaks[1].intensity, 50.0f);
    for (const CArray<CPeak>* list : {&p.peakList, &p.assignedPeaks}) {
        EXPECT_FLOAT_EQ((*list)[0].twoThetaObs, 15.0f);
        EXPECT_FLOAT_EQ((*list)[1].twoThetaObs, -20.3f);
        EXPECT_FLOAT_EQ((*list)[1].twoThetaCalc, 20.0f);
        EXPECT_FLOAT_EQ((*list)[1].intensityCalc, 60.0f);
    }
    // With 1 as the second argument the same entries go to dataReflections, and both positions are
    // kept unchanged.
    EXPECT_EQ(p.TakeResultData(entries, 1), 2);
    EXPECT_DOUBLE_EQ(p.dataReflections[1].twoThetaObs, 20.3);

    // Measured peaks stay as they were read, and the list the run was given as it was: the
    // engine's groups (two peaks in one block, a reflection no peak stands for) are its comparison
    // alone, so that the peaks counted do not change from run to run.
    CPowder measured;
    // The peaks at 20.1 and 20.2 both lie inside the block from 20.0 to 20.3. The assertions below
    // find them unmerged in observedPeaks and peakList, while assignedPeaks holds the block.
    for (const float position : {15.0f, 20.1f, 20.2f}) {
        CPeakObs peak;
        peak.twoTheta = position, peak.intensity = 10;
        measured.observedPeaks.Add(peak);
        measured.peakList.Add(ExportedPeak(position, position, 10, -999));
    }
    CRefl unobserved;
    unobserved.twoThetaObs = unobserved.twoThetaCalc = 25.0, unobserved.iObs = 0, unobserved.iCalc = 5;
    entries.Add(unobserved);
    EXPECT_EQ(measured.TakeResultData(entries, 0), 3);
    ASSERT_EQ(measured.observedPeaks.GetSize(), 3);
    EXPECT_FLOAT_EQ(measured.observedPeaks[1].twoTheta, 20.1f);
    ASSERT_EQ(measured.peakList.GetSize(), 3);
    EXPECT_FLOAT_EQ(measured.peakList[2].twoThetaObs, 20.2f);
    ASSERT_EQ(measured.assignedPeaks.GetSize(), 3);
    EXPECT_FLOAT_EQ(measured.assignedPeaks[1].twoThetaObs, -20.3f);
}

// The state one button should have after Initialise. The tests treat 1608 and 1611 as the origin
// pair, 1609 and 1612 as observed and calculated, 1610 and 1613 as absolute and relative.
struct ButtonExpectation {
    int id;
    bool checked, enabled;
};

// One start of the options. An origin of -1 leaves the origin open. In the mask, 0x1 and 0x2 offer
// observed and calculated intensities, 0x4 and 0x8 absolute and relative ones.
struct OptionsCase {
    int origin, mask;
    std::vector<ButtonExpectation> buttons;
    bool needsDialog;
    int calculated, relative;  // after OK, or the default choice without dialog
};

TEST(DiffExportOptions, EnablingFollowsTheIntensityMask)
{
    // A pair is enabled only if both of its values are on offer, and the dialog is needed as soon
    // as one pair is open. With all four bits the preselection is calculated and relative. The
    // last case has neither 0x1 nor 0x2, so that pair is disabled and calculated comes out as 0.
    const OptionsCase cases[] = {
        {0,
         0x1 | 0x2 | 0x4 | 0x8,
         {{1608, true, false},
          {1611, false, false},
          {1609, false, true},
          {1612, true, true},
          {1610, false, true},
          {1613, true, true}},
         true,
         1,
         1},
        {1,
         0x1 | 0x4,
         {{1611, true, false}, {1609, true, false}, {1612, false, false}, {1610, true, false}, {1613, false, false}},
         false,
         0,
         0},
        {1,
         0x2 | 0x8,
         {{1609, false, false}, {1612, true, false}, {1610, false, false}, {1613, true, false}},
         false,
         1,
         1},
        {-1, 0x8, {{1608, false, true}, {1611, false, true}, {1609, false, false}, {1612, false, false}}, true, 0, 1},
    };
    for (const OptionsCase& c : cases) {
        DiffExportOptions options(c.origin, -1, -1, c.mask);
        options.Initialise();
        for (const ButtonExpectation& b : c.buttons) {
            ASSERT_NE(options.Button(b.id), nullptr);
            EXPECT_EQ(options.Button(b.id)->checked, b.checked) << c.mask << " " << b.id;
            EXPECT_EQ(options.Button(b.id)->enabled, b.enabled) << c.mask << " " << b.id;
        }
        EXPECT_EQ(DiffExportOptions::NeedsDialog(c.origin, c.mask), c.needsDialog) << c.mask;
        // Starting from -1, a value that the call fails to set cannot pass for a valid 0 or 1.
        int calculated = -1, relative = -1;
        if (c.needsDialog)
            options.TakeChoice(calculated, relative);
        else
            DiffExportOptions::DefaultChoice(c.mask, calculated, relative);
        EXPECT_EQ(calculated, c.calculated) << c.mask;
        EXPECT_EQ(relative, c.relative) << c.mask;
    }
}

TEST(DiffExportOptions, ClicksMoveTheChoiceOnlyInEnabledGroups)
{
    DiffExportOptions options(0, -1, -1, 0x1 | 0x2 | 0x4);
    options.Initialise();
    // The preselection is the calculated button 1612. An accepted click returns true and also
    // clears the other button of the pair, so TakeChoice reports calculated as 0 below.
    EXPECT_TRUE(options.Check(1609));
    EXPECT_TRUE(options.Button(1609)->checked);
    EXPECT_FALSE(options.Button(1612)->checked);
    EXPECT_FALSE(options.Check(1613));  // only absolute intensities exist
    EXPECT_FALSE(options.Check(1611));  // the origin is fixed
    int calculated, relative;
    options.TakeChoice(calculated, relative);
    EXPECT_EQ(calculated, 0);
    EXPECT_EQ(relative, 0);
    EXPECT_EQ(options.Button(4711), nullptr);
}

}  // namespace
