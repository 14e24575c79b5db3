// The renderer's scene-file form: the picture as a VRML 1.0 file, one separator per object, with
// a directional light and a perspective camera.
#include "model/base/programversiontext.h"
#include "picture/draw/picturerenderer.h"

#include "picture/draw/picturegeometry.h"

#include "model/base/matrix.h"
#include "model/formattedtext.h"
#include "model/structure.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/os/replacefile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Backslashes and double quotes escaped, as VRML strings need them.
std::string Quoted(const char* text)
{
    // The text must not be null. A backslash goes in front of each of the two characters, so a"b
    // becomes a\"b.
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out;
}

// Shifts of 0, 8 and 16 pick red, green and blue out of a COLORREF, scaled to the 0 to 1 that VRML
// uses.
double Channel(COLORREF colour, int shift)
{
    return double((colour >> shift) & 0xFF) / 255.0;
}

// Returns null for an index outside the list. A non-null result therefore also shows that
// designIndex is valid, which callers rely on when they index m_namedBondDesigns with it.
const CBondDesign* BondDesignOf(const CStructure& s, const CBond& bond)
{
    const CArray<CBondDesign>& designs = s.bondDesigns.bondDesigns;
    return bond.designIndex >= 0 && bond.designIndex < designs.GetSize() ? &designs[bond.designIndex] : nullptr;
}

float Distance(const float* a, const float* b)
{
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The matrix taking the y axis onto the line from p1 towards p2.
void LineMatrix(const float* p1, const float* p2, float* out)
{
    float look[16];
    // This matrix goes the other way, from the line to the y axis, hence the inversion. The result
    // puts the local origin at p1, so a part that begins at y = 0 begins at p1.
    MatLookAlongLine(p1, p2, look);
    MatInvert(look, out);
}

}  // namespace

// One printf-formatted piece of the scene file.
void CPictureRenderer::Vrml(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring call uses up the first argument list, so the writing call needs a copy of its
    // own.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        const std::size_t start = m_vrml.size();
        // One byte more than the text, for the terminator vsnprintf writes; the second resize cuts
        // it off again so that the pieces join without zero bytes between them.
        m_vrml.resize(start + std::size_t(length) + 1);
        std::vsnprintf(m_vrml.data() + start, std::size_t(length) + 1, format, again);
        m_vrml.resize(start + std::size_t(length));
    }
    va_end(again);
}

// Writes four rows of four numbers. The first string goes before the first row, the next string
// before the other rows and the close string after the last, so each caller chooses its own
// indentation.
void CPictureRenderer::WriteVrmlMatrix(const float* m, const char* first, const char* next, const char* close)
{
    for (int row = 0; row < 4; ++row) {
        Vrml("%s", row == 0 ? first : next);
        for (int i = 0; i < 4; ++i) {
            // The value's own text, before the field pads it.
            const int length = std::snprintf(nullptr, 0, "%.5f", double(m[4 * row + i]));
            // A short value such as 1.00000 is padded to nine characters and so has blanks in
            // front. One such as -12.34567 fills the field and would run into the number before it
            // without the extra blank.
            Vrml("%s%9.5f", length >= 9 ? " " : "", double(m[4 * row + i]));
        }
    }
    Vrml("%s", close);
}

// A name of 0 or more defines the material as Material_M with that number, so later objects can
// refer to it with USE; -1 writes it without a name. Transparency and shininess are expected in
// VRML's range of 0 to 1.
void CPictureRenderer::WriteVrmlMaterial(const float* emissive, const float* specular, COLORREF diffuse,
                                         float transparency, float shininess, int name)
{
    if (name >= 0)
        Vrml("\tDEF Material_M%d Material {\n", name);
    else
        Vrml("\tMaterial {\n");
    Vrml("\t\temissiveColor\t%5.3f %5.3f %5.3f\n", double(emissive[0]), double(emissive[1]), double(emissive[2]));
    Vrml("\t\tspecularColor\t%5.3f %5.3f %5.3f\n", double(specular[0]), double(specular[1]), double(specular[2]));
    Vrml("\t\tambientColor\t%5.3f %5.3f %5.3f\n", double(display->ambientLight[0]), double(display->ambientLight[1]),
         double(display->ambientLight[2]));
    Vrml("\t\tdiffuseColor\t%5.3f %5.3f %5.3f\n", Channel(diffuse, 0), Channel(diffuse, 8), Channel(diffuse, 16));
    Vrml("\t\ttransparency\t%5.3f\n", double(transparency));
    Vrml("\t\tshininess\t%5.3f\n\t}\n", double(shininess));
}

