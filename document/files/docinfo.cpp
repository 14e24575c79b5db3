/*
 * Copies one structure's bibliographic, crystal, cell and symmetry data into a flat entry, then
 * renders and orders that entry by list column. FillFromStructure comes first; GetColumnText and
 * Compare only read what it stored. Both ask TextOfColumn first and switch on the column number
 * when it answers null, so a column is either a stored text or a case in both switches. A new
 * column therefore has to be entered in the table or in the two switches.
 */
#include "document/files/docinfo.h"

#include "document/files/structurelistcolumns.h"
#include "model/structure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Marks a float without a value. A float holds this whole number exactly, so comparing with == and
// != is reliable.
constexpr float Unset = -999.0f;

// The field need not end in a zero byte: strnlen stops at the field's size, so a full field is
// taken whole and a shorter one up to its zero. Four bytes holding 1998 give "1998" without
// reading on into the next field.
CString FixedText(const char* field, size_t size)
{
    return CString(field, int(strnlen(field, size)));
}

const char* DatabaseName(LONG database)
{
    switch (database) {
    case DatabaseICSD:
        return "ICSD";
    case DatabaseCRYSTMET:
        return "CRYSTMET";
    case DatabaseCSD:
        return "CSD";
    case DatabasePDB:
        return "PDB";
    default:
        return "?";
    }
}

CString DateText(const DateStamp& date)
{
    CString text;
    FormatDate(text, date);
    return text;
}

// An unset value gives an empty text instead of -999.
CString NumberText(const char* format, float value)
{
    CString text;
    if (value != Unset)
        text.Format(format, double(value));
    return text;
}

// Needs only < of T and never subtracts, so integers far apart cannot overflow.
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// The first of the comparisons that tells the two apart.
int FirstDifference(std::initializer_list<int> orders)
{
    // Earlier comparisons outrank later ones: {0, -1, 1} gives -1, and the third is never looked
    // at.
    for (int order : orders)
        if (order != 0)
            return order;
    return 0;
}

}  // namespace

// Assigns every field, so an entry that is filled a second time keeps nothing of its former
// structure.
void CDocInfo::FillFromStructure(const CStructure& structure, const char* sourcePath, int position)
{
    const CBiblio& biblio = structure.biblio;
    const CCrystalData& data = structure.crystalData;
    source = sourcePath;
    index = position;
    created = structure.firstDate;
    updated = structure.secondDate;
    origin = DatabaseName(biblio.database);
    code = FixedText(biblio.referenceCode, sizeof biblio.referenceCode);
    caan = biblio.casCode;
    // A year that is empty or does not begin with a number becomes 0.
    year = std::atoi(FixedText(biblio.year, sizeof biblio.year));
    // GetString supplies the plain pointers that %s needs; the temporary strings behind them live
    // until Format has returned. Empty parts still leave their commas and hyphen in the text.
    journal.Format("%s,%s,%s-%s", FixedText(biblio.journalCode, sizeof biblio.journalCode).GetString(),
                   FixedText(biblio.volume, sizeof biblio.volume).GetString(),
                   FixedText(biblio.firstPage, sizeof biblio.firstPage).GetString(),
                   FixedText(biblio.lastPage, sizeof biblio.lastPage).GetString());
    authors = biblio.authors;
    title = biblio.title;
    formulaSum = biblio.formulaSum;
    structuralFormula = biblio.structuralFormula;
    analyticalFormula = biblio.analyticalFormula;
    formulaType = biblio.formulaType;
    commonName = biblio.commonName;
    systematicName = biblio.systematicName;
    structureType = biblio.structureType;
    mineralName = biblio.mineralName;
    compoundSource = biblio.compoundSource;
    formulaWeight = data.calculatedFormulaWeight;
    meltingPoint = data.meltingPoint;
    rAll = data.rAll;
    const CCell& cell = structure.cell;
    a = cell.a;
    b = cell.b;
    c = cell.c;
    alpha = cell.alpha;
    beta = cell.beta;
    gamma = cell.gamma;
    // An undefined cell has no ratios.
    const float shortest = std::min({a, b, c});
    // Edges 5, 10 and 7.5 give 1, 2 and 1.5. With a shortest edge of 0 or below, all three ratios
    // become Unset together and nothing is divided by zero.
    const bool ratios = shortest > 0;
    relativeA = ratios ? a / shortest : Unset;
    relativeB = ratios ? b / shortest : Unset;
    relativeC = ratios ? c / shortest : Unset;
    volume = data.volume;
    z = data.z;
    density = data.measuredDensity;
    // Cleared before the test because code 0 skips the branch below; a refilled entry would
    // otherwise keep its former group.
    symbol.Empty();
    number = 0;
    if (structure.symmetry.code != 0) {
        // A structure just read holds the code of its space group only: its tables give the rest.
        CSymmetry group;
        group.SetCode(structure.symmetry.code);
        symbol = group.hermannMauguin;
        number = group.number;
    }
    wyckoffSequence = biblio.wyckoffSequence;
    pearsonCode = biblio.pearsonCode;
    recorded = biblio.recorded;
    entryUpdated = biblio.updated;
    comments = biblio.comments;
    remarks = biblio.remarks;
}

