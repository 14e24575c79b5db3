/*
 * Formats the results of the symmetry search, the group assignment and the transformation as
 * line-based texts, and writes such a text to disk. The builders append to a string through Line
 * and return it whole, so nothing reaches a file until WriteWholeFile is given the finished text.
 * The field order matters, since programs read some of these texts back: the operations and the
 * assignment use the command forms of commandfile.h. Matrix values pass through Clean before
 * printing.
 */
#include "analysis/findsymmetry/programs/programfiles.h"

#include "analysis/findsymmetry/programs/symmetryelements.h"

#include "orvix/orvix_record.h"
#include "platform/os/replacefile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace symmetryprograms {

namespace {

// One line, "\n" added.
[[gnu::format(printf, 2, 3)]] void Line(std::string& text, const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts what does not fit in the buffer, so a line holds at most 511 characters; the
    // newline is added afterwards and survives the cut.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text += buffer;
    text += '\n';
}

const char* CrystalSystemName(int number)
{
    // Each entry holds the last space group number of its system, so the order must stay
    // ascending: 62 is past 15 and within 74, hence orthorhombic. Numbers outside 1 to 230 give
    // "none".
    static const std::pair<int, const char*> systems[] = {{2, "triclinic"},    {15, "monoclinic"}, {74, "orthorhombic"},
                                                          {142, "tetragonal"}, {167, "trigonal"},  {194, "hexagonal"},
                                                          {230, "cubic"}};
    for (const auto& [last, name] : systems)
        if (number >= 1 && number <= last)
            return name;
    return "none";
}

// Rounding noise of the matrix arithmetic gone: six decimals, and no negative zero.
double Clean(double value)
{
    // A value of -2e-7 is scaled to -0.2 and rounds to -0, which compares equal to 0 and is
    // replaced, so that no "-0" is printed.
    const double rounded = std::round(value * 1e6) / 1e6;
    return rounded == 0 ? 0.0 : rounded;
}

void CellLine(std::string& text, const char* head, const std::array<double, 6>& c)
{
    Line(text, "%s %9.4f %9.4f %9.4f %9.3f %9.3f %9.3f", head, c[0], c[1], c[2], c[3], c[4], c[5]);
}

}  // namespace

std::string SymmetryListing(const Structure& structure, const Tolerances& tolerances, const SymmetryFound& found,
                            const StandardStructure* standard)
{
    std::string text;
    const Matrix lattice = LatticeOfCell(structure.cell);
    Line(text, " Symmetry elements of %zu atoms", structure.atoms.size());
    Line(text, " Tolg: %5.3f Tols: %5.3f Tolt: %5.3f Ref: %s, %zu operations", tolerances.lattice, tolerances.symmetry,
         tolerances.translation, CrystalSystemName(found.number), found.operations.size());
    // Centres and translations are gathered apart, so that one pass over the operations still
    // lists them after the "A:" lines, whatever order the operations come in.
    std::string centres, translations;
    int centreCount = 0, translationCount = 0;
    for (const Operation& op : found.operations) {
        const double deviation = Deviation(structure, lattice, op);
        const SymmetryElement element = DescribeOperation(op);
        // The length test keeps the identity out of the "T" lines: a translation by nothing or by
        // whole cells reduces to zero and goes on to an "A:" line.
        if (IsPureTranslation(op) && Length(Reduced(op.translation)) > 1e-6) {
            const Vector t = Wrapped(op.translation);
            Line(translations, "T %d %6.3f %6.3f %6.3f (%7.5f)", ++translationCount, t[0], t[1], t[2], deviation);
            continue;
        }
        // There is no continue here: a centre of symmetry gets its "Z" line and an "A:" line as
        // well.
        if (IsInversion(op))
            Line(centres, "Z %d %6.3f %6.3f %6.3f (%7.5f)", ++centreCount, element.point[0], element.point[1],
                 element.point[2], deviation);
        Line(text, "A: %d R: %d P: %6.3f %6.3f %6.3f G: %6.3f %6.3f %6.3f (%7.5f)", element.order,
             DirectionCode(element.direction), element.point[0], element.point[1], element.point[2], element.hub[0],
             element.hub[1], element.hub[2], deviation);
    }
    text += centres + translations;
    Line(text, " End of the symmetry elements");
    // A null pointer means that the caller has no default setting to offer; the section is left
    // out and the listing is still complete.
    if (standard) {
        const Matrix& m = standard->newAxes;
        Line(text, " Transformed old basis (by columns)");
        // The first index runs fastest here: the first three numbers are the parts of the three
        // new axes along old a. CellTransformation writes the same matrix with the second index
        // fastest, one axis after the other.
        Line(text, " %.6g %.6g %.6g %.6g %.6g %.6g %.6g %.6g %.6g", Clean(m[0][0]), Clean(m[1][0]), Clean(m[2][0]),
             Clean(m[0][1]), Clean(m[1][1]), Clean(m[2][1]), Clean(m[0][2]), Clean(m[1][2]), Clean(m[2][2]));
    }
    Line(text, " END");
    return text;
}

