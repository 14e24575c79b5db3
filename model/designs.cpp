/*
 * Compares, merges, recolours and stores the drawing designs of atoms and bonds. PairFields walks
 * the fields of two designs in one fixed order, and the templates for equality, merging, applying
 * and archiving each pass it a small visitor; the class methods mostly forward to them. The Marker
 * overloads give these visitors the mixed value of a field's type. The two lists share AddDesign,
 * which keeps equal designs from being stored twice, and SerializeList, which wraps the elements
 * in a record.
 */
#include "designs.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(CAtomDesign, CObject, 0)
IMPLEMENT_SERIAL(CBondDesign, CObject, 0)
IMPLEMENT_SERIAL(CAtomDesigns, CObject, 0)
IMPLEMENT_SERIAL(CBondDesigns, CObject, 0)

namespace {

constexpr LONG AtomDesignsTag = 320;
constexpr LONG BondDesignsTag = 321;
constexpr LONG DesignsVersion = 1;
constexpr LONG AtomDesignBytes = 62;
constexpr LONG BondDesignBytes = 50;
constexpr LONG White = 0xFFFFFF;

// The argument only selects the overload by its type; its value is ignored. Visitors can thus ask
// for the marker of whatever field they hold.
float Marker(float)
{
    return MixedValue;
}
LONG Marker(LONG)
{
    return MixedColour;
}
BYTE Marker(BYTE)
{
    return MixedByte;
}

// The same field of two designs, in declared order.
template <class A, class B, class Visit>
void PairFields(A& a, B& b, Visit visit)
{
    // Only atom designs have ballRadius, so its presence picks the branch at compile time. The
    // order of the visits is also the byte order in the archive, and a field left out here would
    // be neither compared, merged nor stored.
    if constexpr (requires { a.ballRadius; }) {
        visit(a.ballRadius, b.ballRadius);
        visit(a.spaceFillingRadius, b.spaceFillingRadius);
        visit(a.interiorColour, b.interiorColour);
        visit(a.edgeColour, b.edgeColour);
        visit(a.patternColour, b.patternColour);
        visit(a.edgeThickness, b.edgeThickness);
        visit(a.patternThickness, b.patternThickness);
        visit(a.style, b.style);
        visit(a.noEllipsoid, b.noEllipsoid);
    } else {
        visit(a.radius, b.radius);
        visit(a.interiorColour, b.interiorColour);
        visit(a.edgeColour, b.edgeColour);
        visit(a.edgeThickness, b.edgeThickness);
        visit(a.style, b.style);
        visit(a.fragmentation, b.fragmentation);
    }
    visit(a.pen, b.pen);
    visit(a.brush, b.brush);
    for (int i = 0; i < 3; ++i)
        visit(a.specular[i], b.specular[i]);
    for (int i = 0; i < 3; ++i)
        visit(a.emissive[i], b.emissive[i]);
    visit(a.opacity, b.opacity);
    visit(a.shininess, b.shininess);
}

template <class D>
BOOL Equal(const D& a, const D& b)
{
    bool equal = true;
    PairFields(a, b, [&](const auto& x, const auto& y) { equal = equal && x == y; });
    return equal;
}

template <class D>
void IntersectFields(D& a, const D& b)
{
    // A field that is already mixed stays mixed, whatever the other design holds, so designs can
    // be merged one after another. Ball radii 0.3 and 0.5 become -999, and a third design with 0.3
    // leaves it at -999.
    PairFields(a, b, [](auto& x, const auto& y) {
        if (x != y)
            x = Marker(x);
    });
}

template <class D>
void ApplyFields(D& a, const D& b)
{
    // The marker is tested on the source, so a mixed field leaves the target's own value in place.
    PairFields(a, b, [](auto& x, const auto& y) {
        if (y != Marker(y))
            x = y;
    });
}

template <class D>
bool HasMixedField(const D& d)
{
    bool mixed = false;
    // PairFields needs two designs, so the same one is passed twice and the second value is
    // ignored.
    PairFields(d, d, [&](const auto& x, const auto&) { mixed = mixed || x == Marker(x); });
    return mixed;
}

// The four values the colour choices treat as no colour.
bool IsColour(LONG c)
{
    return c != -1 && c != 0 && c != White && c != MixedColour;
}

// Black and white do not count here, but the mixed marker does.
bool IsPlainColour(LONG c)
{
    return c != -1 && c != 0 && c != White;
}

LONG Grey(LONG colour)
{
    // The plain mean of the three channels, copied into each: pure red gives 255 / 3 = 85, or
    // 0x555555. An unset colour of -1 has all channels at 255 and so turns white.
    const COLORREF c = COLORREF(colour);
    const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
    return LONG(g * 0x010101);
}

bool IsAutoFormatMode(int mode)
{
    // Both ApplyAutoFormat methods test this first, so their switches need no default case.
    return mode == 1 || mode == 3 || mode == 4 || mode == 5;
}

void FixPen(BYTE& pen)
{
    // Pens 0 and 2 become solid; dashed and dotted pens keep their pattern.
    if (pen == 0 || pen == 2)
        pen = 1;
}

template <class D>
void SerializeFields(CArchive& ar, D& d)
{
    // One zero byte follows the fields and is skipped on reading. With it an atom design takes 61
    // + 1 = 62 bytes and a bond design 49 + 1 = 50, which AtomDesignBytes and BondDesignBytes must
    // match.
    if (ar.IsStoring()) {
        PairFields(d, d, [&](auto& x, auto&) { ar << x; });
        ar << BYTE(0);
    } else {
        PairFields(d, d, [&](auto& x, auto&) { ar >> x; });
        BYTE reserved;
        ar >> reserved;
    }
}

template <class D>
int AddDesign(CArray<D>& list, const D& design)
{
    // Designs are referred to by index, so an equal one is reused and existing entries never move.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].IsEqual(design))
            return int(i);
    return int(list.Add(design));
}

template <class D>
void SerializeList(CArchive& ar, CArray<D>& list, LONG tag, LONG elementBytes)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(list.GetSize());
        if (count == 0)
            return;
        // The length counts what follows it: 8 bytes for version and count, then the elements. Two
        // atom designs give 8 + 2 * 62 = 132.
        ar << tag << LONG(8 + elementBytes * count) << DesignsVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            list[i].Serialize(ar);
        return;
    }
    LONG version;
    ar >> version;
    const LONG count = ReadRecordCount(ar);
    // Element by element, so that a damaged count meets the end of the data before it can
    // claim memory.
    list.RemoveAll();
    for (LONG i = 0; i < count; ++i) {
        D design;
        design.Serialize(ar);
        list.Add(design);
    }
}

}  // namespace

