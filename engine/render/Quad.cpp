/*
 * Fills the four vertices of a quad and decodes blend mode values into device states. Corners go
 * in the order top-left, top-right, bottom-left, bottom-right, which the device's index pattern 0,
 * 1, 2, 1, 3, 2 turns into two triangles, so the setters have to keep to it. A setter leaves the
 * vertex fields it does not cover as they were, so position, colour and depth can be set
 * independently.
 */
#include "engine/render/Quad.h"

#include <cmath>

// Positions and texture coordinates keep their old values, so a reused quad still needs its
// rectangle set.
void Quad::Reset()
{
    texture = -1;
    blend = 0;
    for (Vertex& vertex : v) {
        vertex.z = 0.5f;
        vertex.color = 0xFFFFFFFF;
    }
}

void Quad::SetRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    v[0].x = x0, v[0].y = y0, v[0].u = u0, v[0].v = v0;
    v[1].x = x1, v[1].y = y0, v[1].u = u1, v[1].v = v0;
    v[2].x = x0, v[2].y = y1, v[2].u = u0, v[2].v = v1;
    v[3].x = x1, v[3].y = y1, v[3].u = u1, v[3].v = v1;
}

// Values up to 9 are plain modes. Above that the low byte is the mode and the upper bytes are
// parameters: 0x80000005 is an alpha test with reference 128, while 0x00000100 has low byte 0 and
// comes back with blendChanged false.
BlendState BlendState::FromMode(std::uint32_t value)
{
    BlendState s;
    s.blendChanged = true;
    std::uint32_t mode = value;
    if (value > BLEND_COPY) {
        mode = value & 0xFF;
        if (mode != BLEND_ALPHAREF && mode != BLEND_COMMON) {
            s.blendChanged = false;
            return s;
        }
    }
    switch (mode) {
    case BLEND_NORMAL:
    case BLEND_LINE: s.source = FACTOR_SRC_ALPHA, s.dest = FACTOR_INV_SRC_ALPHA; break;
    case BLEND_ADDITIVE: s.source = FACTOR_ONE, s.dest = FACTOR_ONE; break;
    case BLEND_WHITECOLOR: s.source = FACTOR_ONE, s.dest = FACTOR_INV_SRC_COLOR; break;
    case BLEND_COLOR: s.source = FACTOR_SRC_COLOR, s.dest = FACTOR_INV_SRC_COLOR; break;
    case BLEND_BLACKCOLOR: s.source = FACTOR_ZERO, s.dest = FACTOR_INV_SRC_COLOR; break;
    case BLEND_ALPHAREF:
        s.source = FACTOR_ONE, s.dest = FACTOR_ZERO;
        s.alphaTest = true;
        s.alphaRef = static_cast<std::uint8_t>(value >> 24);
        break;
    case BLEND_ADD_ALPHA: s.source = FACTOR_SRC_ALPHA, s.dest = FACTOR_ONE; break;
    // 0x05020008 gives source factor 5 (source alpha) and destination factor 2 (one).
    case BLEND_COMMON: {
        int src = static_cast<int>((value >> 24) & 0xFF);
        int dst = static_cast<int>((value >> 16) & 0xFF);
        // Mode 8 without factor bytes is plain one, one.
        s.source = src ? src : FACTOR_ONE;
        s.dest = dst ? dst : FACTOR_ONE;
        break;
    }
    case BLEND_COPY: s.source = FACTOR_ONE, s.dest = FACTOR_ZERO; break;
    default: break;
    }
    return s;
}

namespace {
void Corners(const math::rect& r, math::vector2 out[4])
{
    out[0] = {r.min.x, r.min.y};
    out[1] = {r.max.x, r.min.y};
    out[2] = {r.min.x, r.max.y};
    out[3] = {r.max.x, r.max.y};
}
} // namespace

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

// Truncation goes toward zero, so a mapped 10.7 ends at 9.5 and -0.3 ends at -0.5.
void Quad::SetTransformedSnapped(const math::rect& r, const math::matrix3& world)
{
    math::vector2 c[4];
    Corners(r, c);
    for (int i = 0; i < 4; ++i) {
        math::vector2 p;
        math::TransformPoint(p, c[i], world);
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