int CPictureRenderer::WriteVrmlScene(const char* path)
{
    // The scene is made whole in memory and then replaces the file, so that a failed write leaves
    // the old file as it was.
    m_vrml.clear();
    // WriteVrmlSpaceFilling walks the depth order, so it has to be current before the model is
    // written.
    structure->atoms.SortByDepth();
    // The flags belong to one file. They start as false, so that the first object with a design
    // writes the definition and later ones refer to it.
    m_namedAtomDesigns.assign(size_t(structure->atomDesigns.atomDesigns.GetSize()), false);
    m_namedBondDesigns.assign(size_t(structure->bondDesigns.bondDesigns.GetSize()), false);
    Vrml("#VRML V1.0 ascii\n");
    Vrml("# Created by %s\n", PelorinVersionText);
    // Falls back from the structure's title to the bibliographic one and then to a fixed text. The
    // cut to 60 characters comes before the quoting, so it cannot split an escape pair.
    CString title = !structure->title.IsEmpty()          ? structure->title.Left(60)
                    : !structure->biblio.title.IsEmpty() ? structure->biblio.title.Left(60)
                                                         : CString("<No title given>");
    Vrml("DEF Title Info {\nstring \"%s\"\n}\n", Quoted(title).c_str());
    Vrml("DEF BackgroundColor Info {\n");
    if (blackOnWhite) {
        Vrml("string \"1.0 1.0 1.0\"\n}\n");
    } else {
        const COLORREF b = display->backgroundColour;
        Vrml("string \"%4.2f %4.2f %4.2f\"\n}\n", Channel(b, 0), Channel(b, 8), Channel(b, 16));
    }
    const float* s = display->specularLight;
    const float* l = display->lightVector;
    Vrml("DirectionalLight {\n");
    Vrml("\ton\t%s\n", display->lighting ? "TRUE" : "FALSE");
    Vrml("\tintensity\t1.0\n");
    Vrml("\tcolor\t%4.2f %4.2f %4.2f\n", double(s[0]), double(s[1]), double(s[2]));
    // The light shines along the negated light vector, as in the rendered picture.
    Vrml("\tdirection\t%4.2f %4.2f %4.2f\n}\n", double(-l[0]), double(-l[1]), double(-l[2]));
    // VRML gets a perspective camera in both cases. For a parallel projection it stands so far
    // away that the lines of sight are nearly parallel.
    const double distance =
        display->centralProjection ? double(display->cameraDistance) / double(display->enlargement) : 10000.0;
    // The picture's height in scene units: 600 pixels at 40 pixels per cm and enlargement 1.5 are
    // 10 units.
    const double h = height / (double(display->enlargement) * pixelsPerCmY);
    Vrml("\nPerspectiveCamera {\n");
    Vrml("\tposition\t0.000 0.000 %5.3f\n", distance);
    Vrml("\tfocalDistance\t%5.3f\n", distance);
    // The full opening angle in radians that just takes in that height at the camera's distance:
    // 10 units from 20 away give 2 * atan(0.25), or 0.4900.
    Vrml("\theightAngle\t%6.4f\n}\n", 2 * std::atan(h * 0.5 / distance));

    int result = 0;
    // An unlisted model leaves the result at 0, while axes, cell edges and texts are still
    // written.
    switch (display->model) {
    case 1:
        result = WriteVrmlWires(display->sticks ? display->stickRadius : 0.01f);
        break;
    case 2:
        result = WriteVrmlBallAndStick();
        break;
    case 3:
        result = WriteVrmlSpaceFilling();
        break;
    default:
        break;
    }
    if (display->axesShown)
        WriteVrmlAxes();
    if (!options.hideCellEdges)
        WriteVrmlCellEdges();
    // One call serves both kinds of label; the method checks each option again in its own loop.
    if (!options.hideAtomLabels || !options.hideBondLabels)
        WriteVrmlLabels();
    if (!options.hideUserTexts)
        WriteVrmlUserTexts();
    // If the replacement fails the method returns 0, whatever the model's writer reported.
    const BOOL written = ReplaceFileContent(path, m_vrml.data(), m_vrml.size());
    m_vrml.clear();
    return written ? result : 0;
}

