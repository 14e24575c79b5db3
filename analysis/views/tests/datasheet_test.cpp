// The data sheet's rich text, section by section and whole, and the pane that shows it: its
// rebuild rules, its settings, the results report's heads, saving and printing.
#include "measuredsite.h"
#include "panefixture.h"

#include "analysis/views/datasheetdlg.h"

#include "platform/gdi/dc.h"
#include "platform/os/globalmemory.h"
#include "platform/ui/button.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/richlayout.h"
#include "platform/ui/rtfreader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>

namespace panetest {
namespace {

// Checks the data sheet at two levels: the earlier tests ask the structure for the RTF of one
// section with no window involved, and the later ones open a CDataSheetView and look at its
// m_strText, its rich edit control, its menus or the files it saves. Both read the fixture's
// shared doc, which starts as rock salt with the sites Na1 and Cl1. A test therefore changes
// doc->m_structure or theConf first and asks for the text afterwards. Section formats anew at each
// call, whereas an open view keeps its text until a command, a hint or a change of its size makes
// it rebuild.
class DataSheetTest : public PaneTest {
protected:
    // The sections are numbered in sheet order: 0 bibliography, 1 crystal data, 2 coordinates, 3
    // anisotropic displacements, 4 geometry. For the coordinates, columns is a set of bits: 1 asks
    // for the Wyckoff column, 2 for the site symmetry, 0 for neither. A failed call is recorded by
    // EXPECT_TRUE, but the test goes on with whatever text holds.
    CString Section(int section, int columns = 1) const
    {
        CString text;
        EXPECT_TRUE(doc->m_structure.GetDataSheetRtf(text, section, columns, 0, -1));
        return text;
    }
    static bool Has(const CString& text, const char* part) { return text.Find(part) >= 0; }
    // The search resumes one character after each hit, so overlapping matches count too. The
    // closing brace or bracket in a searched part matters: "{\super i}" does not match "{\super
    // ii}", which keeps the footnote counts exact.
    static int Count(const CString& text, const char* part)
    {
        int n = 0;
        for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1))
            ++n;
        return n;
    }
    // A reported distance from Na1 to an image of Cl1.
    void Report(int op, int tx, int ty, int tz, float distance = 2.82f, float esd = 0.001f)
    {
        // codes[0] stays as constructed, which is Na1 in the asymmetric unit. Operation 0 with no
        // translation is the identity and gets no footnote; another operation or a shift makes the
        // end atom an image that needs a symmetry code. The shifts are narrowed to signed char, so
        // they must stay within -128 to 127.
        CGeomDist d;
        d.codes[1].parmIndex = 1;
        d.codes[1].SetOperation(op, 0);
        d.codes[1].translation[0] = static_cast<signed char>(tx);
        d.codes[1].translation[1] = static_cast<signed char>(ty);
        d.codes[1].translation[2] = static_cast<signed char>(tz);
        d.distance = distance;
        d.esd = esd;
        doc->m_structure.geomInfos.distances.Add(d);
    }
};

TEST_F(DataSheetTest, CubicCellShowsTheEdgeAloneAndMonoclinicTheFreeConstants)
{
    const CString cubic = Section(1);
    EXPECT_TRUE(Has(cubic, "\\par\\pard\\tx2880 Unit cell dimensions\\tab \\i a\\i0  = 5.640(1) \\'C5"))
        << "\\par\\pard\\tx2880 Unit cell dimensions\\tab \\i a\\i0  = 5.640(1) \\'C5"
        << "\nin:\n"
        << cubic;
    EXPECT_TRUE(Has(cubic, "\\par\\pard\\tqdec\\tx2880 Crystal system\\tab cubic"))
        << "\\par\\pard\\tqdec\\tx2880 Crystal system\\tab cubic"
        << "\nin:\n"
        << cubic;
    EXPECT_TRUE(Has(cubic, "\\par\\pard\\tx2880 Space group\\tab \\i F\\i0  4/m -3 2/m (no. 225)"))
        << "\\par\\pard\\tx2880 Space group\\tab \\i F\\i0  4/m -3 2/m (no. 225)"
        << "\nin:\n"
        << cubic;
    // Symmetry fixes b, c and the angles of a cubic cell, so only a is printed. "{\f4 a}" is
    // alpha, written as the letter a in the sheet's Greek font.
    EXPECT_FALSE(Has(cubic, "\\i b\\i0"));
    EXPECT_FALSE(Has(cubic, "{\\f4 a}"));
    EXPECT_TRUE(Has(cubic, "\\par\\pard\\tx2880 Z\\tab 4\n")) << "\\par\\pard\\tx2880 Z\\tab 4\n"
                                                              << "\nin:\n"
                                                              << cubic;
    EXPECT_TRUE(Has(cubic, "\\par\\pard\\tx2880 Cell volume\\tab 179.41"))
        << "\\par\\pard\\tx2880 Cell volume\\tab 179.41"
        << "\nin:\n"
        << cubic;

    CStructure& s = doc->m_structure;
    const float cell[6] = {5.4307f, 9.12f, 7.001f, 90, 105.12f, 90};
    CArray<CParm> sites;
    sites.Add(s.parms.sites[0]);
    ASSERT_TRUE(s.DefineStructure("P 1 21/c 1", cell, sites));
    // The uncertainty of 0.01 turns beta into 105.12(1). The edges b and c are expected without
    // brackets and with four decimals, as they carry no uncertainty here.
    s.cell.esdBeta = 0.01f;
    // A volume of -999 and a Z of 0 stand for values that are not known. Their rows must be
    // missing altogether, which is why the checks below look for the row's name and for a bare
    // "\tab 0".
    s.crystalData.volume = -999.0f;
    s.crystalData.z = 0;
    const CString mono = Section(1);
    EXPECT_TRUE(Has(mono, "\\par\\pard\\tx2880\\tab \\i b\\i0  = 9.1200 \\'C5"))
        << "\\par\\pard\\tx2880\\tab \\i b\\i0  = 9.1200 \\'C5"
        << "\nin:\n"
        << mono;
    EXPECT_TRUE(Has(mono, "\\par\\pard\\tx2880\\tab \\i c\\i0  = 7.0010 \\'C5"))
        << "\\par\\pard\\tx2880\\tab \\i c\\i0  = 7.0010 \\'C5"
        << "\nin:\n"
        << mono;
    EXPECT_TRUE(Has(mono, "\\par\\pard\\tx2880\\tab {\\f4 b} = 105.12(1) \\'B0"))
        << "\\par\\pard\\tx2880\\tab {\\f4 b} = 105.12(1) \\'B0"
        << "\nin:\n"
        << mono;
    // Alpha and gamma are fixed at 90 degrees in this monoclinic setting, so beta is the one angle
    // that gets a row.
    EXPECT_FALSE(Has(mono, "{\\f4 a}"));
    EXPECT_FALSE(Has(mono, "{\\f4 g}"));
    EXPECT_FALSE(Has(mono, "Cell volume"));
    EXPECT_FALSE(Has(mono, "\\tab 0\n"));
}

