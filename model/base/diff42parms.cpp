/*
 * Holds, compares, parses and stores the data of atom-type pairs and rigid bodies. A pair takes
 * its values from a protocol line or, where they are unset, from another pair. A rigid body is
 * read from text lines by ReadMoleculeText, which also numbers the atoms; SortAndCentre can then
 * reorder and shift them, and the label, formula and text methods read the result. Bonds refer to
 * atoms by index, so code that reorders the atoms must rewrite the bonds in the same step. The
 * Serialize methods fix the stored field order, on which GetStoredSize depends.
 */
#include "diff42parms.h"

#include "checkednumber.h"
#include "elements.h"
#include "profilefields.h"
#include "recordfields.h"
#include "tables.h"
#include "valuetext.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CDiff42AtomTypePair, CObject, 0)
IMPLEMENT_SERIAL(CDiff42CovalentParm, CObject, 0)
IMPLEMENT_SERIAL(CDiff42Rigid, CObject, 0)

namespace {

// -999 is exact in float and in double, so the plain == tests against it hold for both kinds of
// field.
constexpr float Unset = -999.0f;

// Sizes the fixed arrays in GetFormula; atoms of a ninth distinct element are left out of both
// text and mass.
constexpr int MaxFormulaElements = 8;

// The difference is taken in single precision, as the pair holds its charges.
bool CloseCharges(float a, float b)
{
    // Two unset charges differ by 0 and so match, while an unset charge does not match 0. Of set
    // ones, 4.0 and 4.005 match, 4.0 and 4.02 do not.
    return std::fabs(double(float(a - b))) < 0.01;
}

// The order is the stored layout: 1 + 1 + 2 bytes and four floats of 4 make the 20 per atom that
// GetStoredSize counts.
void TransferRigidAtom(CArchive& ar, tagDIFF42RIGIDATOM& atom)
{
    TransferField(ar, atom.element);
    TransferField(ar, atom.spare);
    TransferField(ar, atom.number);
    for (float* v : {&atom.charge, &atom.x, &atom.y, &atom.z})
        TransferField(ar, *v);
}

void TransferRigidBond(CArchive& ar, tagDIFF42RIGIDBOND& bond)
{
    TransferField(ar, bond.atom1);
    TransferField(ar, bond.atom2);
    TransferField(ar, bond.bondValue);
}

}  // namespace

// ---- CDiff42AtomTypePair

CDiff42AtomTypePair::CDiff42AtomTypePair()
    : element1(0), element2(0), ljFitMode(0), spare(0), charge1(Unset), charge2(Unset), repulsionDistance(Unset),
      ljA(Unset), ljC(Unset), buckingham{Unset, Unset, Unset, Unset}
{
    values.SetSize(0, 256);
}

// The copy constructor relies on this operator, so a member added to the class must be copied here
// too, or copies keep its default.
CDiff42AtomTypePair& CDiff42AtomTypePair::operator=(const CDiff42AtomTypePair& other)
{
    if (this == &other)
        return *this;
    element1 = other.element1;
    element2 = other.element2;
    ljFitMode = other.ljFitMode;
    spare = other.spare;
    charge1 = other.charge1;
    charge2 = other.charge2;
    repulsionDistance = other.repulsionDistance;
    ljA = other.ljA;
    ljC = other.ljC;
    std::copy_n(other.buckingham, 4, buckingham);
    values.Copy(other.values);
    return *this;
}

BOOL CDiff42AtomTypePair::IsSamePair(const CDiff42AtomTypePair& other) const
{
    if (element1 == other.element1 && element2 == other.element2 && CloseCharges(charge1, other.charge1) &&
        CloseCharges(charge2, other.charge2))
        return TRUE;
    // Charges are swapped together with the elements: Si+4 with O-2 matches O-2 with Si+4, but not
    // O+4 with Si-2.
    return element1 == other.element2 && element2 == other.element1 && CloseCharges(charge1, other.charge2) &&
           CloseCharges(charge2, other.charge1);
}

