/*
 * Turns the collections of a structure into list tables: column sets, headers, row lists, sort
 * order and cell texts, plus a background colour for R factors. A kind picks the collection and a
 * slot the column, where the slot is the position in that kind's column table; the table, the text
 * function and the compare function of a kind must therefore change together. Rows are plain
 * indices into the collection: CollectListRows fills them, SortListRows reorders them through
 * CompareListObjects, and ListCellText takes such an index, not the line on screen. The value -999
 * marks an undefined number, which many columns show as an empty cell. The column layouts and sort
 * keys live in the global settings and are handed out for direct writing.
 */
#include "listkinds.h"

#include "model/base/conf.h"
#include "model/base/elements.h"
#include "model/base/valuetext.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole number that float and double both hold exactly, so testing for it with == works, also
// after a float has been widened to double.
constexpr float Undefined = -999.0f;

// Slots 7 to 9 are read as xyz[slot - 7] and slots 12 to 17 as component slot - 12 of the
// anisotropic values, so these runs must stay together and in this order. ListColumnHeader
// replaces the headers from slot 11 on. The \xDF literals are split because a hex escape would
// otherwise take the following digits into itself.
const ListColumn ParameterColumns[] = {
    {"Parm no.", true, "1234", 40, "Parm no."},
    {"Element", false, "XX", 28, "Element"},
    {"Symbol", false, "XX1234", 40, "Symbol"},
    {"Ox.", true, "+3.000", 40, "Ox."},
    {"Mult.", true, "192", 28, "Mult."},
    {"Wyck.", false, "w", 28, "Wyck."},
    {"Symm.", false, "xxxxxxx", 0, "Site Symmetry Symbol"},
    {"X", true, "-0.99999(99)", 76, "X"},
    {"Y", true, "-0.99999(99)", 76, "Y"},
    {"Z", true, "-0.99999(99)", 76, "Z"},
    {"Occ.", true, "0.9999(9)", 56, "Occ."},
    {"Biso/eq", true, "1.23456(7)", 0, "B/U iso/equiv."},
    {"\xDF"
     "11",
     true, "1.23456(7)", 0, "B/U/\xDF 11"},
    {"\xDF"
     "22",
     true, "1.23456(7)", 0, "B/U/\xDF 22"},
    {"\xDF"
     "33",
     true, "1.23456(7)", 0, "B/U/\xDF 33"},
    {"\xDF"
     "12",
     true, "1.23456(7)", 0, "B/U/\xDF 12"},
    {"\xDF"
     "13",
     true, "1.23456(7)", 0, "B/U/\xDF 13"},
    {"\xDF"
     "23",
     true, "1.23456(7)", 0, "B/U/\xDF 23"},
};

// Three runs of three coordinates: slots 4 to 6 are computed as crystal coordinates, 7 to 9 read
// the reference position and 10 to 12 the view position. AtomText and CompareAtoms get the axis by
// subtracting 4 or 7.
const ListColumn AtomColumns[] = {
    {"Atom no.", true, "1234", 44, "Atom no."},
    {"Atom", false, "XX1234", 48, "Atom"},
    {"Atom code", true, "1234555011", 0, "Atom code"},
    {"Symmetry", false, "-x+1/2,-y+1/2,-z+1/2", 128, "Symmetry"},
    {"XC", false, " -1.2345", 76, "Crystal coordinates: X"},
    {"YC", false, " -1.2345", 72, "Crystal coordinates: Y"},
    {"ZC", false, " -1.2345", 80, "Crystal coordinates: Z"},
    {"XR", false, " -1.2345", 0, "Ref. coordinates: X"},
    {"YR", false, " -1.2345", 0, "Ref. coordinates: Y"},
    {"ZR", false, " -1.2345", 0, "Ref. coordinates: Z"},
    {"XV", false, " -1.2345", 0, "View coordinates: X"},
    {"YV", false, " -1.2345", 0, "View coordinates: Y"},
    {"ZV", false, " -1.2345", 0, "View coordinates: Z"},
};

// Slots 1 to 5 describe the first atom and 6 to 10 repeat the same five columns for the second;
// BondText and CompareBonds tell them apart by slot < 6. A new column for one atom shifts both
// calculations.
const ListColumn BondColumns[] = {
    {"Bond no.", true, "1234", 64, "Bond no."},
    {"Atom #1", false, "XX1234", 72, "Atom #1"},
    {"Atom code #1", true, "1234555011", 84, "Atom code #1"},
    {"XC#1", false, "-1.2345", 0, "Crystal coord. #1: X"},
    {"YC#1", false, "-1.2345", 0, "Crystal coord. #1: Y"},
    {"ZC#1", false, "-1.2345", 0, "Crystal coord. #1: Z"},
    {"Atom #2", false, "XX1234", 72, "Atom #2"},
    {"Atom code #2", true, "1234555011", 84, "Atom code #2"},
    {"XC#2", false, "-1.2345", 0, "Crystal coord. #2: X"},
    {"YC#2", false, "-1.2345", 0, "Crystal coord. #2: Y"},
    {"ZC#2", false, "-1.2345", 0, "Crystal coord. #2: Z"},
    {"Length", true, "1.234", 64, "Length"},
};

