#pragma once
// The renderer's device over the OpenGL layer (platform::GfxDevice): device
// textures and render targets by id, the quad and line buffers, meshes, and
// the states and draws of the renderer's fixed pipeline.

#include "engine/render/RenderDevice.h"
#include "platform/gfx/GfxDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GlRenderDevice : public RenderDevice {
public:
    GlRenderDevice() = default;
    ~GlRenderDevice() override;

    std::vector<VideoMode> EnumerateModes() override;
    bool GetDesktopMode(VideoMode& mode) override;

    bool Create(platform::WindowHandle window, const PresentParams& params) override;
    DeviceStatus TestCooperativeLevel() override;
    DeviceStatus Reset(const PresentParams& params) override;

    DeviceTextureId CreateTexture(int width, int height) override;
    bool TakesAnyTextureSize() const override { return m_device && m_device->TakesAnyTextureSize(); }
    DeviceTextureId CreateRenderTarget(int width, int height) override;
    void ReleaseTexture(DeviceTextureId texture) override;
    std::uint32_t* LockTexture(DeviceTextureId texture, int& pitch) override;
    void UnlockTexture(DeviceTextureId texture) override;
    bool SaveTextureDds(DeviceTextureId texture, const char* path) override;
    bool SetRenderTarget(DeviceTextureId target) override;

    bool CreateBuffers(int quadCapacity, int lineCapacity) override;
    void ReleaseBuffers() override;
    Vertex* LockQuads() override;
    void UnlockQuads(int quadsWritten) override;
    LineVertex* LockLines() override;
    void UnlockLines() override;

    bool BeginScene() override;
    void EndScene() override;
    bool Clear(std::uint32_t color, bool target, bool depth) override;
    bool Present() override;
    void PresentUnchanged() override;

    void SetTransform(TransformKind kind, const math::matrix4& m) override;
    math::matrix4 GetTransform(TransformKind kind) override;
    void SetTexture(int stage, DeviceTextureId texture) override;
    void SetBlend(int sourceFactor, int destFactor) override;
    void SetAlphaTest(bool on, std::uint8_t reference) override;
    void SetDepthState(bool test, bool write) override;
    void SetCulling(CullMode mode) override;
    void DrawIndexedQuads(int minVertex, int vertexCount, int startIndex, int triangleCount) override;
    void DrawLines(int lineCount) override;

    DeviceMeshId CreateMesh(const MeshBuffers& buffers) override;
    void ReleaseMesh(DeviceMeshId mesh) override;
    void* LockMeshVertices(DeviceMeshId mesh) override;
    void UnlockMeshVertices(DeviceMeshId mesh) override;
    void DrawMeshSubset(DeviceMeshId mesh, std::uint32_t attribute) override;

    // The OpenGL device once created (null before), for reading pictures
    // back and forcing a loss in tests.
    platform::GfxDevice* Platform() { return m_device.get(); }
    // The pixels of a render target (0: the back buffer), rows top down.
    bool ReadPixels(DeviceTextureId target, std::vector<std::uint32_t>& out, int& width, int& height);

private:
    // A managed texture or a render target.
    struct DeviceTexture {
        std::unique_ptr<platform::Texture> texture;
        std::unique_ptr<platform::RenderTarget> target;
    };
    const platform::Texture* TextureOf(DeviceTextureId id) const;
    platform::RenderTarget* TargetOf(DeviceTextureId id) const;
    platform::Mesh* MeshOf(DeviceMeshId id) const;
    void ReleaseResources();

    std::unique_ptr<platform::GfxDevice> m_device;
    std::map<DeviceTextureId, DeviceTexture> m_textures;
    std::map<DeviceMeshId, std::unique_ptr<platform::Mesh>> m_meshes;
    std::uint32_t m_nextId = 1;
    std::unique_ptr<platform::VertexBuffer> m_quads;
    std::unique_ptr<platform::IndexBuffer> m_indices;
    std::unique_ptr<platform::VertexBuffer> m_lines;
};

// The program's device (the default of Gfx_DX8::SetDeviceMaker).
std::unique_ptr<RenderDevice> MakeGlRenderDevice();