// Fills value by value, so a pair can end up with its own ljA and the other's ljC. Elements,
// charges, ljFitMode and values stay as they are, and the caller must have matched the pairs, as
// nothing here checks that they agree.
BOOL CDiff42AtomTypePair::FillUndefinedFrom(const CDiff42AtomTypePair& other)
{
    bool taken = false;
    auto fill = [&](auto& mine, auto theirs) {
        if (mine == Unset && theirs != Unset) {
            mine = theirs;
            taken = true;
        }
    };
    fill(repulsionDistance, other.repulsionDistance);
    fill(ljA, other.ljA);
    fill(ljC, other.ljC);
    for (int i = 0; i < 4; ++i)
        fill(buckingham[i], other.buckingham[i]);
    return taken;
}

CString& CDiff42AtomTypePair::FormatAtomType(int which, CString& buffer) const
{
    const int element = which == 0 ? element1 : element2;
    const float charge = which == 0 ? charge1 : charge2;
    buffer = ProfileSymbol(element);
    if (charge != Unset) {
        CString number;
        number.Format("%+6.4f", charge);
        // The trimming works inside the string's own buffer, turning "-2.0000" into "-2";
        // ReleaseBuffer must follow so that the string takes up its new length.
        TrimTrailingZeros(number.GetBuffer());
        number.ReleaseBuffer();
        buffer += number;
    }
    return buffer;
}

// Scans into locals and assigns members only after the field count and both symbols have passed,
// which is what leaves the pair unchanged on FALSE. Parameters that belong to the other kinds are
// not reset, so several lines of different kinds can build up one pair.
BOOL CDiff42AtomTypePair::ParseProtocolLine(const char* text, int kind)
{
    char symbols[2][3] = {};
    float charges[2];
    double numbers[4];
    const int fields = ScanFormat(text, "%2[ a-z](%f) - %2[ a-z](%f) %lf %lf %lf %lf", symbols[0], &charges[0],
                                  symbols[1], &charges[1], &numbers[0], &numbers[1], &numbers[2], &numbers[3]);
    if (fields < 5)
        return FALSE;
    // Two symbols and two charges are four fields, to which the kinds add one, two or four
    // numbers: 5, 6 or 8 in all. A line with too few or too many numbers for its kind is refused.
    if ((kind == 2 && fields != 8) || (kind == 1 && fields != 6) || (kind == 0 && fields != 5))
        return FALSE;
    int elements[2];
    for (int i = 0; i < 2; ++i) {
        // A one-letter symbol may be padded on the left; " O" is looked up from its second
        // character, because the lookup refuses text that starts with a blank.
        elements[i] = ElementSymbolToNumber(symbols[i][0] == ' ' ? symbols[i] + 1 : symbols[i]);
        if (elements[i] < 0)
            return FALSE;
    }
    element1 = BYTE(elements[0]);
    element2 = BYTE(elements[1]);
    charge1 = charges[0];
    charge2 = charges[1];
    if (kind == 2) {
        std::copy_n(numbers, 4, buckingham);
    } else if (kind == 1) {
        ljA = numbers[0];
        ljC = numbers[1];
    } else {
        repulsionDistance = float(numbers[0]);
    }
    return TRUE;
}

// The order and widths are the stored format: 4 bytes, 3 floats (12) and 6 doubles (48) make 64.
// Reordering the lists would make existing data unreadable.
void CDiff42AtomTypePair::Serialize(CArchive& ar)
{
    for (BYTE* v : {&element1, &element2, &ljFitMode, &spare})
        TransferField(ar, *v);
    for (float* v : {&charge1, &charge2, &repulsionDistance})
        TransferField(ar, *v);
    for (double* v : {&ljA, &ljC, &buckingham[0], &buckingham[1], &buckingham[2], &buckingham[3]})
        TransferField(ar, *v);
}

// ---- CDiff42CovalentParm

CDiff42CovalentParm::CDiff42CovalentParm()
    : element1(0), element2(0), charge1(Unset), charge2(Unset), covalentValues{Unset, Unset, Unset}
{
}