// Writes one atom as a separator with material, position and a sphere or ellipsoid. An atom
// without a design writes nothing. The callers have already sorted out hidden atoms.
void CPictureRenderer::WriteVrmlAtom(const CAtom& atom)
{
    const CAtomDesign* design = AtomDesignOf(*structure, atom);
    if (!design)
        return;
    // The design pointer points into the design list, so its distance from the start is the index
    // used for the material's name.
    const int index = int(design - structure->atomDesigns.atomDesigns.GetData());
    float radius = design->spaceFillingRadius;
    // Model 2 draws scaled balls, with a further factor for atoms at a polyhedron's corners;
    // otherwise the space-filling radius is used.
    if (display->model == 2) {
        radius = design->ballRadius * display->radiusFactor;
        if (atom.flags & AtomFaceVertex)
            radius *= display->ligandFactor;
    }
    float centre[3];
    ScenePosition(atom.viewPosition, centre);
    Vrml("\nSeparator {\n");
    // USE is valid only after a DEF earlier in the file, so the flag is set right after the
    // material has been written.
    if (m_namedAtomDesigns[size_t(index)]) {
        Vrml("\tUSE Material_M%d\n", index);
    } else {
        WriteVrmlMaterial(design->emissive, design->specular, AtomColour(atom), 1 - design->opacity,
                          design->shininess / 128.0f, index);
        m_namedAtomDesigns[size_t(index)] = true;
    }
    Vrml("\tTranslation { translation %6.4f %6.4f %6.4f }\n", double(centre[0]), double(centre[1]), double(centre[2]));
    float matrix[16], semiAxes[3];
    // The ellipsoid is a unit sphere, stretched by its semi-axes and then turned by the matrix. If
    // GetEllipsoidMatrix fails, the atom falls back to a plain sphere.
    if ((atom.flags & AtomHasEllipsoid) && display->ellipsoidsShown && GetEllipsoidMatrix(atom, matrix, semiAxes)) {
        Vrml("\tMatrixTransform {");
        WriteVrmlMatrix(matrix, "\n\t\t\tmatrix\t", "\n\t\t\t\t", "\n\t\t}\n");
        Vrml("\tScale { scaleFactor %5.3f %5.3f %5.3f }\n", double(semiAxes[0]), double(semiAxes[1]),
             double(semiAxes[2]));
        Vrml("\tSphere { }\n");
    } else {
        Vrml("\tSphere { radius %5.3f }\n", double(radius));
    }
    Vrml("}\n");
}

// Draws each ordinary bond as two half cylinders and then puts a small sphere on each visible
// atom. The same radius is used for both, so the spheres close the joints between the wires.
int CPictureRenderer::WriteVrmlWires(float radius)
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const CArray<CBond>& bonds = structure->bonds.bonds;
    for (INT_PTR b = FirstRealBond; b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        if (bond.IsHidden() || bond.kind != BondKindOrdinary)
            continue;
        const CBondDesign* design = BondDesignOf(*structure, bond);
        if (!design)
            continue;
        float p1[3], p2[3];
        BondEnds(bond, p1, p2);
        // The bond is split here so that each half can take the colour of its own atom.
        const float middle[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
        const float h = Distance(p1, middle);
        for (int half = 0; half < 2; ++half) {
            const float* end = half == 0 ? p1 : p2;
            const CAtom& atom = atoms[half == 0 ? bond.atom1 : bond.atom2];
            float matrix[16];
            // Both halves run from their atom towards the middle, which lets the same translation
            // and height serve either one.
            LineMatrix(end, middle, matrix);
            Vrml("\nSeparator {\n");
            // The name is -1 because the colour comes from the atom, so one material per bond
            // design would not do.
            WriteVrmlMaterial(design->emissive, design->specular, AtomColour(atom), 1 - design->opacity,
                              design->shininess / 128.0f, -1);
            Vrml("\tMatrixTransform {");
            if (half == 0)
                WriteVrmlMatrix(matrix, "\n\t\t\tmatrix\t", "\n\t\t\t\t", "\n\t\t}\n");
            else
                WriteVrmlMatrix(matrix, "\n\t\tmatrix\t", "\n\t\t\t", "\n\t}\n");
            Vrml("\tTranslation {\n");
            // A VRML cylinder is centred on its origin; moving it up by half its height makes it
            // start at the atom. A bond of length 1.5 has h = 0.75 and is moved by 0.375.
            Vrml("\t\ttranslation\t0.0000 %6.4f 0.0000\n", double(h / 2));
            Vrml("\t}\n");
            Vrml("\tCylinder {\n");
            // The ends are left open, as they lie at the joint spheres or against the other half.
            Vrml("\t\tparts\tSIDES\n");
            Vrml("\t\tradius\t%6.4f\n", double(radius));
            Vrml("\t\theight\t%6.4f\n\t}\n", double(h));
            Vrml("}\n");
        }
    }
    // Cleared only once a sphere has been written, so skipped atoms cannot leave a USE without its
    // DEF.
    bool first = true;
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i) {
        const CAtom& atom = atoms[i];
        const CAtomDesign* design = AtomDesignOf(*structure, atom);
        if (atom.IsHidden() || atom.code.parmIndex < 0 || !design)
            continue;
        float centre[3];
        ScenePosition(atom.viewPosition, centre);
        Vrml("\nSeparator {\n");
        WriteVrmlMaterial(design->emissive, design->specular, AtomColour(atom), 1 - design->opacity,
                          design->shininess / 128.0f, -1);
        Vrml("\tTranslation {\n");
        Vrml("\t\ttranslation\t%6.4f %6.4f %6.4f\n}\n", double(centre[0]), double(centre[1]), double(centre[2]));
        Vrml("\tScale {\n");
        // The shared sphere has VRML's default radius of 1, so scaling by the wire radius gives it
        // the right size.
        Vrml("\t\tscaleFactor\t%5.3f %5.3f %5.3f\n\t}\n", double(radius), double(radius), double(radius));
        Vrml(first ? "\tDEF Atom Sphere { }\n" : "\tUSE Atom\n");
        first = false;
        Vrml("}\n");
    }
    return 1;
}

