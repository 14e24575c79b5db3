// The unit sphere and the unit circle of the rendered picture, tessellated once for each level of
// detail and kept for every later picture, and the level of detail an object of a given size on
// the target needs: as many slices as keep its outline within a fraction of a pixel of the true
// one, never more than the design's resolution.
#pragma once

#include <vector>

struct UnitSphereMesh {
    // Positions on the unit sphere, x y z each, which are also the normals; each point once.
    std::vector<float> points;
    // Triangles, counter-clockwise seen from outside.
    std::vector<unsigned> triangles;
};

// slices around the z axis (at least 3) and half as many stacks from +z to -z, an even number of
// them so that the equator, the outline seen along z, is a ring of the mesh; the first slice
// lies on the x axis.
const UnitSphereMesh& UnitSphere(int slices);

// slices + 1 points (cos, sin) round the unit circle from the x axis, the last equal to the first.
const std::vector<float>& UnitCircle(int slices);

// The slices for a round outline of that radius in pixels: at least 6 and even, at most
// resolution (which wins when it is lower).
int SlicesForPixels(float pixelRadius, int resolution);
