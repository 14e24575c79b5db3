// CPicturePainter: one structure picture drawn with the drawing layer on any device context (the
// low-colour screen, the cached bitmap, printing, metafiles, bitmap export), built for one
// drawing and destroyed after it. It projects the structure's view positions onto the device,
// fits the picture to a window, and draws atoms, bonds, polyhedron faces, cell-edge pieces and
// labels back to front in the display's model, then the user texts and, on request, the
// overlays, leaving the screen boxes, lines and rectangles of all of them for picking. The
// previews build one without a structure only to draw a single atom shape or polygon.
#pragma once

#include "picture/draw/celledge.h"
#include "picture/pictureoptions.h"

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/gdi/dc.h"

#include <memory>
#include <set>
#include <vector>

class CAtom;
class CAtomDesign;
class CBond;
class CDisplayData;
class CLabel;
class CPolyhedron;
class CRgn;
struct PolyhedronDrawStyle;
class CLegend;
class CStructure;

// The string the picture writes beside an ellipsoid it cannot draw.
constexpr UINT IDS_PICTURE_ERROR = 111;

// Colours of an atom: fill, outline, pattern; widths: outline, pattern (device units).
enum AtomColour { AtomFill = 0, AtomOutline = 1, AtomPattern = 2 };

class CPicturePainter {
public:
    // scale: device units per centimetre of output, x and y.
    CPicturePainter(CStructure* structure, CDC* dc, const RECT& target, const float* scale, int whiteBackground,
                    const PictureOptions& options);
    ~CPicturePainter();
    CPicturePainter(const CPicturePainter&) = delete;
    CPicturePainter& operator=(const CPicturePainter&) = delete;

    // Changes the display's enlargement and shift so that the picture fills rect less the
    // margins (cm). 1 when fitted; -2 with too few visible atoms or a degenerate picture; -3
    // when nothing is left of rect inside the margins.
    int FitToWindow(const RECT& rect, const float* margins);
    // The whole structure; 1 when complete, 0 when broken off (or for a model that draws
    // nothing).
    int Draw();
    // One pass of the display's model.
    int DrawModel();

    // View position to device point; 0, point untouched, within 5 cm of the eye.
    int ProjectPoint(const float* view, POINT& out);
    COLORREF DepthCuedColor(float depth, COLORREF colour) const;
    // -1 becomes the contrast colour: white, black on a white background.
    COLORREF ResolveColor(COLORREF colour) const;
    // The atom's drawn radius along direction (Å); with a cut above 0.01 Å, the radius of the
    // circle in which a plane at that distance from the centre cuts it.
    float GetCutRadius(float cut, const CAtom& atom, const float* direction) const;

    // Atoms. halo: 1 for the pass that draws only the halo.
    int DrawAtom(int index, int halo);
    // 0 for style 0, else 1. Reads only the painter's background colour and mean scale.
    int DrawAtomShape(CDC* dc, const COLORREF* colours, const int* widths, int style, int outlineCode, int fillCode,
                      int x, int y, int rx, int ry);
    void DrawAtomHalo(int width, int x, int y, int rx, int ry);
    void DrawAtomHighlight(float radius, float spotRadius, COLORREF colour, int x, int y);
    // widths: outline, pattern, halo. halfSizes receives the half sizes of what was drawn.
    int DrawEllipsoid(int index, const CAtom& atom, const COLORREF* colours, const int* widths, int* halfSizes);
    void DrawErrorMark(const float* view);

    // Bonds. Each is drawn from its further-back atom.
    int DrawAtomBonds(int atom, int halo);
    // Places every bond DrawAtomBonds would draw from its atoms, without drawing, in the list's order.
    void PlaceBonds();
    int DrawBond(CBond& bond, int halo);
    int DrawStickBond(CBond& bond, int halo);

