/*
 * Passes a scene node's alpha, sort, layer, transform and effect settings on to the particle
 * sprite it carries. The sprite pointer is borrowed and may be null, before a sprite is set or
 * after the manager has gone, so the forwarding methods test it first.
 */
#include "engine/scene/ParticleEmitter.h"

#include "engine/scene/ParticleSprite.h"
#include "engine/scene/SceneGfx.h"

ParticleEmitter::~ParticleEmitter()
{
    // The sprite can outlive this node, so its link back is cleared here; with emission stopped,
    // its remaining particles run out.
    if (m_sprite) {
        m_sprite->StopEmission();
        m_sprite->SetOwner(nullptr);
    }
}

ParticleEmitter* ParticleEmitter::Create(TransformNode* parent)
{
    auto* emitter = new ParticleEmitter();
    emitter->AttachTo(parent, false);
    emitter->SetDepthFromY(parent && parent->IsDepthFromY(), true);
    if (auto* model = dynamic_cast<Model*>(parent))
        emitter->SetFadeable(model->IsFadeable());
    return emitter;
}

void ParticleEmitter::SetColor(std::uint32_t argb, int)
{
    if (m_sprite)
        m_sprite->SetAlpha(argb);
}

void ParticleEmitter::SetDepth(int value, bool which, bool recursive)
{
    Model::SetDepth(value, which, recursive);
    if (m_sprite)
        m_sprite->SetSort(value);
}

// The sort value is kept in the sprite, so without one the depth reads as 0 whatever SetDepth was
// given.
int ParticleEmitter::GetDepth(bool, bool) const
{
    return m_sprite ? m_sprite->GetSort() : 0;
}

void ParticleEmitter::OnTransformChanged()
{
    if (m_sprite)
        m_sprite->SetTransform(&GetWorldMatrix());
}

bool ParticleEmitter::Submit(Gfx*)
{
    if (m_sprite)
        SceneGfx::Get().Submit(m_sprite);
    return true;
}

void ParticleEmitter::ApplyLayer(int layer)
{
    Model::SetLayer(layer, false);
    if (m_sprite)
        m_sprite->SetLayer(layer);
}

void ParticleEmitter::StopEmission()
{
    if (m_sprite)
        m_sprite->StopEmission();
}

void ParticleEmitter::Prewarm(float seconds)
{
    if (!m_sprite)
        return;
    // Whole steps are run, so 0.06 s takes three of them and covers 0.075 s. Update still applies
    // the sprite's time scale to each.
    for (float x = 0.0f; x < seconds; x += ParticleSprite::kFixedStep)
        m_sprite->Update(ParticleSprite::kFixedStep);
}

void ParticleEmitter::SetZone(Model* zone)
{
    if (m_sprite)
        m_sprite->SetZone(zone);
}

void ParticleEmitter::SetAttractorOffset(const math::vector2& v)
{
    if (m_sprite)
        m_sprite->SetAttractorOffset(v);
}

void ParticleEmitter::SetFollowNode(TransformNode* node)
{
    if (m_sprite)
        m_sprite->SetFollowNode(node);
}

void ParticleEmitter::SetTimeScale(float f)
{
    if (m_sprite)
        m_sprite->SetTimeScale(f);
}
