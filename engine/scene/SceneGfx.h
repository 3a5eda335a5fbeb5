#pragma once
// The renderer as the scene graph sees it: textures by name with reference
// counts, the draw list that sprites are submitted to, the screen size and
// the node everything without a parent hangs under. The renderer installs
// its implementation; without one every operation answers the neutral value
// (texture -1, size (-1, -1), nothing drawn).

#include "engine/render/MeshData.h"
#include "engine/render/Quad.h"

#include <cstdint>
#include <vector>

class Draw3DItem;
class Sprite;
class TransformNode;

class SceneGfx {
public:
    virtual ~SceneGfx() = default;

    // The installed renderer, or the neutral one.
    static SceneGfx& Get();
    static void Install(SceneGfx* gfx);

    virtual TextureHandle GetTexture(const char* name) { return -1; }
    virtual int AddRefTexture(TextureHandle texture) { return 0; }
    virtual int ReleaseTexture(TextureHandle texture) { return 0; }
    virtual void GetTextureSize(TextureHandle texture, float& width, float& height)
    {
        width = -1.0f;
        height = -1.0f;
    }
    // The size of an image file itself (a texture may be larger); (-1, -1)
    // when it does not decode.
    virtual void GetImageSize(const char* name, float& width, float& height)
    {
        width = -1.0f;
        height = -1.0f;
    }
    virtual TextureHandle CreateTexture(int width, int height) { return -1; }
    // Pixels as ARGB words; pitch in bytes. Null for -1.
    virtual std::uint32_t* LockTexture(TextureHandle texture, int& pitch)
    {
        pitch = 0;
        return nullptr;
    }
    virtual void UnlockTexture(TextureHandle texture) {}
    virtual void AddTextureFlags(const char* name, std::uint32_t flags) {}

    // The draw list: a submitted sprite is asked PrepareDraw, then Render,
    // which hands its quads back through SubmitQuad or SubmitQuadFaded.
    virtual void Submit(Sprite* sprite) {}
    virtual void SubmitQuad(const Quad& quad) {}
    virtual void SubmitQuadFaded(const Quad& quad) { SubmitQuad(quad); }
    // A 3D item (the mesh sprite) files a run of its own in the draw list.
    virtual void Submit3D(Draw3DItem* item) {}
    // Device meshes of the mesh sprite; -1 is none.
    virtual MeshHandle CreateMesh(MeshSource& sprite, const std::vector<MeshVertex>& vertices,
                                  const std::vector<MeshFace>& faces)
    {
        return -1;
    }
    virtual void ReleaseMesh(MeshHandle mesh) {}
    // A mesh sprite joins and leaves the renderer's list for device resets.
    virtual void AddSprite3D(Draw3DItem* sprite) {}
    virtual void RemoveSprite3D(Draw3DItem* sprite) {}
    // A dying animated sprite leaves the per-frame update list.
    virtual void RemoveSpriteUpdate(Sprite* sprite) {}
    virtual void GetResolution(int& width, int& height)
    {
        width = 800;
        height = 600;
    }
};
