/*
 * Fills the four vertices of a quad, each setter touching only its own fields, so position,
 * texture coordinates, colour and depth can be set in any order. The position setters share one
 * corner order, which has to match the order SetUV writes.
 */
#include "engine/scene/Quad.h"

#include <cmath>

namespace {
void Corners(const math::rect& r, math::vector2 out[4])
{
    out[0] = {r.min.x, r.min.y};
    out[1] = {r.max.x, r.min.y};
    out[2] = {r.min.x, r.max.y};
    out[3] = {r.max.x, r.max.y};
}
} // namespace

// Overwrites the texture handle as well, without releasing any reference to it.
void Quad::Reset() { *this = Quad(); }

void Quad::SetUV(float uLeft, float vTop, float uRight, float vBottom)
{
    v[0].u = uLeft, v[0].v = vTop;
    v[1].u = uRight, v[1].v = vTop;
    v[2].u = uLeft, v[2].v = vBottom;
    v[3].u = uRight, v[3].v = vBottom;
}

void Quad::SetRect(const math::rect& r)
{
    math::vector2 c[4];
    Corners(r, c);
    for (int i = 0; i < 4; ++i)
        v[i].x = c[i].x - 0.5f, v[i].y = c[i].y - 0.5f;
}

void Quad::SetTransformed(const math::rect& r, const math::matrix3& world)
{
    math::vector2 c[4];
    Corners(r, c);
    for (int i = 0; i < 4; ++i) {
        math::vector2 p;
        math::TransformPoint(p, c[i], world);
        v[i].x = p.x - 0.5f, v[i].y = p.y - 0.5f;
    }
}

void Quad::SetTransformedSnapped(const math::rect& r, const math::matrix3& world)
{
    math::vector2 c[4];
    Corners(r, c);
    for (int i = 0; i < 4; ++i) {
        math::vector2 p;
        math::TransformPoint(p, c[i], world);
        // Truncation goes towards zero and comes before the half-unit shift: 10.7 becomes 9.5, and
        // -0.3 becomes -0.5.
        v[i].x = std::trunc(p.x) - 0.5f, v[i].y = std::trunc(p.y) - 0.5f;
    }
}

void Quad::SetColor(std::uint32_t argb)
{
    for (Vertex& x : v)
        x.color = argb;
}

void Quad::SetZ(float z)
{
    for (Vertex& x : v)
        x.z = z;
}
