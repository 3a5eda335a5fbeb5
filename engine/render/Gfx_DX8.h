#pragma once
// The renderer over the device layer: device creation and display modes,
// the reset sequence of every mode change and of a lost device, device
// textures and render targets, the drawing pass of the draw list, and the
// frame (scene pass into a render target, screen pass, present).

#include "engine/render/Gfx.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureRegistry.h"

#include <map>
#include <memory>
#include <vector>

class Gfx_DX8 : public Gfx {
public:
    explicit Gfx_DX8(std::unique_ptr<RenderDevice> device);
    ~Gfx_DX8() override;

    // How CreateGfxDevice makes the device (the OpenGL layer installs it).
    using DeviceMaker = std::unique_ptr<RenderDevice> (*)();
    static void SetDeviceMaker(DeviceMaker maker);

    bool Init(int width, int height, bool windowed, int bpp, bool vsync, bool depthBuffer) override;
    void RenderFrame() override;
    void SetResolution(int width, int height) override;
    bool ResetDevice() override;
    TextureHandle LoadTextureTile(const char* file, int tileX, int tileY, GfxRect& rect) override;

    TextureHandle CreateTexture(int width, int height) override;
    void GetTextureSize(TextureHandle handle, float& width, float& height) override;
    int ReleaseTexture(TextureHandle handle) override;
    int AddRefTexture(TextureHandle handle) override;
    std::uint32_t* LockTexture(TextureHandle handle, int& pitch) override;
    void UnlockTexture(TextureHandle handle) override;
    bool SaveTexture(TextureHandle handle, const char* path) override;
    void ReleaseAllTextures() override;
    TextureHandle CaptureScreen() override;
    void RegisterTexture(TextureHandle handle, const char* name) override;
    TextureHandle FindTexture(const char* name) override;
    virtual void SetTextureHash(TextureHandle handle, std::uint32_t hash);
    bool TakesAnyTextureSize() const override { return m_device && m_device->TakesAnyTextureSize(); }

    void Submit3D(Draw3DItem* item) override;
    Vertex* SubmitQuad(const Quad& quad) override;
    Vertex* SubmitQuadFaded(const Quad& quad) override;
    void AddLine(float fromX, float fromY, float toX, float toY, std::uint32_t color) override;
    MeshHandle CreateMesh(MeshSource& sprite, const std::vector<MeshVertex>& vertices,
                          const std::vector<MeshFace>& faces) override;
    void ReleaseMesh(MeshHandle mesh) override;
    void* LockMeshVertices(MeshHandle mesh, int& stride, int& colorOffset) override;
    void UnlockMeshVertices(MeshHandle mesh) override;
    void BindTexture(int stage, TextureHandle handle) override;
    void DrawMeshSubset(int subset, MeshHandle mesh) override;
    void SetWorldMatrix(const math::matrix4& m) override;
    math::matrix4 GetWorldMatrix() override;
    void SetProjectionMatrix(const math::matrix4& m) override;
    math::matrix4 GetProjectionMatrix() override;
    // One drawing pass: the sprites' quads into the buffer, then the draws.
    void FlushQueue() override;

    void SetBlendMode(std::uint32_t value);
    TextureHandle CreateRenderTarget(int width, int height);
    bool SetRenderTarget(TextureHandle handle);
    void RestoreBackBuffer();

    bool IsLost() const { return m_lost; }
    bool IsFullscreenAllowed() const { return m_fullscreenAllowed; }
    bool IsWideAllowed() const { return m_wideAllowed; }
    // The width of the 4:3 picture on the wide screen, 0 when none.
    int GetWidePictureWidth() const { return m_widePictureWidth; }
    TextureHandle GetScreenTarget() const { return m_screenTarget; }
    RenderDevice& GetDevice() { return *m_device; }
    const math::matrix4& GetOrtho() const { return m_ortho; }
    const math::matrix4& GetWideOrtho() const { return m_wideOrtho; }
    // 0 windowed, 1 full screen, 2 wide full screen.
    int ChosenMode() const;

private:
    int AllocQuad(Vertex*& vertices);
    const PresentParams& ChosenParams() const;
    DeviceTextureId DeviceTextureOf(TextureHandle handle) const;
    void ReleaseTargetResources();
    void RestoreTargetResources();
    void ApplyMouseMapping(int mode);
    void ResetPassState();
    // The sprites of the pass sorted and turned into quads, runs closed.
    void CollectPass();
    // The device draws of the collected pass.
    void DrawPass();
    // What the collected scene pass and the screen pass would show, as
    // words to compare; false for a frame that cannot be compared (one with
    // a 3D item, which draws through calls of its own).
    bool DescribeFrame(std::vector<std::uint32_t>& out) const;

    std::unique_ptr<RenderDevice> m_device;
    bool m_created = false;
    PresentParams m_params[3]; // windowed, full screen, wide full screen
    bool m_lost = false;
    TextureRegistry m_textures;
    TextureHandle m_screenTarget = -1;
    Quad m_screenQuad;
    math::matrix4 m_perspective;
    math::matrix4 m_ortho;
    math::matrix4 m_wideOrtho;
    bool m_fullscreenAllowed = true;
    bool m_wideAllowed = true;
    bool m_depthBuffer = false;
    int m_widePictureWidth = 0;
    int m_quadSlot = 0;
    Vertex* m_quadVertices = nullptr;
    bool m_quadsLocked = false;
    std::map<MeshHandle, int> m_meshStrides; // live meshes
    // The last presented frame as DescribeFrame gave it, and the next one.
    std::vector<std::uint32_t> m_shownFrame;
    std::vector<std::uint32_t> m_nextFrame;
    std::uint64_t m_shownTargetVersion = 0;
};
