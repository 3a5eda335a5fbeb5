#pragma once
// A still image: one quad from a source rectangle of a texture.

#include "engine/scene/Sprite.h"

class SpriteImage : public Sprite {
public:
    explicit SpriteImage(TransformNode* owner) : Sprite(owner) {}
    ~SpriteImage() override;
    static Sprite* Create(TransformNode* owner) { return new SpriteImage(owner); }

    void InitFromData(const SpriteData* data) override;
    void Render() override;
    void SetTransform(const math::matrix3* world) override;
    // The on-screen test runs once per transform change.
    bool PrepareDraw() override;
    void AddTextureRefs(int group) override;

    // Gives the sprite another texture (released with the sprite) and the
    // source rectangle (0, 0, w, h); the old texture is released.
    void ReplaceTexture(TextureHandle texture, int w, int h);

private:
    enum : unsigned char { HIDDEN = 0, SHOWN = 1, PENDING = 2 };
    unsigned char m_visibility = PENDING;
};
