/*
 * Keeps the rectangle, depth key and texture coordinates of one quad and hands the quad to
 * SceneGfx. Loading comes in two halves around the subclass's texture fetch: PlaceFromData needs
 * no texture, while FinishFromData divides by the texture's size. After that TransformQuad turns
 * m_rect into corner positions, IsOnScreen reads those corners, and the submit methods send them
 * off with the owner's tint or fade.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"

#include <cmath>
#include <utility>

Sprite::Sprite(TransformNode* owner) : m_owner(owner) { m_quad.Reset(); }

Model* Sprite::GetModel() const { return dynamic_cast<Model*>(m_owner); }

void Sprite::SetSort(int s)
{
    m_sort = s;
    m_baseDepth = m_sort + m_layerOffset;
    // Drops any world-y part from the key until the next transform adds it back.
    m_sortKey = m_baseDepth;
    if (m_owner)
        m_owner->SetDirty();
}

void Sprite::SetLayer(int layer)
{
    // Layers lie 2000 apart, so layer 2 with sort 15 gives a base depth of 4015.
    m_layerOffset = layer * 2000;
    m_baseDepth = m_sort + m_layerOffset;
    m_sortKey = m_baseDepth;
    if (m_owner)
        m_owner->SetDirty();
}

void Sprite::SetTexture(TextureHandle texture, const math::rect* rect)
{
    if (rect) {
        float w = 0.0f, h = 0.0f;
        SceneGfx::Get().GetTextureSize(texture, w, h);
        // Without a usable size the old coordinates stay, as a division by zero would spoil them.
        if (w > 0.0f && h > 0.0f)
            m_quad.SetUV(rect->min.x / w, rect->min.y / h, rect->max.x / w, rect->max.y / h);
    }
    m_quad.texture = texture;
    SceneGfx::Get().AddRefTexture(texture);
}

void Sprite::GetSourceRect(int out[4]) const
{
    float w = 0.0f, h = 0.0f;
    SceneGfx::Get().GetTextureSize(m_quad.texture, w, h);
    // Corners 0 and 3 are opposite, so a sprite flipped in x yields x0 greater than x1.
    out[0] = static_cast<int>(m_quad.v[0].u * w);
    out[1] = static_cast<int>(m_quad.v[0].v * h);
    out[2] = static_cast<int>(m_quad.v[3].u * w);
    out[3] = static_cast<int>(m_quad.v[3].v * h);
}

bool Sprite::WantsDepthFromY() const
{
    return (m_owner && m_owner->IsDepthFromY()) || (m_flags & DYNAMIC);
}

void Sprite::TransformQuad(const math::matrix3& world)
{
    if (WantsDepthFromY())
        m_sortKey = static_cast<int>(world.GetTranslation().y) + m_baseDepth;
    m_quad.SetTransformed(m_rect, world);
}

void Sprite::SubmitQuad()
{
    Model* model = GetModel();
    if (model && model->IsFadeable())
        SceneGfx::Get().SubmitQuadFaded(m_quad);
    else
        SceneGfx::Get().SubmitQuad(m_quad);
    m_submitX = m_quad.v[0].x;
}

void Sprite::SubmitTintedQuad()
{
    Model* model = GetModel();
    m_quad.SetColor(model ? model->ModulateColor(GetColor(), GetBlendMode()) : GetColor());
    SubmitQuad();
}

void Sprite::PlaceFromData(const SpriteData& d)
{
    m_quad.SetZ(0.5f);
    m_rect.Set(float(d.dx), float(d.dy), float(d.dx + d.w), float(d.dy + d.h));
    GrowOwnerBox(m_rect.min.x, m_rect.min.y, m_rect.max.x, m_rect.max.y);
    m_quad.blend = static_cast<std::uint32_t>(d.blend);
    // Clears every flag first, so that a reused sprite keeps none from earlier data.
    RemoveFlags(~0);
    AddFlags(d.numOrFlags);
}

void Sprite::FinishFromData(const SpriteData& d)
{
    float uv[4];
    SourceUV(d, m_quad.texture, uv);
    // Swapping the two u values mirrors the image without moving its rectangle.
    if (d.flipx)
        std::swap(uv[0], uv[2]);
    if (d.flipy)
        std::swap(uv[1], uv[3]);
    m_quad.SetUV(uv[0], uv[1], uv[2], uv[3]);
    SetSort(d.sort);
    if (m_owner)
        SetLayer(m_owner->GetLayer());
    SetColor(d.colour);
    if (m_owner)
        m_owner->SetDirty();
}

bool Sprite::IsOnScreen() const
{
    int w = 0, h = 0;
    SceneGfx::Get().GetResolution(w, h);
    const Vertex& a = m_quad.v[0];
    const Vertex& b = m_quad.v[3];
    // The sprite is rejected only when both opposite corners lie beyond the same edge by over half
    // a pixel: on a width of 800, x values 801 and 900 reject it, 790 and 900 do not.
    if (a.x < -0.5f && b.x < -0.5f)
        return false;
    if (a.x > w + 0.5f && b.x > w + 0.5f)
        return false;
    if (a.y < -0.5f && b.y < -0.5f)
        return false;
    if (a.y > h + 0.5f && b.y > h + 0.5f)
        return false;
    return true;
}

void Sprite::SourceUV(const SpriteData& d, TextureHandle texture, float uv[4])
{
    float tw = 0.0f, th = 0.0f;
    SceneGfx::Get().GetTextureSize(texture, tw, th);
    // A missing texture (size -1 or 0) leaves the coordinates at 0.
    if (tw <= 0.0f || th <= 0.0f) {
        uv[0] = uv[1] = uv[2] = uv[3] = 0.0f;
        return;
    }
    // On a 256 by 128 texture, tx 64, ty 32, w 64, h 32 give 0.25, 0.25, 0.5, 0.5.
    uv[0] = d.tx / tw;
    uv[1] = d.ty / th;
    uv[2] = (d.tx + d.w) / tw;
    uv[3] = (d.ty + d.h) / th;
}

void Sprite::GrowOwnerBox(float x0, float y0, float x1, float y1)
{
    if (Model* model = GetModel()) {
        model->GetBox().Extend(x0, y0);
        model->GetBox().Extend(x1, y1);
    }
}

void ClampFloat(float& value, float lo, float hi)
{
    if (lo > value)
        value = lo;
    else if (value > hi)
        value = hi;
}
