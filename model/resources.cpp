/*
 * Holds the program-wide tables of atom types, atom designs and bond lengths and the standard bond
 * design, and carries them between memory and the application profile. Each atom type and bond
 * design value is described by a list of Field entries pointing at live variables; the same list
 * serves FormatFields on saving and ParseFields on loading, so its order is the stored format.
 * Load sets up the defaults first and then puts the profile's entries over them through
 * SetAtomType and SetBondLength, which Save later writes back. Atom types refer to designs by
 * index into a shared table, so those indices must stay stable.
 */
#include "resources.h"

#include "model/base/profilefields.h"
#include "model/base/profilevalues.h"

#include "platform/ui/app.h"
#include "platform/core/file.h"
#include "platform/os/system.h"

IMPLEMENT_DYNAMIC(CResources, CObject)

CResources theResources;

namespace {

// Compared exactly with the parsed float, which works because -999 has an exact float
// representation.
constexpr float Unset = -999.0f;
constexpr float UnknownRadius = 1.2f;

const char AtomTypesSection[] = "AtomTypes";
const char BondLengthsSection[] = "BondLengths";
const char BondTypesSection[] = "BondTypes";

// One field of a profile value: how it is written and read, and where it goes.
struct Field {
    // The kind decides which type the untyped target is cast back to, so the two must agree. The
    // four helpers below pair them from the argument's type; a Field put together by hand could
    // write through the wrong type.
    enum Kind { Integer, Byte, Colour, Real } kind;
    void* target;
};

// Like the other helpers, this keeps only the variable's address: the variable must outlive the
// list it goes into.
Field IntField(int& v)
{
    return {Field::Integer, &v};
}
Field ByteField(BYTE& v)
{
    return {Field::Byte, &v};
}
Field ColourField(LONG& v)
{
    return {Field::Colour, &v};
}
Field RealField(float& v)
{
    return {Field::Real, &v};
}

// Reals are rounded to three decimals, so a radius of 0.12 becomes 0.120 and finer digits are lost
// on a save and reload. Colours are eight hexadecimal digits: RGB(192, 192, 192) gives 00C0C0C0.
CString FormatFields(const std::vector<Field>& fields)
{
    CString text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ',';
        const Field& f = fields[i];
        switch (f.kind) {
        case Field::Integer:
            text.AppendFormat("%d", *static_cast<int*>(f.target));
            break;
        case Field::Byte:
            text.AppendFormat("%d", *static_cast<BYTE*>(f.target));
            break;
        case Field::Colour:
            text.AppendFormat("%8.8X", *static_cast<LONG*>(f.target));
            break;
        case Field::Real:
            text.AppendFormat("%5.3f", *static_cast<float*>(f.target));
            break;
        }
    }
    return text;
}

// Reads the fields in order into their targets. FALSE, with nothing stored, when fewer than
// `required` fields are present, when the value has more fields than the layout, or when a field
// that is present does not parse whole. With keepMarkers, a real read as -999 and an integer read
// as -1 leave the target's default.
bool ParseFields(const CString& text, const std::vector<Field>& fields, size_t required, bool keepMarkers)
{
    const std::vector<std::string> parts = SplitFields(text, ',');
    // The upper bound also keeps fields[i] within the list in both loops below.
    if (parts.size() < required || parts.size() > fields.size())
        return false;
    struct Value {
        int integer = 0;
        LONG colour = 0;
        float real = 0;
    };
    // Everything is parsed into temporaries first, so that a bad last field cannot leave the
    // earlier targets half changed.
    std::vector<Value> values(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        bool ok = false;
        switch (fields[i].kind) {
        case Field::Integer:
        case Field::Byte:
            ok = ParseIntField(parts[i], values[i].integer);
            break;
        case Field::Colour:
            ok = ParseHexField(parts[i], values[i].colour);
            break;
        case Field::Real:
            ok = ParseFloatField(parts[i], values[i].real);
            break;
        }
        if (!ok)
            return false;
    }
    // Runs over the parts present, not over the layout: the targets of omitted trailing fields
    // keep what the caller put there.
    for (size_t i = 0; i < parts.size(); ++i) {
        const Field& f = fields[i];
        const Value& v = values[i];
        switch (f.kind) {
        case Field::Integer:
            if (!keepMarkers || v.integer != -1)
                *static_cast<int*>(f.target) = v.integer;
            break;
        case Field::Byte:
            // The marker is tested on the integer, before narrowing: as a BYTE, -1 would be 255
            // and look like a value.
            if (!keepMarkers || v.integer != -1)
                *static_cast<BYTE*>(f.target) = BYTE(v.integer);
            break;
        // Colours have no marker, so a colour that is present is stored whatever keepMarkers says.
        case Field::Colour:
            *static_cast<LONG*>(f.target) = v.colour;
            break;
        case Field::Real:
            if (!keepMarkers || v.real != Unset)
                *static_cast<float*>(f.target) = v.real;
            break;
        }
    }
    return true;
}

