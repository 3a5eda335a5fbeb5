/*
 * Plays a frame animation by turning a clock into an index into prepared quads. The Init methods
 * fill one quad per step with rectangle, texture and colour; Update advances m_time, FrameIndex
 * maps it to a step, and SetFrame copies that step into the sprite's own quad and sets m_changed.
 * PrepareDraw then recomputes the corners, which Render tints and submits. A play-once run
 * finishes in ReportEnd, which calls the callback and then the installed hook.
 */
#include "engine/scene/SpriteAnim.h"

#include "engine/core/Timer.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"

#include <algorithm>
#include <cmath>

namespace {
SpriteAnim::EndedHook g_endedHook = nullptr;
}

void SpriteAnim::SetEndedHook(EndedHook hook) { g_endedHook = hook; }

void SpriteAnim::NotifyEnded(TransformNode* node)
{
    if (g_endedHook)
        g_endedHook(node);
}

SpriteAnim::SpriteAnim(TransformNode* owner) : Sprite(owner) {}

SpriteAnim::~SpriteAnim()
{
    SceneGfx& gfx = SceneGfx::Get();
    gfx.RemoveSpriteUpdate(this);
    // Counts by m_allocated, because a subclass may set m_frameCount to another number while each
    // allocated quad still holds its texture.
    for (std::uint32_t i = 0; i < m_allocated; ++i)
        gfx.ReleaseTexture(m_frames[i].texture);
}

void SpriteAnim::AllocFrames(std::uint32_t count)
{
    // The old handles live only in the array replaced below, so they are released first.
    for (std::uint32_t i = 0; i < m_allocated; ++i)
        SceneGfx::Get().ReleaseTexture(m_frames[i].texture);
    m_frames = std::make_unique<Quad[]>(count);
    m_allocated = count;
    m_frameCount = count;
}

std::uint32_t SpriteAnim::FillFrames(const AnimationData* data, bool repeats)
{
    const SpriteData& first = data->frames[0];
    // The flips of the first image apply to all frames.
    bool flipx = first.flipx != 0, flipy = first.flipy != 0;
    std::uint32_t n = 0;
    for (int i = 0; i < data->frameCount; ++i) {
        const SpriteData& s = data->frames[i];
        // An image with numOrFlags 3 fills three quads in a row and so stays for three frame
        // times; the bound on n keeps the writes inside the array.
        int times = repeats ? std::max(s.numOrFlags, 1) : 1;
        for (int k = 0; k < times && n < m_allocated; ++k, ++n) {
            Quad& q = m_frames[n];
            // In a stored frame, corners 0 and 1 merely hold the rectangle's two corners, and the
            // colour of corner 0 holds the frame's colour. SetFrame reads them back in this form.
            q.v[0].x = static_cast<float>(s.dx);
            q.v[0].y = static_cast<float>(s.dy);
            q.v[1].x = static_cast<float>(s.dx + s.w);
            q.v[1].y = static_cast<float>(s.dy + s.h);
            q.v[0].color = s.colour;
            q.texture = SceneGfx::Get().GetTexture(s.texture);
            float uv[4];
            SourceUV(s, q.texture, uv);
            q.SetUV(flipx ? uv[2] : uv[0], flipy ? uv[3] : uv[1], flipx ? uv[0] : uv[2], flipy ? uv[1] : uv[3]);
            GrowOwnerBox(float(s.dx), float(s.dy), float(s.dx + s.w), float(s.dy + s.h));
        }
    }
    return n;
}

