#pragma once
// What a sprite hands to the renderer: a textured quad of four vertices in
// game coordinates, and the blend mode values the draw list understands.

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Rect.h"

#include <cstdint>

// One corner; 24 bytes, the layout of the device's quad buffer.
struct Vertex {
    float x = 10.0f;
    float y = 10.0f;
    float z = 0.5f;
    std::uint32_t color = 0xFFFFFFFF; // ARGB
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex) == 24);

// A line vertex in screen pixels, already transformed; 20 bytes.
struct LineVertex {
    float x = 10.0f;
    float y = 10.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    std::uint32_t color = 0xFFFFFFFF;
};
static_assert(sizeof(LineVertex) == 20);

using TextureHandle = std::int32_t; // -1: no texture

struct Quad {
    TextureHandle texture = -1;
    std::uint32_t blend = 0;
    Vertex v[4];

    // Texture -1, blend 0, z 0.5 and white in every corner.
    void Reset();
    // Corners (x0, y0), (x1, y0), (x0, y1), (x1, y1) with texture
    // coordinates (u0, v0) to (u1, v1).
    void SetRect(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // Top-left (uLeft, vTop) to bottom-right (uRight, vBottom).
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

// Blend mode values; the top bytes of ALPHAREF and COMMON carry their
// parameters (see BlendState).
enum BlendMode : std::uint32_t {
    BLEND_NORMAL = 0,
    BLEND_ADDITIVE = 1,
    BLEND_WHITECOLOR = 2,
    BLEND_COLOR = 3,
    BLEND_BLACKCOLOR = 4,
    BLEND_ALPHAREF = 5,
    BLEND_LINE = 6,
    BLEND_ADD_ALPHA = 7,
    BLEND_COMMON = 8,
    BLEND_COPY = 9,
};

// Device blend factor numbers.
enum BlendFactor : int {
    FACTOR_ZERO = 1,
    FACTOR_ONE = 2,
    FACTOR_SRC_COLOR = 3,
    FACTOR_INV_SRC_COLOR = 4,
    FACTOR_SRC_ALPHA = 5,
    FACTOR_INV_SRC_ALPHA = 6,
    FACTOR_DEST_ALPHA = 7,
    FACTOR_INV_DEST_ALPHA = 8,
    FACTOR_DEST_COLOR = 9,
    FACTOR_INV_DEST_COLOR = 10,
    FACTOR_SRC_ALPHA_SAT = 11,
    FACTOR_BOTH_SRC_ALPHA = 12,
    FACTOR_BOTH_INV_SRC_ALPHA = 13,
};

// The render states one blend mode value stands for.
struct BlendState {
    bool blendChanged = false; // false: the value only turns culling off
    int source = FACTOR_SRC_ALPHA;
    int dest = FACTOR_INV_SRC_ALPHA;
    bool alphaTest = false;
    std::uint8_t alphaRef = 0;

    static BlendState FromMode(std::uint32_t value);
};
