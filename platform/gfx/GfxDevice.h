#pragma once
// The graphics device: an OpenGL 2.1 context on an SDL window that draws
// the renderer's textured quads, lines and meshes through the fixed
// pipeline, with the renderer's conventions:
// - transforms are row-vector matrices (world x view x projection), the
//   projections map depth to 0..1;
// - colour and alpha are texture x vertex colour, a 1 x 1 white texture
//   standing in where none is bound; one blend equation for colour and
//   alpha; the alpha test keeps fragments whose alpha is at or below an
//   8-bit reference; clamped addressing and linear filtering; culling,
//   lighting and the depth test start off;
// - the device can be lost; after a loss it answers DeviceLost, then
//   DeviceNotReset, and a Reset brings it back. Tests force a loss with
//   SimulateDeviceLoss.
// Resources made by the device must be destroyed before it.

#include "platform/gfx/GfxBuffers.h"
#include "platform/gfx/GfxCallLog.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

struct AdapterInfo {
    std::string driver;      // the GL vendor
    std::string description; // the GL renderer
    int version[4] = {0, 0, 0, 0};
};

class GfxDevice {
public:
    // Sets the SDL attributes a window needs for the device; call before
    // SDL_CreateWindow(..., SDL_WINDOW_OPENGL) of a window handed to Create.
    static void PrepareWindowAttributes(bool depthBuffer);

    // Creates the context on the window, or on a hidden window of its own
    // when window is null (for tests), and applies the present settings.
    // Null on failure, with the reason in error.
    static std::unique_ptr<GfxDevice> Create(SDL_Window* window, const PresentParams& params,
                                             std::string* error = nullptr);
    ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    SDL_Window* Window() const { return window; }
    const PresentParams& Params() const { return params; }
    // Where the back buffer's picture shows in the window, in window pixels
    // from the top left: the whole picture at the top left, except in full
    // screen on a display without a mode of the picture's size, where the
    // desktop's mode shows the picture scaled with its aspect kept between
    // black bars.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        int windowHeight = 0; // when scaled
        bool scaled = false;
    };
    const Placement& GetPlacement() const { return placement; }
    AdapterInfo Adapter() const;
    // Textures of any size, not only powers of two (OpenGL 2.0 or the
    // extension for it).
    bool TakesAnyTextureSize() const { return anyTextureSize; }

    // Ok, DeviceLost or DeviceNotReset.
    GfxResult TestCooperativeLevel();
    void SimulateDeviceLoss();
    // Applies new present settings: window size, full screen, vertical sync;
    // the back buffer becomes the render target and every state goes back
    // to its start value. DeviceLost while the loss lasts; Fail when the mode
    // cannot be set (the device then needs another Reset).
    GfxResult Reset(const PresentParams& newParams);

    GfxResult BeginScene();
    GfxResult EndScene();
    // Clears the current render target (ClearTarget, ClearDepth). Asking
    // for depth without a depth buffer is an InvalidCall and clears nothing.
    GfxResult Clear(unsigned flags, std::uint32_t color, float depth = 1.0f);
    // In a window of the program's own a frame is shown at most once per
    // refresh of the display: through vertical sync where the driver gives
    // it, else by sleeping to the refresh; full screen waits only when its
    // present settings ask for vertical sync.
    GfxResult Present();
    // Keeps the frame on screen and waits as a present of it would: in a
    // window of the program's own (full screen too) until the next refresh.
    GfxResult PresentUnchanged();

    std::unique_ptr<Texture> CreateTexture(int width, int height);
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height, bool withDepth);
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(int vertexCount, unsigned format);
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(int indexCount);
    std::unique_ptr<Mesh> CreateMesh(int faceCount, int vertexCount, unsigned format);

    // Null selects the back buffer. The viewport becomes the whole target.
    bool SetRenderTarget(RenderTarget* target);
    RenderTarget* GetRenderTarget() const { return target; }
    // Pixels of a render target (null: the back buffer's picture, at the
    // size it shows) as ARGB words, rows top down.
    bool ReadPixels(const RenderTarget* from, std::vector<std::uint32_t>& out, int& width, int& height);

    // With whole-number pixel centres (Direct3D's rule) the picture drawn
    // through the projection moves half a pixel right and down, so that a
    // quad whose corners sit at -0.5 shows each texel on its own pixel.
    // Off by default (OpenGL's rule: centres half a pixel in).
    void SetWholePixelCentres(bool on)
    {
        wholePixelCentres = on;
        matricesLoaded = false;
    }

    void SetTransform(TransformKind kind, const Matrix4& m);
    const Matrix4& GetTransform(TransformKind kind) const;
    // Only stage 0 draws; null binds the white texture.
    void SetTexture(int stage, const Texture* texture);
    // Blend factor numbers 1 to 13 (BlendFactor); false, and no change, for
    // any other number.
    bool SetBlendFactors(int source, int destination);
    void SetAlphaTest(bool on, std::uint8_t reference);
    void SetDepthTest(bool on);
    void SetDepthWrite(bool on);
    void SetCullMode(CullMode mode);

    void SetStreamSource(const VertexBuffer* vertices) { stream = vertices; }
    void SetIndices(const IndexBuffer* indexBuffer) { indices = indexBuffer; }
    GfxResult DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount);
    // Triangles of the index buffer from startIndex, using vertices
    // [minVertex, minVertex + vertexCount).
    GfxResult DrawIndexedTriangles(int minVertex, int vertexCount, int startIndex, int triangleCount);
    GfxResult DrawMeshSubset(const Mesh& mesh, std::uint32_t attribute);

    // The optional call log (not owned; null stops recording).
    void SetCallLog(GfxCallLog* log) { callLog = log; }

