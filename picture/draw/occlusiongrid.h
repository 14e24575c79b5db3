// COcclusionGrid: which opaque spheres of a picture cannot show, found before they are drawn. A
// ray-cast sphere sets its own depth, which keeps the rasteriser from testing depth before its
// shading: every sphere behind others would be shaded in full and then thrown away, which for a
// space-filling model of thousands of atoms is most of the frame. Taken nearest first, each
// sphere covers the cells of a coarse screen grid that lie wholly inside its outline with a depth
// its surface there is nearer than (in a parallel projection the surface's farthest point over the
// cell, else the plane of its centre); a sphere nearer than that nowhere on its outline's box is
// hidden, as is one outside the viewport. Both tests are conservative: no sphere that shows is left out.
// In a parallel projection the square of a sphere that shows is cut to the bands of rows that
// may show it, each as wide as its outline and the cells where its surface may be nearer than
// what covers them: the parts of the square behind nearer spheres, which would be shaded in full,
// are mostly not drawn at all.
#pragma once

#include "impostors.h"

#include <span>
#include <utility>
#include <vector>

class COcclusionGrid {
public:
    // The hidden spheres among these (true at a hidden one's index), with the given OpenGL
    // matrices (column-major) and viewport (x, y, width, height).
    const std::vector<bool>& Hidden(const std::vector<const SphereImpostor*>& spheres, const float* modelView,
                                    const float* projection, const int* viewport);
    // The same a few spheres at a time, so that the nearest can be drawn while the others are
    // still tested: Start, then Next until it takes no more. Next tests the next count spheres,
    // nearest first, and returns their indices; each one's Hidden and Parts then stand. The
    // spheres stay in place until the last Next.
    void Start(const std::vector<const SphereImpostor*>& spheres, const float* modelView, const float* projection,
               const int* viewport);
    std::span<const unsigned> Next(size_t count);
    // After Hidden, or a sphere's Next, the parts of the i-th sphere's square that may show, in
    // the square's own coordinates: none for a hidden sphere; the whole square in a central
    // projection. Good until the next Next.
    std::span<const SquarePart> Parts(size_t i) const;

private:
    // Two bands are drawn as one part where that shades at most this many pixels more.
    static constexpr float JoiningPixels = 48;
    struct Disc {
        float x, y;  // window position of the centre
        float inner;  // a radius (pixels) inside the outline
        float outer;  // a radius (pixels) outside it
        float nearest;  // eye z of the nearest point (larger is nearer)
        float covered;  // eye z behind which the sphere hides what lies inside its outline
        float centreZ;  // eye z of the centre
        float radius;
        float pixels;  // in a parallel projection the fewest pixels to the unit, else 0
        float mostPixels;  // and the most
        bool drawable;  // wholly in front of the eye
    };
    Disc Project(const SphereImpostor& sphere) const;
    bool IsHidden(const Disc& disc) const;
    void Cover(const Disc& disc);
    // Adds the parts of the sphere's square that are not covered; false when there are none.
    bool AddParts(const Disc& disc, float radius);

    const std::vector<const SphereImpostor*>* m_spheres = nullptr;
    // The first sphere in m_order that Next has still to test.
    size_t m_next = 0;
    const float* m_modelView = nullptr;
    const float* m_projection = nullptr;
    float m_viewport[4] = {};
    bool m_central = false;
    int m_cell = 1;
    int m_columns = 0;
    int m_rows = 0;
    // Per cell the eye z in front of which every point is hidden (lowest float: nothing covers it).
    std::vector<float> m_depth;
    std::vector<Disc> m_discs;
    std::vector<unsigned> m_order;
    std::vector<bool> m_hidden;
    std::vector<SquarePart> m_parts;
    // Per sphere its first part and the end of its parts in m_parts.
    std::vector<std::pair<unsigned, unsigned>> m_partRanges;
};
