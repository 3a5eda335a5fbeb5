#pragma once
// A frame animation whose frames are lists of images drawn together: frame
// i shows every image named by index list i of its animation.

#include "engine/scene/SpriteAnim.h"

#include <memory>

class SpriteAnimArray : public SpriteAnim {
public:
    explicit SpriteAnimArray(TransformNode* owner) : SpriteAnim(owner) {}
    ~SpriteAnimArray() override;
    static Sprite* Create(TransformNode* owner) { return new SpriteAnimArray(owner); }

    bool InitFromAnimation(const AnimationData* data) override;
    // Array animations are built from their index lists only.
    bool InitFromFrames(const AnimationData* data) override { return false; }
    void SetFrame(std::uint32_t i) override;
    void Render() override;
    bool PrepareDraw() override;

    std::uint32_t GetImageCount() const { return m_imageCount; }
    const Quad* GetImageQuad(std::uint32_t k) const { return k < m_imageCount ? &m_imageQuads[k] : nullptr; }

private:
    void ReleaseImages();

    std::unique_ptr<Quad[]> m_imageQuads;
    std::unique_ptr<math::rect[]> m_imageRects;
    std::uint32_t m_imageCapacity = 0; // length of the two arrays
    std::uint32_t m_imageCount = 0;    // images of the current frame
    bool m_cornersDirty = false;
};