// Writes atoms, then bonds, then polyhedra. Atoms have to come before bonds, because both kinds of
// design use names of the form Material_M with a number, and a USE takes the latest DEF of that
// name.
int CPictureRenderer::WriteVrmlBallAndStick()
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i) {
        const CAtom& atom = atoms[i];
        const CAtomDesign* design = AtomDesignOf(*structure, atom);
        // Style 0 means the design is not drawn; the same test is applied to bonds below.
        if (atom.code.parmIndex >= 0 && !atom.IsHidden() && design && design->style != 0)
            WriteVrmlAtom(atom);
    }
    const CArray<CBond>& bonds = structure->bonds.bonds;
    for (INT_PTR b = 0; b < bonds.GetSize() && !options.hideBonds; ++b) {
        const CBond& bond = bonds[b];
        const CBondDesign* design = BondDesignOf(*structure, bond);
        // Axes and cell edges are in the same list but have their own writers. A bond is also
        // dropped if either of its atoms is hidden, so none ends in empty space.
        if (bond.IsHidden() || bond.kind == BondKindAxis || bond.kind == BondKindCellEdge || !design ||
            design->style == 0 || atoms[bond.atom1].IsHidden() || atoms[bond.atom2].IsHidden())
            continue;
        const int index = bond.designIndex;
        float p1[3], p2[3], matrix[16];
        BondEnds(bond, p1, p2);
        LineMatrix(p1, p2, matrix);
        Vrml("\nSeparator {\n");
        if (m_namedBondDesigns[size_t(index)]) {
            Vrml("\tUSE Material_M%d\n", index);
        } else {
            WriteVrmlMaterial(design->emissive, design->specular, ResolveColor(COLORREF(design->interiorColour)),
                              1 - design->opacity, design->shininess / 180.0f, index);
            m_namedBondDesigns[size_t(index)] = true;
        }
        Vrml("\tMatrixTransform {");
        WriteVrmlMatrix(matrix, "\n\t\tmatrix\t", "\n\t\t\t", "\n\t}\n");
        // Splits the bond into an odd number of equal pieces, of which every second one is drawn,
        // so it begins and ends with a dash. Fragmentation 2 gives five pieces and three dashes; 0
        // gives one unbroken cylinder.
        const int pieces = 2 * design->fragmentation + 1;
        const float l = Distance(p1, p2) / float(pieces);
        for (int j = 0; j <= 2 * design->fragmentation; j += 2) {
            Vrml("\n\tSeparator {\n");
            Vrml("\t\tTranslation {\n");
            // The middle of piece j. For a bond of length 1.5 in five pieces l is 0.3, and the
            // dashes are centred at 0.15, 0.75 and 1.35.
            Vrml("\t\t\ttranslation\t0.0000 %6.4f 0.0000\n", double((float(j) + 0.5f) * l));
            Vrml("\t\t}\n");
            Vrml("\t\tCylinder {\n");
            Vrml("\t\t\tparts\tALL\n");
            Vrml("\t\t\tradius\t%6.4f\n", double(design->radius));
            Vrml("\t\t\theight\t%6.4f\n\t\t}\n\t}\n", double(l));
        }
        Vrml("}\n");
    }
    if (!options.hidePolyhedra)
        for (INT_PTR p = 0; p < structure->polyhedra.polyhedra.GetSize(); ++p)
            WriteVrmlPolyhedron(structure->polyhedra.polyhedra[p]);
    return 1;
}

