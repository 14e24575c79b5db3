#include "occlusiongrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

COcclusionGrid::Disc COcclusionGrid::Project(const SphereImpostor& sphere) const
{
    const float* m = m_modelView;
    const float* p = m_projection;
    const float* c = sphere.centre;
    const float r = sphere.radius;
    const float ex = m[0] * c[0] + m[4] * c[1] + m[8] * c[2] + m[12];
    const float ey = m[1] * c[0] + m[5] * c[1] + m[9] * c[2] + m[13];
    const float ez = m[2] * c[0] + m[6] * c[1] + m[10] * c[2] + m[14];
    // Along a ray through the outline the sphere is first met in front of its centre's plane in a
    // parallel projection; in a central one the ray's slant lets that point fall behind the plane
    // by at most the radius times the slant's sine.
    const float distance = std::sqrt(ex * ex + ey * ey + ez * ez);
    const float slant = m_central ? std::min((std::sqrt(ex * ex + ey * ey) + r) / std::max(distance, 1e-6f), 1.0f) : 0;
    Disc disc{0, 0, 0, 0, ez + r, ez - r * slant, ez, r, 0, 0, true};
    // A sphere that reaches the eye's plane has no outline to speak of: drawn, covering nothing.
    if (m_central && -ez <= 1.01f * r) {
        disc.drawable = false;
        return disc;
    }
    const float cx = p[0] * ex + p[4] * ey + p[8] * ez + p[12];
    const float cy = p[1] * ex + p[5] * ey + p[9] * ez + p[13];
    const float w = p[3] * ex + p[7] * ey + p[11] * ez + p[15];
    if (!(std::fabs(w) > 1e-12f)) {
        disc.drawable = false;
        return disc;
    }
    disc.x = m_viewport[0] + (cx / w + 1) * 0.5f * m_viewport[2];
    disc.y = m_viewport[1] + (cy / w + 1) * 0.5f * m_viewport[3];
    const float sx = std::fabs(p[0] * 0.5f * m_viewport[2] / w), sy = std::fabs(p[5] * 0.5f * m_viewport[3] / w);
    float extent = r;
    if (m_central) {
        // The outline of a sphere seen from near is wider than its radius across the centre, and
        // off the axis it is stretched outwards; within it the radius across the centre, a little
        // shrunk, lies.
        extent = 1.25f * r / std::sqrt(std::max(1 - r * r / (distance * distance), 1e-4f));
        disc.inner = std::max(0.9f * r * std::min(sx, sy) - 1, 0.0f);
    } else {
        disc.inner = std::max(r * std::min(sx, sy) - 1, 0.0f);
        disc.pixels = std::min(sx, sy);
        disc.mostPixels = std::max(sx, sy);
    }
    disc.outer = extent * std::max(sx, sy) + 2;
    if (!std::isfinite(disc.x) || !std::isfinite(disc.y) || !std::isfinite(disc.outer))
        disc.drawable = false;
    return disc;
}

bool COcclusionGrid::IsHidden(const Disc& disc) const
{
    if (!disc.drawable)
        return false;
    const float c = float(m_cell);
    const float left = (disc.x - disc.outer - m_viewport[0]) / c, right = (disc.x + disc.outer - m_viewport[0]) / c;
    const float bottom = (disc.y - disc.outer - m_viewport[1]) / c, top = (disc.y + disc.outer - m_viewport[1]) / c;
    // Wholly outside the viewport.
    if (right < 0 || top < 0 || left >= float(m_columns) || bottom >= float(m_rows))
        return true;
    const int x0 = std::max(int(left), 0), x1 = std::min(int(right), m_columns - 1);
    const int y0 = std::max(int(bottom), 0), y1 = std::min(int(top), m_rows - 1);
    for (int j = y0; j <= y1; ++j) {
        const float* row = &m_depth[size_t(j) * size_t(m_columns)];
        for (int i = x0; i <= x1; ++i)
            if (row[i] <= disc.nearest)
                return false;
    }
    return true;
}

