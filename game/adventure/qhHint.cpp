/*
 * Runs the two nodes behind a hint: a short burst on an object and the recharge of the button that
 * asks for it. Creating a burst restarts the timer, which it finds by the name hs under the root.
 * The timer's state is m_remaining in seconds: above zero it is recharging, and Tick counts it
 * down once per Update. Setup must run first, as it finds the panel's parts and the full time and
 * then resumes a stored recharge; the destructor stores what is left.
 */
#include "game/adventure/qhHint.h"

#include "engine/app/Application.h"
#include "engine/core/Timer.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelControlProgress.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"

#include <cmath>

namespace {

// Runs when the fade-out is over, so the light stays visible while it fades.
void HideAtEnd(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->SetVisible(false);
}

} // namespace

// ---- the hint burst ----

qhHintParticle::qhHintParticle(TransformNode* node)
{
    SetName("hint");
    AttachTo(node, false);
    if (ParticleManager::Exists())
        if (ParticleEmitter* emitter = ParticleManager::Instance()->CreateEmitter(this, "flow", 0.0f, 0.0f)) {
            emitter->SetAttractorOffset(emitter->GetWorldPosition());
            emitter->SetZone(dynamic_cast<Model*>(node));
            emitter->NotifySprite();
            m_emitter = emitter;
        }
    if (auto* timer = Find<qhHintSkipTimer>(TransformNode::GetRoot(), "hs"))
        timer->Restart();
}

qhHintParticle::~qhHintParticle()
{
    if (ParticleEmitter* emitter = m_emitter.Get()) {
        // The emitter was made under this node, so it is moved out before the node goes.
        emitter->AttachTo(nullptr, true);
        emitter->StopEmission();
    }
}

ParticleEmitter* qhHintParticle::GetEmitter() const { return m_emitter.Get(); }

bool qhHintParticle::Update(Gfx* renderer)
{
    // The result is kept in a local because the node may be gone after Release.
    const bool drawn = TransformNode::Update(renderer);
    m_life -= Timer::Instance()->GetDelta();
    // The walk above is done with this node; nothing touches it after it goes.
    if (m_life < 0.0f)
        Release();
    return drawn;
}

// ---- the recharging button ----

qhHintSkipTimer::qhHintSkipTimer(const char* key) : m_key(key ? key : "") { SetName("hs"); }

qhHintSkipTimer::~qhHintSkipTimer()
{
    // Stored in whole milliseconds: 12.5 s becomes 12500, and RestoreFromProfile divides it back
    // to 12.5. A finished timer stores -1, which that method ignores because it is not above zero.
    if (qhGameManager::Exists())
        SetGlobalVar(m_key.c_str(), m_remaining > 0.0f ? int(m_remaining * 1000.0f) : -1);
}

void qhHintSkipTimer::Setup(qhHintSkipTimer* timer, PaneObject* panel)
{
    if (!timer || !panel)
        return;
    timer->AttachTo(panel, false);
    timer->SetName("hs");
    timer->m_button = Find<PanelControlButton>(panel, "Button");
    timer->m_progress = Find<PanelControlProgress>(panel, "Progress");
    timer->m_light = panel->FindNode("light");
    TransformNode* light = timer->m_light.Get();
    if (!light)
        return; // the full time comes from the light's tag
    // A tag of 60000 gives 60 s, or 90 s on difficulty 2. This must be set before the restore
    // below, since Restart works out the progress from it.
    timer->m_fullTime = float(light->GetTag()) / 1000.0f;
    if (qhGameManager::Instance()->GetDifficulty() == 2)
        timer->m_fullTime *= 1.5f;
    timer->RestoreFromProfile();
}

void qhHintSkipTimer::RestoreFromProfile()
{
    const float v = float(GetGlobalVar(m_key.c_str())) / 1000.0f;
    if (v > 0.0f) {
        m_remaining = v;
        Restart();
    }
}

void qhHintSkipTimer::Restart()
{
    // A recharge under way, or one just restored, goes on from its remaining time; only a spent
    // timer starts from the full time.
    if (m_remaining <= 0.0f)
        m_remaining = m_fullTime;
    if (PanelControlButton* button = m_button.Get())
        button->SetVisible(false);
    if (PanelControlProgress* progress = m_progress.Get()) {
        progress->SetVisible(true);
        // With 15 s left of 60 the bar stands at 0.75. A full time of zero would divide by zero,
        // so it counts as full.
        GuiProgress::SetValue(progress, m_fullTime > 0.0f ? 1.0f - m_remaining / m_fullTime : 1.0f);
    }
    if (TransformNode* light = m_light.Get()) {
        light->SetVisible(true);
        light->PlayAnimation("fadein", kLightFadeTime);
    }
}

void qhHintSkipTimer::Tick(float frameTime)
{
    if (IsGlobalPaused() || m_remaining <= 0.0f)
        return;
    m_remaining -= frameTime;
    // Entered at most once per recharge, because the negative remainder makes the next Tick return
    // at its first check.
    if (m_remaining < 0.0f) {
        if (TransformNode* light = m_light.Get())
            light->PlayAnimationNameCb("fadeout", kLightFadeTime, &HideAtEnd);
        if (PanelControlProgress* progress = m_progress.Get())
            progress->SetVisible(false);
        if (PanelControlButton* button = m_button.Get()) {
            button->SetVisible(true);
            button->SetEnabled(true);
        }
    } else if (PanelControlProgress* progress = m_progress.Get()) {
        GuiProgress::SetValue(progress, m_fullTime > 0.0f ? 1.0f - m_remaining / m_fullTime : 1.0f);
    }
}

bool qhHintSkipTimer::Update(Gfx* renderer)
{
    Tick(Timer::Instance()->GetFrameTime());
    return TransformNode::Update(renderer);
}
