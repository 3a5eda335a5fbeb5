#pragma once
// Plain values shared by the graphics device and its resources: results,
// display modes, present settings, blend factors and vertex layouts.
// Colours and texels are 32-bit ARGB words (B, G, R, A bytes in memory).

#include <cstddef>
#include <cstdint>

namespace platform {

// What a device call answers. DeviceLost and DeviceNotReset only come from
// the device's cooperative-level test, Reset and Present.
enum class GfxResult {
    Ok = 0,
    Fail,          // generic failure (out of memory, driver refused)
    InvalidCall,   // the call does not fit the device's state or settings
    DeviceLost,    // lost and cannot be reset yet
    DeviceNotReset // lost, a Reset can bring it back now
};

const char* GfxResultText(GfxResult result);

// A number no other texture or buffer of the process has had, for the
// device's record of what is bound: OpenGL hands a freed name out again.
std::uint64_t NewGfxSerial();

// Pixel formats of display modes, ranked by the renderer's mode search.
enum class PixelFormat {
    Unknown = 0,
    A8R8G8B8,
    X8R8G8B8,
    A1R5G5B5,
    X1R5G5B5,
    R5G6B5,
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    PixelFormat format = PixelFormat::Unknown;
};

// How the back buffer is presented: the window's client size, full screen
// or not, a depth buffer, waiting for the vertical blank.
struct PresentParams {
    int width = 800;
    int height = 600;
    PixelFormat format = PixelFormat::X8R8G8B8;
    bool windowed = true;
    bool depthBuffer = false;
    bool vsync = false;
};

// Blend factor numbers as render-state values.
enum BlendFactor : int {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDestAlpha = 7,
    BlendInvDestAlpha = 8,
    BlendDestColor = 9,
    BlendInvDestColor = 10,
    BlendSrcAlphaSat = 11,
    // As a source factor: source alpha, and the destination factor is forced
    // to inverse source alpha. As a destination factor: inverse source alpha.
    BlendBothSrcAlpha = 12,
    // The mirror: inverse source alpha with the destination forced to source
    // alpha; as a destination factor: source alpha.
    BlendBothInvSrcAlpha = 13,
};

enum class CullMode { None, Clockwise, CounterClockwise };

enum class TransformKind { World, View, Projection };

enum class PrimitiveType { LineList, TriangleList };

// Clear flags, combined with |.
inline constexpr unsigned ClearTarget = 1;
inline constexpr unsigned ClearDepth = 2;

// Vertex layouts, combined with |: one position kind, then the optional
// parts, in memory in this order: position, normal, diffuse, texture sets.
inline constexpr unsigned VertexPosition = 0x002;    // x, y, z
inline constexpr unsigned VertexTransformed = 0x004; // x, y, z, rhw in screen pixels
inline constexpr unsigned VertexNormal = 0x010;      // nx, ny, nz
inline constexpr unsigned VertexDiffuse = 0x040;     // ARGB word
inline constexpr unsigned VertexTex1 = 0x100;        // one (u, v) set
inline constexpr unsigned VertexTex2 = 0x200;        // two (u, v) sets

// Bytes per vertex of a layout.
std::size_t VertexStride(unsigned format);

// The quad vertex: position, colour, one texture set (24 bytes).
struct QuadVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
inline constexpr unsigned QuadVertexFormat = VertexPosition | VertexDiffuse | VertexTex1;
static_assert(sizeof(QuadVertex) == 24);

// The line vertex: already transformed screen position and colour (20 bytes).
struct LineVertex {
    float x, y, z, rhw;
    std::uint32_t color;
};
inline constexpr unsigned LineVertexFormat = VertexTransformed | VertexDiffuse;
static_assert(sizeof(LineVertex) == 20);

} // namespace platform
