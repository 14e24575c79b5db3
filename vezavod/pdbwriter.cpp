/*
 * Turns one structure record of CVezavoder into a PDB text file. Header, bibliographic and remark
 * records come first, then the cell and its scale matrix, then one group of records per atom. The
 * atom list is settled before the cell record, because the choice between a named space group and
 * a full cell in P 1 also decides the symbol and Z printed there. Fractional coordinates and
 * displacement tensors are turned Cartesian with one matrix built from the cell, whose inverse
 * gives the SCALE records. Everything gathers in a single string in record order, and that string
 * goes to the output file in one call at the end.
 */
#include "displacementtensor.h"
#include "settingsymbols.h"
#include "elementtable.h"
#include "hybrid36.h"
#include "numerictext.h"
#include "textfields.h"
#include "vezavoder.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"
#include "model/base/wyckoffsite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t RecordLength = 80;

// A formatted record, filled with blanks to 80 columns, and its line end.
std::string Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Record(const char* format, ...)
{
    // Longer output is cut at 511 characters by vsnprintf, which still terminates the text.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line(text);
    // Only short lines are changed. A text wider than 80 columns passes uncut, so callers trim
    // their strings to the field widths first.
    if (line.size() < RecordLength)
        line.append(RecordLength - line.size(), ' ');
    return line + "\n";
}

// A matrix element as the SCALE records print it: what rounds to zero is a plain zero, never
// "-0.000000".
double Printed(float value)
{
    // The limit is half of the sixth decimal: -0.0000003 would print as "-0.000000" and is
    // replaced, while 0.000001 is kept.
    return std::fabs(value) < 5e-7f ? 0.0 : double(value);
}

// A line break inside a text would split a fixed-column record in two. Each break character
// becomes one blank, so the length stays the same and "\r\n" leaves two blanks.
std::string Flattened(const CString& text)
{
    std::string flat(text.GetString());
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    std::replace(flat.begin(), flat.end(), '\r', ' ');
    return flat;
}

// Reads a fixed-size character array that may fill its array without a terminating zero: the
// search for the end stops at size, then at most length characters are kept.
std::string Field(const char* field, size_t size, size_t length)
{
    return std::string(field, strnlen(field, size)).substr(0, length);
}

// Rounded to an integer of 10^-4, within what the seven columns of the field hold.
long TenThousandths(float value)
{
    // Adding a half before floor rounds to the nearest integer, so 0.0123 becomes 123 and -0.0123
    // becomes -123.
    const double rounded = std::floor(double(value) * 10000 + 0.5);
    // The limits differ because the minus sign takes one of the seven columns. NaN and infinity
    // are caught before the cast to long, which would be undefined for them, and give 0.
    return std::isfinite(rounded) ? long(std::clamp(rounded, -999999.0, 9999999.0)) : 0;
}

// Splits a text over as many records as it needs; an empty text writes none. The first record has
// a blank continuation field and later ones count from 2: a title of 130 characters gives pieces
// of 60, 60 and 10, numbered blank, 2 and 3.
void WritePdbText(const char* name, const CString& text, std::string& out, bool journal)
{
    const std::string flat = Flattened(text);
    // The journal form has a longer prefix, 19 columns against 10, so both kinds of text end at
    // column 70.
    const size_t piece = journal ? 51 : 60;
    for (size_t start = 0, k = 1; start < flat.size(); start += piece, ++k) {
        const std::string number = k == 1 ? "" : std::to_string(k);
        const std::string part = flat.substr(start, piece);
        if (journal)
            out += Record("JRNL        %-4s%2s %-51s", name, number.c_str(), part.c_str());
        else
            out += Record("%-6s  %2s%-60s", name, number.c_str(), part.c_str());
    }
}

