/*
 * Collects spheres and tubes in groups by material and draws them together, the round ones as
 * impostors where that pays and the context can, the others as triangle meshes. A caller takes the
 * thread's batch from Empty, may announce counts through Expect, adds its objects and then calls
 * Draw. Adding only stores records; the mesh points and triangles are scratch lists that
 * DrawMeshes refills on each call. Round spheres are drawn first, across all materials, because
 * the occlusion test needs them in one list.
 */
#include "meshbatch.h"

#include "occlusiongrid.h"
#include "unitmeshes.h"

#include "platform/gl/wgl.h"

#include <algorithm>
#include <cstddef>

namespace {

// The seven numbers are emission (0 to 2), specular (3 to 5) and shininess (6). The object's own
// colour is not among them: it travels with each corner or mesh point.
void SetMaterial(const CMeshBatch::Material& material)
{
    const GLfloat emission[4] = {material[0], material[1], material[2], 1};
    const GLfloat specular[4] = {material[3], material[4], material[5], 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, material[6]);
}

}  // namespace

// Every call on a thread returns the same batch, so it empties what an earlier reference still
// shows. Groups are emptied but not erased, which keeps the pointer remembered by GroupOf good;
// Draw passes over those that stay empty.
CMeshBatch& CMeshBatch::Empty()
{
    thread_local CMeshBatch batch;
    for (auto& [material, group] : batch.m_groups) {
        group.round.Clear();
        group.faceted.Clear();
    }
    batch.m_expectedSpheres = batch.m_expectedTubes = 0;
    StartRasterising();
    return batch;
}

// Takes effect only when a list receives its first object, so it belongs after Empty, which resets
// the counts, and before the first add.
void CMeshBatch::Expect(std::size_t spheres, std::size_t tubes)
{
    m_expectedSpheres = spheres;
    m_expectedTubes = tubes;
}

namespace {

// Room for the expected count when the list takes its first object, and an eighth more: a bond
// between atoms of equal depth is drawn from both, and memory not yet written costs nothing,
// where going beyond would move the whole list.
template <class T>
std::vector<T>& Room(std::vector<T>& list, std::size_t expected)
{
    // With 800 expected, 900 are reserved. Every list asks for the whole count, whatever share of
    // the objects its material gets.
    if (list.empty() && list.capacity() < expected)
        list.reserve(expected + expected / 8);
    return list;
}

}  // namespace

// Remembers the last group, so a row of objects with the same material searches the map once.
CMeshBatch::Group& CMeshBatch::GroupOf(const Material& material)
{
    // Groups stay in the map once made, so the pointer stays good.
    if (m_lastGroup.second == nullptr || m_lastGroup.first != material)
        m_lastGroup = {material, &m_groups[material]};
    return *m_lastGroup.second;
}

void CMeshBatch::AddSphere(const float* centre, float radius, int slices, bool faceted, COLORREF colour,
                           const Material& material)
{
    Group& group = GroupOf(material);
    Room((faceted ? group.faceted : group.round).spheres, m_expectedSpheres)
        .push_back({{centre[0], centre[1], centre[2]},
                    radius,
                    {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255},
                    slices});
}

void CMeshBatch::AddTube(const float* frame, float r0, float r1, float length, int slices, bool faceted,
                         COLORREF colour, const Material& material)
{
    // A zero length would be a divisor in the slope of AddTubeMesh and in the tube shaders.
    if (length == 0 || slices < 1)
        return;
    TubeImpostor tube{{}, r0, r1, length, {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255}, slices};
    std::copy_n(frame, 16, tube.frame);
    Group& group = GroupOf(material);
    // Only round tubes are split by slices, as the split chooses between strips and ray-cast
    // impostors; faceted ones become meshes either way.
    if (faceted)
        Room(group.faceted.tubes, m_expectedTubes).push_back(tube);
    else
        Room(slices <= ThinTubeSlices ? group.round.thinTubes : group.round.tubes, m_expectedTubes).push_back(tube);
}