// Slots 3 and 4 share one code path, which takes slot 4 as the space-filling radius and the other
// as the ball radius.
const ListColumn AtomTypeColumns[] = {
    {"Atom type no.", true, "1234", 84, "Atom type no."},
    {"Symbol", false, "Fe+3.00", 62, "Symbol"},
    {"EffRad", true, "1.234", 56, "EffRad"},
    {"DrawRad", true, "1.234", 60, "DrawRad"},
    {"SpacFRad", true, "1.234", 78, "SpacFRad"},
};

const ListColumn BondTypeColumns[] = {
    {"Bond type no.", true, "1234", 80, "Bond type no."},
    {"Symbol #1", false, "Fe+3.00", 64, "Symbol #1"},
    {"Symbol #2", false, "Fe+3.00", 68, "Symbol #2"},
    {"Enabled", false, "YES", 56, "Enabled"},
    {"RMin", true, "1.234", 52, "RMin"},
    {"RMax", true, "1.234", 52, "RMax"},
};

// The last two slots index the distance range directly: slot 5 reads range[0], slot 6 range[1].
const ListColumn PolyhedronColumns[] = {
    {"PolyNo", true, "1234", 52, "PolyNo"},    {"Atom no.", true, "1234", 60, "Atom no."},
    {"Symbol", false, "XXXXXX", 60, "Symbol"}, {"Ligands", true, "1234", 56, "Ligands"},
    {"Faces", true, "1234", 40, "Faces"},      {"RMin", true, "1.234", 48, "RMin"},
    {"RMax", true, "1.234", 60, "RMax"},
};

// Slots 1 to 10 are floating-point values served by ReflectionValue; slots 11 to 14 are integers
// read from a small array at slot - 11.
const ListColumn ReflectionColumns[] = {
    {"Refl. no.", true, "12345", 52, "Refl. no."},
    {"2Theta(O)", true, "88.123", 60, "2Theta (observed)"},
    {"2Theta(C)", true, "88.123", 60, "2Theta (calculated)"},
    {"Sin^2 (Th.)", true, "12345", 60, "Sin^2 (Th.)"},
    {"D-Value", true, "9.8765", 60, "D-Value"},
    {"I(o)abs", true, "1234567.89", 60, "Int. (abs.), observed"},
    {"I(c)abs", true, "1234567.89", 60, "Int. (abs.), calculated"},
    {"I(o)rel", true, "100.1234", 24, "Int. (rel.), observed"},
    {"I(c)rel", true, "100.1234", 24, "Int. (rel.), calculated"},
    {"F(o)", true, "123.45", 24, "F (Structure Factor), obs."},
    {"F(c)", true, "123.45", 32, "F (Structure Factor), calc."},
    {"h", true, "-99", 0, "h"},
    {"k", true, "-99", 0, "k"},
    {"l", true, "-99", 0, "l"},
    {"Mult.", true, "48", 0, "Multiplicity"},
};

// IntensityValue reads slot - 1 from an array in this same order.
const ListColumn IntensityColumns[] = {
    {"Int. no.", true, "12345", 52, "Int. no."},
    {"2Theta", true, "88.123", 60, "2Theta"},
    {"I(o)abs", true, "123456", 60, "Int. (abs.), observed"},
    {"I(c)abs", true, "123456", 60, "Int. (abs.), calculated"},
    {"I(o)rel", true, "123456", 0, "Int. (rel.), observed"},
    {"I(c)rel", true, "123456", 0, "Int. (rel.), calculated"},
};

const ListColumn PeakColumns[] = {
    {"Peak no.", true, "12345", 52, "Peak no."},
    {"2Theta(O)", true, " XX.XXX ", 60, "2Theta (observed)"},
    {"2Theta(C)", true, " XX.XXX ", 60, "2Theta (calculated)"},
    {"Int. obs.", true, " XXXXX.X", 60, "Intensities, observed"},
    {"Int. calc.", true, " XXXXX.X", 60, "Intensities, calculated"},
};

const ListColumn ConfigurationColumns[] = {
    {"Cfg. no.", true, "12345", 52, "Cfg. no."},
    {"ID", true, "12345", 32, "ID"},
    {"P-ID", true, "12345", 34, "P-ID"},
    {"Method", false, " Method ", 52, "Method"},
    {"CF-Balance", true, " CF-Balance ", 70, "Cost function balance"},
    {"Seed", true, " XXXX ", 40, "Seed"},
    {"R-factor (%)", true, " XX.XXX ", 80, "R-factor (%)"},
    {"Cost function", true, " XXX.XXXXX ", 84, "Cost function"},
    {"Calc. time", true, " XX:XX:XX ", 0, "Calc. time"},
    {"Comment", false, "  COMMENT  ", 0, "Comment"},
};

// Three-way comparison of two values.
template <class T>
int Order(T a, T b)
{
    // Uses nothing but <, so two values of which neither is smaller count as equal. Order(2, 5)
    // gives -1, Order(5, 2) gives 1.
    return a < b ? -1 : b < a ? 1 : 0;
}

CString Decimal(long long value)
{
    CString out;
    out.Format("%lld", value);
    return out;
}

CString Fixed(const char* format, double value)
{
    CString out;
    out.Format(format, value);
    return out;
}

CString FixedOrEmpty(const char* format, double value)
{
    // The empty text keeps the marker -999 from appearing in a cell as if it were a measurement.
    return value == -999.0 ? CString() : Fixed(format, value);
}

template <class T>
bool Holds(const CArray<T>& list, int index)
{
    // Stored indices may be negative or past the end; the functions below test them here before
    // they index a list.
    return index >= 0 && index < list.GetSize();
}