// "AtomType#%3.3d": element, charge, radius, then the design.
std::vector<Field> AtomTypeFields(int& element, CAtomType& t, CAtomDesign& d)
{
    // The position of a field is its meaning in stored profiles. A new one belongs at the end,
    // where older, shorter values still load because only the element is required; inserted
    // earlier, it would shift all that follow.
    return {IntField(element),
            RealField(t.charge),
            RealField(t.radius),
            RealField(d.ballRadius),
            RealField(d.spaceFillingRadius),
            ByteField(d.style),
            ColourField(d.interiorColour),
            ColourField(d.edgeColour),
            ColourField(d.patternColour),
            ByteField(d.brush),
            ByteField(d.pen),
            RealField(d.edgeThickness),
            RealField(d.patternThickness),
            RealField(d.specular[0]),
            RealField(d.specular[1]),
            RealField(d.specular[2]),
            RealField(d.emissive[0]),
            RealField(d.emissive[1]),
            RealField(d.emissive[2]),
            ByteField(d.shininess),
            RealField(d.opacity),
            ByteField(d.noEllipsoid)};
}

// "StandardDesign": all 16 fields are required.
std::vector<Field> BondDesignFields(CBondDesign& d)
{
    // Since the loader demands the full count, a field added here makes previously stored designs
    // fail to parse unless the required number there stays at 16.
    return {
        ByteField(d.style),       RealField(d.radius),      ColourField(d.interiorColour), ColourField(d.edgeColour),
        ByteField(d.brush),       ByteField(d.pen),         RealField(d.edgeThickness),    RealField(d.specular[0]),
        RealField(d.specular[1]), RealField(d.specular[2]), RealField(d.emissive[0]),      RealField(d.emissive[1]),
        RealField(d.emissive[2]), ByteField(d.shininess),   RealField(d.opacity),          ByteField(d.fragmentation)};
}

// Three digits are a minimum, not a limit: 7 gives #007 and 1000 gives #1000.
CString NumberedKey(const char* base, int i)
{
    CString key;
    key.Format("%s#%3.3d", base, i);
    return key;
}

}  // namespace

CResources::CResources()
{
    StandardBondDesign.radius = 0.12f;
    StandardBondDesign.interiorColour = LONG(RGB(192, 192, 192));
    StandardBondDesign.edgeColour = 0;
    StandardBondDesign.style = 2;
}

// ---- atom types and designs

int CResources::SetAtomType(const CAtomType& type, const CAtomDesign& design)
{
    // Starts one past the end, so that SetAtGrow appends when no equal type is found and
    // overwrites in place when one is. Replacing keeps the index of the type.
    int index = int(AtomTypes.GetSize());
    for (INT_PTR i = 0; i < AtomTypes.GetSize(); ++i)
        if (AtomTypes[i].IsSameType(type)) {
            index = int(i);
            break;
        }
    CAtomType copy(type);
    // The designIndex that came with the type is ignored. A replaced type's former design stays in
    // the table, since removing it would shift the indices held by other types.
    copy.designIndex = FindOrAddAtomDesign(design);
    AtomTypes.SetAtGrow(index, copy);
    return index;
}

// Equal designs share one entry, so changing an entry in place would change every type that refers
// to it.
int CResources::FindOrAddAtomDesign(const CAtomDesign& design)
{
    for (INT_PTR i = 0; i < AtomDesigns.GetSize(); ++i)
        if (AtomDesigns[i].IsEqual(design))
            return int(i);
    return int(AtomDesigns.Add(design));
}

float CResources::GetMeanRadius(int n, const BYTE* elements, const float* charges) const
{
    if (n < 1)
        return UnknownRadius;
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const int index = FindAtomTypeIndex(AtomTypes, elements[i], charges[i]);
        // An unknown type still counts in the divisor: a known radius of 0.8 and one unknown atom
        // give (0.8 + 1.2) / 2 = 1.0.
        sum += index >= 0 ? AtomTypes[index].radius : UnknownRadius;
    }
    return sum / float(n);
}

// The result points into AtomDesigns, so it should not be kept across a SetAtomType, which may
// grow that array. It is null when no type matches or the type's design index is out of range.
const CAtomDesign* CResources::FindAtomDesign(int element, float charge) const
{
    int index = FindAtomTypeIndex(AtomTypes, element, charge);
    // An ion without a type of its own borrows the design of the element at charge 0.
    if (index < 0)
        index = FindAtomTypeIndex(AtomTypes, element, 0.0f);
    if (index < 0)
        return nullptr;
    const LONG design = AtomTypes[index].designIndex;
    if (design < 0 || design >= AtomDesigns.GetSize())
        return nullptr;
    return &AtomDesigns[design];
}

// ---- loading and saving

