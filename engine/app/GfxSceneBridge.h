#pragma once
// The renderer as the scene graph's SceneGfx: every operation forwards to
// the Gfx it was made for. Each renderer makes one when it is made (the
// factory is installed when the program starts); it is installed from then
// until the renderer releases its scene or is destroyed.

#include "engine/render/SceneLink.h"
#include "engine/scene/SceneGfx.h"

#include <memory>

class Gfx;

class GfxSceneBridge final : public SceneGfx, public SceneAttachment {
public:
    explicit GfxSceneBridge(Gfx& gfx) : m_gfx(gfx) {}
    ~GfxSceneBridge() override { Uninstall(); }

    // The factory the renderer makes its bridge with: made and installed.
    static std::unique_ptr<SceneAttachment> Attach(Gfx& gfx);

    // Installs this bridge; Uninstall leaves the neutral renderer in its
    // place when this bridge is still the installed one.
    void Install();
    void Uninstall();
    // Uninstalls and clears the model records.
    void ReleaseScene() override;

    TextureHandle GetTexture(const char* name) override;
    int AddRefTexture(TextureHandle texture) override;
    int ReleaseTexture(TextureHandle texture) override;
    void GetTextureSize(TextureHandle texture, float& width, float& height) override;
    void GetImageSize(const char* name, float& width, float& height) override;
    TextureHandle CreateTexture(int width, int height) override;
    std::uint32_t* LockTexture(TextureHandle texture, int& pitch) override;
    void UnlockTexture(TextureHandle texture) override;
    void AddTextureFlags(const char* name, std::uint32_t flags) override;

    void Submit(Sprite* sprite) override;
    void SubmitQuad(const Quad& quad) override;
    void SubmitQuadFaded(const Quad& quad) override;
    void Submit3D(Draw3DItem* item) override;
    MeshHandle CreateMesh(MeshSource& sprite, const std::vector<MeshVertex>& vertices,
                          const std::vector<MeshFace>& faces) override;
    void ReleaseMesh(MeshHandle mesh) override;
    void AddSprite3D(Draw3DItem* sprite) override;
    void RemoveSprite3D(Draw3DItem* sprite) override;
    void RemoveSpriteUpdate(Sprite* sprite) override;
    void GetResolution(int& width, int& height) override;

private:
    Gfx& m_gfx;
};