// The label of a created atom's site, or what stands in for the atoms without one.
CString AtomLabel(const CStructure& s, int atom)
{
    if (!Holds(s.atoms.atoms, atom))
        return CString();
    const CAtom& a = s.atoms.atoms[atom];
    // Both tests are needed before the label is read: the index must lie in the site list and the
    // atom must come from a site. Cell points have their own text, and what remains is shown as an
    // axis.
    if (Holds(s.parms.sites, int(a.code.parmIndex)) && a.kind == AtomKindSite)
        return s.parms.sites[a.code.parmIndex].label;
    return a.kind == AtomKindCellPoint ? "<CELL>" : "<AXIS>";
}

CString AtomCode(const CStructure& s, int atom)
{
    if (!Holds(s.atoms.atoms, atom))
        return CString();
    // The buffer dies with this function, so the text has to leave as a CString.
    char buffer[AtomCodeTextSize];
    return s.atoms.atoms[atom].FormatCode(buffer);
}

// Fractional coordinate axis of a created atom, from its Cartesian reference position.
float CrystalCoordinate(const CStructure& s, int atom, int axis)
{
    if (!Holds(s.atoms.atoms, atom))
        return Undefined;
    const float* p = s.atoms.atoms[atom].position;
    const float* m = s.cell.inverse;
    // The inverse cell matrix is a 4 x 4 array stored column by column, with the translation in
    // elements 12 to 14. For axis 1 this gives m[1]*x + m[5]*y + m[9]*z + m[13].
    return m[axis] * p[0] + m[4 + axis] * p[1] + m[8 + axis] * p[2] + m[12 + axis];
}

// Reference (0..2) or view (3..5) coordinate of a created atom.
float StoredCoordinate(const CStructure& s, int atom, int which)
{
    if (!Holds(s.atoms.atoms, atom))
        return Undefined;
    const CAtom& a = s.atoms.atoms[atom];
    // The numbering runs on from one array into the other: 2 reads position[2], 4 reads
    // viewPosition[1].
    return which < 3 ? a.position[which] : a.viewPosition[which - 3];
}

const CTherm* ThermOf(const CStructure& s, int site)
{
    // Displacement entries are found by a search, since their index is not the site index. A site
    // without one gives nullptr, which callers must test; the pointer goes straight into the list
    // and lasts only as long as the list is not resized.
    const int t = s.parms.FindThermForSite(site);
    return t >= 0 ? &s.parms.therms[t] : nullptr;
}

CString ElementText(int element)
{
    // Starts empty, so an element number above 109 yields an empty text instead of a symbol.
    char symbol[8] = "";
    if (element <= 109)
        ElementNumberToSymbol(symbol, element);
    CString text(symbol);
    // Trailing blanks are removed so that they neither show nor count when elements are compared.
    text.TrimRight();
    return text;
}

int ShownMultiplicity(const CParm& p)
{
    // 192 is the highest multiplicity a space group position can have. Anything outside 1 to 192
    // becomes 0, which ParameterText shows as an empty cell and CompareParameters sorts below the
    // valid ones.
    return p.multiplicity >= 1 && p.multiplicity <= 192 ? p.multiplicity : 0;
}

float DesignRadius(const CStructure& s, int type, bool spaceFilling)
{
    if (!Holds(s.atomTypes.types, type))
        return Undefined;
    // The radius is two steps away: the atom type names a design, and the design holds the radii.
    // If either index is out of range the result is Undefined, so the cell stays empty.
    const LONG design = s.atomTypes.types[type].designIndex;
    if (!Holds(s.atomDesigns.atomDesigns, int(design)))
        return Undefined;
    const CAtomDesign& d = s.atomDesigns.atomDesigns[design];
    return spaceFilling ? d.spaceFillingRadius : d.ballRadius;
}

CString AtomTypeName(const CStructure& s, LONG type)
{
    // Bond types store their atom types as indices; one out of range gives an empty name, which
    // sorts before the others.
    return Holds(s.atomTypes.types, int(type)) ? s.atomTypes.types[type].name : CString();
}

// Shortest (0) and longest (1) distance of a polyhedron's vertices; false when it has none.
bool PolyhedronRange(const CStructure& s, int index, float* range)
{
    s.GetPolyhedronDistanceRange(s.polyhedra.polyhedra[index], range);
    // A polyhedron without vertices is recognised by a lower bound that lies above the upper one.
    return range[0] <= range[1];
}

// The run time in whole seconds; false when either time is not valid.
bool RunSeconds(const CDiff42ResultsInfo& r, long long& seconds)
{
    if (r.startTime.status != RunDateTime::valid || r.endTime.status != RunDateTime::valid)
        return false;
    // Dates count in days, so the difference times 86400 is seconds: half a day gives 43200.
    // Rounding matters because a difference of 90 seconds may come out as 89.9999, which a plain
    // cast would cut to 89.
    seconds = std::llround((r.endTime.date - r.startTime.date) * 86400.0);
    return true;
}

double ReflectionValue(const CRefl& r, int slot)
{
    // Serves slots 1 to 10, with 10 as the default case; callers handle slot 0 and the integer
    // columns themselves. Cell text and sorting both read through here, so they work on the same
    // value.
    switch (slot) {
    case 1:
        return r.twoThetaObs;
    case 2:
        return r.twoThetaCalc;
    case 3:
        return r.sinSqTheta;
    case 4:
        return r.d;
    case 5:
        return r.iObs;
    case 6:
        return r.iCalc;
    case 7:
        return r.iObsRel;
    case 8:
        return r.iCalcRel;
    case 9:
        return r.fObs;
    default:
        return r.fCalc;
    }
}