    // Polyhedron faces. DrawPolygon fills and edges one polygon by a polyhedron's style, the
    // style's first field being the fill switch; width -1 draws no edge. The preview of the
    // design sheet uses it too.
    int DrawPolygon(CDC* dc, const POINT* points, int count, const PolyhedronDrawStyle& style, int width);
    // The face of that face centre; the result of its fill polygon, 0 when nothing was drawn.
    int DrawPolyhedronFace(int faceCentre);

    // Cell edges cut into pieces, built at the start of a model pass; returns the number of
    // records. Drawing advances each record whose next piece belongs at the depth by one piece.
    int BuildCellEdgeSegments();
    void DrawCellEdgeSegments(float depth);
    // A band in the background colour narrowing from width1 at p1 to width2 at p2, without pen.
    void FillTaperedGap(int width1, int width2, POINT p1, POINT p2);

    // Labels and texts; each stores the rectangle it occupies on the device. A label is drawn
    // (TRUE) only when it has a text and its atoms can be projected.
    BOOL DrawAtomLabel(int atom);
    BOOL DrawBondLabel(int bond);
    // The number of user texts.
    int DrawUserTexts();

    // Overlays, each with its device rectangle moved by the offset when one is given: the grid
    // (not on a rendered picture), the coordinate system and the legend of the display.
    void DrawOverlays(const POINT* offset);
    // 0 when the grid step is below 6 device units.
    int DrawGrid();
    void DrawCoordSystem(const POINT* offset);
    void DrawLegend(const POINT* offset);
    void DrawColorDiffLegend(const POINT* offset);

    std::vector<CCellEdge> cellEdges;
    float depthMin = 0;
    float depthMax = 0;
    float pointScale;  // enlargement at the point projected last
    CStructure* structure;
    CDisplayData* display;
    CDC* dc;
    RECT target;
    int centre[2];
    float scale[2];
    float meanScale;
    float gridStepAngstrom;
    float gridStepCm;
    float stereoMatrix[16];
    COLORREF backgroundColour = RGB(0, 0, 0);
    int gridUnit;
    int gridOrigin;
    int cancelled = 0;
    int whiteBackground;
    int hideAtoms;
    int hideBonds;
    int hideCellEdges;
    int hidePolyhedra;
    int hideFrontFaces;
    int hideAtomLabels;
    int hideBondLabels;
    int hideUserTexts;
    int gridShown;
    int painting = 1;

private:
    // One symbol of a legend with its text; widths: outline, pattern.
    struct LegendEntry {
        CString text;
        float size = 0;  // cm
        COLORREF colours[3] = {};
        int widths[2] = {};
        int style = 1;
        int outline = 1;
        int fill = 1;
    };
    // An ellipsoid's figures as offsets from its atom, kept for the second use within a pass.
    struct Tessellation {
        int kind = 0;  // 0 outline, 1..3 with principal ellipses, 16 basic ellipses
        std::vector<float> outline;
        std::vector<float> rings;
        std::vector<float> octant;
        int hatchCount = 0;
    };

