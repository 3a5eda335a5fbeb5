#include "engine/scene/SpriteImage.h"

#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"

SpriteImage::~SpriteImage() { SceneGfx::Get().ReleaseTexture(m_quad.texture); }

void SpriteImage::InitFromData(const SpriteData* d)
{
    if (!d)
        return;
    m_quad.SetZ(0.5f);
    m_rect.Set(float(d->dx), float(d->dy), float(d->dx + d->w), float(d->dy + d->h));
    GrowOwnerBox(m_rect.min.x, m_rect.min.y, m_rect.max.x, m_rect.max.y);
    SceneGfx::Get().ReleaseTexture(m_quad.texture);
    m_quad.texture = SceneGfx::Get().GetTexture(d->texture);
    m_quad.blend = static_cast<std::uint32_t>(d->blend);
    RemoveFlags(~0);
    AddFlags(d->numOrFlags);
    float uv[4];
    SourceUV(*d, m_quad.texture, uv);
    if (d->flipx)
        std::swap(uv[0], uv[2]);
    if (d->flipy)
        std::swap(uv[1], uv[3]);
    m_quad.SetUV(uv[0], uv[1], uv[2], uv[3]);
    SetSort(d->sort);
    if (GetOwner())
        SetLayer(GetOwner()->GetLayer());
    SetColor(d->colour);
    if (GetOwner())
        GetOwner()->SetDirty();
    m_visibility = SHOWN;
}

void SpriteImage::Render()
{
    Model* model = GetModel();
    m_quad.SetColor(model ? model->ModulateColor(GetColor(), GetBlendMode()) : GetColor());
    SubmitQuad();
}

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