TEST_F(DataSheetTest, BibliographicBlocksAndRawTextsThatCannotBreakTheDocument)
{
    CBiblio& b = doc->m_structure.biblio;
    EXPECT_EQ(CString(), Section(0)) << "no texts, no blocks";
    b.systematicName = "sodium chloride";
    EXPECT_EQ(CString("\\b \\i Name\\i0 \\b0 \\par\n{sodium chloride}\\par "), Section(0));
    // The common name is set second but printed first: the order comes from the formatter, not
    // from the order of assignment.
    b.commonName = "salt";
    EXPECT_EQ(CString("\\b \\i Name\\i0 \\b0 \\par\n{salt}\\par {sodium chloride}\\par "), Section(0));
    // These texts hold the characters that RTF reads as markup. An unescaped brace would open or
    // close a group and spoil the rest of the sheet, so "{" must become "\{", a backslash must be
    // doubled, and the byte E9 must be written as \'e9.
    std::strcpy(b.journalCode, "ACSC{");
    std::strcpy(b.volume, "12\\");
    std::strcpy(b.year, "1990");
    std::strcpy(b.firstPage, "1");
    std::strcpy(b.lastPage, "9\xE9");
    EXPECT_TRUE(Has(Section(0), "\\b \\i Journal\\i0 \\b0 \\par\nACSC\\{ 12\\\\ (1990), pp. 1 - 9\\'e9\\par\n"))
        << "\\b \\i Journal\\i0 \\b0 \\par\nACSC\\{ 12\\\\ (1990), pp. 1 - 9\\'e9\\par\n"
        << "\nin:\n"
        << Section(0);
    b.pearsonCode = "cF8}";
    EXPECT_TRUE(Has(Section(1), "\\par\\pard\\tx2880 Pearson code\\tab cF8\\}\n"))
        << "\\par\\pard\\tx2880 Pearson code\\tab cF8\\}\n"
        << "\nin:\n"
        << Section(1);
}

// The figures derived from the space group and the sites describe the structure after it was
// transformed to P 1, not the group it had.
TEST_F(DataSheetTest, DerivedFiguresFollowTheTransformationToP1)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // The cell holds 4 Na and 4 Cl, so the count in the Pearson code stays 8 while the lattice
    // letters go from cF to aP. P 1 has the single Wyckoff position a, so the two sites b and a
    // become eight sites on a.
    const Case cases[] = {
        {"\\par\\pard\\tx2880 Pearson code\\tab cF8\n", "\\par\\pard\\tx2880 Pearson code\\tab aP8\n"},
        {"\\par\\pard\\tx2880 Wyckoff sequence\\tab {ba}\n",
         "\\par\\pard\\tx2880 Wyckoff sequence\\tab {a{\\super 8}}\n"},
    };
    CStructure& s = doc->m_structure;
    // The figures are worked out once here so that the sheet has old values to show. No such call
    // follows TransformToP1: the text taken afterwards must be up to date without one.
    s.UpdateCrystalData();
    const CString before = Section(1);
    ASSERT_GT(s.TransformToP1(), 0);
    const CString after = Section(1);
    for (const Case& c : cases) {
        EXPECT_TRUE(Has(before, c.before)) << c.before << "\nin:\n" << before;
        EXPECT_TRUE(Has(after, c.after)) << c.after << "\nin:\n" << after;
    }
}

