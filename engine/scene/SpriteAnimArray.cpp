/*
 * Draws several images per frame by treating each index list of the animation as a frame. The base
 * class prepares the image quads, SetFrame copies those named by the current list into
 * m_imageQuads and m_imageRects, and Render transforms and submits them in place of the base's
 * single quad. The image quads hold texture references of their own, which ReleaseImages gives
 * back before a new list is loaded and on destruction.
 */
#include "engine/scene/SpriteAnimArray.h"

#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"

#include <algorithm>

SpriteAnimArray::~SpriteAnimArray() { ReleaseImages(); }

void SpriteAnimArray::ReleaseImages()
{
    for (std::uint32_t k = 0; k < m_imageCount; ++k) {
        SceneGfx::Get().ReleaseTexture(m_imageQuads[k].texture);
        m_imageQuads[k].texture = -1;
    }
    m_imageCount = 0;
}

bool SpriteAnimArray::InitFromAnimation(const AnimationData* a)
{
    if (!a || !a->indexLists || a->indexListCount <= 0)
        return false;
    ReleaseImages();
    std::int32_t longest = 0;
    // Element 0 of a list is its length, so lists {2, 0, 1} and {3, 1, 2, 4} need room for 3
    // images.
    for (int i = 0; i < a->indexListCount; ++i)
        longest = std::max(longest, a->indexLists[i] ? a->indexLists[i][0] : 0);
    m_imageCapacity = static_cast<std::uint32_t>(longest);
    // The arrays must exist before the base call below, because its SetFrame(0) already runs the
    // override in this class.
    m_imageQuads = std::make_unique<Quad[]>(m_imageCapacity);
    m_imageRects = std::make_unique<math::rect[]>(m_imageCapacity);
    if (!SpriteAnim::InitFromAnimation(a))
        return false;
    // The frames of this kind are the index lists; the image quads stay as
    // long as the images (their count is kept apart from the frame count).
    SetFrameCount(static_cast<std::uint32_t>(a->indexListCount));
    // Frame 0 may already be current from the base call; without this reset SetFrame(0) would
    // return early.
    SetCurrentFrameIndex(kNoFrame);
    SetFrame(0);
    return true;
}

void SpriteAnimArray::SetFrame(std::uint32_t i)
{
    if (i == GetCurrentFrame())
        return;
    SetCurrentFrameIndex(i);
    const AnimationData* a = GetAnimData();
    // Returning before ReleaseImages keeps the previous images on show when a frame has no list.
    if (!a || i >= static_cast<std::uint32_t>(a->indexListCount) || !a->indexLists[i])
        return;
    ReleaseImages();
    const std::int32_t* list = a->indexLists[i];
    // A negative length counts as 0, and a length above the capacity is cut to it.
    std::uint32_t n = std::min(static_cast<std::uint32_t>(std::max(list[0], 0)), m_imageCapacity);
    SceneGfx& gfx = SceneGfx::Get();
    for (std::uint32_t k = 0; k < n; ++k) {
        std::int32_t e = list[k + 1];
        // Indices that name no image of the animation are skipped.
        const Quad* frame = e >= 0 && e < a->frameCount ? GetFrameQuad(static_cast<std::uint32_t>(e)) : nullptr;
        if (!frame)
            continue;
        const SpriteData& s = a->frames[e];
        // Slots are numbered by m_imageCount and not by k, so a skipped index leaves no gap.
        math::rect& r = m_imageRects[m_imageCount];
        r.Set(frame->v[0].x, frame->v[0].y, frame->v[1].x, frame->v[1].y);
        Quad& q = m_imageQuads[m_imageCount];
        q.Reset();
        q.texture = gfx.GetTexture(s.texture);
        q.blend = static_cast<std::uint32_t>(s.blend);
        float uv[4];
        SourceUV(s, frame->texture, uv);
        q.SetUV(uv[0], uv[1], uv[2], uv[3]);
        ++m_imageCount;
    }
    m_cornersDirty = true;
}

void SpriteAnimArray::Render()
{
    Model* model = GetModel();
    std::uint32_t c = model ? model->ModulateColor(GetColor(), GetBlendMode()) : GetColor();
    bool faded = model && model->IsFadeable();
    for (std::uint32_t k = 0; k < m_imageCount; ++k) {
        Quad& q = m_imageQuads[k];
        if (m_cornersDirty && GetWorld())
            q.SetTransformed(m_imageRects[k], *GetWorld());
        q.SetColor(c);
        if (faded)
            SceneGfx::Get().SubmitQuadFaded(q);
        else
            SceneGfx::Get().SubmitQuad(q);
        // The first image supplies the submit x for the whole frame.
        if (k == 0)
            SetSubmitX(q.v[0].x);
    }
    m_cornersDirty = false;
}

bool SpriteAnimArray::PrepareDraw()
{
    if (GetWorld())
        m_cornersDirty = true;
    // The result is ignored because it tests the base's single quad, which is not drawn here.
    SpriteAnim::PrepareDraw();
    return true;
}