bool SpriteAnim::InitFromAnimation(const AnimationData* data)
{
    if (!data || data->frameCount <= 0 || !data->frames)
        return false;
    m_animData = data;
    Model* model = GetModel();
    m_modelData = model ? ModelRegistry::Instance()->GetModelData(model->GetModelId()) : nullptr;
    // Counts repeats by the same rule as FillFrames, so each repeat gets a quad: values 2, 0 and 3
    // need 2 + 1 + 3 = 6.
    std::uint32_t total = 0;
    for (int i = 0; i < data->frameCount; ++i)
        total += static_cast<std::uint32_t>(std::max(data->frames[i].numOrFlags, 1));
    AllocFrames(total);
    const SpriteData& first = data->frames[0];
    SetColor(first.colour);
    m_quad.SetZ(0.5f);
    m_quad.blend = static_cast<std::uint32_t>(first.blend);
    RemoveFlags(~0);
    AddFlags(data->flags);
    m_once = (data->flags & A_ONCE) != 0;
    m_reset = (data->flags & A_RESET) != 0;
    SetSort(first.sort);
    if (GetOwner())
        SetLayer(GetOwner()->GetLayer());
    FillFrames(data, true);
    SetFps(data->fps);
    SetFrame(0);
    return true;
}

// Allocates nothing itself: AllocFrames must have run before, as FillFrames stops at the allocated
// number. Here numOrFlags of the first image supplies the sprite's flags, so images are not
// repeated.
bool SpriteAnim::InitFromFrames(const AnimationData* data)
{
    if (!data || data->frameCount <= 0 || !data->frames)
        return false;
    m_animData = data;
    const SpriteData& first = data->frames[0];
    SetColor(first.colour);
    m_quad.SetZ(0.5f);
    m_quad.blend = static_cast<std::uint32_t>(first.blend);
    RemoveFlags(~0);
    AddFlags(first.numOrFlags);
    SetSort(first.sort);
    if (GetOwner())
        SetLayer(GetOwner()->GetLayer());
    FillFrames(data, false);
    SetFps(data->fps);
    // No frame counts as current, so the next SetFrame copies its quad even for index 0.
    m_currentFrame = kNoFrame;
    return true;
}

// An fps of 25 gives 0.04; an fps of 0 gives infinity, with which FrameIndex stays at the start of
// the run.
void SpriteAnim::SetFps(float fps) { m_frameTime = 1.0f / fps; }

std::uint32_t SpriteAnim::FrameIndex() const
{
    if (m_time < 0.0f || m_frameCount == 0)
        return 0;
    // With a frame time of 0.04 and 10 frames, time 0.5 is step 12, which wraps to frame 2, or to
    // 7 in reverse.
    double k = std::trunc(double(m_time) / double(m_frameTime));
    // A frame time of 0 makes k infinite or not a number; converting that to an integer would be
    // undefined, so frame 0 is used.
    std::uint32_t i = std::isfinite(k) ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(k) % m_frameCount) : 0;
    return m_reverse ? m_frameCount - 1 - i : i;
}

void SpriteAnim::SetTime(float t)
{
    m_time = t;
    if (m_frameCount)
        SetFrame(FrameIndex());
}

void SpriteAnim::SetFrame(std::uint32_t i)
{
    if (i == m_currentFrame)
        return;
    m_currentFrame = i;
    m_changed = true;
    // An index past the end is remembered as current, but the quad keeps its previous image.
    if (i >= m_frameCount)
        return;
    const Quad& f = m_frames[i];
    m_rect.Set(f.v[0].x, f.v[0].y, f.v[1].x, f.v[1].y);
    m_quad.texture = f.texture;
    for (int k = 0; k < 4; ++k)
        m_quad.v[k].u = f.v[k].u, m_quad.v[k].v = f.v[k].v;
    SetColor(f.v[0].color);
}

void SpriteAnim::SetTransform(const math::matrix3* world)
{
    if (WantsDepthFromY() && world)
        SetSortKey(static_cast<int>(world->GetTranslation().y) + GetBaseDepth());
    m_changed = true;
    // Keeps the pointer and no copy, so the matrix must still exist when PrepareDraw reads it.
    m_world = world;
}