TEST_F(DataSheetTest, CoordinatesTakeTheColumnsTheSitesNeed)
{
    CStructure& s = doc->m_structure;
    CString text = Section(2, 1);
    EXPECT_TRUE(Has(text, "\\b Atom\\tab Ox.\\tab Wyck.\\tab x\\tab y\\tab z\\b0\n"))
        << "\\b Atom\\tab Ox.\\tab Wyck.\\tab x\\tab y\\tab z\\b0\n"
        << "\nin:\n"
        << text << text;
    // One paragraph for the heading and one for each of the two sites.
    EXPECT_EQ(3, Count(text, "\\par\\pard\\tx1000"));
    // A charge of -999 means that none is given. With both charges gone the Ox. column disappears;
    // while the sites have charges it is there without being asked for through the column bits.
    s.parms.sites[0].charge = -999.0f;
    s.parms.sites[1].charge = -999.0f;
    text = Section(2, 2);
    EXPECT_TRUE(Has(text, "\\b Atom\\tab Symm.\\tab x\\tab y\\tab z\\b0\n"))
        << "\\b Atom\\tab Symm.\\tab x\\tab y\\tab z\\b0\n"
        << "\nin:\n"
        << text << text;
    // Without sites the heading is still written, with its full set of eight tab stops, whereas
    // the anisotropic section below gives an empty text when it has no records.
    s.parms.sites.RemoveAll();
    text = Section(2, 0);
    EXPECT_EQ(CString("\\par\\pard\\tx1000\\tx2000\\tx3000\\tx4000\\tx5000\\tx6000\\tx7000\\tx8000\\b Atom\\tab "
                      "x\\tab y\\tab z\\b0\n"),
              text);
    EXPECT_EQ(CString(), Section(3)) << "no anisotropic parameters, nothing at all";
}

// A partial occupancy adds the occupancy column, an isotropic displacement its U or B column and
// the longer heading of the section.
TEST_F(DataSheetTest, OccupancyAndIsotropicDisplacementColumns)
{
    CStructure& s = doc->m_structure;
    // A single site is changed for each column: one partial occupancy or one isotropic value is
    // enough to give the whole table that column.
    s.parms.sites[0].occupancy = 0.5f;
    s.parms.sites[1].isoDisplacement = 1.2345f;
    s.parms.sites[1].isoDisplacementEsd = 0.0012f;
    struct Case {
        int kind;
        const char* header;
    };
    for (const Case& c : {Case{4, "\\b Atom\\tab Ox.\\tab Occ.\\tab x\\tab y\\tab z\\tab U\\b0\n"},
                          Case{5, "\\b Atom\\tab Ox.\\tab Occ.\\tab x\\tab y\\tab z\\tab B\\b0\n"}}) {
        // Kinds 4 and 5 are both isotropic and differ here in the letter of the heading, U or B.
        // The number is printed the same way: 1.2345 with an uncertainty of 0.0012 is 1.2345(12),
        // the brackets counting units of the last decimal.
        s.parms.sites[1].displacementKind = BYTE(c.kind);
        const CString text = Section(2, 0);
        EXPECT_TRUE(Has(text, c.header)) << c.header << "\nin:\n" << text;
        EXPECT_TRUE(Has(text, "1.2345(12)")) << text;
    }
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(Has(view->m_strText,
                    "\\par \\b \\ul Atomic coordinates and isotropic displacement parameters (in "
                    "\\'C5 {\\super 2})\\ul0 \\b0 \\par \n"));
    EXPECT_EQ("Formatting of data sheet completed.", m_sink.messages.back());
}