void COcclusionGrid::Cover(const Disc& disc)
{
    if (!disc.drawable || disc.inner <= 0)
        return;
    const float c = float(m_cell);
    const float x = disc.x - m_viewport[0], y = disc.y - m_viewport[1], inner = disc.inner;
    const int y0 = std::max(int(std::floor((y - inner) / c)), 0);
    const int y1 = std::min(int(std::floor((y + inner) / c)), m_rows - 1);
    for (int j = y0; j <= y1; ++j) {
        // The row's cells wholly inside the circle: within its half width at the row's edge
        // farther from the centre.
        const float dy = std::max(std::fabs(float(j) * c - y), std::fabs(float(j + 1) * c - y));
        if (dy >= inner)
            continue;
        const float half = std::sqrt(inner * inner - dy * dy);
        const int x0 = std::max(int(std::ceil((x - half) / c)), 0);
        const int x1 = std::min(int(std::floor((x + half) / c)) - 1, m_columns - 1);
        float* row = &m_depth[size_t(j) * size_t(m_columns)];
        if (disc.pixels <= 0) {
            for (int i = x0; i <= x1; ++i)
                row[i] = std::max(row[i], disc.covered);
            continue;
        }
        // The surface over a cell is nearest at the cell's corner farthest from the centre; a
        // little less, for the rounding of the fragments' own depths.
        const float scale = 1 / (disc.pixels * disc.pixels), r2 = disc.radius * disc.radius;
        const float margin = 1e-4f * (std::fabs(disc.centreZ) + disc.radius);
        for (int i = x0; i <= x1; ++i) {
            const float dx = std::max(std::fabs(float(i) * c - x), std::fabs(float(i + 1) * c - x));
            const float surface = disc.centreZ + std::sqrt(std::max(r2 - (dx * dx + dy * dy) * scale, 0.0f)) - margin;
            row[i] = std::max(row[i], std::max(surface, disc.covered));
        }
    }
}

bool COcclusionGrid::AddParts(const Disc& disc, float radius)
{
    const float* p = m_projection;
    // The impostor lays its square's corner (1, 1) at minus the eye's x and y axes times the
    // radius: in a parallel projection along the window's axes, the square's half sides in
    // pixels ax and ay (signed). Other projections draw the whole square.
    const bool alongAxes = !m_central && p[1] == 0 && p[4] == 0 && p[3] == 0 && p[7] == 0 && p[11] == 0 && p[15] != 0;
    const float ax = alongAxes ? -0.5f * m_viewport[2] * p[0] * radius / p[15] : 0;
    const float ay = alongAxes ? -0.5f * m_viewport[3] * p[5] * radius / p[15] : 0;
    const float hx = std::fabs(ax), hy = std::fabs(ay);
    // Below a few pixels a part would cost more to set up than it saves.
    if (!disc.drawable || !(std::min(hx, hy) >= 4) || !std::isfinite(hx) || !std::isfinite(hy)) {
        m_parts.push_back({{-1, -1}, {1, 1}});
        return true;
    }
    const float c = float(m_cell);
    const float x = disc.x - m_viewport[0], y = disc.y - m_viewport[1];
    const int j0 = std::max(int(std::floor((y - hy) / c)), 0), j1 = std::min(int(std::floor((y + hy) / c)), m_rows - 1);
    const int columns0 = std::max(int(std::floor((x - hx) / c)), 0);
    const int columns1 = std::min(int(std::floor((x + hx) / c)), m_columns - 1);
    const float unit = disc.pixels > 0 ? 1 / (disc.mostPixels * disc.mostPixels) : 0, r2 = radius * radius;
    const float surfaceBase = disc.centreZ + 1e-4f * (std::fabs(disc.centreZ) + radius);
    // Bands of about 8 pixels.
    const int band = std::max(1, 8 / m_cell);
    const size_t first = m_parts.size();
    for (int jb = j0; jb <= j1; jb += band) {
        const int je = std::min(jb + band - 1, j1);
        const float bottom = float(jb) * c, top = float(je + 1) * c;
        // The outline's half width at the band's row nearest the centre, a pixel wider.
        const float dy = std::max((y < bottom ? bottom - y : y > top ? y - top : 0.0f) - 1, 0.0f);
        if (dy >= hy)
            continue;
        const float half = hx * std::sqrt(1 - (dy / hy) * (dy / hy)) + 1;
        const int i0 = std::max(int(std::floor((x - half) / c)), columns0);
        const int i1 = std::min(int(std::floor((x + half) / c)), columns1);
        // Whether the sphere may show over a column of the band's cells: where its nearest point
        // is nearer than what covers a cell, and in a parallel projection its surface too, at the
        // cell's point nearest the centre (a pixel nearer still, for the rounding of the window
        // position, and a little higher, for that of the fragments' depths).
        const auto shows = [&](int i) {
            const float dx = std::max(std::max(float(i) * c - x, x - float(i + 1) * c) - 1, 0.0f);
            for (int j = jb; j <= je; ++j) {
                const float covered = m_depth[size_t(j) * size_t(m_columns) + size_t(i)];
                if (covered > disc.nearest)
                    continue;
                if (disc.pixels <= 0)
                    return true;
                const float dy = std::max(std::max(float(j) * c - y, y - float(j + 1) * c) - 1, 0.0f);
                const float height = r2 - (dx * dx + dy * dy) * unit;
                const float above = covered - surfaceBase;
                if (height > 0 && (above <= 0 || above * above <= height))
                    return true;
            }
            return false;
        };
        int lo = i0, hi = i1;
        while (lo <= hi && !shows(lo))
            ++lo;
        while (hi >= lo && !shows(hi))
            --hi;
        if (lo > hi)
            continue;
        // Half a pixel more on every side, so that rounding loses no pixel whose centre is on the edge.
        const float left = std::max(float(lo) * c, x - half) - 0.5f,
                    right = std::min(float(hi + 1) * c, x + half) + 0.5f;
        const float lower = bottom - 0.5f, upper = top + 0.5f;
        const auto across = [](float a, float b, float centre, float scale, float* from, float* to) {
            const float u = std::clamp((a - centre) / scale, -1.0f, 1.0f),
                        v = std::clamp((b - centre) / scale, -1.0f, 1.0f);
            *from = std::min(u, v);
            *to = std::max(u, v);
        };
        SquarePart part;
        across(left, right, x, ax, &part.from[0], &part.to[0]);
        across(lower, upper, y, ay, &part.from[1], &part.to[1]);
        // Joined to the band below where that costs fewer pixels than a quadrilateral's set-up.
        if (m_parts.size() > first) {
            SquarePart& last = m_parts.back();
            const auto area = [&](const SquarePart& q) {
                return (q.to[0] - q.from[0]) * (q.to[1] - q.from[1]) * hx * hy;
            };
            const SquarePart joined{{std::min(last.from[0], part.from[0]), std::min(last.from[1], part.from[1])},
                                    {std::max(last.to[0], part.to[0]), std::max(last.to[1], part.to[1])}};
            if (area(joined) <= area(last) + area(part) + JoiningPixels) {
                last = joined;
                continue;
            }
        }
        m_parts.push_back(part);
    }
    return m_parts.size() > first;
}