// Remark lines carry no continuation number; each piece repeats the remark number. The prefix
// takes 11 columns, which leaves 69 of the 80. An empty text writes nothing.
void WritePdbRemark(int number, const CString& text, std::string& out)
{
    const std::string flat = Flattened(text);
    for (size_t start = 0; start < flat.size(); start += 69)
        out += Record("REMARK %3d %-69s", number, flat.substr(start, 69).c_str());
}

// One atom as the file gives it: a site, or in P 1 an image of a site, with the operator that
// made it (the identity for a site) for its displacement tensor.
struct WrittenAtom {
    // Index into the parameter list, not into the list of written atoms. It leads back to the
    // label, element, esds and displacement tensor, which the images of a site share.
    INT_PTR site;
    // Fractional when there is a cell, otherwise Cartesian already.
    float xyz[3];
    // Row by row, without the translation, which has no effect on a displacement tensor.
    float rotation[9];
};

// The images of every placed site under the operators and centrings of symmetry, in the cell; the
// images of a site that fall on one another (judged at the site's point on its Wyckoff position,
// as the structure model generates them) are written once.
std::vector<WrittenAtom> AtomsOfTheCell(const CArray<tagPARM>& parms, const CSymmetry& symmetry, const float* cell)
{
    CCell metricCell;
    metricCell.SetParameters(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    const SiteMetric metric(&metricCell);
    std::vector<PositionTriplet> positions;
    for (int w = 0; w < symmetry.wyckoffCount; ++w)
        positions.push_back(std::to_array(symmetry.wyckoff[w].matrix));
    const WyckoffFinder finder(symmetry, metric, positions);
    std::vector<WrittenAtom> atoms;
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        const tagPARM& parm = parms[i];
        // Skipped sites leave no atom, but i still counts them, so WrittenAtom::site remains a
        // valid index into parms.
        if (!HasPosition(parm))
            continue;
        const float xyz[3] = {parm.x, parm.y, parm.z};
        const float esd[3] = {parm.sx, parm.sy, parm.sz};
        float tolerance[3], onPosition[3];
        EsdTolerances(esd, tolerance);
        // onPosition receives the site's point on its Wyckoff position. It serves only the
        // comparison of images; the coordinates written come from xyz as given.
        finder.Find(xyz, esd, onPosition);
        // Started afresh for each site, so images are compared only with those of the same site.
        // Two sites sharing one place, as in mixed occupation, are both written.
        std::vector<std::array<float, 3>> kept;
        for (int k = 0; k < symmetry.operatorCount; ++k)
            for (int c = 0; c < symmetry.centringCount; ++c) {
                float p[3], onP[3], image[3], onImage[3];
                // The given point and its idealised point go through the same operator and
                // centring, so they stay paired: the first is written, the second decides whether
                // the image is new.
                symmetry.ApplyOperator(k, xyz, p);
                symmetry.ApplyOperator(k, onPosition, onP);
                symmetry.AddCentringTranslation(c, p, image);
                symmetry.AddCentringTranslation(c, onP, onImage);
                // On a special position several operators lead to one point. An atom on an
                // inversion centre, for instance, is mapped to itself and must not appear twice.
                if (std::any_of(kept.begin(), kept.end(), [&](const std::array<float, 3>& other) {
                        return SamePositionWithWrap(onImage, other.data(), tolerance, 10.0f);
                    }))
                    continue;
                kept.push_back({onImage[0], onImage[1], onImage[2]});
                WrittenAtom atom{i, {}, {}};
                for (int r = 0; r < 3; ++r) {
                    // Shifts the image by whole cells into the unit cell: -0.25 becomes 0.75 and
                    // 1.2 becomes 0.2.
                    atom.xyz[r] = image[r] - std::floor(image[r]);
                    // An operator is stored as three rows of four, with the translation in the
                    // fourth column, hence the step of 4 when reading and 3 when storing.
                    for (int j = 0; j < 3; ++j)
                        atom.rotation[3 * r + j] = symmetry.operators[k][4 * r + j];
                }
                atoms.push_back(atom);
            }
    }
    return atoms;
}