void CResources::Load(const char* potentialFile)
{
    // Must come before the profile is read, so that stored types replace the defaults rather than
    // the reverse.
    InitDefaultAtomTypes();
    LoadAtomTypes();
    LoadBondLengths();
    LoadStandardDesign();
    CStdioFile file;
    // A file that cannot be opened is skipped silently, and the remaining steps still run.
    if (file.Open(potentialFile, CFile::modeRead | CFile::typeText | CFile::shareDenyWrite)) {
        ReadPotentialFile(file);
        file.Close();
    }
    LoadPotentialParameters();
    ReadCovalentParameters(potentialFile);
    LoadRigidBodies();
}

void CResources::LoadAtomTypes()
{
    CWinApp* app = AfxGetApp();
    const int count = GetProfileCount(AtomTypesSection, "AtomTypeCount", GetProfileValueCount(AtomTypesSection));
    for (int i = 0; i < count; ++i) {
        const CString value = app->GetProfileString(AtomTypesSection, NumberedKey("AtomType", i));
        // These are fresh for each value, so omitted fields take the constructors' defaults and
        // not the previous entry's. The -1 stays when the stored element is itself the marker, and
        // the range check then drops the entry.
        int element = -1;
        CAtomType read;
        CAtomDesign design;
        if (!ParseFields(value, AtomTypeFields(element, read, design), 1, true))
            continue;
        if (element < 1 || element > 109)
            continue;
        // The parser put the element into its own variable and only charge and radius into read,
        // hence a type built anew from them. Its place in AtomTypes need not match the number in
        // the key, as entries may be skipped or replace an equal type.
        CAtomType type(element, read.charge);
        type.radius = read.radius;
        SetAtomType(type, design);
    }
}

void CResources::LoadBondLengths()
{
    CWinApp* app = AfxGetApp();
    const int count = GetProfileCount(BondLengthsSection, "BondLengthCount", GetProfileValueCount(BondLengthsSection));
    for (int i = 0; i < count; ++i) {
        const CString value = app->GetProfileString(BondLengthsSection, NumberedKey("BondLength", i));
        int a = 0, b = 0;
        float length = 0;
        // Without markers -1 is an ordinary number here, and the range check below refuses it as
        // an element.
        if (!ParseFields(value, {IntField(a), IntField(b), RealField(length)}, 3, false))
            continue;
        if (a < 1 || a > 109 || b < 1 || b > 109)
            continue;
        SetBondLength(a, b, length);
    }
}

void CResources::LoadStandardDesign()
{
    const CString value = AfxGetApp()->GetProfileString(BondTypesSection, "StandardDesign");
    CBondDesign design(StandardBondDesign);
    // An absent value reads as an empty text, which cannot supply 16 fields, so the design set by
    // the constructor remains.
    if (ParseFields(value, BondDesignFields(design), 16, false))
        StandardBondDesign = design;
}

void CResources::Save()
{
    CWinApp* app = AfxGetApp();
    // Mixed types are not kept; the others are numbered without gaps so that the count read
    // back at the next start covers exactly them.
    int count = 0;
    for (INT_PTR i = 0; i < AtomTypes.GetSize(); ++i)
        count += AtomTypes[i].element != MixedElement ? 1 : 0;
    app->WriteProfileInt(AtomTypesSection, "AtomTypeCount", count);
    int number = 0;
    for (INT_PTR i = 0; i < AtomTypes.GetSize(); ++i) {
        CAtomType type(AtomTypes[i]);
        if (type.element == MixedElement)
            continue;
        // The layout binds to an int variable, so the element is passed through a local one.
        int element = type.element;
        // Stays at its defaults when the type's design index is out of range, so the value is
        // still written with every field.
        CAtomDesign design;
        if (type.designIndex >= 0 && type.designIndex < AtomDesigns.GetSize())
            design = AtomDesigns[type.designIndex];
        // The number advances only for types written: with a mixed type at index 1, the types at 0
        // and 2 become #000 and #001.
        app->WriteProfileString(AtomTypesSection, NumberedKey("AtomType", number++),
                                FormatFields(AtomTypeFields(element, type, design)));
    }

    CBondDesign standard(StandardBondDesign);
    app->WriteProfileString(BondTypesSection, "StandardDesign", FormatFields(BondDesignFields(standard)));

    app->WriteProfileInt(BondLengthsSection, "BondLengthCount", int(BondLengths.GetSize()));
    for (INT_PTR i = 0; i < BondLengths.GetSize(); ++i) {
        CString value;
        // The same three fields, in the same order, that LoadBondLengths requires, for example
        // 6,8,1.430.
        value.Format("%d,%d,%5.3f", BondLengths[i].element1, BondLengths[i].element2, BondLengths[i].length);
        app->WriteProfileString(BondLengthsSection, NumberedKey("BondLength", int(i)), value);
    }

    SavePotentialParameters();
    SaveRigidBodies();
}

void LoadResources()
{
    // The file name is appended directly, so the folder has to end with its separator.
    theResources.Load(GetProgramFolder() + "pot.pdt");
}

void SaveResources()
{
    theResources.Save();
}