float IntensityValue(const CIntens& p, int slot)
{
    const float values[] = {p.twoTheta, p.iObs, p.iCalc, p.iObsRel, p.iCalcRel};
    // Slot 1 reads the first entry. The clamp keeps other slots inside the five values instead of
    // reading past the array.
    return values[std::clamp(slot - 1, 0, 4)];
}

CString ParameterText(const CStructure& s, int slot, int index)
{
    const CParm& p = s.parms.sites[index];
    CString out;
    switch (slot) {
    case 0:
        return Decimal(index);
    case 1:
        return ElementText(p.element);
    case 2:
        return p.label;
    case 3:
        return p.FormatCharge(out);
    case 4:
        return ShownMultiplicity(p) ? Decimal(p.multiplicity) : CString();
    case 5:
        // A zero letter means none is set; the two-argument constructor makes a one-character text
        // from the letter.
        return p.wyckoffLetter ? CString(p.wyckoffLetter, 1) : CString();
    case 6:
        return p.siteSymmetry;
    case 7:
    case 8:
    case 9:
        // Slots 7, 8 and 9 become xyz[0], xyz[1] and xyz[2], each with its own standard
        // uncertainty.
        return FormatMeasuredValue(out, 5, p.xyz[slot - 7], p.esd[slot - 7]);
    case 10:
        return p.FormatOccupancy(out);
    case 11:
        // Nothing has been written to out yet, so returning it gives the empty cell of an
        // undefined value.
        if (p.isoDisplacement == Undefined)
            return out;
        return FormatMeasuredValue(out, 4, p.isoDisplacement, p.isoDisplacementEsd);
    default: {
        // Slots 12 to 17 map to components 0 to 5. The pointer must be tested first, as a site
        // need not have an anisotropic entry.
        const CTherm* t = ThermOf(s, index);
        if (!t || t->values[slot - 12] == Undefined)
            return out;
        return FormatMeasuredValue(out, 5, t->values[slot - 12], t->esds[slot - 12]);
    }
    }
}

CString AtomText(const CStructure& s, int slot, int index)
{
    CString out;
    switch (slot) {
    case 0:
        return Decimal(index);
    case 1:
        return AtomLabel(s, index);
    case 2:
        return AtomCode(s, index);
    case 3:
        return s.GetSymmetryOperatorText(s.atoms.atoms[index].code, out);
    case 4:
    case 5:
    case 6:
        // Plain Fixed is enough here: ListCellText has checked the index, so the coordinate
        // functions do not return Undefined for this atom.
        return Fixed("%8.5f", CrystalCoordinate(s, index, slot - 4));
    default:
        return Fixed("%9.5f", StoredCoordinate(s, index, slot - 7));
    }
}

CString BondText(const CStructure& s, int slot, int index)
{
    const CBond& b = s.bonds.bonds[index];
    // Chosen once for the paired columns. The number column does not use it, and the length column
    // reads both ends itself.
    const int atom = slot < 6 ? int(b.atom1) : int(b.atom2);
    switch (slot) {
    case 0:
        return Decimal(index);
    case 1:
    case 6:
        return AtomLabel(s, atom);
    case 2:
    case 7:
        return AtomCode(s, atom);
    case 11:
        return Fixed("%5.3f", s.atoms.GetDistance(int(b.atom1), int(b.atom2)));
    default:
        // Two offsets bring both coordinate runs to axes 0 to 2: slot 4 is axis 4 - 3 = 1 of the
        // first atom, slot 9 is axis 9 - 8 = 1 of the second.
        return Fixed("%8.5f", CrystalCoordinate(s, atom, slot < 6 ? slot - 3 : slot - 8));
    }
}

CString AtomTypeText(const CStructure& s, int slot, int index)
{
    const CAtomType& t = s.atomTypes.types[index];
    switch (slot) {
    case 0:
        return Decimal(index);
    case 1:
        return t.name;
    case 2:
        return FixedOrEmpty("%5.3f", t.radius);
    default:
        // Slot 3 passes false and gets the ball radius, slot 4 passes true and gets the
        // space-filling radius.
        return FixedOrEmpty("%5.3f", DesignRadius(s, index, slot == 4));
    }
}

CString BondTypeText(const CStructure& s, int slot, int index)
{
    const CBondType& t = s.bondTypes.bondTypes[index];
    switch (slot) {
    case 0:
        return Decimal(index);
    case 1:
        return AtomTypeName(s, t.atomType1);
    case 2:
        return AtomTypeName(s, t.atomType2);
    case 3:
        // CompareBondTypes sorts by these same words, so a change of wording here belongs there
        // too.
        return t.enabled ? "yes" : "no";
    case 4:
        return Fixed("%5.3f", t.minDistance);
    default:
        return Fixed("%5.3f", t.maxDistance);
    }
}

CString PolyhedronText(const CStructure& s, int slot, int index)
{
    const CPolyhedron& p = s.polyhedra.polyhedra[index];
    float range[2];
    switch (slot) {
    case 0:
        return Decimal(index);
    case 1:
        return Decimal(p.CentralAtom);
    case 2:
        return AtomLabel(s, int(p.CentralAtom));
    case 3:
        return Decimal(p.LigandCount);
    case 4:
        return Decimal(p.Faces.GetSize());
    default:
        // PolyhedronRange fills range while the condition is evaluated, before range[slot - 5] is
        // read. Without vertices the cell stays empty.
        return PolyhedronRange(s, index, range) ? Fixed("%5.3f", range[slot - 5]) : CString();
    }
}

