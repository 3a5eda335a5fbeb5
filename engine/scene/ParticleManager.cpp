/*
 * Keeps the effect templates and owns the sprites of the running effects. CreateEmitter builds a
 * scene node and a sprite that point at each other; the node lives in the scene, the sprite in
 * m_live. Update advances the sprites and takes finished ones down in order: signal, release of
 * the node, removal of the sprite. Sprites hold plain pointers to their templates, so a template
 * has to outlive them.
 */
#include "engine/scene/ParticleManager.h"

#include "engine/core/SignalManager.h"
#include "engine/core/TraceScope.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleSprite.h"
#include "engine/scene/SceneGfx.h"

ParticleManager::ParticleManager() = default;

ParticleManager::~ParticleManager()
{
    // Emitters can outlive the manager, so their pointers are cleared before the sprites are
    // freed.
    for (auto& sprite : m_live) {
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(sprite->GetOwner()))
            emitter->SetSprite(nullptr);
    }
    // Sprites go before the templates they point to.
    m_live.clear();
    for (auto& entry : m_templates)
        SceneGfx::Get().ReleaseTexture(entry.second->texture);
    m_templates.clear();
}

void ParticleManager::AddTemplate(const char* name, const ParticleTemplate& source)
{
    std::unique_ptr<ParticleTemplate>& slot = m_templates[name ? name : ""];
    // Assigning into the existing object keeps its address, which running sprites hold.
    if (slot)
        *slot = source;
    else
        slot = std::make_unique<ParticleTemplate>(source);
}

const ParticleTemplate* ParticleManager::FindTemplate(const char* name) const
{
    auto it = m_templates.find(name ? name : "");
    return it == m_templates.end() ? nullptr : it->second.get();
}

ParticleEmitter* ParticleManager::CreateEmitter(TransformNode* parent, const char* name, float x, float y)
{
    TraceScope trace("ParticleManager::CreateEmitter");
    const ParticleTemplate* source = FindTemplate(name);
    if (!source)
        return nullptr;
    ParticleEmitter* emitter = ParticleEmitter::Create(parent);
    if (parent)
        emitter->ApplyLayer(parent->GetLayer());
    emitter->SetPosition({x, y});
    auto sprite = std::make_unique<ParticleSprite>(emitter, *source, m_random);
    // ApplyLayer ran before the emitter had a sprite, so layer and sort are handed over directly.
    sprite->SetLayer(emitter->GetLayer());
    sprite->SetSort(source->sort);
    emitter->SetSprite(sprite.get());
    m_live.push_back(std::move(sprite));
    return emitter;
}

void ParticleManager::Update(float dt)
{
    TraceScope trace("ParticleManager::Update");
    // An index survives a listener creating an effect, which can reallocate m_live. It is not
    // advanced after an erase, because the next sprite has moved into the same place.
    for (std::size_t i = 0; i < m_live.size();) {
        ParticleSprite* sprite = m_live[i].get();
        if (!sprite->IsFinished()) {
            // Without an emitter the leftover particles stop moving along with the followed node.
            if (!sprite->GetOwner())
                sprite->SetFollowNode(nullptr);
            sprite->Update(dt);
            ++i;
            continue;
        }
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(sprite->GetOwner())) {
            if (Signal* signal = GetSignal(kSignalEffectDone))
                signal->EmitObject(ToCallbackArg(emitter));
        }
        // A listener may have destroyed the emitter already.
        if (TransformNode* owner = sprite->GetOwner())
            owner->Release();
        // Comes after Release, since an emitter destroyed there still calls into its sprite.
        m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
