/*
 * Keeps coordination polyhedra with their designs and faces, and reads and writes them. Loading,
 * saving, merging, applying and checking a design all run a small function over the same field
 * lists, PairDesignFields and PairCheckedFields. The assignment operator and SerializeRecord list
 * the fields by hand, so a new design field has to be entered there as well. Storing goes from the
 * list to each polyhedron and on to its faces. Atoms are known by index only, so RemapAtoms has to
 * follow a renumbering of the atoms.
 */
#include "polyhedra.h"

#include "model/base/conf.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

IMPLEMENT_SERIAL(CPolygon, CObject, 0)
IMPLEMENT_SERIAL(CPolyhedron, CObject, 0)
IMPLEMENT_SERIAL(CPolyhedra, CObject, 0)

namespace {

constexpr LONG PolyhedronTag = 308;
constexpr LONG PolyhedronLength = 92;  // version and fields, before the faces
constexpr LONG FaceSize = 44;
constexpr LONG RecordVersion = 1;

// The undefined markers of a merged design.
constexpr SHORT UndefinedStyle = -1;
constexpr BYTE UndefinedByte = 255;
constexpr LONG UndefinedColor = LONG(0x80000000);
constexpr float UndefinedValue = -999.0f;

// The overloads choose the marker by the field's type, so one generic function can serve every
// design field; the argument's value is not used. A field of another type, such as int, would make
// the call ambiguous and not compile.
SHORT Undefined(SHORT)
{
    return UndefinedStyle;
}
BYTE Undefined(BYTE)
{
    return UndefinedByte;
}
LONG Undefined(LONG)
{
    return UndefinedColor;
}
float Undefined(float)
{
    return UndefinedValue;
}

// The same design field of two polyhedra, or of a polyhedron and the store's default design.
// The checked fields are those a complete design must define.
template <class A, class B, class Visit>
void PairCheckedFields(A& a, B& b, Visit visit)
{
    visit(a.Edge, b.Edge);
    visit(a.Fill, b.Fill);
    visit(a.FillColor, b.FillColor);
    visit(a.EdgeColor, b.EdgeColor);
    visit(a.HatchColor, b.HatchColor);
    visit(a.EdgeThick, b.EdgeThick);
    visit(a.FrontAngle, b.FrontAngle);
    visit(a.HatchDist, b.HatchDist);
    visit(a.HatchThick, b.HatchThick);
    visit(a.HatchLambda, b.HatchLambda);
    for (int i = 0; i < 3; ++i)
        visit(a.SpecularReflectivity[i], b.SpecularReflectivity[i]);
    for (int i = 0; i < 3; ++i)
        visit(a.EmissiveReflectivity[i], b.EmissiveReflectivity[i]);
    visit(a.Transparency, b.Transparency);
    visit(a.Shininess, b.Shininess);
}

// Every design field; the hatch vector only where both sides have one (the default design has none).
template <class A, class B, class Visit>
void PairDesignFields(A& a, B& b, Visit visit)
{
    visit(a.Style, b.Style);
    visit(a.HatchWhat, b.HatchWhat);
    visit(a.HatchPen, b.HatchPen);
    if constexpr (requires {
                      a.HatchVector;
                      b.HatchVector;
                  }) {
        for (int i = 0; i < 3; ++i)
            visit(a.HatchVector[i], b.HatchVector[i]);
    }
    PairCheckedFields(a, b, visit);
}

template <class To, class From>
void CopyDefaultDesign(To& to, const From& from)
{
    // Serves both directions, from the store and to it. Each value is converted to the type of the
    // receiving field, as the two sides may declare it differently.
    PairDesignFields(to, from, [](auto& x, const auto& y) { x = std::remove_reference_t<decltype(x)>(y); });
}

// Averages the three colour parts in whole numbers: pure red, 0x0000FF, gives 255 / 3 = 85 and so
// 0x555555. The value -1 comes out as white, 0xFFFFFF.
LONG Grey(LONG colour)
{
    const COLORREF c = COLORREF(colour);
    return LONG((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 * 0x010101);
}

}  // namespace

// CPolygon

CPolygon::CPolygon() : VertexCount(0), FaceCentre(-1)
{
    std::fill(std::begin(Vertices), std::end(Vertices), -1);
    std::fill(std::begin(Normal), std::end(Normal), -999.0f);
}

void CPolygon::Serialize(CArchive& ar)
{
    TransferField(ar, Vertices);
    TransferField(ar, Normal);
    // The corner count is not stored but found again as the number of slots before the first
    // negative one: 4, 7, 9, -1 gives 3, and eight used slots give 8.
    if (ar.IsLoading())
        VertexCount = LONG(std::find_if(std::begin(Vertices), std::end(Vertices), [](LONG v) { return v < 0; }) -
                           std::begin(Vertices));
}

// CPolyhedron

CPolyhedron::CPolyhedron()
    : CentralAtom(0), LigandCount(0), Style(0), Edge(0), Fill(0), FillColor(0), EdgeColor(0), HatchColor(0),
      EdgeThick(0), FrontAngle(0), HatchWhat(0), HatchPen(0), HatchDist(0), HatchVector{}, HatchThick(0),
      HatchLambda(0), SpecularReflectivity{}, EmissiveReflectivity{}, Transparency(0), Shininess(0)
{
    // The zeros above last only for members the default design does not have, such as the hatch
    // vector and the central atom.
    LoadDefaultDesign();
}

// The copy constructor relies on this too, so a member left out here would be lost in every copy,
// including those made when polyhedra are stored in an array.
CPolyhedron& CPolyhedron::operator=(const CPolyhedron& other)
{
    if (&other == this)
        return *this;
    CentralAtom = other.CentralAtom;
    LigandCount = other.LigandCount;
    Style = other.Style;
    Edge = other.Edge;
    Fill = other.Fill;
    FillColor = other.FillColor;
    EdgeColor = other.EdgeColor;
    HatchColor = other.HatchColor;
    EdgeThick = other.EdgeThick;
    FrontAngle = other.FrontAngle;
    HatchWhat = other.HatchWhat;
    HatchPen = other.HatchPen;
    HatchDist = other.HatchDist;
    std::copy(std::begin(other.HatchVector), std::end(other.HatchVector), HatchVector);
    HatchThick = other.HatchThick;
    HatchLambda = other.HatchLambda;
    std::copy(std::begin(other.SpecularReflectivity), std::end(other.SpecularReflectivity), SpecularReflectivity);
    std::copy(std::begin(other.EmissiveReflectivity), std::end(other.EmissiveReflectivity), EmissiveReflectivity);
    Transparency = other.Transparency;
    Shininess = other.Shininess;
    Faces.Copy(other.Faces);
    return *this;
}

void CPolyhedron::LoadDefaultDesign()
{
    CopyDefaultDesign(*this, theConf.Polyhedra);
}

void CPolyhedron::SaveAsDefaultDesign() const
{
    CopyDefaultDesign(theConf.Polyhedra, *this);
}

// A field once marked undefined stays so in later calls, since any difference only sets the same
// marker again. Several polyhedra can therefore be merged one after another into the same object.
void CPolyhedron::Intersect(const CPolyhedron& other)
{
    PairDesignFields(*this, other, [](auto& x, const auto& y) {
        if (x != y)
            x = Undefined(x);
    });
}

void CPolyhedron::ApplyDefined(const CPolyhedron& design, LONG fillColor)
{
    // The pass below may overwrite both members, so their own values are kept for the two special
    // cases after it.
    const SHORT ownStyle = Style;
    const LONG ownFill = FillColor;
    PairDesignFields(*this, design, [](auto& x, const auto& y) {
        if (y != Undefined(y))
            x = y;
    });
    // A style edited as a byte comes back as 255.
    if (design.Style == SHORT(UndefinedByte))
        Style = ownStyle;
    FillColor = fillColor != UndefinedColor ? fillColor : ownFill;
}

BOOL CPolyhedron::IsDesignDefined() const
{
    bool defined = true;
    // The polyhedron is paired with itself just to reuse the field list; the second value is
    // ignored.
    PairCheckedFields(*this, *this, [&](const auto& x, const auto&) { defined = defined && x != Undefined(x); });
    return defined;
}

void CPolyhedron::GetDrawStyle(PolyhedronDrawStyle& style) const
{
    style.Style = Style;
    style.Fill = Fill;
    style.Edge = Edge;
    style.HatchWhat = HatchWhat;
    // Rounds to whole hundredths: 0.254 gives 25.
    style.HatchDist = float(std::floor(HatchDist * 100.0 + 0.5));
    style.EdgeColor = COLORREF(EdgeColor);
    style.HatchColor = COLORREF(HatchColor);
    style.FillColor = COLORREF(FillColor);
    std::copy(std::begin(HatchVector), std::end(HatchVector), style.HatchVector);
    style.FrontAngle = FrontAngle;
}

int CPolyhedron::ApplyAutoFormat(int style)
{
    if (style < 3 || style > 5)
        return 0;
    // Missing edges and edges in the background colour become solid so that they show; dashed and
    // dotted ones keep their pattern.
    if (Edge == 0 || Edge == 2)
        Edge = 1;
    if (style == 3) {
        // An edge without a colour, or a black or white one, becomes black; other colours stay,
        // whereas styles 4 and 5 make every edge black.
        if (EdgeColor == -1 || EdgeColor == 0 || EdgeColor == 0xFFFFFF)
            EdgeColor = 0;
        return 1;
    }
    FillColor = style == 4 ? Grey(FillColor) : 0xFFFFFF;
    HatchColor = 0;
    EdgeColor = 0;
    return 1;
}

int CPolyhedron::FindFace(int atom1, int atom2, int atom3) const
{
    for (INT_PTR i = 0; i < Faces.GetSize(); ++i) {
        const CPolygon& face = Faces[i];
        if (face.VertexCount < 3)
            continue;
        const LONG* first = face.Vertices;
        // The limit of 8 keeps the search inside Vertices. The three atoms are looked up one by
        // one, so their order does not matter.
        const LONG* last = face.Vertices + std::min<LONG>(face.VertexCount, 8);
        if (std::find(first, last, atom1) != last && std::find(first, last, atom2) != last &&
            std::find(first, last, atom3) != last)
            return int(i);
    }
    return -1;
}

int CPolyhedron::GetVertexAtoms(int* buffer) const
{
    int count = 0;
    for (INT_PTR i = 0; i < Faces.GetSize(); ++i) {
        const CPolygon& face = Faces[i];
        for (int k = 0; k < std::min<LONG>(face.VertexCount, 8); ++k) {
            const int atom = face.Vertices[k];
            // Neighbouring faces share corners, so an atom already in the buffer is skipped: four
            // triangles of a tetrahedron have 12 corners but give 4 atoms.
            if (std::find(buffer, buffer + count, atom) == buffer + count)
                buffer[count++] = atom;
        }
    }
    return count;
}

// One sequence of transfers serves both directions, and its order is the stored layout: moving a
// field would make existing records unreadable.
void CPolyhedron::SerializeRecord(CArchive& ar, int bare)
{
    SHORT faceCount = SHORT(Faces.GetSize());
    if (!bare) {
        if (ar.IsStoring()) {
            // The length counts the version and fixed fields plus 44 bytes per face: four faces
            // give 92 + 4 * 44 = 268. A field added below must also be added to PolyhedronLength.
            ar << PolyhedronTag << LONG(PolyhedronLength + FaceSize * faceCount) << RecordVersion;
        } else {
            LONG version;
            ar >> version;
        }
    }
    TransferField(ar, CentralAtom);
    TransferField(ar, LigandCount);
    // On loading, the stored number replaces the one taken from Faces above and tells how many
    // faces follow the fixed fields.
    TransferField(ar, faceCount);
    TransferField(ar, Style);
    TransferField(ar, Fill);
    TransferField(ar, Edge);
    TransferField(ar, EdgeThick);
    TransferField(ar, HatchWhat);
    TransferField(ar, HatchPen);
    TransferField(ar, HatchDist);
    TransferField(ar, EdgeColor);
    TransferField(ar, HatchColor);
    TransferField(ar, FillColor);
    TransferField(ar, HatchVector);
    TransferField(ar, FrontAngle);
    TransferField(ar, HatchThick);
    TransferField(ar, HatchLambda);
    TransferField(ar, SpecularReflectivity);
    TransferField(ar, EmissiveReflectivity);
    TransferField(ar, Transparency);
    TransferField(ar, Shininess);
    // One filler byte, written as 0 and dropped on reading; it is the last of the 92 bytes counted
    // in PolyhedronLength.
    BYTE reserved = 0;
    TransferField(ar, reserved);
    if (ar.IsStoring()) {
        for (INT_PTR i = 0; i < Faces.GetSize(); ++i)
            Faces[i].Serialize(ar);
    } else {
        // A negative count is a damaged stream, as for every other record.
        if (faceCount < 0)
            AfxThrowArchiveException(CArchiveException::genericException);
        LoadArrayElements(ar, Faces, faceCount, [](CArchive& a, CPolygon& face) { face.Serialize(a); });
    }
}

// CPolyhedra

void CPolyhedra::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (INT_PTR i = 0; i < polyhedra.GetSize(); ++i)
            polyhedra[i].SerializeRecord(ar, 0);
        return;
    }
    CPolyhedron polyhedron;
    polyhedron.SerializeRecord(ar, 0);
    polyhedra.Add(polyhedron);
}