CString ReflectionText(const CStructure& s, int slot, int index)
{
    const CRefl& r = s.powder.calcReflections[index];
    // Indexed by slot. The first entry is an unused placeholder, because slot 0 returns before the
    // table is read.
    static const char* const Formats[] = {nullptr,  "%5.3lf", "%5.3lf", "%6.5lf", "%5.4lf", "%3.2lf",
                                          "%3.2lf", "%3.2lf", "%3.2lf", "%3.2lf", "%3.2lf"};
    // Reflections, profile points, peaks and configurations are numbered from 1 on screen, while
    // the other kinds show the bare index. The row itself still carries the index from 0.
    if (slot == 0)
        return Decimal(index + 1);
    if (slot <= 10)
        return FixedOrEmpty(Formats[slot], ReflectionValue(r, slot));
    // Same order as the last four reflection columns. In these integers too, -999 stands for no
    // value and gives an empty cell.
    const SHORT integers[] = {r.h, r.k, r.l, r.multiplicity};
    return integers[slot - 11] == -999 ? CString() : Decimal(integers[slot - 11]);
}

CString IntensityText(const CStructure& s, int slot, int index)
{
    const CIntens& p = s.powder.profilePoints[index];
    if (slot == 0)
        return Decimal(index + 1);
    if (slot == 1)
        return Fixed("%5.3f", p.twoTheta);
    return FixedOrEmpty("%3.2f", IntensityValue(p, slot));
}

CString PeakText(const CStructure& s, int slot, int index)
{
    const CPeak& p = s.powder.peakList[index];
    if (slot == 0)
        return Decimal(index + 1);
    if (slot <= 2) {
        // A negative observed angle marks a peak given as a range, from the calculated angle to
        // the observed one without its sign. With -25.5 observed and 24.25 calculated, both angle
        // columns show "24.25..25.50". The marker -999 is negative as well and must be excluded
        // first.
        if (p.twoThetaObs < 0 && p.twoThetaObs != Undefined && p.twoThetaCalc != Undefined) {
            CString out;
            out.Format("%4.2f..%4.2f", double(p.twoThetaCalc), double(-p.twoThetaObs));
            return out;
        }
        return FixedOrEmpty("%5.3f", slot == 1 ? p.twoThetaObs : p.twoThetaCalc);
    }
    return FixedOrEmpty("%3.1f", slot == 3 ? p.intensityObs : p.intensityCalc);
}

