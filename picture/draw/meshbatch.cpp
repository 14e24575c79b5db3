#include "meshbatch.h"

#include "unitmeshes.h"

#include "platform/gl/wgl.h"

#include <algorithm>
#include <cstddef>

CMeshBatch& CMeshBatch::Empty()
{
    thread_local CMeshBatch batch;
    for (auto& [material, group] : batch.m_groups) {
        group.points.clear();
        group.triangles.clear();
    }
    return batch;
}

void CMeshBatch::AddSphere(const float* centre, float radius, int slices, COLORREF colour, const Material& material)
{
    const UnitSphereMesh& mesh = UnitSphere(slices);
    Group& group = m_groups[material];
    const size_t first = group.points.size();
    group.points.resize(first + mesh.points.size() / 3);
    Point* out = &group.points[first];
    const std::uint8_t rgba[4] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
    for (size_t i = 0; i + 2 < mesh.points.size(); i += 3, ++out) {
        const float* u = &mesh.points[i];
        for (int k = 0; k < 3; ++k) {
            out->position[k] = centre[k] + radius * u[k];
            out->normal[k] = u[k];
        }
        std::copy_n(rgba, 4, out->colour);
    }
    const size_t start = group.triangles.size();
    group.triangles.resize(start + mesh.triangles.size());
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
        group.triangles[start + i] = unsigned(first) + mesh.triangles[i];
}

void CMeshBatch::AddTube(const float* frame, float r0, float r1, float length, int slices, COLORREF colour,
                         const Material& material)
{
    if (length == 0 || slices < 1)
        return;
    const std::vector<float>& circle = UnitCircle(slices);
    Group& group = m_groups[material];
    const unsigned first = unsigned(group.points.size());
    // The side's slope tilts the normals as the radius changes along the tube.
    const float slope = (r0 - r1) / length;
    const auto add = [&](float x, float y, float z, float nx, float ny) {
        const float* m = frame;
        group.points.push_back({{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                                 m[2] * x + m[6] * y + m[10] * z + m[14]},
                                {m[0] * nx + m[4] * ny + m[8] * slope, m[1] * nx + m[5] * ny + m[9] * slope,
                                 m[2] * nx + m[6] * ny + m[10] * slope},
                                {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255}});
    };
    for (size_t j = 0; j + 1 < circle.size(); j += 2) {
        const float c = circle[j], s = circle[j + 1];
        add(r1 * c, r1 * s, length, c, s);
        add(r0 * c, r0 * s, 0, c, s);
    }
    // Top then bottom of each side turns the faces outwards, as a strip of them would.
    for (unsigned k = 0; k + 3 < unsigned(circle.size()); k += 2) {
        const unsigned top = first + k, bottom = top + 1;
        group.triangles.insert(group.triangles.end(), {top, bottom, top + 2, top + 2, bottom, bottom + 2});
    }
}

void CMeshBatch::Draw() const
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (const auto& [material, group] : m_groups) {
        if (group.triangles.empty())
            continue;
        const GLfloat emission[4] = {material[0], material[1], material[2], 1};
        const GLfloat specular[4] = {material[3], material[4], material[5], 1};
        glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, material[6]);
        const Point* points = group.points.data();
        glVertexPointer(3, GL_FLOAT, sizeof(Point), points->position);
        glNormalPointer(GL_FLOAT, sizeof(Point), points->normal);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Point), points->colour);
        glDrawElements(GL_TRIANGLES, GLsizei(group.triangles.size()), GL_UNSIGNED_INT, group.triangles.data());
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
