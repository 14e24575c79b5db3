// CMeshBatch: the opaque spheres and tubes of one rendered picture gathered by material and drawn
// with one call per material, instead of one call (and one state change) per object, which on a
// software renderer costs more than the triangles themselves. Positions and normals are taken
// to the scene on the way in; the colour travels with each point, as the current colour would
// reach the material. The unit meshes come from the cache that every picture shares.
#pragma once

#include "platform/core/types.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CMeshBatch {
public:
    // Emission (3), specular (3) and shininess, as the design gives them.
    using Material = std::array<float, 7>;
    // The material of an atom or bond design.
    template <class Design>
    static Material MaterialOf(const Design& design)
    {
        return {design.emissive[0], design.emissive[1], design.emissive[2],     design.specular[0],
                design.specular[1], design.specular[2], float(design.shininess)};
    }

    // This thread's batch, emptied: it keeps its storage from one picture to the next, so that a
    // picture turned frame by frame fills memory already there.
    static CMeshBatch& Empty();

    // A sphere of the radius about the centre (scene positions) with that many slices.
    void AddSphere(const float* centre, float radius, int slices, COLORREF colour, const Material& material);
    // An open tube along the frame's z axis from radius r0 at 0 to r1 at length; frame: a rigid
    // OpenGL matrix (column-major) from the tube's frame to the scene.
    void AddTube(const float* frame, float r0, float r1, float length, int slices, COLORREF colour,
                 const Material& material);
    // Draws everything gathered with the current matrices, lights and fog, one call per material.
    void Draw() const;

private:
    struct Point {
        float position[3];
        float normal[3];
        std::uint8_t colour[4];
    };
    struct Group {
        std::vector<Point> points;
        std::vector<unsigned> triangles;
    };
    std::map<Material, Group> m_groups;
};