// Scales and moves the shared unit sphere, whose points serve as their own normals: for centre (1,
// 0, 0) and radius 2, the unit point (0, 1, 0) lands at (1, 2, 0) and keeps the normal (0, 1, 0).
void CMeshBatch::AddSphereMesh(const SphereImpostor& sphere)
{
    const UnitSphereMesh& mesh = UnitSphere(sphere.slices);
    const size_t first = m_points.size();
    m_points.resize(first + mesh.points.size() / 3);
    // Taken after the resize, which may move the points.
    Point* out = &m_points[first];
    for (size_t i = 0; i + 2 < mesh.points.size(); i += 3, ++out) {
        const float* u = &mesh.points[i];
        for (int k = 0; k < 3; ++k) {
            out->position[k] = sphere.centre[k] + sphere.radius * u[k];
            out->normal[k] = u[k];
        }
        std::copy_n(sphere.colour, 4, out->colour);
    }
    // The mesh counts its points from 0, but all objects share one point list, so each index is
    // shifted by the sphere's first point.
    const size_t start = m_triangles.size();
    m_triangles.resize(start + mesh.triangles.size());
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
        m_triangles[start + i] = unsigned(first) + mesh.triangles[i];
}

void CMeshBatch::AddTubeMesh(const TubeImpostor& tube)
{
    const std::vector<float>& circle = UnitCircle(tube.slices);
    const unsigned first = unsigned(m_points.size());
    // The side's slope tilts the normals as the radius changes along the tube.
    const float slope = (tube.r0 - tube.r1) / tube.length;
    // Positions take the frame's rotation and translation, normals the rotation alone, which
    // suffices because the frame is rigid. With r0 = 2, r1 = 1 and length 4 the slope is 0.25,
    // leaning the normals towards the narrow end; such normals are longer than 1 and rely on
    // OpenGL to normalise them.
    const float* m = tube.frame;
    const auto add = [&](float x, float y, float z, float nx, float ny) {
        m_points.push_back({{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                             m[2] * x + m[6] * y + m[10] * z + m[14]},
                            {m[0] * nx + m[4] * ny + m[8] * slope, m[1] * nx + m[5] * ny + m[9] * slope,
                             m[2] * nx + m[6] * ny + m[10] * slope},
                            {tube.colour[0], tube.colour[1], tube.colour[2], tube.colour[3]}});
    };
    // Each circle point gives a top point at an even offset and a bottom point right after it; the
    // ends get no caps. The triangle loop does not wrap round, so the circle must repeat its first
    // point to close the side: five points, ten floats, give k = 0, 2, 4, 6 and thus four faces.
    for (size_t j = 0; j + 1 < circle.size(); j += 2) {
        const float c = circle[j], s = circle[j + 1];
        add(tube.r1 * c, tube.r1 * s, tube.length, c, s);
        add(tube.r0 * c, tube.r0 * s, 0, c, s);
    }
    // Top then bottom of each side turns the faces outwards, as a strip of them would.
    for (unsigned k = 0; k + 3 < unsigned(circle.size()); k += 2) {
        const unsigned top = first + k, bottom = top + 1;
        m_triangles.insert(m_triangles.end(), {top, bottom, top + 2, top + 2, bottom, bottom + 2});
    }
}