// The anisotropic header follows the displacement kind (U, B or the Greek beta); each record is
// its site's label and the six values with their uncertainties.
TEST_F(DataSheetTest, AnisotropicHeaderByDisplacementKind)
{
    CStructure& s = doc->m_structure;
    CTherm therm;
    therm.siteIndex = 1;
    // The last three values are zero with zero uncertainty and must appear as 0.00000 without
    // brackets, while 0.0123 with 0.0002 becomes 0.0123(2).
    const float values[6] = {0.0123f, 0.0123f, 0.0123f, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        therm.values[k] = values[k];
        therm.esds[k] = k < 3 ? 0.0002f : 0;
    }
    s.parms.therms.Add(therm);
    struct Case {
        int kind;
        const char* header;
    };
    const Case cases[] = {
        {1,
         "\\b Atom\\tab\\i U\\i0 {\\sub 11}\\tab\\i U\\i0 {\\sub 22}\\tab\\i U\\i0 {\\sub 33}\\tab\\i U\\i0 {\\sub "
         "12}\\tab\\i U\\i0 {\\sub 13}\\tab\\i U\\i0 {\\sub 23}\\b0\n"},
        {2,
         "\\b Atom\\tab\\i B\\i0 {\\sub 11}\\tab\\i B\\i0 {\\sub 22}\\tab\\i B\\i0 {\\sub 33}\\tab\\i B\\i0 {\\sub "
         "12}\\tab\\i B\\i0 {\\sub 13}\\tab\\i B\\i0 {\\sub 23}\\b0\n"},
        {3,
         "\\b Atom\\tab{\\f4 b}{\\sub 11}\\tab{\\f4 b}{\\sub 22}\\tab{\\f4 b}{\\sub 33}\\tab{\\f4 b}{\\sub "
         "12}\\tab{\\f4 b}{\\sub 13}\\tab{\\f4 b}{\\sub 23}\\b0\n"},
    };
    const CString prefix = "\\par\\pard\\tx1000\\tx2000\\tx3000\\tx4000\\tx5000\\tx6000\\tx7000";
    for (const Case& c : cases) {
        // The kind is kept on the site, not taken from the record's values, so one record serves
        // all three headings. It has to be set on site 1, the site that therm.siteIndex points to.
        s.parms.sites[1].displacementKind = c.kind;
        EXPECT_EQ(prefix + c.header + prefix +
                      "Cl1\\tab 0.0123(2)\\tab 0.0123(2)\\tab 0.0123(2)\\tab 0.00000\\tab 0.00000\\tab 0.00000\n",
                  Section(3))
            << c.kind;
    }
}

// Where the pane's control puts the cells of a section: per paragraph, the left edge in twips of
// each cell that holds text, by the cell's place in its row.
std::vector<std::map<int, int>> CellEdges(const CString& section)
{
    RichText text;
    // A section is only a fragment, so it gets the sheet's own head, which brings the fonts, and a
    // closing brace. The largest possible limit keeps the reader from cutting the text short.
    ReadRtf(std::string(DataSheetRtfHead) + section.GetString() + "}", text, std::numeric_limits<LONG>::max());
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    // In this mode the layout measures in twips, the unit of the \tx tab stops in the RTF.
    measure.SetMapMode(MM_TWIPS);
    RichTextLayout layout;
    std::vector<std::map<int, int>> rows;
    for (const RichParagraph& paragraph : text.Paragraphs()) {
        // The unlimited width keeps the paragraph on one line. With wrapping, a long row would be
        // spread over several lines and its later cells would be missed.
        const RichLine& line = layout.LineAt(text, paragraph.start, std::numeric_limits<int>::max(), measure);
        std::map<int, int> edges;
        for (const RichPiece& piece : line.pieces) {
            const auto begin = text.Text().begin() + paragraph.start;
            // The number of tabs before a piece is the index of its cell: in "Na1, tab, 0.5" the
            // piece "0.5" has one tab before it and is cell 1.
            const int cell = int(std::count(begin, text.Text().begin() + piece.start, '\t'));
            // emplace keeps the first entry for a cell. A label followed by a superscript footnote
            // consists of several pieces, and only the first one marks the left edge.
            edges.emplace(cell, piece.x);
        }
        // Paragraphs with no pieces are dropped, so row 0 is the first paragraph with something in
        // it and blank separators do not shift the row numbers.
        if (!edges.empty())
            rows.push_back(edges);
    }
    return rows;
}

