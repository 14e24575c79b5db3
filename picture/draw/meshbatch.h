// CMeshBatch: the opaque spheres and tubes of one rendered picture gathered by material and drawn
// together, instead of one call (and one state change) per object, which on a software renderer
// costs more than the triangles themselves. Where the current context runs shaders they are
// drawn as impostors (impostors.h), a few corners each; else as meshes of their slices from the
// unit meshes that every picture shares, positions and normals taken to the scene and the
// colour travelling with each point, as the current colour would reach the material.
#pragma once

#include "impostors.h"

#include "platform/core/types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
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
    // picture turned frame by frame fills memory already there. What is drawn so far goes to the
    // rasteriser's threads meanwhile (StartRasterising).
    static CMeshBatch& Empty();
    // About how many spheres and tubes the picture will gather, so that the first objects of a
    // material take room for all at once instead of moving as the lists double.
    void Expect(std::size_t spheres, std::size_t tubes);

    // A sphere of the radius about the centre (scene positions) with that many slices as a mesh;
    // faceted: always a mesh, as the design's resolution asks for fewer slices than its size
    // needs.
    void AddSphere(const float* centre, float radius, int slices, bool faceted, COLORREF colour,
                   const Material& material);
    // An open tube along the frame's z axis from radius r0 at 0 to r1 at length; frame: a rigid
    // OpenGL matrix (column-major) from the tube's frame to the scene.
    void AddTube(const float* frame, float r0, float r1, float length, int slices, bool faceted, COLORREF colour,
                 const Material& material);
    // Draws everything gathered with the current matrices, lights and fog, material by material:
    // what is not faceted as impostors where the current context runs them, unless meshes is
    // set. The spheres' impostors are rasterised while the tubes' are set up.
    // A context compiles their shaders (tens of milliseconds on a software renderer) only for a
    // batch large enough to gain more, so that a picture of a few atoms rendered into a new
    // context each time stays as fast as its meshes, and only those of the kinds in the batch.
    void Draw(bool meshes);

    // The objects that make compiling the impostors' shaders worthwhile.
    static constexpr std::size_t WorthCompiling = 4000;
    // Tubes whose outline needs at most this many slices (up to about 8 pixels across) are
    // drawn by impostors as strips shaded as round sides (DrawThinTubeImpostors): on a software
    // renderer ray-casting every pixel of their long, thin quadrilaterals costs more than the
    // few triangles of a mesh, and those cost more than a strip.
    static constexpr int ThinTubeSlices = 12;

private:
    struct Point {
        float position[3];
        float normal[3];
        std::uint8_t colour[4];
    };
    struct Objects {
        std::vector<SphereImpostor> spheres;
        // The parts of the spheres' squares that impostors draw, a run at a time (DrawSphereParts).
        std::vector<SpherePart> sphereParts;
        std::vector<TubeImpostor> tubes;
        // Tubes of at most ThinTubeSlices, which impostors draw as strips.
        std::vector<TubeImpostor> thinTubes;
        bool Empty() const { return spheres.empty() && tubes.empty() && thinTubes.empty(); }
        void Clear()
        {
            spheres.clear();
            sphereParts.clear();
            tubes.clear();
            thinTubes.clear();
        }
    };
    struct Group {
        Objects round;
        Objects faceted;
    };
    std::map<Material, Group> m_groups;
    // The group of a material, the last one's found again without a search: the objects of a
    // picture mostly come in runs of one material.
    Group& GroupOf(const Material& material);
    std::pair<Material, Group*> m_lastGroup{};
    std::size_t m_expectedSpheres = 0;
    std::size_t m_expectedTubes = 0;
    // The meshes of one group, remade for each.
    std::vector<Point> m_points;
    std::vector<unsigned> m_triangles;
    // The round spheres as impostors, over the parts of their squares that may show: those that
    // others hide, or that lie outside the viewport, left out before they are ray-cast, and of the
    // others the parts behind nearer spheres (COcclusionGrid). Nearest first, in runs that the
    // rasteriser's threads take while the next run is tested.
    void DrawSphereParts();
    static constexpr std::size_t SphereRuns = 8;
    void AddSphereMesh(const SphereImpostor& sphere);
    void AddTubeMesh(const TubeImpostor& tube);
    void DrawMeshes(const Objects& objects);
};