void CPolyhedra::SerializeRecords(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(polyhedra.GetSize());
        // The bodies carry no tag, length or version of their own, so the count written first is
        // all that tells the reader how many follow.
        for (INT_PTR i = 0; i < polyhedra.GetSize(); ++i)
            polyhedra[i].SerializeRecord(ar, 1);
        return;
    }
    const LONG count = ReadRecordCount(ar);
    RemoveAll();
    LoadArrayElements(ar, polyhedra, count,
                      [](CArchive& a, CPolyhedron& polyhedron) { polyhedron.SerializeRecord(a, 1); });
}

int CPolyhedra::FindByCentralAtom(int atom) const
{
    for (INT_PTR i = 0; i < polyhedra.GetSize(); ++i)
        if (polyhedra[i].CentralAtom == atom)
            return int(i);
    return -1;
}

// The table is indexed by old atom number and must cover every atom used here. With the table 0,
// -1, 1 a central atom 2 becomes 1, while a polyhedron with atom 1 at a corner is dropped.
// Survivors keep their order but may move up in the list, so positions found earlier by
// FindByCentralAtom no longer hold.
int CPolyhedra::RemapAtoms(const CArray<int>& newIndices)
{
    // The polyhedra are worked on in a copy, because the list itself is emptied and then refilled
    // with the survivors.
    CArray<CPolyhedron> old;
    old.SetSize(0, 16);
    old.Append(polyhedra);
    RemoveAll();
    int dropped = 0;
    for (INT_PTR i = 0; i < old.GetSize(); ++i) {
        CPolyhedron& polyhedron = old[i];
        polyhedron.CentralAtom = newIndices[polyhedron.CentralAtom];
        bool lost = polyhedron.CentralAtom < 0;
        for (INT_PTR f = 0; f < polyhedron.Faces.GetSize(); ++f) {
            CPolygon& face = polyhedron.Faces[f];
            // Only slots in use are mapped; the -1 of a free slot is no valid index into the
            // table.
            for (int k = 0; k < std::min<LONG>(face.VertexCount, 8); ++k) {
                face.Vertices[k] = newIndices[face.Vertices[k]];
                lost = lost || face.Vertices[k] < 0;
            }
        }
        if (lost)
            ++dropped;
        else
            polyhedra.Add(polyhedron);
    }
    return dropped;
}
