#include "atomtypes.h"

#include "elements.h"

#include "platform/archive.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CAtomType, CObject, 0)

namespace {

constexpr float Undefined = -999.0f;
constexpr LONG AtomTypeTag = 304;
constexpr LONG DescriptionTag = 309;
constexpr LONG OptionsTag = 311;
constexpr LONG RecordVersion = 1;

// Loops over components stay inside the arrays whatever count a damaged stream brought.
int UsedComponents(const CAtomType& t)
{
    return std::clamp<int>(t.componentCount, 0, MaxComponents);
}

int RoundedCharge(float charge)
{
    return int(std::floor(charge + 0.5f));
}

CString SymbolWithCharge(int element, float charge)
{
    CString text = ElementSymbolText(element);
    if (charge != Undefined)
        text += FormatChargeText(charge);
    return text;
}

// Texts stored with their terminating zero: n bytes, of which the part before the first zero
// counts. Read in pieces, so that a damaged length meets the end of the data before it can claim
// memory.
CString ReadZeroTerminated(CArchive& ar, LONG n)
{
    std::string bytes;
    char piece[256];
    while (n > 0) {
        const UINT count = UINT(std::min<LONG>(n, sizeof piece));
        if (ar.Read(piece, count) != count)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        bytes.append(piece, count);
        n -= LONG(count);
    }
    return CString(bytes.c_str());
}

void WriteZeroTerminated(CArchive& ar, const CString& text)
{
    ar.Write(text.GetString(), UINT(text.GetLength() + 1));
}

void SerializeBlock(CArchive& ar, ScatteringFactorBlock& block)
{
    if (ar.IsStoring()) {
        ar << block.element << block.charge;
        for (double c : block.coefficients)
            ar << c;
    } else {
        ar >> block.element >> block.charge;
        for (double& c : block.coefficients)
            ar >> c;
    }
}

template <class T>
void TransferArray(CArchive& ar, T (&values)[MaxComponents])
{
    for (T& v : values) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}

}  // namespace

CString FormatChargeText(float charge)
{
    CString text;
    const float fraction = charge - std::trunc(charge);
    if (std::fabs(fraction) > 0.01f)
        text.Format("%+4.2f", charge);
    else
        text.Format("%+1.1d", RoundedCharge(charge));
    return text;
}

CString ElementSymbolText(int element)
{
    char symbol[3];
    return CString(ElementNumberToSymbol(symbol, element));
}

// ---- CAtomType

CAtomType::CAtomType()
    : element(-1), componentCount(0), componentElements{}, charge(Undefined), radius(Undefined),
      designIndex(-1), options(0)
{
    std::fill_n(componentCharges, MaxComponents, Undefined);
    std::fill_n(componentColours, MaxComponents, -1);
    ResetScatteringFactors(-1);
}

CAtomType::CAtomType(int element_, float charge_) : CAtomType()
{
    element = SHORT(element_);
    charge = charge_;
    BuildName();
    ResetScatteringFactors(-1);
}

CAtomType& CAtomType::operator=(const CAtomType& other)
{
    if (this == &other)
        return *this;
    element = other.element;
    charge = other.charge;
    radius = other.radius;
    designIndex = other.designIndex;
    name = other.name;
    description = other.description;
    componentCount = other.componentCount;
    for (int i = 0; i < UsedComponents(other); ++i) {
        componentElements[i] = other.componentElements[i];
        componentCharges[i] = other.componentCharges[i];
        componentColours[i] = other.componentColours[i];
    }
    options = other.options;
    std::copy_n(other.scatteringFactors, MaxComponents, scatteringFactors);
    return *this;
}

BOOL CAtomType::IsSameType(const CAtomType& other) const
{
    if (element != MixedElement)
        return element == other.element && charge == other.charge;
    if (componentCount != other.componentCount)
        return FALSE;
    for (int i = 0; i < UsedComponents(*this); ++i)
        if (componentElements[i] != other.componentElements[i] || componentCharges[i] != other.componentCharges[i])
            return FALSE;
    return TRUE;
}

int CAtomType::CopyComponentColours(const CAtomType& other)
{
    if (element != MixedElement || other.element != MixedElement)
        return 0;
    LONG colours[MaxComponents];
    for (int i = 0; i < UsedComponents(*this); ++i) {
        int match = -1;
        for (int j = 0; j < UsedComponents(other) && match < 0; ++j)
            if (other.componentElements[j] == componentElements[i] && other.componentCharges[j] == componentCharges[i])
                match = j;
        if (match < 0)
            return 0;
        colours[i] = other.componentColours[match];
    }
    std::copy_n(colours, UsedComponents(*this), componentColours);
    return componentCount;
}