// ---- CDiff42Rigid

CDiff42Rigid::CDiff42Rigid()
{
    Reset();
}

// Also serves the constructor, so it has to set every member, the arrays included.
void CDiff42Rigid::Reset()
{
    copies = 0;
    placeFlags = 0;
    anchorAtom = -1;
    std::fill_n(position, 3, Unset);
    std::memset(name, 0, sizeof name);
    atoms.SetSize(0, 16);
    bonds.SetSize(0, 16);
}

CDiff42Rigid& CDiff42Rigid::operator=(const CDiff42Rigid& other)
{
    if (this == &other)
        return *this;
    copies = other.copies;
    placeFlags = other.placeFlags;
    anchorAtom = other.anchorAtom;
    std::copy_n(other.position, 3, position);
    std::memcpy(name, other.name, sizeof name);
    atoms.Copy(other.atoms);
    bonds.Copy(other.bonds);
    return *this;
}

int CDiff42Rigid::SetName(const char* text)
{
    std::memset(name, 0, sizeof name);
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    // At most 31 bytes are copied over the cleared field, so the last byte stays zero as
    // terminator; a text of 35 characters keeps 31 and returns 1.
    std::memcpy(name, text, std::min(length, sizeof name - 1));
    return length > sizeof name - 1 ? 1 : 0;
}

// Takes the first unnumbered atom, gives it 1 and numbers the later unnumbered atoms of its
// element from 2 on. C, H, C, C becomes C1, H1, C2, C3. Both callers here pass atoms whose numbers
// are all 0.
int CDiff42Rigid::NumberAtoms()
{
    const INT_PTR count = atoms.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        if (atoms[i].number != 0)
            continue;
        SHORT next = 1;
        atoms[i].number = next;
        for (INT_PTR j = i + 1; j < count; ++j)
            if (atoms[j].number == 0 && atoms[j].element == atoms[i].element)
                atoms[j].number = ++next;
    }
    return int(count);
}

// Sorts a copy of the atoms, writes it back, redirects the bonds through an old-to-new index
// table, then renumbers and shifts the coordinates. For H, C, H the sorted order is C, H, H, the
// table is {1, 0, 2}, and a bond 0-1 becomes 1-0.
int CDiff42Rigid::SortAndCentre()
{
    const INT_PTR count = atoms.GetSize();
    if (count == 0)
        return 0;
    if (anchorAtom >= count)
        AfxThrowInvalidArgException();

    std::vector<tagDIFF42RIGIDATOM> sorted(atoms.GetData(), atoms.GetData() + count);
    // During the sort the number field carries the atom's old index; it is cleared again below,
    // since NumberAtoms skips atoms whose number is not 0.
    for (INT_PTR i = 0; i < count; ++i)
        sorted[size_t(i)].number = SHORT(i);
    // The stable sort keeps atoms of one element in their former order, so their running numbers
    // follow that order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const tagDIFF42RIGIDATOM& a, const tagDIFF42RIGIDATOM& b) {
        return ProfileSymbol(a.element).CompareNoCase(ProfileSymbol(b.element)) < 0;
    });
    std::vector<LONG> newIndex(static_cast<size_t>(count));
    for (INT_PTR i = 0; i < count; ++i) {
        newIndex[size_t(sorted[size_t(i)].number)] = LONG(i);
        sorted[size_t(i)].number = 0;
        atoms[i] = sorted[size_t(i)];
    }
    // A bond to an atom the body does not hold keeps its index.
    auto remap = [&](LONG& index) {
        if (index >= 0 && index < count)
            index = newIndex[size_t(index)];
    };
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i) {
        remap(bonds[i].atom1);
        remap(bonds[i].atom2);
    }
    NumberAtoms();

    // Must be a copy: the loop moves the reference atom itself to zero, and atoms after it would
    // otherwise be shifted by nothing.
    const tagDIFF42RIGIDATOM reference = atoms[anchorAtom >= 0 ? anchorAtom : 0];
    for (INT_PTR i = 0; i < count; ++i) {
        atoms[i].x -= reference.x;
        atoms[i].y -= reference.y;
        atoms[i].z -= reference.z;
    }
    return int(count);
}