// A value wider than the room up to the next tab stop would push the cells after it one stop
// along, under the wrong heading: whatever the widths, each cell of a column starts where the
// column's first row (its heading, where it has one) starts it.
TEST_F(DataSheetTest, WideValuesStandUnderTheirHeadings)
{
    CStructure& s = doc->m_structure;
    // The minus signs and the uncertainties in the fifth and sixth decimals are there to make the
    // printed values as wide as the columns have to bear.
    const float wide[3] = {-0.12345f, -0.23456f, -0.34567f};
    const float fine[3] = {0.221998f, -0.661077f, 0.487536f};
    for (int axis = 0; axis < 3; ++axis) {
        s.parms.sites[0].xyz[axis] = wide[axis];
        s.parms.sites[0].esd[axis] = 0.00012f + 0.00003f * float(axis);
        s.parms.sites[1].xyz[axis] = fine[axis];
        s.parms.sites[1].esd[axis] = axis == 0 ? 0.000005f : 0.000015f;
    }
    // std::ref makes the loop write to the two sites themselves; a braced list of the sites would
    // hold constant copies.
    for (CParm& site : {std::ref(s.parms.sites[0]), std::ref(s.parms.sites[1])}) {
        site.occupancy = 0.875f;
        site.isoDisplacement = 0.0812f;
        site.isoDisplacementEsd = 0.0019f;
    }
    std::strcpy(s.parms.sites[0].label, "Na12345");
    CTherm therm;
    therm.siteIndex = 1;
    const float values[6] = {0.0123f, 0.0234f, 0.0345f, -0.00123f, -0.00234f, -0.00345f};
    for (int k = 0; k < 6; ++k) {
        therm.values[k] = values[k];
        therm.esds[k] = 0.00012f;
    }
    s.parms.therms.Add(therm);
    // The same record is added twice and the second is then pointed at site 0, so the row with the
    // long label Na12345 follows the one with the short label.
    s.parms.therms.Add(therm);
    s.parms.therms[1].siteIndex = 0;
    // Two torsions over the long label with footnotes beside two over the short one.
    for (int t = 0; t < 4; ++t) {
        CGeomTorsion torsion;
        for (int k = 0; k < 4; ++k) {
            torsion.codes[k].parmIndex = t % 2;
            // The shifts grow with t, so rows of the same column carry different numbers of
            // footnotes. For t = 0 they are 0, 0, 2, 3, which marks two atoms; for t = 2 they are
            // 2, 0, 4, 5, which marks three. Entries fill the sheet's two columns in turn, so
            // these two stand one above the other.
            torsion.codes[k].translation[0] = static_cast<signed char>(k == 1 ? 0 : k + t);
        }
        torsion.torsion = -178.9f;
        torsion.esd = 1.2f;
        s.geomInfos.torsions.Add(torsion);
    }
    const struct {
        const char* what;
        // Column flags 3 asks for the Wyckoff and the symmetry column together, the widest table.
        // The row counts include the heading for the first two cases; torsions have no heading, so
        // their two rows are compared with each other.
        int section, columnFlags;
        BYTE displacementKind;  // of both sites
        size_t rows;
    } cases[] = {
        {"coordinates", 2, 3, 4, 3},
        {"anisotropic displacements", 3, 0, 1, 3},
        {"torsions", 4, 0, 1, 2},
    };
    for (const auto& c : cases) {
        s.parms.sites[0].displacementKind = s.parms.sites[1].displacementKind = c.displacementKind;
        const CString section = Section(c.section, c.columnFlags);
        const std::vector<std::map<int, int>> rows = CellEdges(section);
        // There may be more rows than are compared: the torsions are followed by the list of
        // symmetry codes, which has no columns to line up.
        ASSERT_GE(rows.size(), c.rows) << c.what << "\n" << section;
        for (size_t r = 1; r < c.rows; ++r)
            for (const auto& [cell, x] : rows[r]) {
                // A row may have fewer cells than the first, but not more. This check also has to
                // come before at(), which throws for a cell that row 0 lacks.
                ASSERT_TRUE(rows[0].count(cell)) << c.what << ": row " << r << " has more cells\n" << section;
                EXPECT_EQ(rows[0].at(cell), x) << c.what << ": row " << r << ", cell " << cell << "\n" << section;
            }
    }
}

// A coordinate is shown with its uncertainty, at the decimals the uncertainty calls for.
TEST_F(DataSheetTest, CoordinatesShowTheirUncertainties)
{
    measuredsite::GiveCoordinates(doc->m_structure.parms.sites[1]);
    const CString text = Section(2);
    // The tabs on both sides belong to the search, so the whole cell must match and a value with a
    // digit too many is not accepted.
    for (const char* value : measuredsite::Texts)
        EXPECT_TRUE(Has(text, CString("\\tab ") + value + "\\tab ")) << value << "\nin:\n" << text;
}