CString ConfigurationText(const CStructure& s, int slot, int index)
{
    const CDiff42ResultsInfo& r = s.diff42.results[index];
    long long seconds = 0;
    CString out;
    switch (slot) {
    case 0:
        return Decimal(index + 1);
    case 1:
        return Decimal(r.runNumber);
    case 2:
        return Decimal(r.startRun);
    case 3:
        // Kinds other than 0, 1 and 2 are shown as "Man.".
        return r.kind == 0 ? "Glob." : r.kind == 1 ? "Loc." : r.kind == 2 ? "Sym." : "Man.";
    case 4:
        return FixedOrEmpty("%4.2f", r.paretoParameter);
    case 5:
        return Decimal(r.seed);
    case 6:
        return FixedOrEmpty("%4.2f", r.rFactor);
    case 7:
        return FixedOrEmpty("%7.5f", r.totalCost);
    case 8:
        // 3725 seconds give 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 5 seconds, so
        // "01:02:05". Hours are not wrapped at a day: 100 hours print three digits. Without two
        // valid times the cell is empty.
        if (RunSeconds(r, seconds))
            out.Format("%2.2d:%2.2d:%2.2d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
        return out;
    default:
        return r.comment;
    }
}

int CompareParameters(const CStructure& s, int slot, int a, int b)
{
    const CParm& p = s.parms.sites[a];
    const CParm& q = s.parms.sites[b];
    // For sorting, an undefined charge counts as 0 and an undefined occupancy as 1, so such sites
    // stand among the neutral and the fully occupied ones instead of in front of them at -999.
    auto orUndefined = [](float value, float instead) { return value == Undefined ? instead : value; };
    switch (slot) {
    case 1:
        return ElementText(p.element).CompareNoCase(ElementText(q.element));
    case 2:
        return CString(p.label).CompareNoCase(q.label);
    case 3:
        return Order(orUndefined(p.charge, 0), orUndefined(q.charge, 0));
    case 4:
        return Order(ShownMultiplicity(p), ShownMultiplicity(q));
    case 5:
        return Order(p.wyckoffLetter, q.wyckoffLetter);
    case 6:
        return CString(p.siteSymmetry).CompareNoCase(q.siteSymmetry);
    case 7:
    case 8:
    case 9:
        return Order(p.xyz[slot - 7], q.xyz[slot - 7]);
    case 10:
        return Order(orUndefined(p.occupancy, 1), orUndefined(q.occupancy, 1));
    case 11:
        // Undefined values are compared as they are, so at -999 they come first in ascending
        // order.
        return Order(p.isoDisplacement, q.isoDisplacement);
    default: {
        // A site without an anisotropic entry takes the value Undefined and so falls together with
        // those whose component is undefined.
        const CTherm* t = ThermOf(s, a);
        const CTherm* u = ThermOf(s, b);
        return Order(t ? t->values[slot - 12] : Undefined, u ? u->values[slot - 12] : Undefined);
    }
    }
}

int CompareAtoms(const CStructure& s, int slot, int a, int b)
{
    switch (slot) {
    case 1:
        return AtomLabel(s, a).CompareNoCase(AtomLabel(s, b));
    case 2:
    case 3:
        // The symmetry column sorts by atom code as well, not by the operator text that it shows.
        return s.atoms.atoms[a].CompareCode(s.atoms.atoms[b]);
    case 4:
    case 5:
    case 6:
        return Order(CrystalCoordinate(s, a, slot - 4), CrystalCoordinate(s, b, slot - 4));
    default:
        return Order(StoredCoordinate(s, a, slot - 7), StoredCoordinate(s, b, slot - 7));
    }
}

int CompareBonds(const CStructure& s, int slot, int a, int b)
{
    const CBond& p = s.bonds.bonds[a];
    const CBond& q = s.bonds.bonds[b];
    // The same split as in BondText: below slot 6 the first atoms of the two bonds are compared,
    // from 6 on the second atoms.
    const int pa = int(slot < 6 ? p.atom1 : p.atom2);
    const int qa = int(slot < 6 ? q.atom1 : q.atom2);
    switch (slot) {
    case 1:
    case 6:
        return AtomLabel(s, pa).CompareNoCase(AtomLabel(s, qa));
    case 2:
    case 7:
        // CompareCode needs two existing atoms. If either index is out of range, the bare indices
        // are compared instead.
        return Holds(s.atoms.atoms, pa) && Holds(s.atoms.atoms, qa) ? s.atoms.atoms[pa].CompareCode(s.atoms.atoms[qa])
                                                                    : Order(pa, qa);
    case 11:
        return Order(s.atoms.GetDistance(int(p.atom1), int(p.atom2)), s.atoms.GetDistance(int(q.atom1), int(q.atom2)));
    default: {
        const int axis = slot < 6 ? slot - 3 : slot - 8;
        return Order(CrystalCoordinate(s, pa, axis), CrystalCoordinate(s, qa, axis));
    }
    }
}

int CompareAtomTypes(const CStructure& s, int slot, int a, int b)
{
    switch (slot) {
    case 1:
        return s.atomTypes.types[a].name.CompareNoCase(s.atomTypes.types[b].name);
    case 2:
        return Order(s.atomTypes.types[a].radius, s.atomTypes.types[b].radius);
    default:
        // An undefined radius takes part as -999 and sorts first in ascending order.
        return Order(DesignRadius(s, a, slot == 4), DesignRadius(s, b, slot == 4));
    }
}

int CompareBondTypes(const CStructure& s, int slot, int a, int b)
{
    const CBondType& p = s.bondTypes.bondTypes[a];
    const CBondType& q = s.bondTypes.bondTypes[b];
    switch (slot) {
    case 1:
        return AtomTypeName(s, p.atomType1).CompareNoCase(AtomTypeName(s, q.atomType1));
    case 2:
        return AtomTypeName(s, p.atomType2).CompareNoCase(AtomTypeName(s, q.atomType2));
    case 3:
        // Compared as words, so "no" comes before "yes" and disabled bond types lead in ascending
        // order.
        return CString(p.enabled ? "yes" : "no").CompareNoCase(q.enabled ? "yes" : "no");
    case 4:
        return Order(p.minDistance, q.minDistance);
    default:
        return Order(p.maxDistance, q.maxDistance);
    }
}

int ComparePolyhedra(const CStructure& s, int slot, int a, int b)
{
    const CPolyhedron& p = s.polyhedra.polyhedra[a];
    const CPolyhedron& q = s.polyhedra.polyhedra[b];
    switch (slot) {
    case 1:
        return Order(p.CentralAtom, q.CentralAtom);
    case 2:
        return AtomLabel(s, int(p.CentralAtom)).CompareNoCase(AtomLabel(s, int(q.CentralAtom)));
    case 3:
        return Order(p.LigandCount, q.LigandCount);
    case 4:
        return Order(p.Faces.GetSize(), q.Faces.GetSize());
    default: {
        float pr[2], qr[2];
        s.GetPolyhedronDistanceRange(p, pr);
        s.GetPolyhedronDistanceRange(q, qr);
        // Slot 5 compares the shortest distances, slot 6 the longest.
        return Order(pr[slot - 5], qr[slot - 5]);
    }
    }
}

int CompareReflections(const CStructure& s, int slot, int a, int b)
{
    const CRefl& p = s.powder.calcReflections[a];
    const CRefl& q = s.powder.calcReflections[b];
    // Both sides are narrowed to float, so values that differ by less than float precision count
    // as equal and keep their order in the stable sort.
    if (slot <= 10)
        return Order(float(ReflectionValue(p, slot)), float(ReflectionValue(q, slot)));
    // These arrays must keep the order h, k, l, multiplicity used by ReflectionText, or the list
    // would sort by another column than the one clicked.
    const SHORT pv[] = {p.h, p.k, p.l, p.multiplicity};
    const SHORT qv[] = {q.h, q.k, q.l, q.multiplicity};
    return Order(pv[slot - 11], qv[slot - 11]);
}

int ComparePeaks(const CStructure& s, int slot, int a, int b)
{
    const CPeak& p = s.powder.peakList[a];
    const CPeak& q = s.powder.peakList[b];
    switch (slot) {
    case 1:
        // The sign merely marks a range, so it is dropped: -25.5 sorts between 25 and 26. An
        // undefined angle becomes 999 this way and moves to the end in ascending order, unlike in
        // the other peak columns.
        return Order(std::fabs(p.twoThetaObs), std::fabs(q.twoThetaObs));
    case 2:
        return Order(p.twoThetaCalc, q.twoThetaCalc);
    case 3:
        return Order(p.intensityObs, q.intensityObs);
    default:
        return Order(p.intensityCalc, q.intensityCalc);
    }
}

int CompareConfigurations(const CStructure& s, int slot, int a, int b)
{
    const CDiff42ResultsInfo& p = s.diff42.results[a];
    const CDiff42ResultsInfo& q = s.diff42.results[b];
    long long ps = 0, qs = 0;
    switch (slot) {
    case 1:
        return Order(p.runNumber, q.runNumber);
    case 2:
        return Order(p.startRun, q.startRun);
    case 3:
        return Order(p.kind, q.kind);
    case 4:
        return Order(p.paretoParameter, q.paretoParameter);
    case 5:
        return Order(p.seed, q.seed);
    case 6:
        return Order(p.rFactor, q.rFactor);
    case 7:
        return Order(p.totalCost, q.totalCost);
    case 8:
        // Run times are compared when both rows have one; otherwise the pair counts as equal.
        return RunSeconds(p, ps) && RunSeconds(q, qs) ? Order(ps, qs) : 0;
    default:
        return p.comment.CompareNoCase(q.comment);
    }
}

int CollectionSize(const CStructure& s, int kind)
{
    // The full size of the collection, including the entries that CollectListRows leaves out. An
    // unknown kind counts as empty, so it yields no rows.
    switch (kind) {
    case ListParameters:
        return int(s.parms.sites.GetSize());
    case ListAtoms:
        return int(s.atoms.atoms.GetSize());
    case ListBonds:
        return int(s.bonds.bonds.GetSize());
    case ListAtomTypes:
        return int(s.atomTypes.types.GetSize());
    case ListBondTypes:
        return int(s.bondTypes.bondTypes.GetSize());
    case ListPolyhedra:
        return int(s.polyhedra.polyhedra.GetSize());
    case ListReflections:
        return int(s.powder.calcReflections.GetSize());
    case ListIntensities:
        return int(s.powder.profilePoints.GetSize());
    case ListPeaks:
        return int(s.powder.peakList.GetSize());
    case ListConfigurations:
        return int(s.diff42.results.GetSize());
    default:
        return 0;
    }
}

}  // namespace

