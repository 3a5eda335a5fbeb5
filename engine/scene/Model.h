#pragma once
// The scene node that draws: a list of sprites built from a record of the
// model registry, convex hit polygons, an optional alpha mask, a colour with
// an alpha factor that children can inherit, and a layer its sprites share.

#include "engine/core/Callback.h"
#include "engine/core/math/Polygon.h"
#include "engine/core/math/Rect.h"
#include "engine/scene/TransformNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class Sprite;
class SpriteAnim;
class SpriteMorph;
class SpriteText;
struct ModelData;

class Model : public TransformNode {
public:
    using SpriteFactory = Sprite* (*)(TransformNode* owner);

    Model();
    ~Model() override;
    static Model* Create(TransformNode* parent);

    void SetColor(std::uint32_t argb, int mode) override;
    std::uint32_t GetColor() const override { return m_colour; }
    void SetBlendMode(int mode) override;
    void GetPositions(PositionTableRef& out) const override;
    void SetDepth(int value, bool which, bool recursive) override;
    int GetDepth(bool wantMin, bool recursive) const override;
    void SetLayer(int layer, bool recursive) override;
    int GetLayer() const override { return m_layer; }
    void BeginMorph(int count) override;
    void SetMorphVertex(int index, const math::vector2* v) override;
    void ApplySpecial(int type, const float* values) override;
    void OnInheritColor() override;
    void AddTextureRefs(int group) override;
    bool IsDrawable() const override { return m_colour > 0xFFFFFF; }
    void OnTransformChanged() override;
    bool Submit(Gfx* renderer) override;
    // Shows text in the model's text sprite; a text beginning with "$ID_"
    // is looked up in the localisation table, with "$KEY$" references in
    // the result expanded and "$$" giving one "$". Returns the text sprite.
    virtual SpriteText* SetText(const char* text);

    bool SetModelByName(const char* name);
    bool SetModelById(int id);
    bool SetModelByIdAndLayer(int id, int layer);
    bool SetModelByNameAndLayer(const char* name, int layer);
    bool BuildFromData(const ModelData* data, int id);
    // In-place reload of the same model, keeping the sprite objects.
    bool RebuildFromData(const ModelData* data);
    int GetModelId() const { return m_modelId; }
    void SetModelId(int id) { m_modelId = id; }
    // The name given to SetModelByName, while it loads.
    static const char* GetCurrentModelName();

    int GetSpriteCount() const { return static_cast<int>(m_sprites.size()); }
    Sprite* GetSprite(int i) const;
    Sprite* AddSprite(SpriteFactory factory);
    bool RemoveSprite(Sprite* sprite);
    void ShiftSort(int delta, bool recursive);

    math::rect& GetBox() { return m_box; }
    void SetRect(const math::vector2& min, const math::vector2& max);
    const math::rect& GetBounds();
    int GetPolygonCount() const { return m_polygonCount; }
    math::polygon* GetPolygon(int i) const;
    bool HitTest(const math::vector2& point);
    bool BuildAlphaMask(Model* source);
    const std::uint8_t* GetAlphaMask() const { return m_alphaMask.get(); }

    void SetFadeable(bool on) { m_fadeable = on; }
    bool IsFadeable() const { return m_fadeable; }
    float GetAlphaFactor() const { return m_alphaFactor; }
    std::uint32_t ModulateColor(std::uint32_t spriteColour, int blend) const;
    std::uint32_t ScaleByAlpha(std::uint32_t colour) const;

    std::vector<SpriteAnim*> CollectSpriteAnims() const;
    std::vector<Callback*> CollectSpriteCallbacks() const;
    void StartSpriteAnims(float time, bool once);
    void SetSpriteAnimFlags(bool once, bool reset);
    void SetSpriteAnimsReversed(bool on);
    void SetSpriteAnimsRunning(bool on);
    void SeekSpriteAnims(float fraction);
    void SetAnimationEndCallback(void (*callback)(CallbackArg));
    bool BakeImageTexture(int threshold);

    // The model's text sprite, made on first use: above the model's
    // highest sprite, in its layer, shown in every button state.
    SpriteText* GetTextSprite();
    SpriteText* SetTextWide(const wchar_t* text);
    // Shows the text as it is: never looked up as a "$ID_" text, never
    // read as tags.
    SpriteText* SetTextLiteral(const char* text);
    void ClearText();

    // Movie sprites for texture names holding ".ogv"; without a factory
    // such an entry becomes an image sprite.
    static void SetVideoSpriteFactory(SpriteFactory factory);

private:
    void DeletePolygons();

    std::vector<std::unique_ptr<Sprite>> m_sprites;
    math::rect m_box;
    math::rect m_bounds;
    int m_modelId = -1;
    std::uint32_t m_colour = 0xFFFFFFFF;
    float m_alphaFactor = 1.0f;
    bool m_fadeable = false;
    std::unique_ptr<std::uint8_t[]> m_alphaMask;
    std::unique_ptr<math::polygon[]> m_polygons;
    int m_polygonCount = 0;
    int m_layer = 0;
    SpriteMorph* m_morphSprite = nullptr;
    SpriteText* m_textSprite = nullptr; // kept in the sprite list
};