// ---- CAtomDesign

BOOL CAtomDesign::IsEqual(const CAtomDesign& other) const
{
    return Equal(*this, other);
}

CAtomDesign& CAtomDesign::Intersect(const CAtomDesign& other)
{
    IntersectFields(*this, other);
    return *this;
}

void CAtomDesign::ApplyDefined(const CAtomDesign& other)
{
    ApplyFields(*this, other);
}

BOOL CAtomDesign::IsComplete() const
{
    // The radii are set to 0 in a copy, so that a mixed radius does not count and this design
    // stays unchanged.
    CAtomDesign probe(*this);
    probe.ballRadius = probe.spaceFillingRadius = 0;
    return !HasMixedField(probe);
}

LONG CAtomDesign::GetMainColor() const
{
    // Black and white are passed over as well: a white interior with no pattern colour and a red
    // edge reports red.
    for (LONG c : {interiorColour, patternColour, edgeColour})
        if (IsColour(c))
            return c;
    return -1;
}

void CAtomDesign::SetDefault(BOOL invisible)
{
    ballRadius = invisible ? 0.01f : 0.3f;
    spaceFillingRadius = invisible ? 0.01f : 2.0f;
    interiorColour = edgeColour = patternColour = -1;
    edgeThickness = patternThickness = 0;
    style = invisible ? 0 : 1;
    noEllipsoid = 0;
    pen = 1;
    brush = 1;
    for (int i = 0; i < 3; ++i) {
        specular[i] = 1.0f;
        emissive[i] = 0;
    }
    opacity = 1.0f;
    shininess = 128;
}