// Counts atoms per element in order of first appearance: O, H, H appends "O1H2". The text is
// appended to, not replaced, so the caller empties it when a bare formula is wanted.
double CDiff42Rigid::GetFormula(CString& text) const
{
    int elements[MaxFormulaElements];
    int counts[MaxFormulaElements] = {};
    int distinct = 0;
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
        const int element = atoms[i].element;
        const int* found = std::find(elements, elements + distinct, element);
        if (found != elements + distinct)
            ++counts[found - elements];
        else if (distinct < MaxFormulaElements) {
            elements[distinct] = element;
            counts[distinct++] = 1;
        }
    }
    double mass = 0;
    for (int k = 0; k < distinct; ++k) {
        CString part;
        part.Format("%s%d", ProfileSymbol(elements[k]), counts[k]);
        text += part;
        // Code 0, the dummy atom, and codes outside the weight table appear in the text but add no
        // mass.
        if (elements[k] >= 1 && elements[k] < ElementCount)
            mass += counts[k] * double(AtomicWeights[elements[k]]);
    }
    return mass;
}

CString& CDiff42Rigid::GetCentreAtomLabel(CString& buffer) const
{
    buffer.Empty();
    if (anchorAtom >= 0 && anchorAtom < atoms.GetSize())
        buffer.Format("%s%d", ProfileSymbol(atoms[anchorAtom].element), int(atoms[anchorAtom].number));
    return buffer;
}

void CDiff42Rigid::Serialize(CArchive& ar)
{
    TransferField(ar, copies);
    TransferField(ar, placeFlags);
    TransferField(ar, anchorAtom);
    for (float& v : position)
        TransferField(ar, v);
    TransferTextField(ar, name);
    TransferArray(ar, atoms, TransferRigidAtom);
    TransferArray(ar, bonds, TransferRigidBond);
}

int CDiff42Rigid::GetStoredSize() const
{
    // The fixed 60 are 52 bytes of members (2 + 2 + 4 + 12 + 32) plus 8 for the two array counts.
    // Three atoms and two bonds give 60 + 60 + 24 = 144. It must change together with Serialize
    // and the two record transfers.
    return 60 + 20 * int(atoms.GetSize()) + 12 * int(bonds.GetSize());
}

int CDiff42Rigid::FormatMoleculeText(CStringArray& lines, const char* title) const
{
    lines.RemoveAll();
    // A line is added even without a title, because ReadMoleculeText expects one first unless that
    // line reads as an atom.
    lines.Add(title ? title : "");
    CString line;
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
        const tagDIFF42RIGIDATOM& a = atoms[i];
        // The engine takes every charge it reads as the ion's: an unset one is no charge.
        const float charge = a.charge == Unset ? 0.0f : a.charge;
        // A lone pair or an R group has no symbol: a blank would leave the line no atom, and the
        // whole file unreadable; it goes as the dummy atom, which the engine and the reader take.
        const CString symbol = ProfileSymbol(a.element);
        line.Format("%-2.2s %5.2f %7.5f %7.5f %7.5f", symbol.IsEmpty() ? "Du" : symbol.GetString(), charge, a.x, a.y,
                    a.z);
        lines.Add(line);
    }
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i) {
        const tagDIFF42RIGIDBOND& b = bonds[i];
        // Bonds hold indices from 0 while the text counts atoms from 1; ReadMoleculeText subtracts
        // the 1 again.
        line.Format("%d %d %3.1f", int(b.atom1 + 1), int(b.atom2 + 1), b.bondValue);
        lines.Add(line);
    }
    return 1;
}

