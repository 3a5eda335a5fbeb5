#pragma once
// The device the renderer draws through: the few operations of a fixed
// pipeline that the renderer calls (device and reset, display modes,
// textures and render targets, the quad and line buffers, states, draws).
// The OpenGL layer implements it for the program; tests record its calls.

#include "engine/core/math/Matrix.h"
#include "engine/render/Quad.h"
#include "platform/Message.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

// Back-buffer formats in the order of the display-format ranking.
enum class DisplayFormat : int { Unknown = 0, R5G6B5, X1R5G5B5, A1R5G5B5, X8R8G8B8, A8R8G8B8 };

struct VideoMode {
    int width = 0;
    int height = 0;
    DisplayFormat format = DisplayFormat::Unknown;
};

// How the device presents: the renderer keeps one block per screen mode.
struct PresentParams {
    int width = 0;
    int height = 0;
    DisplayFormat format = DisplayFormat::Unknown;
    bool windowed = true;
    bool depthBuffer = false;
    bool vsync = false;
};

enum class DeviceStatus { Ok, Lost, NotReset, Failed };

// A device-level texture or render-target texture; 0 is none.
using DeviceTextureId = std::uint32_t;
// A device mesh; 0 is none.
using DeviceMeshId = std::uint32_t;

// The device's own: which matrix, and which triangles are not drawn by
// their winding on the screen.
using TransformKind = platform::TransformKind;
using CullMode = platform::CullMode;

// A mesh as the renderer hands it over: vertices of position, normal, an
// optional ARGB colour and zero to two (u, v) sets, in that order; three
// 16-bit indices and one attribute (material number) per face.
struct MeshBuffers {
    bool vertexColor = false;
    int textureSets = 0;
    int vertexCount = 0;
    std::vector<float> vertices; // vertexCount x stride / 4 words (colours as their bits)
    std::vector<std::uint16_t> indices;
    std::vector<std::uint32_t> attributes;

    // Bytes per vertex: 24, plus 4 with colours, plus 8 per texture set.
    int Stride() const { return 24 + (vertexColor ? 4 : 0) + 8 * textureSets; }
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Display modes of the default adapter in enumeration order, and the
    // desktop's own mode (false when unknown).
    virtual std::vector<VideoMode> EnumerateModes() = 0;
    virtual bool GetDesktopMode(VideoMode& mode) = 0;

    // Creates the device on the window (null: a hidden window of its own).
    virtual bool Create(platform::WindowHandle window, const PresentParams& params) = 0;
    // Ok, Lost (cannot be reset yet) or NotReset (lost, can be reset now).
    virtual DeviceStatus TestCooperativeLevel() = 0;
    // Ok, Lost, or Failed for any other reason.
    virtual DeviceStatus Reset(const PresentParams& params) = 0;

    // Textures: A8R8G8B8, one level, kept through resets; a render target
    // texture is drawn into and cannot be locked.
    virtual DeviceTextureId CreateTexture(int width, int height) = 0;
    // Whether textures may have sizes other than powers of two.
    virtual bool TakesAnyTextureSize() const { return false; }
    virtual DeviceTextureId CreateRenderTarget(int width, int height) = 0;
    virtual void ReleaseTexture(DeviceTextureId texture) = 0;
    virtual std::uint32_t* LockTexture(DeviceTextureId texture, int& pitch) = 0;
    virtual void UnlockTexture(DeviceTextureId texture) = 0;
    virtual bool SaveTextureDds(DeviceTextureId texture, const char* path) = 0;
    // Draws into the render target (0: the back buffer).
    virtual bool SetRenderTarget(DeviceTextureId target) = 0;

    // The dynamic quad vertex buffer (with its static index buffer of the
    // pattern 4k, 4k+1, 4k+2, 4k+1, 4k+3, 4k+2) and the line buffer.
    virtual bool CreateBuffers(int quadCapacity, int lineCapacity) = 0;
    virtual void ReleaseBuffers() = 0;
    virtual Vertex* LockQuads() = 0; // with discard
    // quadsWritten: the quads [0, quadsWritten) filled since the lock.
    virtual void UnlockQuads(int quadsWritten) = 0;
    virtual LineVertex* LockLines() = 0;
    virtual void UnlockLines() = 0;

    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool Clear(std::uint32_t color, bool target, bool depth) = 0;
    virtual bool Present() = 0;
    // The frame shown stays as it is: no swap, but the wait a present of
    // this frame would have had (none by default).
    virtual void PresentUnchanged() {}

    virtual void SetTransform(TransformKind kind, const math::matrix4& m) = 0;
    virtual math::matrix4 GetTransform(TransformKind kind) = 0;
    virtual void SetTexture(int stage, DeviceTextureId texture) = 0;
    virtual void SetBlend(int sourceFactor, int destFactor) = 0;
    // Passes texels whose alpha is less than or equal to the reference.
    virtual void SetAlphaTest(bool on, std::uint8_t reference) = 0;
    virtual void SetDepthState(bool test, bool write) = 0;
    virtual void SetCulling(CullMode mode) = 0;
    // One indexed triangle-list draw of the quad buffer.
    virtual void DrawIndexedQuads(int minVertex, int vertexCount, int startIndex, int triangleCount) = 0;
    virtual void DrawLines(int lineCount) = 0;

    // Meshes: built from the buffers with the faces sorted by attribute;
    // the vertices can be locked (no flags) to rewrite them in place.
    virtual DeviceMeshId CreateMesh(const MeshBuffers& buffers) = 0;
    virtual void ReleaseMesh(DeviceMeshId mesh) = 0;
    virtual void* LockMeshVertices(DeviceMeshId mesh) = 0;
    virtual void UnlockMeshVertices(DeviceMeshId mesh) = 0;
    // Draws the faces of one attribute with the current states.
    virtual void DrawMeshSubset(DeviceMeshId mesh, std::uint32_t attribute) = 0;
};
