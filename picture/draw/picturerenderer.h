// CPictureRenderer: one structure picture drawn with OpenGL 1.x and GLU into whatever rendering
// context the caller has made current (a window's, or a memory bitmap's for buffering, printing
// and export), built for one drawing and destroyed after it. Lit spheres, ellipsoids, cylinders
// and polyhedron faces are drawn back to front in the display's model, with depth cueing as fog,
// stereo pairs in one buffer, and every text as a bitmap rendered by the drawing layer. Spheres
// and cylinders have the detail their size on the target needs (unitmeshes.h); when nothing
// translucent is drawn, the opaque spheres and bonds are gathered and drawn together after the
// pass (meshbatch.h), which the depth buffer makes the same picture, as impostors ray-cast in
// shaders where the context runs them (impostors.h).
#pragma once

#include "picture/pictureoptions.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/core/types.h"

#include <string>
#include <vector>

class CAtom;
class CBond;
class CMeshBatch;
class CDC;
class CDisplayData;
class CLabel;
class CPolyhedron;
class CStructure;
struct LegendRow;

class CPictureRenderer {
public:
    // pixelsPerCm: the target's pixels per centimetre, x and y. A width or height below 1 is
    // taken as 1. The viewport's lower edge lies at -viewportOffset.
    CPictureRenderer(CStructure* structure, CDC* targetDC, int width, int height, const float* pixelsPerCm,
                     int blackOnWhite, const PictureOptions* options, int viewportOffset);
    CPictureRenderer(const CPictureRenderer&) = delete;
    CPictureRenderer& operator=(const CPictureRenderer&) = delete;

    // The whole picture into the current context: 1 when it ran to the end, 0 after a user break
    // or for a model that draws nothing.
    int Draw();
    // kind 0 the single picture, 1 the left and 2 the right one of a stereo pair.
    int DrawScene(int kind);
    // -1 becomes the contrast colour: black on white, else white.
    COLORREF ResolveColor(COLORREF colour) const;

    // The models; each returns 0 once the drawing was broken off, else 1.
    int DrawBallAndStick();
    int DrawWires();
    int DrawSticks();
    // mode 0 the space-filling model, 1 superimposed transparent, 2 superimposed opaque.
    int DrawSpaceFilling(int mode);

    // Atoms. 1 when drawn, 0 when skipped or (ellipsoid) not available.
    int DrawAtomSphere(const CAtom& atom, int mode);
    int DrawAtomEllipsoid(const CAtom& atom);
    // matrix: the orientation, column-major and right-handed; semiAxes scaled by the ellipsoid
    // probability. 0 when the atom's site gives none.
    int GetEllipsoidMatrix(const CAtom& atom, float* matrix, float* semiAxes) const;
    // The radius bonds end in and are limited by (Å).
    float GetDrawRadius(const CAtom& atom) const;

    // Bonds of one atom in ball and stick, with their labels; returns how many it handled.
    int DrawAtomBonds(int atom);
    int DrawBond(const CBond& bond);
    int DrawAxes();
    int DrawCellEdges();

    // One polyhedron face by its face-centre index; 0 with fewer than 3 vertices.
    int DrawPolygon(int faceCentre);

    // Texts as bitmaps, the lower-left corner at point (scene or overlay coordinates).
    int DrawTextBitmap(const char* text, COLORREF colour, int height, const char* face, int fontFlags,
                       const float* point);
    // screen: for bond labels the two atoms' pixel positions (x1, y1, x2, y2), else null.
    int DrawLabelText(const CLabel& label, const float* point, const char* text, const LONG* screen);
    int DrawAtomLabel(int atom);
    int DrawBondLabel(int bond);
    int DrawUserTexts();
    // Rows drawn; 0 when there are none.
    int DrawAtomTypeLegend();
    int DrawColorLegend();
    int DrawCoordSystem();

    // The scene as a VRML 1.0 file at path: 0 when the file cannot be made (nothing written),
    // else the model writer's result (0 for a model that writes nothing). Texts take their font
    // family from the target context.
    int WriteVrmlScene(const char* path);
    // The models; each returns 1.
    int WriteVrmlWires(float radius);
    int WriteVrmlBallAndStick();
    int WriteVrmlSpaceFilling();
    void WriteVrmlAtom(const CAtom& atom);
    void WriteVrmlPolyhedron(const CPolyhedron& polyhedron);
    void WriteVrmlAxes();
    void WriteVrmlCellEdges();
    void WriteVrmlLabels();
    void WriteVrmlUserTexts();
    // name: the material's number, -1 for an unnamed one.
    void WriteVrmlMaterial(const float* emissive, const float* specular, COLORREF diffuse, float transparency,
                           float shininess, int name);
    void WriteVrmlCylinder(const float* matrix, float length, float radius);
    void WriteVrmlCone(const float* matrix, float length, float radius);
    // attributes: bit 0 bold, bit 1 italic.
    void WriteVrmlText(float size, const char* text, COLORREF colour, int centred, const char* face, int attributes,
                       const float* position);