private:
    friend class RenderTarget;
    GfxDevice() = default;
    GfxResult ApplyParams(const PresentParams& newParams);
    void ApplyStartStates();
    void ApplyViewport();
    void PlacePicture(bool desktopMode);
    bool TargetHasDepth() const;
    void LoadMatrices(bool transformed);
    bool SetupArrays(const VertexBuffer& vertices, int end);
    void BindIndices(const IndexBuffer& indexBuffer);
    void BindTexture(const Texture& texture);
    // Forgets what the record below says is bound (after calls that bind
    // behind it).
    void ForgetBindings();
    void ForgetRenderTarget(const RenderTarget* gone);
    void Record(GfxCall call, int a = 0, int b = 0, int c = 0, int d = 0, const void* object = nullptr);
    // Sleeps until a refresh after the last frame; with swapWaits the sleep
    // ends a little early, for a swap that waits for the vertical blank.
    void PaceToDisplay(bool swapWaits);

    enum class LossState { None, Lost, NotReset };

    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    bool startedVideo = false;
    void* context = nullptr;
    PresentParams params;
    bool driverVsync = false;        // the swap waits for the vertical blank
    std::uint64_t lastPresentNs = 0; // steady clock, for pacing a window
    Placement placement;
    bool backBufferDepth = false;
    LossState loss = LossState::None;
    bool inScene = false;

    RenderTarget* target = nullptr;
    std::unique_ptr<Texture> white;
    bool flipTexture = false;
    Matrix4 world = MatrixIdentity();
    Matrix4 view = MatrixIdentity();
    Matrix4 projection = MatrixIdentity();
    bool anyTextureSize = false;
    bool wholePixelCentres = false;
    const VertexBuffer* stream = nullptr;
    const IndexBuffer* indices = nullptr;
    GfxCallLog* callLog = nullptr;

    // What the context holds now, so that a draw sets only what changed:
    // the texture bound, the vertex buffer whose arrays are set up (and its
    // format), the index buffer bound, the blend factors and whether the
    // matrices loaded are those of the transforms, the target and the
    // texture's orientation. Serial 0 is nothing known.
    std::uint64_t boundTexture = 0;
    std::uint64_t arraysOf = 0;
    std::uint64_t boundIndices = 0;
    unsigned blendSource = 0, blendDestination = 0;
    bool matricesLoaded = false;
    bool loadedTransformed = false;
    bool loadedFlip = false;
};

} // namespace platform