std::string OperationsForAssignment(const Structure& structure, const SymmetryFound& found)
{
    std::string text;
    CellLine(text, "CELL", structure.cell);
    // rgs gets the precision of the search that found the operations, with 1e-5 in place of a
    // value that is not positive.
    Line(text, "TOLS %.6g", found.precision > 0 ? found.precision : 1e-5);
    for (const Operation& op : found.operations) {
        const IntMatrix& w = op.rotation;
        const Vector t = Wrapped(op.translation);
        // The rotation goes row by row, then the translation, in the order of the SYMM command;
        // rgs takes the numbers by position.
        Line(text, "SYMM %d %d %d %d %d %d %d %d %d %.6f %.6f %.6f", w[0][0], w[0][1], w[0][2], w[1][0], w[1][1],
             w[1][2], w[2][0], w[2][1], w[2][2], t[0], t[1], t[2]);
    }
    return text;
}

std::string Assignment(int number, std::size_t operations)
{
    std::string text;
    Line(text, " RGS space group of %zu operations", operations);
    // The first number is the merging tolerance in Å that kplot takes from this line for the
    // transformation.
    Line(text, "RPSY 1.00 -1");
    OrvixRecord record;
    // The test of the number comes first, so no code is looked up for 0. A record that cannot be
    // filled also ends as "RG 0".
    if (number > 0 && record.Fill(DefaultCode(number)))
        Line(text, "RG %d ( HMS: %s )", number, record.ShortSymbol().c_str());
    else
        Line(text, "RG 0 ( no space group has these operations )");
    Line(text, " END");
    return text;
}

std::string CellTransformation(const StandardStructure& standard)
{
    std::string text;
    const Matrix& m = standard.newAxes;
    const Vector& p = standard.originShift;
    Line(text, " OTM transformation into %s", standard.symbol.c_str());
    Line(text, " TZUR %.4f %.4f %.4f", Clean(p[0]), Clean(p[1]), Clean(p[2]));
    Line(text, " TZ %.6g %.6g %.6g %.6g %.6g %.6g %.6g %.6g %.6g", Clean(m[0][0]), Clean(m[0][1]), Clean(m[0][2]),
         Clean(m[1][0]), Clean(m[1][1]), Clean(m[1][2]), Clean(m[2][0]), Clean(m[2][1]), Clean(m[2][2]));
    return text;
}

std::string TransformedStructure(const StandardStructure& standard, int number)
{
    std::string text;
    Line(text, " TRAFO structure in %s (no. %d)", standard.symbol.c_str(), number);
    CellLine(text, " Z", standard.cell);
    Line(text, " HMS '%s'", standard.symbol.c_str());
    // Atoms 1 and 2 are not the structure's: the reader takes atoms from number 3 on.
    int n = 3;
    // The number in brackets runs through all sites, while the serial counts within a type: two
    // sites of type 1 and one of type 2 give (3) '1', (4) '2', (5) '1'.
    for (const StandardStructure::Site& site : standard.sites)
        Line(text, " ATOM (%d) '%s' '%d' %9.5f %9.5f %9.5f", n++, site.atom.name.c_str(), site.serial, site.atom.xyz[0],
             site.atom.xyz[1], site.atom.xyz[2]);
    Line(text, " END");
    return text;
}

bool WriteWholeFile(const std::string& name, const std::string& text, std::string& error)
{
    // The error text is set only on failure; after a success it keeps what it held.
    if (ReplaceFileContent(name.c_str(), text.data(), text.size()))
        return true;
    error = "cannot write " + name;
    return false;
}

}  // namespace symmetryprograms
