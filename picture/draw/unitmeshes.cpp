/*
 * Builds each unit sphere and circle on first request and keeps it in a map keyed by slice count,
 * so later calls with the same count return the same object. One mutex guards both maps, and it is
 * held while a mesh is being built. Entries are never erased or altered once filled, so a returned
 * reference can be read without the lock. SlicesForPixels stands apart from the cache and turns a
 * size on the target into a slice count.
 */
#include "unitmeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr double Pi = 3.14159265358979323846;
// How far a polygon's edge may fall inside the true outline, in pixels.
constexpr double OutlineTolerance = 0.3;

std::mutex& CacheLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<UnitSphereMesh> MakeSphere(int slices, int stacks)
{
    // Each point once: the poles, and the rings between them closing on their first point.
    auto mesh = std::make_unique<UnitSphereMesh>();
    mesh->points.insert(mesh->points.end(), {0, 0, 1});
    for (int i = 1; i < stacks; ++i) {
        const double rho = Pi * i / stacks;
        for (int j = 0; j < slices; ++j) {
            const double theta = 2 * Pi * j / slices;
            mesh->points.insert(mesh->points.end(), {float(std::sin(rho) * std::cos(theta)),
                                                     float(std::sin(rho) * std::sin(theta)), float(std::cos(rho))});
        }
    }
    mesh->points.insert(mesh->points.end(), {0, 0, -1});
    // Index of ring i, column j in points: 0 is the +z pole, and the last index is the -z pole.
    // Column slices wraps to column 0, so the seam shares its points: with 6 slices at(1, 6) is 1,
    // the same as at(1, 0).
    const auto at = [&](int i, int j) {
        if (i == 0)
            return 0u;
        if (i == stacks)
            return unsigned(1 + (stacks - 1) * slices);
        return unsigned(1 + (i - 1) * slices + j % slices);
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // Southwards then eastwards turns counter-clockwise seen from outside; the triangles
            // that would meet in a pole have no area and are left out.
            if (i > 0)
                mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            if (i + 1 < stacks)
                mesh->triangles.insert(mesh->triangles.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
        }
    return mesh;
}

}  // namespace

const UnitSphereMesh& UnitSphere(int slices)
{
    slices = std::max(slices, 3);
    static std::map<int, std::unique_ptr<UnitSphereMesh>> spheres;
    const std::lock_guard<std::mutex> hold(CacheLock());
    auto& mesh = spheres[slices];
    // A null entry means this count is new. The stack count is half the slices brought to an even
    // number: 8 slices give 4 stacks and 10 give 6.
    if (!mesh)
        mesh = MakeSphere(slices, std::max(2, (slices / 2 + 1) & ~1));
    return *mesh;
}

const std::vector<float>& UnitCircle(int slices)
{
    slices = std::max(slices, 3);
    static std::map<int, std::unique_ptr<std::vector<float>>> circles;
    const std::lock_guard<std::mutex> hold(CacheLock());
    auto& circle = circles[slices];
    if (!circle) {
        circle = std::make_unique<std::vector<float>>();
        for (int j = 0; j <= slices; ++j) {
            // The remainder makes the last angle exactly 0, so the closing point equals the first
            // bit for bit.
            const double theta = 2 * Pi * (j % slices) / slices;
            circle->insert(circle->end(), {float(std::cos(theta)), float(std::sin(theta))});
        }
    }
    return *circle;
}

int SlicesForPixels(float pixelRadius, int resolution)
{
    constexpr int fewest = 6;
    int slices = fewest;
    // A NaN, infinite or tiny radius keeps the fewest slices; above the tolerance the acos
    // argument stays within its domain.
    if (pixelRadius > OutlineTolerance && std::isfinite(pixelRadius)) {
        // A chord of n slices falls r * (1 - cos(Pi / n)) inside the circle; this solves for n.
        // Radius 10 gives 12.8, so 13, then 14 once made even.
        const double needed = Pi / std::acos(1 - OutlineTolerance / pixelRadius);
        // For a huge radius the quotient is infinite, so it is capped before the conversion to
        // int.
        slices = int(std::min(std::ceil(needed), 1e6));
        slices += slices & 1;
    }
    return std::max(std::min(slices, resolution), std::min(fewest, resolution));
}
