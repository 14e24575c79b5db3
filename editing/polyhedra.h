// Coordination polyhedra: faces whose corners are created atoms around a central atom, each
// polyhedron with a design of its own. A structure keeps one CPolyhedra; its polyhedra travel as
// one record 308 each, and as bare bodies in undo snapshots.
#pragma once

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

// What the picture's painter and the design preview take to draw one polyhedron's faces. Edge and
// hatch thickness are not in it: the callers turn them into device widths themselves.
struct PolyhedronDrawStyle {
    SHORT Style;  // the painter puts its fill switch here before each polygon (nonzero: fill)
    BYTE Fill;  // brush code
    BYTE Edge;  // pen code
    BYTE HatchWhat;  // 0 none, 1 front faces, 2 back faces, 3 all faces
    float HatchDist;  // hundredths of an Å
    COLORREF EdgeColor;
    COLORREF HatchColor;
    COLORREF FillColor;
    float HatchVector[3];
    float FrontAngle;  // degrees
};

class CPolygon : public CObject {
    DECLARE_SERIAL(CPolygon)
public:
    CPolygon();
    CPolygon(const CPolygon&) = default;
    CPolygon& operator=(const CPolygon&) = default;

    // The 44 bytes of a face: corners, then normal. Loading counts the leading corners in use.
    void Serialize(CArchive& ar) override;

    LONG VertexCount;  // 0..8
    LONG FaceCentre;  // entry in the created atoms' face-centre list; -1 none; never stored
    LONG Vertices[8];  // created-atom indices in drawing order; -1 for a slot not in use
    float Normal[3];  // outward unit normal; -999 until set
};

class CPolyhedron : public CObject {
    DECLARE_SERIAL(CPolyhedron)
public:
    // Central atom 0, no ligands, no faces, hatch vector 0 and the store's default design.
    CPolyhedron();
    CPolyhedron(const CPolyhedron& other) : CObject(other) { *this = other; }
    CPolyhedron& operator=(const CPolyhedron& other);

    void LoadDefaultDesign();
    // Memory only: the store writes its section when the program ends.
    void SaveAsDefaultDesign() const;
    // Merging several designs for editing them at once: every design field that differs from the
    // other's becomes its undefined marker (Style -1, bytes 255, colours 0x80000000, floats -999).
    void Intersect(const CPolyhedron& other);
    // Takes every design field the design defines; the fill colour comes from fillColor instead,
    // unless that is 0x80000000.
    void ApplyDefined(const CPolyhedron& design, LONG fillColor);
    // Style, HatchWhat, HatchPen and HatchVector are not examined.
    BOOL IsDesignDefined() const;
    void GetDrawStyle(PolyhedronDrawStyle& style) const;
    // Styles 3 (black edges), 4 (grey scale) and 5 (black and white) return 1; others change
    // nothing and return 0.
    int ApplyAutoFormat(int style);
    // The first face of at least three corners that holds all three atoms; -1 when none does.
    int FindFace(int atom1, int atom2, int atom3) const;
    // The distinct corner atoms of all faces in order of first appearance; the buffer needs room
    // for eight entries per face. Returns their number.
    int GetVertexAtoms(int* buffer) const;
    // bare 0: record 308 (tag, length and version; on loading the caller has taken tag and
    // length). bare 1: the record's payload after the version word.
    void SerializeRecord(CArchive& ar, int bare);

    LONG CentralAtom;
    SHORT LigandCount;
    SHORT Style;  // 0 open faces, 1 front open, 2 closed faces
    BYTE Edge;  // 0 none, 1 solid, 2 background colour, 3 dashed, 4 dotted
    BYTE Fill;  // 0 transparent, 1 solid colour, 2 background colour, 3..8 hatch patterns
    LONG FillColor;  // 0x00BBGGRR; -1 no colour of its own
    LONG EdgeColor;
    LONG HatchColor;
    float EdgeThick;  // mm
    float FrontAngle;  // degrees, for style 1
    BYTE HatchWhat;  // 0 none, 1 front faces, 2 back faces, 3 all faces
    BYTE HatchPen;  // 1 solid, 3 dashed, 4 dotted
    float HatchDist;  // Å
    float HatchVector[3];
    float HatchThick;  // mm
    float HatchLambda;  // relative length of each hatch line
    float SpecularReflectivity[3];
    float EmissiveReflectivity[3];
    float Transparency;  // opacity of the faces, 1 fully opaque
    BYTE Shininess;
    CArray<CPolygon> Faces;
};

class CPolyhedra : public CObject {
    DECLARE_SERIAL(CPolyhedra)
public:
    CPolyhedra() { polyhedra.SetSize(0, 256); }

    // Storing: every polyhedron as its own record 308. Loading: one record 308, appended.
    void Serialize(CArchive& ar) override;
    // The undo-snapshot form: a count, then each polyhedron's bare body; loading replaces the list.
    void SerializeRecords(CArchive& ar);
    int FindByCentralAtom(int atom) const;
    void RemoveAll() { polyhedra.SetSize(0, 256); }
    // Renumbers central and corner atoms by the table of new indices (-1: atom removed); a
    // polyhedron that loses any of its atoms is dropped. Returns the number dropped.
    int RemapAtoms(const CArray<int>& newIndices);

    CArray<CPolyhedron> polyhedra;
};