    CStructure* structure;
    CDisplayData* display;
    int width;
    int height;
    int viewportOffset;
    float pixelsPerCmX;
    float pixelsPerCmY;
    float pixelsPerCm;
    float minDepth = 0;
    float maxDepth = 0;
    CDC* targetDC;
    int blackOnWhite;
    // The hide switches of the caller's options.
    PictureOptions options;
    int aborted = 0;
    // 1: the gathered spheres and bonds drawn as meshes also where the context runs the
    // impostors' shaders, the picture a context without them draws.
    int meshesOnly = 0;

private:
    // A piece of the scene file, printf-formatted.
    void Vrml(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Four rows of four "%9.5f" values, each row after its prefix, the values of a row kept apart
    // by at least one blank; then the closing text.
    void WriteVrmlMatrix(const float* m, const char* first, const char* next, const char* close);
    // The separator and matrix that begin a cylinder or cone part.
    void WriteVrmlPartStart(const float* matrix);
    std::string m_vrml;  // the scene file being written
    // The designs whose material the scene file has named.
    std::vector<bool> m_namedAtomDesigns;
    std::vector<bool> m_namedBondDesigns;

    // The eye's distance from the rotation centre (Å) in the scene's projection.
    float EyeDistance() const;
    bool IsCentral() const;
    // Multiplies the scene's central or parallel projection onto the projection matrix.
    void MultiplyProjection();
    // Steps the progress; a user break sets aborted.
    void StepProgress(int done, int total);
    // An atom's or point's position in the scene: view position less the rotation centre.
    void ScenePosition(const float* view, float* out) const;
    // The scene positions of a bond's two atoms.
    void BondEnds(const CBond& bond, float* p1, float* p2) const;
    // The effective interior colour of the atom, resolved.
    COLORREF AtomColour(const CAtom& atom) const;
    // A cylinder from p1 to p2 of one radius (or a line for radius 0) in the current colour.
    void DrawCylinder(const float* p1, const float* p2, float radius, int slices);
    // The target's pixels per Å at a scene position.
    float PixelsPerAngstromAt(const float* scene) const;
    // The slices for a round object of that radius (Å) at the scene position, at most resolution.
    int SlicesAt(const float* scene, float radius, int resolution) const;
    // The same for the atoms' (0) or the bonds' (2) resolution of the display, and whether the
    // object is faceted: a fixed resolution that gives it fewer slices than its size needs. An
    // automatic resolution leaves every object round, drawn by impostors at any size where the
    // context runs them, so that large spheres cost no more than small ones.
    int SlicesAt(const float* scene, float radius, int which, bool& faceted) const;
    // The unit sphere under the current matrix, of that many slices.
    void DrawUnitSphere(int slices);
    // A sphere of the radius about the centre (scene positions), its detail by its size on the
    // target up to resolution.
    void DrawSphere(const float* centre, float radius, int resolution);
    // An open tube along z from radius r0 at 0 to r1 at length, with slices sides.
    void DrawTube(float r0, float r1, float length, int slices);
    std::vector<float> m_tube;
    // The text drawn at (-left, -top) of its turned extent into a 1-bit bitmap whose lower-left
    // corner is put at point.
    void DrawTextImage(const char* markup, COLORREF colour, int height, const char* face, int fontFlags, int escapement,
                       const float* point);
    // Text extent in pixels on the target.
    CRect MeasureText(const char* markup, int height, const char* face, int fontFlags, int escapement) const;
    // The pixel position of a view position on the target, as the painter projects it.
    void ScreenPoint(const float* view, LONG* out) const;
    // Multiplies onto the model-view matrix a frame with its origin at p1 and its z axis towards
    // p2; false, nothing changed, when the two points coincide.
    static bool MultiplyLineFrame(const float* p1, const float* p2);
    // That frame as a matrix from it to the scene; false when the two points coincide.
    static bool LineFrame(const float* p1, const float* p2, float* matrix);
    // Whether the opaque spheres and bonds of the pass may be gathered and drawn together before
    // the rest: only when nothing translucent is drawn, which must see them behind it.
    bool MayGatherOpaque() const;
    // While a pass gathers, the opaque spheres and plain bonds go here instead of being drawn.
    CMeshBatch* m_batch = nullptr;
    // The bonds of the atom whose bonds are being drawn, its storage kept for the next atom.
    std::vector<int> m_atomBonds;
    // A legend's box from its content size (pixels), in overlay coordinates.
    RECT LegendBox(int contentWidth, int contentHeight) const;
    // Its frame, when the legend's thickness asks for one.
    void DrawLegendFrame(const RECT& box, COLORREF colour) const;
    // The box, its frame and the rows: spheres on the left, texts beside them in textColour.
    void DrawLegendRows(const std::vector<LegendRow>& rows, COLORREF textColour);
};
