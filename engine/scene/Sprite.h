#pragma once
// One textured quad that a Model owns and hands to the renderer every frame:
// a rectangle in model space, a quad, a sort value and a layer that make its
// depth key, a colour, flags and a texture. The renderer's draw list holds
// it as a DrawSprite.

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Quad.h"
#include "engine/render/SceneLink.h"

#include <cstdint>

class Model;
class TransformNode;
struct SpriteData;

class Sprite : public DrawSprite {
public:
    enum Flags : int {
        DYNAMIC = 0x10,
        B_NORMAL = 0x100,
        B_ACTIVE = 0x200,
        B_PRESSED = 0x400,
        B_DISABLED = 0x800,
        B_CHECKED = 0x1000,
        B_UNCHECKED = 0x2000,
        A_ROTATION = 0x10000,
        A_POSITION = 0x20000,
        A_SCALE = 0x40000,
        A_ONCE = 0x80000,
        A_RESET = 0x100000,
    };

    explicit Sprite(TransformNode* owner);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The virtual operations, in their fixed order.
    virtual ~Sprite() = default;
    virtual void InitFromData(const SpriteData* data) {}
    virtual void Render() = 0;
    void Update() override {}
    virtual void SetTransform(const math::matrix3* world) = 0;
    virtual void SetFps(float fps) {}
    bool IsAnimated() const override { return false; }
    virtual bool IsFromModelData() const { return true; }
    virtual void Special(int type, const float* values) {}
    bool PrepareDraw() override { return true; }
    virtual void AddTextureRefs(int group) {}

    void SetSort(int s);
    int GetSort() const { return m_sort; }
    void SetLayer(int layer);
    int GetSortKey() const override { return m_sortKey; }
    float GetSubmitX() const override { return m_submitX; }
    const void* GetSortOwner() const override { return m_owner; }
    // The draw list's pass: the sprite's own Render.
    void Draw(Gfx& gfx) final { Render(); }
    void SetBlendMode(int mode) { m_quad.blend = static_cast<std::uint32_t>(mode); }
    int GetBlendMode() const { return static_cast<int>(m_quad.blend); }
    Quad* GetQuad() { return &m_quad; }
    void SetColor(std::uint32_t argb) { m_colour = argb; }
    std::uint32_t GetColor() const { return m_colour; }
    void AddFlags(int bits) { m_flags |= bits; }
    void RemoveFlags(int bits) { m_flags &= ~bits; }
    int GetFlags() const { return m_flags; }
    TransformNode* GetOwner() const { return m_owner; }
    void SetOwner(TransformNode* node) { m_owner = node; }
    // The owner as a Model, or null.
    Model* GetModel() const;
    const math::rect& GetRect() const { return m_rect; }
    TextureHandle GetTexture() const { return m_quad.texture; }
    // Texture coordinates from rect (in pixels of the new texture) when given;
    // takes a reference on the new texture and does not release the old one.
    void SetTexture(TextureHandle texture, const math::rect* rect);
    // The source rectangle in texture pixels: x0, y0, x1, y1.
    void GetSourceRect(int out[4]) const;
    void TransformQuad(const math::matrix3& world);
    void SubmitQuad();
    // The quad in the sprite colour tinted by the owner, then submitted.
    void SubmitTintedQuad();
    bool IsOnScreen() const;

protected:
    // The owner has depth from world y, or the sprite is DYNAMIC.
    bool WantsDepthFromY() const;
    // Texture coordinates of a source rectangle over the texture's size.
    static void SourceUV(const SpriteData& d, TextureHandle texture, float uv[4]);
    void SetSubmitX(float x) { m_submitX = x; }
    void SetSortKey(int key) { m_sortKey = key; }
    int GetBaseDepth() const { return m_baseDepth; }
    void SetRect(const math::rect& r) { m_rect = r; }
    // The owner's box grows by the two corners (a Model owner only).
    void GrowOwnerBox(float x0, float y0, float x1, float y1);
    // The parts of a still or movie entry before and after its texture:
    // rectangle, owner box, blend and flags; then texture coordinates with
    // the flips, sort, layer, colour and the owner's transform update.
    void PlaceFromData(const SpriteData& d);
    void FinishFromData(const SpriteData& d);

    math::rect m_rect;
    Quad m_quad;

private:
    TransformNode* m_owner;
    int m_sort = 0;
    int m_layerOffset = 0;
    int m_sortKey = 0;
    int m_baseDepth = 0;
    std::uint32_t m_colour = 0xFFFFFFFF;
    int m_flags = 0;
    float m_submitX = 0.0f;
};

// Deletes an object through its virtual destructor when it is not null.
template <class T>
void DeleteObject(T* object)
{
    delete object;
}

void ClampFloat(float& value, float lo, float hi);