TEST_F(DataSheetTest, GeometryInTwoColumnsWithSharedFootnotesAndCodesFourPerLine)
{
    // One plain distance and four to the same kind of image: the four are marked with one shared
    // footnote, so "{\super i}" is counted four times and its explanation "(i) " once.
    Report(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        Report(1, 0, 0, 0);
    CString text = Section(4);
    EXPECT_EQ(3, Count(text, "\\par\\pard\\tx3000\\tx4000\\tx7000")) << "five entries, three rows";
    EXPECT_TRUE(Has(text, "Na1\\'97Cl1\\tab 2.820(1)\\tab Na1\\'97Cl1{\\super i}\\tab 2.820(1)\n"))
        << "Na1\\'97Cl1\\tab 2.820(1)\\tab Na1\\'97Cl1{\\super i}\\tab 2.820(1)\n"
        << "\nin:\n"
        << text;
    EXPECT_EQ(4, Count(text, "{\\super i}"));
    EXPECT_TRUE(Has(text, "\\par\n\\par\\b Symmetry codes:\\b0\n\\par(i) "))
        << "\\par\n\\par\\b Symmetry codes:\\b0\n\\par(i) "
        << "\nin:\n"
        << text;
    EXPECT_EQ(1, Count(text, "(i) "));
    EXPECT_TRUE(text.Right(1) == ".");

    doc->m_structure.geomInfos.distances.RemoveAll();
    Report(0, 0, 0, 0);
    EXPECT_FALSE(Has(Section(4), "Symmetry codes")) << "only the asymmetric unit";

    doc->m_structure.geomInfos.distances.RemoveAll();
    // Nine different shifts along x give nine codes, and code number n reads n+x.
    for (int t = 0; t < 9; ++t)
        Report(0, t + 1, 0, 0);
    text = Section(4);
    const int codes = text.Find("Symmetry codes");
    ASSERT_GE(codes, 0);
    // Cutting at the heading keeps the table's own paragraphs out of the counts. Nine codes at
    // four per line start three lines, with (i), (v) and (ix), and are parted by eight semicolons.
    const CString list = text.Mid(codes);
    EXPECT_EQ(3, Count(list, "\\par"));
    EXPECT_EQ(8, Count(list, "; "));
    EXPECT_TRUE(Has(list, "(ix) 9+x, y, z.")) << "(ix) 9+x, y, z."
                                              << "\nin:\n"
                                              << list;
    EXPECT_TRUE(Has(list, "(iv) 4+x, y, z; \\par(v) ")) << "(iv) 4+x, y, z; \\par(v) "
                                                        << "\nin:\n"
                                                        << list;
}

TEST_F(DataSheetTest, AngleAndTorsionGroupsFollowTheDistances)
{
    Report(0, 0, 0, 0);
    CGeomAngle angle;
    // Only the two ends are set to Cl1; the middle atom stays at its default, Na1. The shift of -1
    // on the last end makes it an image, which gets footnote (i) because the distance before it
    // needed none.
    angle.codes[0].parmIndex = 1;
    angle.codes[2].parmIndex = 1;
    angle.codes[2].translation[0] = -1;
    angle.angle = 180;
    angle.esd = 0.01f;
    doc->m_structure.geomInfos.angles.Add(angle);
    // All four atoms keep their default, so the label is Na1 four times. Without an uncertainty
    // 12.34 is shown as 12.3, and the unused right half of the row still gets its tab.
    CGeomTorsion torsion;
    torsion.torsion = 12.34f;
    doc->m_structure.geomInfos.torsions.Add(torsion);
    const CString text = Section(4);
    EXPECT_TRUE(Has(text, "\\par\n\\par\\pard\\tx3000\\tx4000\\tx7000Cl1\\'97Na1\\'97Cl1{\\super i}\\tab 180.00(1)"))
        << "\\par\n\\par\\pard\\tx3000\\tx4000\\tx7000Cl1\\'97Na1\\'97Cl1{\\super i}\\tab 180.00(1)"
        << "\nin:\n"
        << text;
    EXPECT_TRUE(Has(text, "Na1\\'97Na1\\'97Na1\\'97Na1\\tab 12.3\\tab \n"))
        << "Na1\\'97Na1\\'97Na1\\'97Na1\\tab 12.3\\tab \n"
        << "\nin:\n"
        << text;
    EXPECT_TRUE(Has(text, "(i) -1+x, y, z.")) << "(i) -1+x, y, z."
                                              << "\nin:\n"
                                              << text;
}

TEST_F(DataSheetTest, BreakDuringTheCoordinatesEndsTheDocumentWithTheWarning)
{
    CStructure& s = doc->m_structure;
    CArray<CParm> sites;
    for (int i = 0; i < 40; ++i) {
        CParm p = s.parms.sites[i % 2];
        std::snprintf(p.label, sizeof p.label, "X%d", i);
        p.xyz[0] = 0.01f * float(i);
        sites.Add(p);
    }
    CArray<CTherm> therms;
    // Empty records are enough: they give the sheet an anisotropic section to write, so its
    // absence further down comes from the break and not from a lack of data.
    for (int i = 0; i < 40; ++i) {
        CTherm t;
        therms.Add(t);
    }
    s.ApplyAtomParameters(sites, therms);
    // The progress is stepped after every fifth row: a break seen at a step ends the rows there.
    struct Case {
        int breakAfter;  // steps that pass before Ctrl+Break is seen
        const char* lastRow;
        const char* firstLeftOut;
    };
    // The rows of the two cases show the steps falling at X0, X5 and X10. With one step let
    // through the break is seen at X5, which is still printed, and X6 is not; with two it is seen
    // at X10.
    for (const Case& c : {Case{1, "X5\\tab", "X6\\tab"}, Case{2, "X10\\tab", "X11\\tab"}}) {
        m_breakAfter = c.breakAfter;
        m_steps = 0;
        CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
        ASSERT_NE(nullptr, view);
        EXPECT_TRUE(Has(view->m_strText, c.lastRow)) << c.lastRow << "\nin:\n" << view->m_strText;
        EXPECT_FALSE(Has(view->m_strText, c.firstLeftOut)) << c.firstLeftOut;
        EXPECT_TRUE(Has(view->m_strText, "Warning!!"));
        view->GetParentFrame()->DestroyWindow();
    }
    // With no step let through the break comes at the first one, so X0 is the row that still
    // appears.
    m_breakAfter = 0;
    m_steps = 0;
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    const CString& text = view->m_strText;
    EXPECT_TRUE(Has(text, "Warning!! Formatting of data sheet interrupted by user!!"))
        << "Warning!! Formatting of data sheet interrupted by user!!"
        << "\nin:\n"
        << text;
    EXPECT_FALSE(Has(text, "Anisotropic displacement"));
    EXPECT_FALSE(Has(text, "Selected geometric"));
    // The closing brace must be written after a break as well, otherwise the interrupted sheet
    // would be an incomplete RTF document.
    EXPECT_TRUE(text.Right(7) == "\n\\par }");
    EXPECT_TRUE(Has(text, "X0\\tab")) << "X0\\tab"
                                      << "\nin:\n"
                                      << text;
    EXPECT_FALSE(Has(text, "X39\\tab"));
}

TEST_F(DataSheetTest, WholeSheetInOrderAndReadBackByAnotherReader)
{
    doc->m_structure.biblio.systematicName = "sodium chloride";
    Report(0, 0, 0, 0);
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    const CString& text = view->m_strText;
    ASSERT_EQ(0, text.Find(DataSheetRtfHead));
    const int biblio = text.Find("Bibliographic data");
    const int crystal = text.Find("Crystal data");
    const int atoms = text.Find("Atomic coordinates");
    const int geometry = text.Find("Selected geometric parameters");
    EXPECT_TRUE(biblio >= 0 && biblio < crystal && crystal < atoms && atoms < geometry);
    EXPECT_FALSE(Has(text, "Warning!!"));
    // A finished build clears the request for a refresh.
    EXPECT_EQ(0, doc->m_structure.dataSheetRefresh);
    EXPECT_EQ("Formatting of data sheet completed.", m_sink.messages.back());

    const std::string rtf = Path("sheet.rtf");
    ASSERT_EQ(0, view->SaveToFile(FALSE, rtf.c_str()));
    // This needs the unrtf program on the machine that runs the tests. It finds "a = 5.640(1)"
    // with single spaces although the RTF has two after "\i0", since the first of them only ends
    // the control word.
    const std::string shown = ProgramOutput({"unrtf", "--text", rtf});
    for (const char* part : {"Bibliographic data", "sodium chloride", "Crystal data", "a = 5.640(1)",
                             "Atomic coordinates", "Selected geometric parameters", "2.820(1)"})
        EXPECT_NE(std::string::npos, shown.find(part)) << part << "\n" << shown;

    const std::string txt = Path("sheet.txt");
    ASSERT_EQ(0, view->SaveToFile(TRUE, txt.c_str()));
    const std::string plain = ReadFile(txt);
    EXPECT_NE(std::string::npos, plain.find("Crystal data"));
    EXPECT_EQ(std::string::npos, plain.find("\\par")) << "no markup in the plain text";
}

TEST_F(DataSheetTest, CopyPutsTheSelectedTextOnTheClipboard)
{
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    const std::string& plain = view->RichEdit().Content().Text();
    // If the text is not found, npos becomes -1 in the cast and the next line stops the test
    // before a wrong selection is made. The selection of 12 characters is the length of "Crystal
    // data".
    const long from = long(plain.find("Crystal data"));
    ASSERT_GE(from, 0);
    view->RichEdit().SetSel(from, from + 12);
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    // The text is copied into a string before the clipboard is closed, because the memory belongs
    // to the clipboard and not to the test.
    const std::string copied = block ? static_cast<const char*>(GlobalLock(block)) : "";
    CloseClipboard();
    EXPECT_EQ("Crystal data", copied);
}

TEST_F(DataSheetTest, RightClickOnTheTextOpensThePanesMenu)
{
    for (int kind : {DATASHEET_KIND, RESULTS_REPORT_KIND}) {
        theConf.ListView.Type = kind;
        CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
        ASSERT_NE(nullptr, view);
        m_app->m_pMainWnd = view->GetParentFrame();
        HeadlessMenu().Clear();
        HeadlessMenu().Choose({0});
        // A position of -1, -1 is what Windows passes when a context menu is called up from the
        // keyboard, so there is no mouse point to go by.
        view->RichEdit().SendMessage(WM_CONTEXTMENU, WPARAM(view->RichEdit().GetSafeHwnd()), MAKELPARAM(-1, -1));
        // The main window is put back before the first assertion, which may leave the test, and
        // before the pane's frame is destroyed, so that the application does not keep a pointer to
        // a window that is gone.
        m_app->m_pMainWnd = m_frame;
        ASSERT_EQ(1u, HeadlessMenu().Menus().size());
        bool settings = false, format = false;
        for (const auto& line : HeadlessMenu().Menus()[0].lines) {
            settings = settings || line.id == ID_DATASHEET_SETTINGS;
            format = format || line.id == ID_RESULTS_FORMATTED;
        }
        EXPECT_EQ(kind == DATASHEET_KIND, settings);
        EXPECT_EQ(kind == RESULTS_REPORT_KIND, format);
        view->GetParentFrame()->DestroyWindow();
    }
    HeadlessMenu().Clear();
}

TEST_F(DataSheetTest, AHiddenPaneRebuildsOnceWhenShownAgain)
{
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    // A width of 0 is what makes the pane count as hidden; the window itself still exists and
    // still receives the updates.
    view->MoveWindow(0, 0, 0, 200);
    // All three edges change together because the cell is cubic. The uncertainty is left alone, so
    // 5.640(1) turns into 5.500(1).
    doc->m_structure.cell.a = doc->m_structure.cell.b = doc->m_structure.cell.c = 5.5f;
    doc->m_structure.UpdateAfterCellChange();
    doc->UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
    EXPECT_EQ(1, view->m_bDirty);
    EXPECT_TRUE(Has(view->m_strText, "5.640(1)")) << "5.640(1)"
                                                  << "\nin:\n"
                                                  << view->m_strText << "not rebuilt while hidden";
    view->MoveWindow(0, 0, 400, 200);
    EXPECT_EQ(0, view->m_bDirty);
    EXPECT_TRUE(Has(view->m_strText, "5.500(1)")) << "5.500(1)"
                                                  << "\nin:\n"
                                                  << view->m_strText;
    const CString before = view->m_strText;
    // The emptied text serves as a marker: any rebuild would fill it again. A hint of 0 must leave
    // it empty, and HINT_DATASHEET must bring back exactly the former text.
    view->m_strText.Empty();
    doc->UpdateAllViews(nullptr, 0);
    EXPECT_TRUE(view->m_strText.IsEmpty()) << "nothing relevant changed";
    doc->UpdateAllViews(nullptr, HINT_DATASHEET);
    EXPECT_EQ(before, view->m_strText);
}

TEST_F(DataSheetTest, SettingsDialogSwitchesSectionsAndTheColumnBoxes)
{
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    bool disabledWhileUnchecked = false;
    // The handler has to be queued before the command is sent, since the dialog opens and closes
    // within SendMessage. That is also why it can safely write to a local variable of the test.
    HeadlessDialogs().Add([&disabledWhileUnchecked](CDialog& d) {
        ClickButton(d, IDC_DATASHEET_BIBLIO);
        ClickButton(d, IDC_DATASHEET_PARMS);
        // Switching off the coordinates greys the Wyckoff box but leaves its tick, so the setting
        // stays 1 and is still there when the section is switched on again.
        disabledWhileUnchecked = !d.GetDlgItem(IDC_DATASHEET_WYCKOFF)->IsWindowEnabled() &&
                                 d.IsDlgButtonChecked(IDC_DATASHEET_WYCKOFF) == BST_CHECKED;
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_DATASHEET_SETTINGS);
    EXPECT_TRUE(disabledWhileUnchecked);
    EXPECT_EQ(0, theConf.DataView.Biblio);
    EXPECT_EQ(0, theConf.DataView.Parms);
    EXPECT_EQ(1, theConf.DataView.Wyckoff);
    EXPECT_FALSE(Has(view->m_strText, "Bibliographic data"));
    EXPECT_FALSE(Has(view->m_strText, "Atomic coordinates"));
    EXPECT_TRUE(Has(view->m_strText, "Crystal data")) << "Crystal data"
                                                      << "\nin:\n"
                                                      << view->m_strText;
}

TEST_F(DataSheetTest, ResultsReportHeadsFollowFormatAndFontSize)
{
    theConf.ListView.Type = RESULTS_REPORT_KIND;
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(RESULTS_REPORT_KIND, view->m_nKind);
    struct Case {
        UINT format, size;
        const char* font;
        const char* tail;
    };
    // The sizes after \fs are in half points: plain text goes from 8 to 10 points and formatted
    // text from 10 to 12. The order of the rows matters, because the settings checked after the
    // loop are those left by the last one.
    for (const Case& c : {Case{ID_RESULTS_PLAIN, ID_RESULTS_SMALL, "Courier New", "\\f2\\fs16\\cf0 \\fs16\\cf0 "},
                          Case{ID_RESULTS_PLAIN, ID_RESULTS_NORMAL, "Courier New", "\\f2\\fs16\\cf0 \\fs20\\cf0 "},
                          Case{ID_RESULTS_FORMATTED, ID_RESULTS_SMALL, "Arial", "\\lang1031\\f2\\fs20 "},
                          Case{ID_RESULTS_FORMATTED, ID_RESULTS_NORMAL, "Arial", "\\lang1031\\f2\\fs24 "}}) {
        view->SendMessage(WM_COMMAND, c.format);
        view->SendMessage(WM_COMMAND, c.size);
        const CString& text = view->m_strText;
        EXPECT_TRUE(Has(text, c.font));
        EXPECT_TRUE(Has(text, c.tail)) << text;
        EXPECT_TRUE(text.Right(13) == "\n\\par\n\n\\par }");
    }
    EXPECT_EQ(1, theConf.ResultsReport.Formatted);
    EXPECT_EQ(2, theConf.ResultsReport.FontSize);
    view->SendMessage(WM_COMMAND, ID_RESULTS_ALL);
    // The default of 0 makes sure that the 1 was really written to the profile by the command.
    EXPECT_EQ(1, int(m_app->GetProfileInt("ResultsReport", "Content", 0)));
}

TEST_F(DataSheetTest, TheControlTakesNoMoreThanItsLimit)
{
    CStructure& s = doc->m_structure;
    s.biblio.comments = CString('x', 1100000);
    CDataSheetView* view = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, view);
    // The view keeps the whole RTF, longer than the comment alone, while the control is filled
    // exactly up to its limit and drops the rest.
    EXPECT_GT(view->m_strText.GetLength(), 1100000);
    EXPECT_EQ(CDataSheetView::TextLimit, view->RichEdit().GetTextLength());
}

}  // namespace
}  // namespace panetest
