/*
 * Connects the scene code to one Gfx by standing in as the installed SceneGfx. Attach builds and
 * installs a bridge, scene calls then pass through it to m_gfx, and ReleaseScene or the destructor
 * takes it out again. The bridge holds no state beyond the Gfx reference, so that renderer must
 * outlive it.
 */
#include "engine/app/GfxSceneBridge.h"

#include "engine/render/Gfx.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/Sprite.h"

// The caller owns the result; dropping it runs the destructor, which uninstalls the bridge.
std::unique_ptr<SceneAttachment> GfxSceneBridge::Attach(Gfx& gfx)
{
    auto bridge = std::make_unique<GfxSceneBridge>(gfx);
    bridge->Install();
    return bridge;
}

void GfxSceneBridge::Install() { SceneGfx::Install(this); }

void GfxSceneBridge::ReleaseScene()
{
    // Uninstalled first: scene calls made while the model records are cleared no longer reach this
    // renderer through the bridge.
    Uninstall();
    // Asked first so that Instance is not called just to clear a registry that does not exist.
    if (ModelRegistry::Exists())
        ModelRegistry::Instance()->Clear();
}

void GfxSceneBridge::Uninstall()
{
    // Only the installed bridge removes itself. If bridge B was installed after A, destroying A
    // finds B here and leaves it working. The test also makes a second call harmless, as when the
    // destructor follows ReleaseScene.
    if (&SceneGfx::Get() == this)
        SceneGfx::Install(nullptr);
}

TextureHandle GfxSceneBridge::GetTexture(const char* name)
{
    // The texture loader quotes the model being built in its late-load line.
    Gfx::SetCurrentModel(Model::GetCurrentModelName());
    TextureHandle texture = m_gfx.GetTexture(name);
    // Reset right after the call, so that later loads outside a model do not quote this name.
    Gfx::SetCurrentModel(nullptr);
    return texture;
}

int GfxSceneBridge::AddRefTexture(TextureHandle texture) { return m_gfx.AddRefTexture(texture); }

int GfxSceneBridge::ReleaseTexture(TextureHandle texture) { return m_gfx.ReleaseTexture(texture); }

void GfxSceneBridge::GetTextureSize(TextureHandle texture, float& width, float& height)
{
    m_gfx.GetTextureSize(texture, width, height);
}

void GfxSceneBridge::GetImageSize(const char* name, float& width, float& height)
{
    m_gfx.GetImageSize(name, width, height);
}

TextureHandle GfxSceneBridge::CreateTexture(int width, int height) { return m_gfx.CreateTexture(width, height); }

std::uint32_t* GfxSceneBridge::LockTexture(TextureHandle texture, int& pitch)
{
    // Zeroed beforehand, so a lock that fails without writing the pitch leaves 0 and not the
    // caller's old value.
    pitch = 0;
    return m_gfx.LockTexture(texture, pitch);
}

void GfxSceneBridge::UnlockTexture(TextureHandle texture) { m_gfx.UnlockTexture(texture); }

void GfxSceneBridge::AddTextureFlags(const char* name, std::uint32_t flags) { m_gfx.AddTextureFlags(name, flags); }

void GfxSceneBridge::Submit(Sprite* sprite) { m_gfx.Submit(sprite); }

void GfxSceneBridge::SubmitQuad(const Quad& quad) { m_gfx.SubmitQuad(quad); }

void GfxSceneBridge::SubmitQuadFaded(const Quad& quad) { m_gfx.SubmitQuadFaded(quad); }

void GfxSceneBridge::Submit3D(Draw3DItem* item) { m_gfx.Submit3D(item); }

MeshHandle GfxSceneBridge::CreateMesh(MeshSource& sprite, const std::vector<MeshVertex>& vertices,
                                      const std::vector<MeshFace>& faces)
{
    return m_gfx.CreateMesh(sprite, vertices, faces);
}

void GfxSceneBridge::ReleaseMesh(MeshHandle mesh) { m_gfx.ReleaseMesh(mesh); }

void GfxSceneBridge::AddSprite3D(Draw3DItem* sprite) { m_gfx.AddSprite3D(sprite); }

void GfxSceneBridge::RemoveSprite3D(Draw3DItem* sprite) { m_gfx.RemoveSprite3D(sprite); }

void GfxSceneBridge::RemoveSpriteUpdate(Sprite* sprite) { m_gfx.RemoveSpriteUpdate(sprite); }

void GfxSceneBridge::GetResolution(int& width, int& height) { m_gfx.GetResolution(width, height); }