// Takes the atoms in the depth order that WriteVrmlScene has just sorted.
int CPictureRenderer::WriteVrmlSpaceFilling()
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    for (const DWORD entry : structure->atoms.depthOrder) {
        // The order also holds the centres of polyhedron faces, marked by a flag bit. Such an
        // entry is not a plain atom index and must be skipped before the lookup.
        if (entry & DepthOrderFaceCentre)
            continue;
        const CAtom& atom = atoms[INT_PTR(entry)];
        const CAtomDesign* design = AtomDesignOf(*structure, atom);
        if (!atom.IsHidden() && atom.code.parmIndex >= 0 && design && design->style != 0)
            WriteVrmlAtom(atom);
    }
    return 1;
}

// Writes the faces as one indexed face set over a shared list of corners, then the edges, if they
// are thick enough, as cylinders in a second separator.
void CPictureRenderer::WriteVrmlPolyhedron(const CPolyhedron& polyhedron)
{
    // Room for eight corners per face, and for one face at least so that the buffer is never
    // empty. It is cut to the real number after the call.
    std::vector<int> vertices(size_t(8 * std::max<INT_PTR>(polyhedron.Faces.GetSize(), 1)));
    const int count = polyhedron.GetVertexAtoms(vertices.data());
    vertices.resize(size_t(count));
    // Translates an atom index into its place in the corner list. Each face corner should be in
    // that list, because the -1 for a missing one is also what ends a face in coordIndex.
    const auto positionOf = [&](LONG atom) {
        for (int i = 0; i < count; ++i)
            if (vertices[size_t(i)] == atom)
                return i;
        return -1;
    };
    const COLORREF fill = ResolveColor(COLORREF(polyhedron.FillColor));
    Vrml("\nSeparator {\n");
    Vrml("\tNormalBinding { value PER_VERTEX_INDEXED }\n");
    Vrml("\tMaterialBinding { value OVERALL }\n");
    Vrml("\tShapeHints {\n");
    Vrml("\t\tvertexOrdering COUNTERCLOCKWISE\n");
    Vrml("\t\tshapeType SOLID\n");
    Vrml("\t\tfaceType CONVEX\n\t}\n");
    // The polyhedron's Transparency is 1 for an opaque body, the opposite of VRML's, hence the
    // subtraction.
    WriteVrmlMaterial(polyhedron.EmissiveReflectivity, polyhedron.SpecularReflectivity, fill,
                      1 - polyhedron.Transparency, polyhedron.Shininess / 128.0f, -1);
    Vrml("\tCoordinate3 {\n");
    Vrml("\t\tpoint\t[\n");
    // The points must go out in the order of the list, since the face indices below are places in
    // it.
    for (const int v : vertices) {
        float p[3];
        ScenePosition(structure->atoms.atoms[v].viewPosition, p);
        Vrml("\t\t\t%5.3f %5.3f %5.3f,\n", double(p[0]), double(p[1]), double(p[2]));
    }
    Vrml("\t\t]\n");
    Vrml("\t}\n");
    Vrml("\tIndexedFaceSet {\n");
    Vrml("\t\tcoordIndex\t[\n");
    // A triangle over the first three points is written as 0, 1, 2, -1.
    for (INT_PTR f = 0; f < polyhedron.Faces.GetSize(); ++f) {
        const CPolygon& face = polyhedron.Faces[f];
        Vrml("\t\t\t");
        for (int k = 0; k < face.VertexCount; ++k)
            Vrml("%d, ", positionOf(face.Vertices[k]));
        Vrml("-1,\n");
    }
    Vrml("\t\t]\n\t}\n");
    Vrml("}\n");
    if (polyhedron.EdgeThick <= 0.001f)
        return;
    Vrml("\nSeparator {\n");
    // The edges get their own colour and a transparency of 0, so they stay solid on a translucent
    // body.
    WriteVrmlMaterial(polyhedron.EmissiveReflectivity, polyhedron.SpecularReflectivity,
                      ResolveColor(COLORREF(polyhedron.EdgeColor)), 0, polyhedron.Shininess / 180.0f, -1);
    // The same formula as for the edges in DrawPolygon: thickness 2 at enlargement 0.5 gives a
    // radius of 0.2.
    const float radius = polyhedron.EdgeThick / display->enlargement * 0.1f * 0.5f;
    for (INT_PTR f = 0; f < polyhedron.Faces.GetSize(); ++f) {
        const CPolygon& face = polyhedron.Faces[f];
        // The modulo joins the last corner to the first. Edges are taken face by face, so one
        // shared by two faces is written for each of them.
        for (int k = 0; k < face.VertexCount; ++k) {
            float p1[3], p2[3], matrix[16];
            ScenePosition(structure->atoms.atoms[face.Vertices[k]].viewPosition, p1);
            ScenePosition(structure->atoms.atoms[face.Vertices[(k + 1) % face.VertexCount]].viewPosition, p2);
            LineMatrix(p1, p2, matrix);
            const float length = Distance(p1, p2);
            Vrml("\n\tSeparator {\n");
            Vrml("\t\tMatrixTransform {");
            WriteVrmlMatrix(matrix, "\n\t\t\tmatrix\t", "\n\t\t\t\t", "\n\t\t}\n");
            Vrml("\t\tTransform {\n");
            Vrml("\t\t\ttranslation\t0.0000 %6.4f 0.0000\n", double(length / 2));
            Vrml("\t\t}\n");
            Vrml("\t\tCylinder {\n");
            Vrml("\t\t\tparts\tALL\n");
            Vrml("\t\t\tradius\t%6.4f\n", double(radius));
            Vrml("\t\t\theight\t%6.4f\n\t\t}\n\t}\n", double(length));
        }
    }
    Vrml("}\n");
}