// Draws with the material already set, so the caller sets it first and passes objects of one group
// only.
void CMeshBatch::DrawMeshes(const Objects& objects)
{
    m_points.clear();
    m_triangles.clear();
    for (const SphereImpostor& sphere : objects.spheres)
        AddSphereMesh(sphere);
    for (const auto* tubes : {&objects.tubes, &objects.thinTubes})
        for (const TubeImpostor& tube : *tubes)
            AddTubeMesh(tube);
    if (m_triangles.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL reads these arrays from our memory during glDrawElements, so neither list may change
    // between here and that call.
    const Point* points = m_points.data();
    glVertexPointer(3, GL_FLOAT, sizeof(Point), points->position);
    glNormalPointer(GL_FLOAT, sizeof(Point), points->normal);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Point), points->colour);
    glDrawElements(GL_TRIANGLES, GLsizei(m_triangles.size()), GL_UNSIGNED_INT, m_triangles.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void CMeshBatch::DrawSphereParts()
{
    size_t count = 0;
    for (const auto& [material, group] : m_groups)
        count += group.round.spheres.size();
    // Spheres of one material can hide those of another, so all groups are tested together. The
    // two lists run in parallel: owners[i] is where the visible parts of spheres[i] go. They point
    // into the groups, which must not gain spheres meanwhile.
    std::vector<const SphereImpostor*> spheres;
    std::vector<Objects*> owners;
    spheres.reserve(count);
    owners.reserve(count);
    for (auto& [material, group] : m_groups)
        for (const SphereImpostor& sphere : group.round.spheres) {
            spheres.push_back(&sphere);
            owners.push_back(&group.round);
        }
    // The grid judges visibility by these, so they must be the matrices and viewport the spheres
    // are then drawn with.
    float modelView[16], projection[16];
    int viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    thread_local COcclusionGrid grid;
    grid.Start(spheres, modelView, projection, viewport);
    // The nearest spheres are rasterised while the grid tests those behind them.
    const size_t chunk = std::max(spheres.size() / SphereRuns, size_t(1));
    for (auto tested = grid.Next(chunk); !tested.empty(); tested = grid.Next(chunk)) {
        // A sphere may yield several parts, each drawn as its own quadrilateral, or none, and then
        // it is not drawn.
        for (const unsigned i : tested)
            for (const SquarePart& part : grid.Parts(i))
                owners[i]->sphereParts.push_back({spheres[i], part});
        for (auto& [material, group] : m_groups) {
            if (group.round.sphereParts.empty())
                continue;
            SetMaterial(material);
            DrawSphereImpostors(group.round.sphereParts.data(), group.round.sphereParts.size());
            // Cleared after drawing, or the next chunk would draw these parts again.
            group.round.sphereParts.clear();
        }
        StartRasterising();
    }
}

void CMeshBatch::Draw(bool meshes)
{
    size_t round = 0;
    // Only the programs of the kinds drawn are compiled.
    unsigned kinds = 0;
    // Spheres and thin tubes without other tubes, for example, give 1 | 4 = 5.
    for (const auto& [material, group] : m_groups) {
        round += group.round.spheres.size() + group.round.tubes.size() + group.round.thinTubes.size();
        kinds |= (group.round.spheres.empty() ? 0 : SphereImpostors) | (group.round.tubes.empty() ? 0 : TubeImpostors) |
                 (group.round.thinTubes.empty() ? 0 : ThinTubeImpostors);
    }
    // The order matters: ImpostorsAvailable compiles what is lacking, so it is asked last. A small
    // picture uses shaders only if they were compiled already; since ImpostorsCompiled also counts
    // failed attempts, ImpostorsAvailable still has to confirm that they work.
    const bool impostors =
        !meshes && round != 0 && (round >= WorthCompiling || ImpostorsCompiled(kinds)) && ImpostorsAvailable(kinds);
    if (impostors)
        DrawSphereParts();
    for (auto& [material, group] : m_groups) {
        if (group.round.Empty() && group.faceted.Empty())
            continue;
        SetMaterial(material);
        if (impostors) {
            // An empty list is fine here: drawing returns before it asks for a program, so a kind
            // left out of the check above is not compiled.
            DrawTubeImpostors(group.round.tubes.data(), group.round.tubes.size());
            StartRasterising();
            // Gathered farthest first; nearest first, the thin tubes' strips leave the shading of
            // what they hide to the depth test.
            std::reverse(group.round.thinTubes.begin(), group.round.thinTubes.end());
            DrawThinTubeImpostors(group.round.thinTubes.data(), group.round.thinTubes.size());
        } else {
            DrawMeshes(group.round);
        }
        // Faceted objects are meshes even when the round ones are impostors.
        DrawMeshes(group.faceted);
    }
}