const std::vector<bool>& COcclusionGrid::Hidden(const std::vector<const SphereImpostor*>& spheres,
                                                const float* modelView, const float* projection, const int* viewport)
{
    Start(spheres, modelView, projection, viewport);
    Next(spheres.size());
    return m_hidden;
}

void COcclusionGrid::Start(const std::vector<const SphereImpostor*>& spheres, const float* modelView,
                           const float* projection, const int* viewport)
{
    m_spheres = &spheres;
    m_next = 0;
    m_order.clear();
    m_modelView = modelView;
    m_projection = projection;
    for (int i = 0; i < 4; ++i)
        m_viewport[i] = float(viewport[i]);
    m_central = projection[15] == 0;
    m_hidden.assign(spheres.size(), false);
    m_parts.clear();
    m_partRanges.assign(spheres.size(), {0, 0});
    if (spheres.empty() || viewport[2] <= 0 || viewport[3] <= 0)
        return;
    m_discs.resize(spheres.size());
    std::vector<float> inner;
    inner.reserve(spheres.size());
    for (size_t i = 0; i < spheres.size(); ++i) {
        m_discs[i] = Project(*spheres[i]);
        if (m_discs[i].drawable)
            inner.push_back(m_discs[i].inner);
    }
    // Cells of about a quarter of the spheres' usual radius: most spheres then cover most of the
    // cells of their outline's box whole. Cells of single pixels (spheres a few pixels across)
    // cost more to keep up than the pixels they save from shading.
    float typical = 0;
    if (!inner.empty()) {
        std::nth_element(inner.begin(), inner.begin() + std::ptrdiff_t(inner.size() / 2), inner.end());
        typical = inner[inner.size() / 2];
    }
    m_cell = std::clamp(int(typical * 0.25f), 2, 16);
    m_columns = (viewport[2] + m_cell - 1) / m_cell;
    m_rows = (viewport[3] + m_cell - 1) / m_cell;
    m_depth.assign(size_t(m_columns) * size_t(m_rows), std::numeric_limits<float>::lowest());
    m_order.resize(spheres.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = unsigned(i);
    std::sort(m_order.begin(), m_order.end(),
              [&](unsigned a, unsigned b) { return m_discs[a].nearest > m_discs[b].nearest; });
}

std::span<const unsigned> COcclusionGrid::Next(size_t count)
{
    const size_t from = m_next, to = std::min(m_order.size(), m_next + count);
    for (size_t n = from; n < to; ++n) {
        const unsigned i = m_order[n];
        const unsigned first = unsigned(m_parts.size());
        if (IsHidden(m_discs[i]) || !AddParts(m_discs[i], (*m_spheres)[i]->radius))
            m_hidden[i] = true;
        else
            Cover(m_discs[i]);
        m_partRanges[i] = {first, unsigned(m_parts.size())};
    }
    m_next = to;
    return {m_order.data() + from, m_order.data() + to};
}

std::span<const SquarePart> COcclusionGrid::Parts(size_t i) const
{
    const auto [first, end] = m_partRanges[i];
    return {m_parts.data() + first, m_parts.data() + end};
}