// Opens a separator and places the part by the matrix, but leaves the separator open. The caller
// writes the shape and the closing brace.
void CPictureRenderer::WriteVrmlPartStart(const float* matrix)
{
    Vrml("\n\tSeparator {\n");
    Vrml("\t\tMatrixTransform {");
    WriteVrmlMatrix(matrix, "\n\t\t\t\tmatrix\t", "\n\t\t\t\t\t", "\n\t\t\t}\n");
}

// Writes an open cylinder that starts at the matrix's origin and runs along its y axis. It has no
// material of its own and takes the one in force in the enclosing separator.
void CPictureRenderer::WriteVrmlCylinder(const float* matrix, float length, float radius)
{
    WriteVrmlPartStart(matrix);
    Vrml("\t\tTranslation { translation 0.0000 %6.4f 0.0000 }\n", double(length / 2));
    Vrml("\t\tCylinder {\n");
    Vrml("\t\t\tparts\tSIDES\n");
    Vrml("\t\t\tradius\t%6.4f\n", double(radius));
    Vrml("\t\t\theight\t%6.4f\n\t\t}\n", double(length));
    Vrml("\t}\n");
}

// Writes a cone with its tip at the matrix's origin and its base at the given length along the y
// axis. As with the cylinder, the material comes from the enclosing separator.
void CPictureRenderer::WriteVrmlCone(const float* matrix, float length, float radius)
{
    WriteVrmlPartStart(matrix);
    Vrml("\t\tTranslation {\n");
    Vrml("\t\t\ttranslation\t0.0000 %6.4f 0.0000\n", double(length / 2));
    Vrml("\t\t}\n");
    Vrml("\t\tRotation {\n");
    // A VRML cone points up its y axis. Half a turn about z makes it point down, and the
    // translation then brings the tip to the origin.
    Vrml("\t\t\trotation\t0 0 1 %6.4f\n", 3.14159265358979);
    Vrml("\t\t}\n");
    Vrml("\t\tCone {\n");
    Vrml("\t\t\tparts\tALL\n");
    Vrml("\t\t\tbottomRadius\t%6.4f\n", double(radius));
    Vrml("\t\t\theight\t%6.4f\n\t\t}\n", double(length));
    Vrml("\t}\n");
}