bool SpriteAnim::PrepareDraw()
{
    // While there is no matrix the flag stays set, and the corners are computed once one arrives.
    if (m_changed && m_world) {
        m_changed = false;
        TransformQuad(*m_world);
    }
    return IsOnScreen();
}

void SpriteAnim::Render()
{
    Model* model = GetModel();
    std::uint32_t c = model ? model->ModulateColor(GetColor(), GetBlendMode()) : GetColor();
    m_quad.SetColor(c);
    SubmitQuad();
}

void SpriteAnim::ReportEnd()
{
    // Taken before the callback, so that owner.Get() can tell afterwards whether the node is still
    // there for the hook.
    ref<TransformNode> owner(GetOwner());
    Invoke(ToCallbackArg(GetOwner()));
    if (owner.Get())
        NotifyEnded(owner.Get());
}

void SpriteAnim::SetCallbackEachRun(bool on)
{
    m_callbackEachRun = on;
    // Runs already complete count as reported: switched on after 2.5 lengths, this stores 2, and
    // the first call comes at 3 lengths.
    m_runsReported = GetLength() > 0.0f ? std::floor(double(m_time) / double(GetLength())) : 0.0;
}

void SpriteAnim::Update()
{
    // Tested before the clock moves, so an end that the clock reaches in one update is reported by
    // the next.
    if (m_once && m_playing && m_time >= static_cast<float>(m_frameCount) * m_frameTime) {
        if (m_reset)
            SetTime(0.0f);
        m_playing = false;
        m_ended = true;
    } else if (m_playing) {
        m_time += Timer::Exists() ? Timer::Instance()->GetDeltaUnlessPaused() : 0.0f;
        std::uint32_t f = FrameIndex();
        // Past the end the index wraps, step 10 of 10 frames becoming 0. A play-once run therefore
        // accepts only higher frames, or lower ones in reverse, and holds its last image.
        if (!m_once)
            SetFrame(f);
        else if (m_reverse ? (m_currentFrame > f) : (m_currentFrame < f))
            SetFrame(f);
    }
    if (m_ended) {
        // Cleared before the report, and no member is touched after it, since the callback may end
        // the owner.
        m_ended = false;
        ReportEnd();
        return;
    }
    if (m_callbackEachRun && !m_once && GetLength() > 0.0f) {
        const double runs = std::floor(double(m_time) / double(GetLength()));
        const bool completed = runs > m_runsReported;
        m_runsReported = runs; // also follows a clock set back
        if (completed)
            Invoke(ToCallbackArg(GetOwner())); // last: the callback may end the owner
    }
}

void SpriteAnim::AddTextureRefs(int group)
{
    for (std::uint32_t i = 0; i < m_frameCount && i < m_allocated; ++i)
        SceneGfx::Get().AddRefTexture(m_frames[i].texture);
}

math::vector2 SpriteAnim::GetPathPoint()
{
    PositionTableRef table;
    if (GetOwner())
        GetOwner()->GetPositions(table);
    int n = table.GetCount();
    if (n <= 0)
        return {};
    auto world = [this](const math::vector2& p) {
        math::vector2 out = p;
        if (GetOwner())
            math::TransformPoint(out, p, GetOwner()->GetWorldMatrix());
        return out;
    };
    float length = GetLength();
    int segments = n - 1;
    // A single point or a finished run gives the last point, or the first in reverse.
    if (segments <= 0 || m_time >= length)
        return world(table.GetPointAt(m_reverse ? 0 : n - 1));
    // Each segment takes an equal share of the time, whatever its length. With 5 points, 0.625 of
    // the run gives f = 2.5: halfway from point 2 to 3, or from 2 to 1 in reverse.
    float f = std::max(m_time, 0.0f) / length * segments;
    int s = static_cast<int>(f);
    float t = f - s;
    int a = m_reverse ? n - 1 - s : s;
    int b = m_reverse ? a - 1 : a + 1;
    math::vector2 pa = table.GetPointAt(a), pb = table.GetPointAt(b);
    return world({pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t});
}