std::span<const ListColumn> ListColumnsOf(int kind)
{
    // The spans refer to constant tables that last as long as the program, so callers may keep
    // them. Their size is the limit for valid slots, and an unknown kind gives an empty span,
    // which makes every slot invalid.
    switch (kind) {
    case ListParameters:
        return ParameterColumns;
    case ListAtoms:
        return AtomColumns;
    case ListBonds:
        return BondColumns;
    case ListAtomTypes:
        return AtomTypeColumns;
    case ListBondTypes:
        return BondTypeColumns;
    case ListPolyhedra:
        return PolyhedronColumns;
    case ListReflections:
        return ReflectionColumns;
    case ListIntensities:
        return IntensityColumns;
    case ListPeaks:
        return PeakColumns;
    case ListConfigurations:
        return ConfigurationColumns;
    default:
        return {};
    }
}

CString ListColumnHeader(const CStructure& s, int kind, int slot)
{
    const std::span<const ListColumn> columns = ListColumnsOf(kind);
    if (slot < 0 || slot >= int(columns.size()))
        return CString();
    // Headers are fixed except for the displacement columns of the parameter list, whose names
    // depend on the data.
    if (kind != ListParameters || slot < 11)
        return columns[size_t(slot)].header;
    if (slot == 11) {
        // The first site with displacement kind 4 or 5 names the column for the whole list, 4 as U
        // and 5 as B. Sites of other kinds are passed over, and B is used if none decides.
        for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
            const BYTE k = s.parms.sites[i].displacementKind;
            if (k == 4 || k == 5)
                return k == 4 ? "Uiso/eq" : "Biso/eq";
        }
        return "Biso/eq";
    }
    static const char* const Components[] = {"11", "22", "33", "12", "13", "23"};
    const int family = s.parms.GetAnisotropicDisplacementKind();
    // The letter follows the family and the digits the slot: family 1 with slot 13 gives "U22".
    // The CString around the letter is needed because two plain character pointers cannot be
    // added.
    return CString(family == 1 ? "U" : family == 2 ? "B" : "\xDF") + Components[slot - 12];
}

int* StoredListFormat(int kind)
{
    auto& l = theConf.ListView;
    // The position in this array is the kind, so the order must follow the numbering of the list
    // kinds. The pointer leads into the global settings, and writing through it changes them at
    // once. A kind out of range is clamped to the first or last entry.
    int* formats[ListKindCount] = {l.ParmListFormat,         l.AtomListFormat,      l.BondListFormat,
                                   l.AtomTypeListFormat,     l.BondTypeListFormat,  l.PolyhedronListFormat,
                                   l.ReflectionListFormat,   l.IntensityListFormat, l.PeakListFormat,
                                   l.ConfigurationListFormat};
    return formats[std::clamp(kind, 0, ListKindCount - 1)];
}