    // Passes of the models over the depth order.
    int DrawBallAndStick();
    int DrawWires();
    int DrawSpaceFilling();
    // Each atom's point and its two-coloured half bonds.
    void DrawWireAtom(int index);
    // Places a label's text at the anchor by its alignment (bond labels along the bond at angle
    // degrees), stores its rectangle and draws it depth-cued at depth.
    BOOL DrawLabel(CLabel& label, const CString& text, POINT anchor, double angle, float depth);
    // The bond's label, unless bond labels are hidden.
    void DrawBondLabelOf(const CBond& bond);
    // The atom's label, unless atom labels are hidden.
    void DrawAtomLabelOf(int atom);
    // What the cell edges are tested against, filed by place so that each edge meets only its
    // neighbourhood: the atom spheres by their view positions, the objects that may cover an
    // edge by their device boxes.
    struct CellEdgeSurroundings;
    void FileSpheres(CellEdgeSurroundings& around);
    void FileCoveringObjects(CellEdgeSurroundings& around);
    // The parts of a new cell edge inside atom spheres; direction runs from start to end.
    void RemoveStretchesInSpheres(CCellEdge& edge, const float* direction, const CellEdgeSurroundings& around);
    // Where the objects between its corners cover the edge on the device (painting off meanwhile).
    void FindBreakpoints(CCellEdge& edge, const CellEdgeSurroundings& around);
    bool FaceMeetsRegion(int faceCentre, const CRgn& region);
    // The cell edges whose depth span holds a depth, in their order, kept up while the depths
    // asked for grow (as the depth order draws them); any other depth starts it afresh.
    struct CellEdgeSweep {
        std::vector<int> byStart;  // edges by start depth
        std::vector<int> byEnd;  // edges by end depth
        size_t started = 0;
        size_t ended = 0;
        float depth = 0;
        bool valid = false;
        std::set<int> active;
    };
    CellEdgeSweep m_edgeSweep;
    const std::set<int>& CellEdgesAt(float depth);
    // The edge's next piece, when it belongs at the depth.
    void DrawCellEdgePiece(CCellEdge& edge, float depth);
    // The gaps near the corners when halos are drawn.
    void SetGaps(CCellEdge& edge);
    // The background band under the piece from..to of an edge with gaps.
    void DrawHaloBand(const CCellEdge& edge, float from, float to, int width);
    // Hatch lines across a face in its own plane; outline and normal in view coordinates.
    void DrawFaceHatching(const std::vector<float>& outline, bool arcs, const float* normal,
                          const PolyhedronDrawStyle& style, const CPolyhedron& polyhedron);
    // The box, placed in the target, its symbols and texts.
    void DrawLegendEntries(CLegend& legend, const std::vector<LegendEntry>& entries, const POINT* offset);
    // The cell-edge pieces that belong at the depth of that entry of the depth order.
    void DrawCellEdgesAt(DWORD entry);
    // Steps the progress; sets cancelled on a user break.
    void StepProgress(int entry, int count);

    const CAtomDesign* AtomDesignOf(const CAtom& atom) const;
    bool IsLigand(const CAtom& atom) const;
    bool IsEllipsoidAtom(const CAtom& atom, const CAtomDesign& design) const;
    // The atom's radius in the display model (Å); 0 for an atom without a design.
    float ModelRadius(const CAtom& atom) const;
    // A width in millimetres, emphasised by depth, in device units.
    int EmphasisedWidth(float millimetres, float depth) const;
    int HaloWidth() const;
    // The ellipsoid's orientation and probability-scaled semi-axes in view coordinates; false
    // when the atom's site gives none that can be drawn.
    bool EllipsoidOf(const CAtom& atom, float* orientation, float* semiAxes) const;
    // The pieces 1, 3, ..., 2n + 1 of the line between two view points cut into 2n + 1; p1 and
    // p2 stand in for an end too near the eye.
    void DrawLinePieces(const float* from, const float* to, int fragmentation, const POINT& p1, const POINT& p2);

    // The bonds of the atom being drawn, kept from one atom to the next.
    std::vector<CBond*> m_atomBonds;
    // One pass of ball and stick with halos.
    std::vector<int> m_haloMarks;
    std::vector<std::unique_ptr<Tessellation>> m_ellipsoidCache;
    bool m_cacheEllipsoids = false;
};

// Fills points[0..3]: tip, one barb, notch, other barb of an arrow head at end.
void BuildArrowHead(POINT* points, float fraction, float width, POINT start, POINT end);
void DrawAxisLetter(CDC* dc, POINT tip, POINT start, char letter, const char* face, int height, COLORREF colour);
// A mixed site as pie sectors from twelve o'clock, or as concentric rings; widths: outline,
// pattern. Returns 1.
int DrawMixedSiteAtom(CDC* dc, int count, const COLORREF* colours, const float* fractions, COLORREF outline, int rings,
                      const int* widths, int x, int y, int rx, int ry);