int CAtomDesign::ApplyAutoFormat(int mode)
{
    // An invisible design or an unknown mode returns 0 before any field is touched.
    if (style == 0 || !IsAutoFormatMode(mode))
        return 0;
    switch (mode) {
    case 1:
        pen = 0;
        brush = 1;
        style = 1;
        // With the pen off, the interior must carry the colour, so it takes over the edge's or
        // else the pattern's. A mixed interior counts as a colour here and is kept.
        if (!IsPlainColour(interiorColour)) {
            if (IsPlainColour(edgeColour))
                interiorColour = edgeColour;
            else if (IsPlainColour(patternColour))
                interiorColour = patternColour;
        }
        break;
    case 3:
        FixPen(pen);
        // An edge that already has a colour keeps it; only an unset, black or white one is set to
        // black.
        if (!IsPlainColour(edgeColour))
            edgeColour = 0;
        break;
    case 4:
        FixPen(pen);
        interiorColour = Grey(interiorColour);
        edgeColour = patternColour = 0;
        break;
    case 5:
        FixPen(pen);
        interiorColour = White;
        edgeColour = patternColour = 0;
        break;
    }
    return 1;
}

void CAtomDesign::Serialize(CArchive& ar)
{
    SerializeFields(ar, *this);
}

// ---- CBondDesign

CBondDesign::CBondDesign()
    : radius(0.05f), interiorColour(-1), edgeColour(-1), edgeThickness(0), style(1), fragmentation(0), pen(1),
      brush(1), specular{1.0f, 1.0f, 1.0f}, emissive{0, 0, 0}, opacity(1.0f), shininess(128)
{
}

BOOL CBondDesign::IsEqual(const CBondDesign& other) const
{
    return Equal(*this, other);
}

CBondDesign& CBondDesign::Intersect(const CBondDesign& other)
{
    IntersectFields(*this, other);
    return *this;
}

void CBondDesign::ApplyDefined(const CBondDesign& other)
{
    ApplyFields(*this, other);
}

BOOL CBondDesign::IsComplete() const
{
    return !HasMixedField(*this);
}

int CBondDesign::ApplyAutoFormat(int mode)
{
    if (style == 0 || !IsAutoFormatMode(mode))
        return 0;
    // A thin bond gets a black interior in modes 4 and 5, where a thick one turns grey or white.
    const bool thin = style == 1;
    switch (mode) {
    case 1:
        // Only thick bonds take part in this mode; the others report no change.
        if (style != 2)
            return 0;
        pen = 0;
        brush = 1;
        if (!IsPlainColour(interiorColour) && IsPlainColour(edgeColour))
            interiorColour = edgeColour;
        break;
    case 3:
        FixPen(pen);
        // A thick bond has its edge blackened, while other styles use the interior colour instead,
        // again only where no colour is set.
        if (style == 2) {
            if (!IsPlainColour(edgeColour))
                edgeColour = 0;
        } else if (!IsPlainColour(interiorColour)) {
            interiorColour = 0;
        }
        break;
    case 4:
        FixPen(pen);
        edgeColour = 0;
        interiorColour = thin ? 0 : Grey(interiorColour);
        break;
    case 5:
        edgeColour = 0;
        interiorColour = thin ? 0 : White;
        break;
    }
    return 1;
}

void CBondDesign::Serialize(CArchive& ar)
{
    SerializeFields(ar, *this);
}

// ---- the lists

int CAtomDesigns::Add(const CAtomDesign& design)
{
    return AddDesign(atomDesigns, design);
}

void CAtomDesigns::Serialize(CArchive& ar)
{
    SerializeList(ar, atomDesigns, AtomDesignsTag, AtomDesignBytes);
}

int CBondDesigns::Add(const CBondDesign& design)
{
    return AddDesign(bondDesigns, design);
}

void CBondDesigns::Serialize(CArchive& ar)
{
    SerializeList(ar, bondDesigns, BondDesignsTag, BondDesignBytes);
}