// Writes a text in a separator of its own, with its own material, so the enclosing material does
// not colour it. The size is in scene units.
void CPictureRenderer::WriteVrmlText(float size, const char* text, COLORREF colour, int centred, const char* face,
                                     int attributes, const float* position)
{
    // The font is built just to learn its family. Its height has no effect on the file, where the
    // size comes from the Scale node.
    LOGFONTA font{};
    font.lfHeight = 12;
    font.lfWeight = (attributes & 1) ? 700 : 400;
    font.lfItalic = BYTE((attributes & 2) != 0);
    // Cuts a long face name to the field's size and still ends it with a zero.
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
    CFont built;
    built.CreateFontIndirect(&font);
    // Without a target device context the family stays 0 and the text comes out as SERIF.
    BYTE family = 0;
    if (targetDC) {
        CFont* old = targetDC->SelectObject(&built);
        TEXTMETRICA metrics;
        targetDC->GetTextMetrics(&metrics);
        // The upper four bits hold the family, the lower ones the pitch, which would spoil the
        // comparisons below.
        family = metrics.tmPitchAndFamily & 0xF0;
        targetDC->SelectObject(old);
    }
    const char* familyName = family == FF_SWISS ? "SANS" : family == FF_MODERN ? "TYPEWRITER" : "SERIF";
    // One style is written, so a font that is both bold and italic comes out as ITALIC.
    const char* style = (attributes & 2) ? "ITALIC" : (attributes & 1) ? "BOLD" : "NONE";
    Vrml("\nSeparator {\n");
    Vrml("\tMaterial {\n");
    Vrml("\t\tdiffuseColor\t%6.4f %6.4f %6.4f\n", Channel(colour, 0), Channel(colour, 8), Channel(colour, 16));
    Vrml("\t}\n");
    Vrml("\tTranslation {\n");
    Vrml("\t\ttranslation\t%6.4f %6.4f %6.4f\n", double(position[0]), double(position[1]), double(position[2]));
    Vrml("\t}\n");
    Vrml("\tFontStyle {\n");
    Vrml("\t\tsize\t1\n");
    Vrml("\t\tfamily\t%s\n", familyName);
    Vrml("\t\tstyle\t%s\n", style);
    Vrml("\t}\n");
    Vrml("\tScale {\n");
    Vrml("\t\tscaleFactor\t%6.4f %6.4f %6.4f\n", double(size), double(size), double(size));
    Vrml("\t}\n");
    Vrml("\tAsciiText {\n");
    Vrml("\t\tstring\t\"%s\"\n", Quoted(text).c_str());
    Vrml("\t\tspacing\t%d\n", 1);
    Vrml("\t\tjustification\t%s\n", centred ? "CENTER" : "LEFT");
    Vrml("\t\twidth\t0\n");
    Vrml("\t}\n");
    Vrml("}\n");
}

// Writes the axes, which take the first FirstRealBond places in the bond list, each with a shaft,
// an arrowhead and a letter. The position in the list gives the letter, so 0, 1 and 2 become a, b
// and c.
void CPictureRenderer::WriteVrmlAxes()
{
    const CArray<CBond>& bonds = structure->bonds.bonds;
    for (int b = 0; b < FirstRealBond && b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        const CBondDesign* design = BondDesignOf(*structure, bond);
        if (bond.IsHidden() || !design || design->style == 0)
            continue;
        float p1[3], p2[3], along[16], back[16];
        BondEnds(bond, p1, p2);
        LineMatrix(p1, p2, along);
        // The cone has its tip at its matrix's origin, so it needs a frame that starts at p2 and
        // looks back to p1; the tip then lies on the axis end.
        LineMatrix(p2, p1, back);
        Vrml("\nSeparator {\n");
        WriteVrmlMaterial(design->emissive, design->specular, ResolveColor(COLORREF(design->interiorColour)),
                          1 - design->opacity, design->shininess / 128.0f, -1);
        WriteVrmlCylinder(along, Distance(p1, p2), 0.01f);
        WriteVrmlCone(back, 1.2f, 0.3f);
        const char letter[2] = {char('a' + b), 0};
        WriteVrmlText(0.5f, letter, ResolveColor(COLORREF(design->interiorColour)), 1, "Arial", 0, p2);
        Vrml("}\n");
    }
}

// Cell edges are picked out of the whole bond list by their kind and written as plain cylinders.
void CPictureRenderer::WriteVrmlCellEdges()
{
    const CArray<CBond>& bonds = structure->bonds.bonds;
    for (INT_PTR b = 0; b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        const CBondDesign* design = BondDesignOf(*structure, bond);
        if (bond.IsHidden() || bond.kind != BondKindCellEdge || !design || design->style == 0)
            continue;
        const int index = bond.designIndex;
        Vrml("\nSeparator {\n");
        // The flags are shared with WriteVrmlBallAndStick, so an edge can refer to a material
        // defined there for a bond of the same design.
        if (m_namedBondDesigns[size_t(index)]) {
            Vrml("\tUSE Material_M%d\n", index);
        } else {
            WriteVrmlMaterial(design->emissive, design->specular, ResolveColor(COLORREF(design->interiorColour)),
                              1 - design->opacity, design->shininess / 128.0f, index);
            m_namedBondDesigns[size_t(index)] = true;
        }
        float p1[3], p2[3], matrix[16];
        BondEnds(bond, p1, p2);
        LineMatrix(p1, p2, matrix);
        // The lower limit keeps thin edges visible: a thickness of 1 gives 0.05 at enlargement 1,
        // but at enlargement 10 it would give 0.005 and is raised to 0.01.
        WriteVrmlCylinder(matrix, Distance(p1, p2),
                          std::max(design->edgeThickness / display->enlargement * 0.1f * 0.5f, 0.01f));
        Vrml("}\n");
    }
}