void CAtomType::BuildName()
{
    if (componentCount > 1) {
        name.Empty();
        for (int i = 0; i < UsedComponents(*this); ++i)
            name += ElementSymbolText(componentElements[i]);
        return;
    }
    name = SymbolWithCharge(element, charge);
}

CString CAtomType::GetDescription() const
{
    CString text;
    if (element == MixedElement) {
        CString mixed;
        mixed.LoadString(IDS_MIXED_SITE);
        text = mixed + ": ";
        for (int i = 0; i < UsedComponents(*this); ++i) {
            if (i > 0)
                text += ", ";
            text += SymbolWithCharge(componentElements[i], componentCharges[i]);
        }
        return text;
    }
    text = ElementSymbolText(element) + " ";
    if (charge == Undefined) {
        CString undefined;
        undefined.LoadString(IDS_OXIDATION_NOT_DEFINED);
        text += undefined;
    } else {
        text += FormatChargeText(charge);
    }
    return text;
}

CString CAtomType::GetMarkedName(int mode) const
{
    if (mode <= 0 || element == MixedElement)
        return name;
    const CString symbol = ElementSymbolText(element);
    if (name.Left(symbol.GetLength()) != symbol)
        return name;
    const char marker = mode == 2 ? '~' : '^';
    return symbol + marker + name.Mid(symbol.GetLength()) + marker;
}

void CAtomType::ResetScatteringFactors(int index)
{
    for (int i = 0; i < MaxComponents; ++i) {
        if (index != -1 && index != i)
            continue;
        ScatteringFactorBlock& block = scatteringFactors[i];
        block.element = 0;
        block.charge = SHORT(Undefined);
        std::fill_n(block.coefficients, 9, double(Undefined));
    }
}

int CAtomType::FillScatteringFactors()
{
    if (componentCount > 1) {
        ResetScatteringFactors(-1);
        int found = 0;
        for (int i = 0; i < UsedComponents(*this); ++i)
            if (FindScatteringCoefficients(componentElements[i], RoundedCharge(componentCharges[i]),
                                           scatteringFactors[i]))
                ++found;
        return found;
    }
    if (FindScatteringCoefficients(element, RoundedCharge(charge), scatteringFactors[0]))
        return 1;
    ResetScatteringFactors(0);
    return 0;
}

void CAtomType::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG n = name.IsEmpty() ? 0 : name.GetLength() + 1;
        ar << AtomTypeTag << LONG(96 + n) << RecordVersion;
        ar << element << componentCount;
        ar.Write(componentElements, MaxComponents);
        TransferArray(ar, componentCharges);
        TransferArray(ar, componentColours);
        ar << charge << radius << designIndex << n;
        if (n > 0)
            WriteZeroTerminated(ar, name);
        return;
    }
    LONG version, n;
    ar >> version >> element >> componentCount;
    if (ar.Read(componentElements, MaxComponents) != MaxComponents)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    TransferArray(ar, componentCharges);
    TransferArray(ar, componentColours);
    ar >> charge >> radius >> designIndex >> n;
    name = ReadZeroTerminated(ar, n);
    description.Empty();
    options = 0;
    ResetScatteringFactors(-1);
}

void CAtomType::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << element << componentCount;
        ar.Write(componentElements, MaxComponents);
    } else {
        ar >> element >> componentCount;
        if (ar.Read(componentElements, MaxComponents) != MaxComponents)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    TransferArray(ar, componentCharges);
    TransferArray(ar, componentColours);
    if (ar.IsStoring())
        ar << charge << radius << designIndex << name << description << options;
    else
        ar >> charge >> radius >> designIndex >> name >> description >> options;
    for (ScatteringFactorBlock& block : scatteringFactors)
        SerializeBlock(ar, block);
}

// ---- free functions over a list of types

int FindAtomTypeIndex(const CArray<CAtomType>& types, int element, float charge)
{
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        if (types[i].element == element && types[i].charge == charge)
            return int(i);
    return -1;
}

void SerializeAtomTypeOptions(CArchive& ar, CArray<CAtomType>& types)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(types.GetSize());
        ar << OptionsTag << LONG(8 + 4 * count) << RecordVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            ar << types[i].options;
        return;
    }
    LONG version, count;
    ar >> version >> count;
    if (count > types.GetSize())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i)
        ar >> types[i].options;
}

int SerializeAtomTypeDescription(CArchive& ar, CArray<CAtomType>& types, int index)
{
    if (ar.IsStoring()) {
        const CString& text = types[index].description;
        const LONG n = text.GetLength() + 1;
        ar << DescriptionTag << LONG(8 + n) << LONG(index) << n;
        WriteZeroTerminated(ar, text);
        return index;
    }
    LONG stored, n;
    ar >> stored >> n;
    const CString text = ReadZeroTerminated(ar, n);
    if (stored < 0 || stored >= types.GetSize())
        return -1;
    if (n > 0)
        types[stored].description = text;
    return stored;
}
