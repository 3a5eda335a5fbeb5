#include "engine/scene/SpriteVideo.h"

#include "engine/audio/MusicManager.h"
#include "engine/core/Timer.h"
#include "engine/render/Movie.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteAnim.h"

#include <utility>

namespace {
// Models make video sprites for ".ogv" entries.
struct FactoryRegistration {
    FactoryRegistration() { Model::SetVideoSpriteFactory(&SpriteVideo::Create); }
} g_registration;
} // namespace

SpriteVideo::SpriteVideo(TransformNode* owner) : Sprite(owner)
{
    m_activeSlot.Connect<&SpriteVideo::OnAppActivated>(GetSignal(SignalAppActivated), this);
}

SpriteVideo::~SpriteVideo()
{
    m_player.reset();
    SceneGfx& gfx = SceneGfx::Get();
    gfx.RemoveSpriteUpdate(this);
    gfx.ReleaseTexture(m_quad.texture);
    m_activeSlot.Disconnect();
}

void SpriteVideo::InitFromData(const SpriteData* d)
{
    if (!d)
        return;
    SceneGfx& gfx = SceneGfx::Get();
    m_source = d;
    m_quad.SetZ(0.5f);
    m_rect.Set(float(d->dx), float(d->dy), float(d->dx + d->w), float(d->dy + d->h));
    GrowOwnerBox(m_rect.min.x, m_rect.min.y, m_rect.max.x, m_rect.max.y);
    m_quad.blend = static_cast<std::uint32_t>(d->blend);
    RemoveFlags(~0);
    AddFlags(d->numOrFlags);

    gfx.ReleaseTexture(m_quad.texture);
    m_quad.texture = gfx.CreateTexture(d->w, d->h);
    float uv[4];
    SourceUV(*d, m_quad.texture, uv);
    if (d->flipx)
        std::swap(uv[0], uv[2]);
    if (d->flipy)
        std::swap(uv[1], uv[3]);
    m_quad.SetUV(uv[0], uv[1], uv[2], uv[3]);

    m_player = std::make_unique<gfxVideo>();
    m_player->Open(d->texture, d->w, d->h);
    m_player->SetTexture(m_quad.texture);
    m_player->Update(0.0f);
    PlayMusic(d->texture, -1.0f);

    SetSort(d->sort);
    if (GetOwner())
        SetLayer(GetOwner()->GetLayer());
    SetColor(d->colour);
    if (GetOwner())
        GetOwner()->SetDirty();
}

void SpriteVideo::Render()
{
    Model* model = GetModel();
    m_quad.SetColor(model ? model->ModulateColor(GetColor(), GetBlendMode()) : GetColor());
    SubmitQuad();
}

void SpriteVideo::SetTransform(const math::matrix3* world)
{
    if (world)
        TransformQuad(*world);
}

void SpriteVideo::Update() { Advance(Timer::Instance()->GetFrameTime()); }

void SpriteVideo::Advance(float dt)
{
    if (!m_player || m_player->Update(dt))
        return;
    m_player.reset();
    ref<TransformNode> owner(GetOwner());
    Invoke(ToCallbackArg(GetOwner()));
    if (owner.Get())
        SpriteAnim::NotifyEnded(owner.Get());
}

void SpriteVideo::OnAppActivated(bool active)
{
    if (!m_player)
        return;
    if (active)
        m_player->Resume();
    else
        m_player->Pause();
}