namespace {

// The text before any '#'.
CString WithoutComment(const CString& text)
{
    const int hash = text.Find('#');
    return hash >= 0 ? text.Left(hash) : text;
}

// All five fields must be present and within their limits. The atom may be partly filled on
// failure, so callers must then discard it.
bool ReadRigidAtom(const char* text, tagDIFF42RIGIDATOM& atom)
{
    char symbol[5] = {};
    if (std::sscanf(text, "%4s %f %f %f %f", symbol, &atom.charge, &atom.x, &atom.y, &atom.z) != 5 ||
        !IsWithin(atom.charge, -ChargeLimit, ChargeLimit))
        return false;
    for (const float coordinate : {atom.x, atom.y, atom.z})
        if (!IsWithin(coordinate, -StructureValueLimit, StructureValueLimit))
            return false;
    // A symbol that is no element gives -1, which is raised to 0: the line still counts as an
    // atom, the dummy one.
    atom.element = BYTE(std::max(0, ElementSymbolToNumber(symbol)));
    atom.number = 0;
    return true;
}

}  // namespace

// The arrays are refilled line by line, while the other members are set only once everything has
// been read and checked. After a return of 0 these therefore still hold their former values, and
// the atoms read are not numbered.
int CDiff42Rigid::ReadMoleculeText(const CStringArray& lines, const char* defaultName, int copiesGiven, int anchor,
                                   const float* positionGiven, int fixFlag, int rotateFlag)
{
    atoms.RemoveAll();
    bonds.RemoveAll();
    if (lines.GetSize() < 1)
        return 0;
    CString title = WithoutComment(lines[0]);
    title.Trim();
    CString bodyName;
    INT_PTR first = 1;
    tagDIFF42RIGIDATOM probe;
    // The first line is tried as an atom: "C 0 0 0 0" is data and is read again by the loop,
    // whereas "Benzene" is the title. An empty first line counts as an empty title, and
    // defaultName is not used.
    if (!title.IsEmpty() && ReadRigidAtom(title.GetString(), probe)) {
        bodyName = defaultName ? defaultName : "";
        first = 0;
    } else {
        bodyName = title;
    }
    for (INT_PTR i = first; i < lines.GetSize(); ++i) {
        CString text = WithoutComment(lines[i]);
        text.TrimLeft();
        if (text.IsEmpty())
            continue;
        // The first character decides: a digit starts a bond line, anything else must read as an
        // atom.
        if (std::isdigit(static_cast<unsigned char>(text[0]))) {
            tagDIFF42RIGIDBOND bond;
            int a1, a2;
            if (std::sscanf(text.GetString(), "%d %d %f", &a1, &a2, &bond.bondValue) != 3 ||
                !IsWithin(bond.bondValue, -StructureValueLimit, StructureValueLimit))
                return 0;
            // Numbers below 1 name no atom; they are checked before they become indices.
            bond.atom1 = a1 >= 1 ? a1 - 1 : -1;
            bond.atom2 = a2 >= 1 ? a2 - 1 : -1;
            bonds.Add(bond);
        } else {
            tagDIFF42RIGIDATOM atom;
            if (!ReadRigidAtom(text.GetString(), atom))
                return 0;
            atoms.Add(atom);
        }
    }
    // Checked after the loop because a bond line may come before the atoms it names.
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i)
        for (LONG atom : {bonds[i].atom1, bonds[i].atom2})
            if (atom < 0 || atom >= atoms.GetSize())
                return 0;
    copies = SHORT(copiesGiven);
    // Stored without a range check; SortAndCentre throws for an anchor past the last atom, and
    // GetCentreAtomLabel gives empty text.
    anchorAtom = anchor;
    // Bit 0 is fix and bit 1 is rotate, so the result is 0, 1, 2 or 3.
    placeFlags = fixFlag ? 1 : 0;
    if (rotateFlag)
        placeFlags = fixFlag ? 3 : 2;
    for (int k = 0; k < 3; ++k)
        position[k] = positionGiven ? positionGiven[k] : Unset;
    SetName(bodyName.GetString());
    NumberAtoms();
    return 1;
}
