/*
 * Plays a movie into a texture and draws that texture as a tinted quad. InitFromData makes the
 * texture, binds a player to it and starts the music; Update then feeds the player frame times
 * until it reports the end. The player is dropped at that point but the texture stays with the
 * quad.
 */
#include "engine/scene/SpriteVideo.h"

#include "engine/audio/MusicManager.h"
#include "engine/core/Timer.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/Movie.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteAnim.h"

SpriteVideo::SpriteVideo(TransformNode* owner) : Sprite(owner)
{
    m_activeSlot.Connect<&SpriteVideo::OnAppActivated>(GetSignal(SignalAppActivated), this);
}

SpriteVideo::~SpriteVideo()
{
    // The player goes before the texture it writes to is released.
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
    PlaceFromData(*d);
    gfx.ReleaseTexture(m_quad.texture);
    m_quad.texture = gfx.CreateTexture(d->w, d->h);
    FinishFromData(*d);

    m_player = std::make_unique<gfxVideo>();
    m_player->Open(d->texture, d->w, d->h);
    m_player->SetTexture(m_quad.texture);
    m_player->Update(0.0f);
    PlayMusic(d->texture, -1.0f);
}

void SpriteVideo::Render() { SubmitTintedQuad(); }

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
    // The player is gone before the callback runs, so the end is reported once. The callback may
    // destroy nodes, so the owner is held in a local handle and tested again, and no member is
    // touched afterwards.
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