// The basis that turns a displacement tensor of the cell frame into that of an image: the
// operator's rotation R between the reciprocal lengths N, N^-1 R N.
TensorBasis ImageBasis(const float* rotation, const float* reciprocal)
{
    TensorBasis basis{};
    // Each element is R[i][j] * N[j] / N[i]. With reciprocal lengths 0.1 and 0.2, a rotation
    // element of -1 at [0][1] becomes -2. The identity stays the identity, so a listed site keeps
    // its tensor. A zero length gives 0 instead of a division by zero.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            basis.b[i][j] = reciprocal[i] > 0 ? double(rotation[3 * i + j]) * reciprocal[j] / reciprocal[i] : 0.0;
    return basis;
}

}  // namespace

int CVezavoder::WritePdb()
{
    std::string out;
    const std::string id = Field(m_szRefCode, sizeof m_szRefCode, 4);

    CString date;
    // The recorded date goes before the creation date. A year of 0 or less counts as no date, and
    // with neither the column stays blank.
    if (m_dateRecorded.year > 0 || m_dateCreated.year > 0)
        FormatPdbDate(date, m_dateRecorded.year > 0 ? &m_dateRecorded : &m_dateCreated);
    out += Record("HEADER%44s%9s   %-4s", "", date.GetString(), id.c_str());
    WritePdbText("TITLE", m_strTitle, out, false);
    WritePdbText("COMPND", m_strNameCommon, out, false);
    WritePdbText("SOURCE", m_strCompoundSource, out, false);
    WritePdbText("KEYWDS", m_strRemarks, out, false);
    WritePdbText("AUTHOR", m_strAuthors, out, false);

    // The revision date goes before the update date; with neither there is no REVDAT record.
    const VezavodDate* revised = m_dateRevised.year > 0   ? &m_dateRevised
                                 : m_dateUpdated.year > 0 ? &m_dateUpdated
                                                          : nullptr;
    if (revised) {
        FormatPdbDate(date, revised);
        out += Record("REVDAT   1   %9s %4s    0", date.GetString(), id.c_str());
    }

    // The journal records need both a coden and authors; without either one the whole block is
    // left out.
    if (m_szCoden[0] && !m_strAuthors.IsEmpty()) {
        WritePdbText("AUTH", m_strAuthors, out, true);
        WritePdbText("TITL", m_strPublTitle, out, true);
        const std::string journal = m_strJournalName.IsEmpty() ? "Journal name..." : Flattened(m_strJournalName);
        out +=
            Record("JRNL        REF    %-28s  V.%4s %5s %4s", journal.substr(0, 28).c_str(),
                   Field(m_szVolume, sizeof m_szVolume, 4).c_str(),
                   Field(m_szFirstPage, sizeof m_szFirstPage, 5).c_str(), Field(m_szYear, sizeof m_szYear, 4).c_str());
        out += Record("JRNL        REFN   ASTM %-6s", Field(m_szCoden, sizeof m_szCoden, 6).c_str());
    }

    out += Record("REMARK   4");
    out += Record("REMARK   4 %4s COMPLIES WITH FORMAT V. 2.1, 25-OCT-1996", id.c_str());
    WritePdbRemark(6, m_strPublComment, out);
    WritePdbRemark(7, m_strText515, out);

    // Without a cell that spans a volume the coordinates are Cartesian already, as the format
    // writes them.
    CCell metric;
    const bool hasCell = MakeCellMetric(metric);
    // The defaults describe a unit cube in P 1, whose matrix leaves Cartesian coordinates as they
    // are. The code below can therefore transform points without asking whether there is a cell.
    float cell[6] = {1, 1, 1, 90, 90, 90};
    std::string symbol = "P 1";
    long z = 1;
    // The atoms as written: the sites, moved to the written setting's origin, or in P 1 every atom
    // of the cell.
    std::vector<WrittenAtom> atoms;
    bool expanded = false;
    // Lists the placed sites once each, with the identity as rotation. The origin is subtracted: x
    // = 0.375 with an origin at 0.125 is written as 0.25.
    const auto asListed = [this, &atoms](const float* origin) {
        for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
            const tagPARM& parm = m_aParms[i];
            if (HasPosition(parm))
                atoms.push_back(
                    {i, {parm.x - origin[0], parm.y - origin[1], parm.z - origin[2]}, {1, 0, 0, 0, 1, 0, 0, 0, 1}});
        }
    };
    if (hasCell) {
        std::copy(m_cell, m_cell + 6, cell);
        z = m_crystalData.Z > 0 ? long(m_crystalData.Z) : 1;
        CSymmetry symmetry;
        PdbSetting setting;
        // The sources are tried from the best known to the least: a space group code, then
        // explicit operators, then a bare symbol. A symbol of more than 11 characters would not
        // fit the CRYST1 field and is not used.
        if (m_nSpaceGroupCode > 0) {
            symmetry.SetCode(m_nSpaceGroupCode);
            setting = PdbSettingOfCode(m_nSpaceGroupCode, cell);
        } else if (m_nOperators > 0) {
            // A setting orvix does not know, given by its operators.
            symmetry.operatorCount = std::min(m_nOperators, int(CSymmetry::MaxOperators));
            for (int k = 0; k < symmetry.operatorCount; ++k)
                std::copy(m_aOperators[k], m_aOperators[k] + 12, symmetry.operators[k]);
            // There is at least one centring, since the loops over images would otherwise yield no
            // atoms. If the file gives none, the first is the zero translation.
            symmetry.centringCount = std::clamp(m_nCentrings, 1, int(CSymmetry::MaxCentrings));
            for (int c = 0; c < symmetry.centringCount; ++c)
                for (int r = 0; r < 3; ++r)
                    symmetry.centrings[c][r] = c < m_nCentrings ? m_aCentrings[c][r] : 0.0f;
        } else if (!m_strHmSymbol.IsEmpty() && m_strHmSymbol.GetLength() <= 11) {
            // Nothing but the file's own symbol is known of the group.
            setting.symbol = m_strHmSymbol.GetString();
        }
        // Without a symbol to print, a reader could not generate the equivalent atoms, so the
        // whole cell is written out in P 1. Operators given by the file take this path when there
        // is more than one image.
        if (setting.symbol.empty() && symmetry.operatorCount * symmetry.centringCount > 1) {
            atoms = AtomsOfTheCell(m_aParms, symmetry, cell);
            expanded = true;
            z *= symmetry.operatorCount * symmetry.centringCount;
        } else {
            symbol = setting.symbol.empty() ? symbol : setting.symbol;
            asListed(setting.origin);
        }
    } else {
        const float origin[3] = {0, 0, 0};
        asListed(origin);
    }

    if (!atoms.empty()) {
        // The atom count is capped at 99999, the most its five columns can show.
        out += Record("HET    UNK  A   1   %5d", int(std::min(atoms.size(), size_t(99999))));
        const CString& formula = m_strFormulaStructural.IsEmpty() ? m_strFormulaSum : m_strFormulaStructural;
        out += Record("FORMUL   1  UNK    %-51s", Flattened(formula).substr(0, 51).c_str());
    }
    // Numbers wider than their columns keep the columns, with fewer decimals.
    out += Record("CRYST1%s%s%s%s%s%s %-11s%4ld", FixedField(cell[0], 9, 3).c_str(), FixedField(cell[1], 9, 3).c_str(),
                  FixedField(cell[2], 9, 3).c_str(), FixedField(cell[3], 7, 2).c_str(),
                  FixedField(cell[4], 7, 2).c_str(), FixedField(cell[5], 7, 2).c_str(), symbol.c_str(), z);
    for (int n = 1; n <= 3; ++n)
        out += Record("ORIGX%d    %10.6f%10.6f%10.6f     %10.5f", n, n == 1 ? 1.0 : 0.0, n == 2 ? 1.0 : 0.0,
                      n == 3 ? 1.0 : 0.0, 0.0);

    float m[16];
    float inverse[16];
    MakeCellMatrix(cell, m);
    InvertMatrix(m, inverse);
    // The matrix keeps its translation in elements 12 to 14, so the coefficients of one SCALE row
    // lie four apart in the inverse. Without a cell the identity is written.
    for (int n = 1; n <= 3; ++n)
        if (hasCell)
            out += Record("SCALE%d    %10.6f%10.6f%10.6f     %10.5f", n, Printed(inverse[n - 1]),
                          Printed(inverse[4 + n - 1]), Printed(inverse[8 + n - 1]), Printed(inverse[12 + n - 1]));
        else
            out += Record("SCALE%d    %10.6f%10.6f%10.6f     %10.5f", n, n == 1 ? 1.0 : 0.0, n == 2 ? 1.0 : 0.0,
                          n == 3 ? 1.0 : 0.0, 0.0);
    const TensorBasis basis = BasisFromCellMatrix(m);
    float reciprocal[3];
    // The length of each reciprocal axis, taken from the same elements as the SCALE row: 0.1 for
    // an orthogonal axis of 10.
    for (int j = 0; j < 3; ++j)
        reciprocal[j] = std::hypot(inverse[j], inverse[4 + j], inverse[8 + j]);

    for (size_t a = 0; a < atoms.size(); ++a) {
        const WrittenAtom& atom = atoms[a];
        const INT_PTR i = atom.site;
        const tagPARM& parm = m_aParms[i];
        // A site keeps its place in the list as its number; the atoms of a cell are counted. Both
        // fields keep their columns past 99,999 atoms and 9,999 residues.
        const long number = long(expanded ? INT_PTR(a) + 1 : i + 1);
        const std::string serial = Hybrid36(number, 5);
        const std::string residue = Hybrid36(number, 4);
        // A code of no symbol is no element, as code 0 ("?"): blank columns would leave the element
        // to the atom name.
        char element[3];
        // The array holds two letters and the terminating zero; an empty result is the sign of an
        // unknown code.
        if (!ElementSymbolOf(element, parm.element)[0])
            ElementSymbolOf(element, 0);
        std::string label(parm.label, strnlen(parm.label, sizeof parm.label));
        label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
        // A one-letter element gets a leading blank so that its symbol ends in the second column
        // of the name: C1 becomes " C1", while Cl1 starts in the first. The name is cut to four
        // characters after the blank is added.
        const std::string name = ((std::strlen(element) == 1 ? " " : "") + label).substr(0, 4);
        std::string charge;
        if (parm.charge != Unset && parm.charge != 0 && std::isfinite(parm.charge)) {
            // One digit is all the field holds.
            const int rounded = int(std::clamp(std::floor(double(parm.charge) + 0.5), -9.0, 9.0));
            // The digit comes before the sign: 2 gives "2+" and -1 gives "1-".
            charge = std::to_string(std::abs(rounded)) + (parm.charge >= 0 ? "+" : "-");
        }

        float point[4] = {atom.xyz[0], atom.xyz[1], atom.xyz[2], 1};
        TransformPoint(point, point, m);
        // A value outside 0 to 1, or NaN, fails the test and is written as full occupancy.
        const double occupancy = parm.occupancy >= 0 && parm.occupancy < 1 ? double(parm.occupancy) : 1.0;
        // The column holds B: a U, isotropic or a Uani site's U(eq), is converted.
        const double bFactor = parm.displacementKind == 1 || parm.displacementKind == 4 ? UToB : 1.0;
        const double b = (parm.isotropic == Unset ? 0.0 : double(parm.isotropic)) * bFactor;
        out += Record("HETATM%5s %-4s UNK  %4s    %s%s%s%s%s          %2s%2s", serial.c_str(), name.c_str(),
                      residue.c_str(), FixedField(point[0], 8, 3).c_str(), FixedField(point[1], 8, 3).c_str(),
                      FixedField(point[2], 8, 3).c_str(), FixedField(occupancy, 6, 2).c_str(),
                      FixedField(b, 6, 2).c_str(), element, charge.c_str());

        // A negative esd means none is given. One known value is enough for the record, and the
        // negative ones enter as zero.
        if (parm.sx >= 0 || parm.sy >= 0 || parm.sz >= 0 || parm.occupancyEsd >= 0 || parm.isotropicEsd >= 0) {
            float esd[4] = {std::max(parm.sx, 0.0f), std::max(parm.sy, 0.0f), std::max(parm.sz, 0.0f), 1};
            TransformPoint(esd, esd, m);
            out +=
                Record("SIGATM%5s %-4s UNK  %4s    %s%s%s%s%s          %2s%2s", serial.c_str(), name.c_str(),
                       residue.c_str(), FixedField(esd[0], 8, 3).c_str(), FixedField(esd[1], 8, 3).c_str(),
                       FixedField(esd[2], 8, 3).c_str(), FixedField(std::max(parm.occupancyEsd, 0.0f), 6, 2).c_str(),
                       FixedField(std::max(parm.isotropicEsd, 0.0f) * bFactor, 6, 2).c_str(), element, charge.c_str());
        }

        const tagTHERM* therm = nullptr;
        // The first entry that refers to the site is taken. The search goes by site index, so in
        // an expanded cell the images of a site find the same tensor.
        for (INT_PTR t = 0; t < m_aTherms.GetSize() && !therm; ++t)
            if (m_aTherms[t].parm == LONG(i))
                therm = &m_aTherms[t];
        // The anisotropic records are the last of an atom, so continue skips nothing else.
        if (!therm || therm->values[0] == Unset)
            continue;
        // ANISOU holds U, so a tensor given as B, kind 2, is scaled here; the isotropic column
        // above goes the other way, from U to B.
        const float unit = parm.displacementKind == 2 ? BToU : 1.0f;
        float values[6];
        float esds[6];
        for (int k = 0; k < 6; ++k) {
            values[k] = therm->values[k] == Unset ? 0.0f : therm->values[k] * unit;
            esds[k] = therm->esds[k] > 0 ? therm->esds[k] * unit : 0.0f;
        }
        // The order matters: the image's rotation is expressed in the cell frame and must be
        // applied before the basis turns the tensor Cartesian.
        const TensorBasis image = ImageBasis(atom.rotation, reciprocal);
        TransformTensor(image, values, values);
        TransformTensorEsds(image, esds, esds);
        TransformTensor(basis, values, values);
        out += Record("ANISOU%5s %-4s UNK  %4s  %7ld%7ld%7ld%7ld%7ld%7ld      %2s%2s", serial.c_str(), name.c_str(),
                      residue.c_str(), TenThousandths(values[0]), TenThousandths(values[1]), TenThousandths(values[2]),
                      TenThousandths(values[3]), TenThousandths(values[4]), TenThousandths(values[5]), element,
                      charge.c_str());
        // Tests the esds as given, so a tensor without any gets no SIGUIJ record instead of one
        // full of zeros.
        if (std::any_of(std::begin(therm->esds), std::end(therm->esds), [](float e) { return e > 0; })) {
            TransformTensorEsds(basis, esds, esds);
            out += Record("SIGUIJ%5s %-4s UNK  %4s  %7ld%7ld%7ld%7ld%7ld%7ld      %2s%2s", serial.c_str(), name.c_str(),
                          residue.c_str(), TenThousandths(esds[0]), TenThousandths(esds[1]), TenThousandths(esds[2]),
                          TenThousandths(esds[3]), TenThousandths(esds[4]), TenThousandths(esds[5]), element,
                          charge.c_str());
        }
    }
    out += Record("END");
    m_fileOut.WriteString(out.c_str());
    return 1;
}