int& StoredSortKey(int kind)
{
    // A reference into the settings, so assigning to it stores the new sort key. Keys have the
    // form that SortListRows reads: slot + 1, negative for descending, 0 for unsorted.
    return theConf.ListView.Sort[std::clamp(kind, 0, ListKindCount - 1)];
}

void CollectListRows(const CStructure& s, int kind, std::vector<int>& rows)
{
    rows.clear();
    const int count = CollectionSize(s, kind);
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Atoms and bonds begin with entries that are not listed, up to FirstRealAtom and
        // FirstRealBond, and single ones may be hidden. The rows keep their original index, so
        // gaps are normal: the row number on screen and the index can differ.
        if (kind == ListAtoms && (i < FirstRealAtom || s.atoms.atoms[i].IsHidden()))
            continue;
        if (kind == ListBonds && (i < FirstRealBond || s.bonds.bonds[i].IsHidden()))
            continue;
        rows.push_back(i);
    }
}

void SortListRows(const CStructure& s, int kind, int sortKey, std::vector<int>& rows)
{
    // Key 3 means slot 2 ascending and -3 slot 2 descending; the shift by one leaves 0 free for
    // "unsorted". With key 0, or a key beyond the last column, the rows stay in collection order.
    const int slot = std::abs(sortKey) - 1;
    if (sortKey == 0 || slot >= int(ListColumnsOf(kind).size()))
        return;
    const bool descending = sortKey < 0;
    // A stable merge sort stays well-defined with the run-time order, whose invalid spans compare
    // equal to every row.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int order = CompareListObjects(s, kind, slot, a, b);
        // Descending turns the test round instead of reversing the finished list, so equal rows
        // keep their previous order in both directions. Both tests are strict, as the sort
        // requires.
        return descending ? order > 0 : order < 0;
    });
}

CString ListCellText(const CStructure& s, int kind, int slot, int index)
{
    // The one range check for the text functions, which index their collections without testing
    // again. It also stops unknown kinds, since these have no columns, so the default case below
    // is reached for configurations alone.
    if (slot < 0 || slot >= int(ListColumnsOf(kind).size()) || index < 0 || index >= CollectionSize(s, kind))
        return CString();
    switch (kind) {
    case ListParameters:
        return ParameterText(s, slot, index);
    case ListAtoms:
        return AtomText(s, slot, index);
    case ListBonds:
        return BondText(s, slot, index);
    case ListAtomTypes:
        return AtomTypeText(s, slot, index);
    case ListBondTypes:
        return BondTypeText(s, slot, index);
    case ListPolyhedra:
        return PolyhedronText(s, slot, index);
    case ListReflections:
        return ReflectionText(s, slot, index);
    case ListIntensities:
        return IntensityText(s, slot, index);
    case ListPeaks:
        return PeakText(s, slot, index);
    default:
        return ConfigurationText(s, slot, index);
    }
}

int CompareListObjects(const CStructure& s, int kind, int slot, int a, int b)
{
    // The number column sorts by index for every kind, so the compare functions below need no case
    // for slot 0. The indices are not checked here: both must lie within the collection.
    if (slot == 0)
        return Order(a, b);
    switch (kind) {
    case ListParameters:
        return CompareParameters(s, slot, a, b);
    case ListAtoms:
        return CompareAtoms(s, slot, a, b);
    case ListBonds:
        return CompareBonds(s, slot, a, b);
    case ListAtomTypes:
        return CompareAtomTypes(s, slot, a, b);
    case ListBondTypes:
        return CompareBondTypes(s, slot, a, b);
    case ListPolyhedra:
        return ComparePolyhedra(s, slot, a, b);
    case ListReflections:
        return CompareReflections(s, slot, a, b);
    case ListIntensities:
        return Order(IntensityValue(s.powder.profilePoints[a], slot), IntensityValue(s.powder.profilePoints[b], slot));
    case ListPeaks:
        return ComparePeaks(s, slot, a, b);
    case ListConfigurations:
        return CompareConfigurations(s, slot, a, b);
    default:
        return 0;
    }
}

COLORREF RFactorBackground(float rFactor)
{
    // Rounds to the nearest whole per cent, 14.5 to 15. The colour then runs without jumps through
    // four stretches: green (160, 240, 160) at 0, yellow (240, 240, 160) at 15, red (240, 160,
    // 160) at 30, magenta (240, 160, 240) at 50 and grey (160, 160, 160) from 100 on.
    const int d = int(std::floor(rFactor + 0.5f));
    int red = 0, green = 160, blue = 160;
    if (d <= 15) {
        red = 160 + 80 * d / 15;
        green = 240;
    } else if (d <= 30) {
        red = 240;
        // The numerator is negative here, so green falls: at 30 it is 240 - 80 * 15 / 15 = 160.
        green = 240 + 80 * (15 - d) / 15;
    } else if (d <= 50) {
        red = 240;
        // Blue rises from 160 at 30 to 240 at 50; at 40 it is 160 + 800 / 20 = 200.
        blue = 160 + (80 * d - 2400) / 20;
    } else {
        // Red and blue fall together towards the fixed green of 160. Capping d at 100 ends the
        // fall there; larger values would make them darker still.
        red = blue = 240 + 80 * (50 - std::min(d, 100)) / 50;
    }
    // A negative d takes the first branch and can push red below 0; the mask keeps each part
    // within one byte.
    return RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}
