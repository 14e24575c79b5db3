// Spheres and tubes of the rendered picture drawn as impostors: four corners per object, a
// quadrilateral across the line of sight over its outline, whose fragments (but those of thin
// tubes, below) cast the eye's ray at the true surface in a shader, take its depth and light it
// as the fixed pipeline lights a surface point (the material's emission, specular and shininess,
// the colour as ambient and diffuse, the scene's light and linear fog). Outlines are exact at any
// size, where a mesh's follow its slices, and shading is per pixel, where the fixed pipeline's
// follows the corners.
#pragma once

#include <cstddef>
#include <cstdint>

struct SphereImpostor {
    float centre[3];
    float radius;
    std::uint8_t colour[4];
    // The mesh's slices where impostors cannot be drawn.
    int slices;
};

// A rectangle of a sphere impostor's square, in the square's own coordinates (-1 to 1 either
// way from its centre); the whole square is {{-1, -1}, {1, 1}}.
struct SquarePart {
    float from[2];
    float to[2];
};

// A sphere drawn over part of its square only: where the rest cannot show.
struct SpherePart {
    const SphereImpostor* sphere;
    SquarePart part;
};

struct TubeImpostor {
    // A rigid OpenGL matrix (column-major) from the tube's frame to the scene: the tube runs
    // along its z axis from radius r0 at 0 to r1 at length.
    float frame[16];
    float r0;
    float r1;
    float length;
    std::uint8_t colour[4];
    int slices;
};

// The kinds of impostors, each drawn by a shader program of its own.
enum ImpostorKinds : unsigned {
    SphereImpostors = 1,
    TubeImpostors = 2,
    ThinTubeImpostors = 4,
    AllImpostors = 7,
};
// Whether the current context runs the shaders of those kinds, compiling each the first time a
// context is asked for it (a picture of spheres alone compiles no tubes').
bool ImpostorsAvailable(unsigned kinds = AllImpostors);
// Whether the current context has compiled them already, or tried to.
bool ImpostorsCompiled(unsigned kinds = AllImpostors);
// With the current matrices, light, material and fog; only where ImpostorsAvailable.
void DrawSphereImpostors(const SpherePart* parts, std::size_t count);
void DrawTubeImpostors(const TubeImpostor* tubes, std::size_t count);
// Tubes a few pixels across as strips across the line of sight, shaded per pixel as the round
// side from the position across the strip, at the depth of the axis: cheaper than casting rays
// and than a mesh's triangles, and at that width as round as a mesh of few slices.
void DrawThinTubeImpostors(const TubeImpostor* tubes, std::size_t count);
