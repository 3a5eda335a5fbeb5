/*
 * Shows one still image and caches its on-screen test in m_visibility. SetTransform sets the state
 * to PENDING, PrepareDraw settles it from the new corners, and later frames reuse the answer until
 * the next transform.
 */
#include "engine/scene/SpriteImage.h"

#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"

SpriteImage::~SpriteImage() { SceneGfx::Get().ReleaseTexture(m_quad.texture); }

void SpriteImage::InitFromData(const SpriteData* d)
{
    if (!d)
        return;
    PlaceFromData(*d);
    SceneGfx::Get().ReleaseTexture(m_quad.texture);
    // Must come before FinishFromData, which divides the source rectangle by this texture's size.
    m_quad.texture = SceneGfx::Get().GetTexture(d->texture);
    FinishFromData(*d);
    // Counts as shown without a test until the first transform supplies corners.
    m_visibility = SHOWN;
}

void SpriteImage::Render() { SubmitTintedQuad(); }

void SpriteImage::SetTransform(const math::matrix3* world)
{
    if (world)
        TransformQuad(*world);
    m_visibility = PENDING;
}

bool SpriteImage::PrepareDraw()
{
    if (m_visibility == PENDING)
        m_visibility = IsOnScreen() ? SHOWN : HIDDEN;
    return m_visibility == SHOWN;
}

void SpriteImage::AddTextureRefs(int group) { SceneGfx::Get().AddRefTexture(m_quad.texture); }

void SpriteImage::ReplaceTexture(TextureHandle texture, int w, int h)
{
    SceneGfx::Get().ReleaseTexture(m_quad.texture);
    math::rect source;
    source.Set(0.0f, 0.0f, float(w), float(h));
    SetTexture(texture, &source);
    // SetTexture took a reference of its own; the caller's one is handed over.
    SceneGfx::Get().ReleaseTexture(texture);
}