const CString* CDocInfo::TextOfColumn(int column) const
{
    // The place in the table is the column number, so entries must not be moved or dropped. Null
    // stands where the cell is formatted from numbers or dates, which sends the callers on to
    // their switches.
    const CString* const texts[StructureListColumnCount] = {
        nullptr,
        nullptr,
        nullptr,
        &origin,
        &code,
        &caan,
        nullptr,
        &journal,
        &authors,
        &title,
        &formulaSum,
        &structuralFormula,
        &analyticalFormula,
        &formulaType,
        &commonName,
        &systematicName,
        &structureType,
        &mineralName,
        &compoundSource,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        &symbol,
        nullptr,
        &wyckoffSequence,
        &pearsonCode,
        nullptr,
        &comments,
        &remarks,
    };
    return column >= 0 && column < StructureListColumnCount ? texts[column] : nullptr;
}

CString CDocInfo::GetColumnText(int column) const
{
    if (const CString* text = TextOfColumn(column))
        return *text;
    CString text;
    switch (column) {
    case 0:
        text.Format("%d", index);
        break;
    case 1:
        return DateText(created);
    case 2:
        return DateText(updated);
    case 6:
        text.Format("%d", year);
        break;
    case 19:
        return NumberText("%5.3f", formulaWeight);
    case 20:
        return NumberText("%4.2f", meltingPoint);
    case 21:
        return NumberText("%5.3f", rAll);
    case 22:
        if (a != Unset)
            text.Format("%5.3f,%5.3f,%5.3f,%4.2f,%4.2f,%4.2f", double(a), double(b), double(c), double(alpha),
                        double(beta), double(gamma));
        break;
    case 23:
        // The three ratios are set or unset together, so testing one is enough.
        if (relativeA != Unset)
            text.Format("%5.3f:%5.3f:%5.3f", double(relativeA), double(relativeB), double(relativeC));
        break;
    case 24:
        return NumberText("%3.1f", volume);
    case 25:
        // A count of zero or below shows as an empty cell.
        if (z > 0)
            text.Format("%d", z);
        break;
    case 26:
        return NumberText("%5.3f", density);
    case 28:
        text.Format("%d", number);
        break;
    case 31:
        return DateText(recorded) + DateText(entryUpdated);
    default:
        break;
    }
    return text;
}

int CDocInfo::Compare(const CDocInfo& other, int key) const
{
    // Keys start at 1, which leaves 0 free for "unsorted" and the sign free for the direction. Key
    // 0 would become column -1 and compare as equal.
    const int column = key - 1;
    // Whether a column has a text depends on its number alone, so the other entry's pointer is not
    // null here either.
    if (const CString* text = TextOfColumn(column))
        return text->CompareNoCase(*other.TextOfColumn(column));
    switch (column) {
    case 0:
        return Order(index, other.index);
    case 1:
        return CompareDates(created, other.created);
    case 2:
        return CompareDates(updated, other.updated);
    case 6:
        return Order(year, other.year);
    case 19:
        return Order(formulaWeight, other.formulaWeight);
    case 20:
        return Order(meltingPoint, other.meltingPoint);
    case 21:
        return Order(rAll, other.rAll);
    case 22:
        // Orders by a, then b, then c; the angles do not take part.
        return FirstDifference({Order(a, other.a), Order(b, other.b), Order(c, other.c)});
    case 23:
        // Dividing by relativeA cancels the shortest edge and leaves b/a, then c/a. Edges 10, 5
        // and 7.5 are stored as 2, 1 and 1.5 and compare as 0.5 and 0.75.
        return FirstDifference({Order(relativeB / relativeA, other.relativeB / other.relativeA),
                                Order(relativeC / relativeA, other.relativeC / other.relativeA)});
    case 24:
        return Order(volume, other.volume);
    case 25:
        return Order(z, other.z);
    case 26:
        return Order(density, other.density);
    case 28:
        return Order(number, other.number);
    case 31:
        // The recording date decides first, the update date only between equal ones.
        return FirstDifference(
            {CompareDates(recorded, other.recorded), CompareDates(entryUpdated, other.entryUpdated)});
    default:
        return 0;
    }
}
