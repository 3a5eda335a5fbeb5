#pragma once
// What a sprite hands to the renderer: a textured quad of four vertices
// {x, y, z, ARGB colour, u, v} in game coordinates, in the order top-left,
// top-right, bottom-left, bottom-right.

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Rect.h"

#include <cstdint>

using TextureHandle = std::int32_t; // -1: no texture

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.5f;
    std::uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

struct Quad {
    TextureHandle texture = -1;
    std::uint32_t blend = 0;
    Vertex v[4];

    void Reset();
    void SetUV(float uLeft, float vTop, float uRight, float vBottom);
    // Corners of r, each coordinate minus 0.5.
    void SetRect(const math::rect& r);
    // Corners of r mapped through world, each coordinate minus 0.5.
    void SetTransformed(const math::rect& r, const math::matrix3& world);
    // The same with each mapped coordinate truncated first.
    void SetTransformedSnapped(const math::rect& r, const math::matrix3& world);
    void SetColor(std::uint32_t argb);
    void SetZ(float z);
};
