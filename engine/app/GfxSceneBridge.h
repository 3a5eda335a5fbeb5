#pragma once
// The renderer as the scene graph's SceneGfx: every operation forwards to
// the Gfx it was made for. Gfx makes and installs one when it is made.

#include "engine/scene/SceneGfx.h"

class Gfx;

class GfxSceneBridge final : public SceneGfx {
public:
    explicit GfxSceneBridge(Gfx& gfx) : m_gfx(gfx) {}

    // Installs this bridge; Uninstall leaves the neutral renderer in its
    // place when this bridge is still the installed one.
    void Install();
    void Uninstall();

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