// Writes atom labels and then bond labels, each loop ending at once if its option hides them.
// Texts are made as for the rendered picture.
void CPictureRenderer::WriteVrmlLabels()
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    // Shared by both loops. The offset is added in view coordinates, before the conversion to the
    // scene, as in DrawLabelText. Labels are centred here whatever their alignment.
    const auto write = [this](const CLabel& label, const float* view, const CString& text) {
        const float point[3] = {view[0] + label.offset[0], view[1] + label.offset[1], view[2] + label.offset[2]};
        float position[3];
        ScenePosition(point, position);
        WriteVrmlText(label.size, text, ResolveColor(COLORREF(label.colour)), 1, label.fontName,
                      int(label.fontAttributes), position);
    };
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize() && !options.hideAtomLabels; ++i) {
        const CAtom& atom = atoms[i];
        // The index tests guard the lookups in labels and sites that follow.
        if (atom.IsHidden() || atom.labelIndex < 0 || atom.code.parmIndex < 0)
            continue;
        const CLabel& label = structure->atomLabels.labels[atom.labelIndex];
        CString text;
        if (label.GetAtomText(text, int(i), atom, structure->parms.sites[atom.code.parmIndex]) && !text.IsEmpty())
            write(label, atom.viewPosition, text);
    }
    const CArray<CBond>& bonds = structure->bonds.bonds;
    for (INT_PTR b = FirstRealBond; b < bonds.GetSize() && !options.hideBondLabels; ++b) {
        const CBond& bond = bonds[b];
        if (bond.IsHidden() || bond.labelIndex < 0)
            continue;
        const CLabel& label = structure->bondLabels.labels[bond.labelIndex];
        const CAtom& a1 = atoms[bond.atom1];
        const CAtom& a2 = atoms[bond.atom2];
        // Passed on as they are when the label does not show a bond length.
        float length = -999, uncertainty = -999;
        if (label.IsBondLengthLabel())
            structure->CalcDistance(a1.code, a2.code, length, uncertainty);
        CString text;
        if (!label.GetBondText(text, int(b), length, uncertainty) || text.IsEmpty())
            continue;
        const float middle[3] = {(a1.viewPosition[0] + a2.viewPosition[0]) / 2,
                                 (a1.viewPosition[1] + a2.viewPosition[1]) / 2,
                                 (a1.viewPosition[2] + a2.viewPosition[2]) / 2};
        write(label, middle, text);
    }
}

// Writes the user texts into the plane z = 0 of the scene, starting at their position rather than
// centred on it.
void CPictureRenderer::WriteVrmlUserTexts()
{
    const float e = display->enlargement;
    for (INT_PTR i = 0; i < structure->userTexts.userTexts.GetSize(); ++i) {
        const CUserText& userText = structure->userTexts.userTexts[i];
        CString expanded, text;
        structure->ExpandTextFields(expanded, userText.text);
        GreekEscapes(text, expanded);
        const LOGFONTA& font = userText.font;
        const int attributes = (font.lfWeight > 500 ? FontFlagBold : 0) | (font.lfItalic ? FontFlagItalic : 0) |
                               (font.lfUnderline ? FontFlagUnderline : 0) | (font.lfStrikeOut ? FontFlagStrikeOut : 0) |
                               (font.lfCharSet == SYMBOL_CHARSET ? FontFlagSymbol : 0);
        // Positions and sizes are in cm on the page. Dividing by the enlargement turns them into
        // scene units, so that the camera shows them at the same place: 3 cm at enlargement 1.5
        // become 2 units.
        const float position[3] = {userText.position[0] / e, userText.position[1] / e, 0};
        WriteVrmlText(userText.size / e, text, ResolveColor(COLORREF(userText.colour)), 0, font.lfFaceName, attributes,
                      position);
    }
}
