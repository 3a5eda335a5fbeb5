// Highlights over things worth clicking, hints of the search and the
// scene's looping and ambient sounds.
#include "game/adventure/qhAdventure.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Model.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/adventure/qhHint.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"

#include "platform/Rand.h"

using namespace adventure;

namespace {

constexpr const char* kModelHighlight = "highlightMain_selectMain_select1";
constexpr const char* kModelHighlightAnim = "highlightmain_select_anim";

std::string HighlightVar(const TransformNode* node)
{
    return std::string(node && node->GetName() ? node->GetName() : "") + "_highlight";
}

} // namespace

bool CompareHighlightRecords(const HighlightRecord& a, const HighlightRecord& b)
{
    return a.level != b.level ? a.level < b.level : a.id < b.id;
}

// ---- highlights ----

void qhAdventure::AddHighlight(TransformNode* node, bool particle, bool checkUsed, bool forced)
{
    if (particle) {
        AddHighlightEffect(node, "Highlight_object", true, 3, checkUsed, forced);
        return;
    }
    if (!node || (checkUsed && GetSceneVar(HighlightVar(node).c_str()) > 0))
        return;
    HighlightRecord record;
    record.node = node;
    record.effect = kModelHighlight;
    record.model = true;
    record.forced = forced;
    record.id = ++m_nextHighlightId;
    record.level = 3;
    m_highlights.push_back(record);
    m_highlights.sort(CompareHighlightRecords);
    for (HighlightRecord& r : m_highlights)
        if (r.id == m_nextHighlightId)
            ShowHighlight(r);
}

void qhAdventure::AddMiddleHighlight(TransformNode* node, bool attach, bool checkUsed, bool forced)
{
    AddHighlightEffect(node, "Middle_Highlight_object", attach, 2, checkUsed, forced);
}

void qhAdventure::AddStrongHighlight(TransformNode* node, bool attach, bool checkUsed, bool forced)
{
    AddHighlightEffect(node, "Strong_Highlight_object", attach, 1, checkUsed, forced);
}

void qhAdventure::AddHighlightEffect(TransformNode* node, const char* effect, bool attach, int level, bool checkUsed,
                                     bool forced)
{
    if (!node || (checkUsed && GetSceneVar(HighlightVar(node).c_str()) > 0))
        return;
    HighlightRecord record;
    record.node = node;
    record.effect = effect ? effect : "";
    record.attach = attach;
    record.forced = forced;
    record.id = ++m_nextHighlightId;
    record.level = level;
    m_highlights.push_back(record);
    m_highlights.sort(CompareHighlightRecords);
    for (HighlightRecord& r : m_highlights)
        if (r.id == m_nextHighlightId)
            ShowHighlight(r);
}

void qhAdventure::ShowHighlight(HighlightRecord& record)
{
    if (record.shown)
        return;
    if (!record.forced && qhGameManager::Instance()->GetDifficulty() == 2)
        return;
    record.shown = true;
    const math::vector2 p = NamedPoint(record.node, "Highlight");
    const std::string name = HighlightVar(record.node);
    if (record.model) {
        Model* model = Model::Create(nullptr);
        model->SetModelByName(record.effect.c_str());
        const math::vector2 world = record.node->GetWorldPosition();
        model->SetPosition({world.x + p.x, world.y + p.y});
        if (model->PlayAnimation(kModelHighlightAnim, 0.0f))
            model->SetTime(RandomFraction(1000));
        model->SetName(name.c_str());
        record.modelNode = model;
        return;
    }
    if (ParticleEmitter* previous = record.emitter.Get())
        previous->StopEmission();
    record.emitter = nullptr;
    if (!ParticleManager::Exists())
        return;
    ParticleEmitter* emitter =
        ParticleManager::Instance()->CreateEmitter(GetPanel(), record.effect.c_str(), p.x, p.y);
    if (!emitter)
        return;
    if (record.attach) {
        emitter->SetZone(dynamic_cast<Model*>(record.node));
    } else {
        const math::vector2 world = record.node->GetWorldPosition();
        emitter->SetWorldPosition({world.x + p.x, world.y + p.y});
    }
    emitter->NotifySprite();
    emitter->SetName(name.c_str());
    record.emitter = emitter;
}

void qhAdventure::HideHighlight(HighlightRecord& record)
{
    if (!record.shown)
        return;
    record.shown = false;
    if (ParticleEmitter* emitter = record.emitter.Get())
        emitter->StopEmission();
    record.emitter = nullptr;
    if (Model* model = record.modelNode.Get())
        model->Release();
    record.modelNode = nullptr;
}

void qhAdventure::ShowHighlights(bool show)
{
    for (HighlightRecord& record : m_highlights) {
        if (show)
            ShowHighlight(record);
        else
            HideHighlight(record);
    }
}

void qhAdventure::RefreshHighlights()
{
    if (qhGameManager::Instance()->GetDifficulty() == 2)
        ShowHighlights(false);
    ShowHighlights(true);
}

void qhAdventure::RemoveHighlight(TransformNode* node, bool markUsed)
{
    if (markUsed)
        SetSceneVar(HighlightVar(node).c_str(), 1);
    for (auto it = m_highlights.begin(); it != m_highlights.end(); ++it)
        if (it->node == node) {
            HideHighlight(*it);
            m_highlights.erase(it);
            return;
        }
}

// ---- hints ----

void qhAdventure::ShowHint()
{
    if (CountObjectsLeft() != 0) {
        const std::size_t shown = std::min(m_displayedLabels.size(), m_groups.size());
        int unlocked = 0, activeSum = 0;
        for (std::size_t i = 0; i < shown; ++i)
            if (m_groups[i].active > 0 && !m_groups[i].locked) {
                ++unlocked;
                activeSum += m_groups[i].active;
            }
        // Locked groups still count towards the sum, so that a hint can
        // show what unlocks them when nothing else is left.
        int lockedActive = 0;
        for (std::size_t i = 0; i < shown; ++i)
            if (m_groups[i].active > 0 && m_groups[i].locked)
                lockedActive += m_groups[i].active;
        if (activeSum + lockedActive == 0)
            return;
        std::size_t pick = 0;
        do
            pick = std::size_t(platform::Rand()) % shown;
        while (m_groups[pick].active <= 0 || (unlocked != 0 && m_groups[pick].locked));
        const HOGroup& group = m_groups[pick];
        int n = platform::Rand() % group.active;
        for (TransformNode* object : group.objects)
            if (object->GetTag() > 0 && n-- == 0) {
                ShowHintAt(object, int(pick));
                return;
            }
        return;
    }
    std::vector<TransformNode*> open;
    for (std::size_t index : m_activeShapes)
        if (TransformNode* object = m_shapes[index].object; object && object->GetTag() > 0)
            open.push_back(object);
    if (!open.empty())
        new qhHintParticle(open[std::size_t(platform::Rand()) % open.size()]);
}

void OnHOHintAction(PanelControl*)
{
    if (qhAdventure* scene = GetTopAdventure())
        scene->ShowHint();
}

void qhAdventure::ShowHintAt(TransformNode* node, int group)
{
    if (group < 0 || std::size_t(group) >= m_groups.size())
        return;
    const HOGroup& g = m_groups[std::size_t(group)];
    if (!g.locked) {
        new qhHintParticle(node);
        return;
    }
    for (TransformNode* target : g.hintTargets)
        if (target)
            new qhHintParticle(target);
}

// ---- sounds ----

void qhAdventure::PlayLoopSound(const char* name, float volume)
{
    LoopSoundRecord record;
    record.handle = PlaySound(name, volume);
    record.name = name ? name : "";
    m_loopSounds.push_back(record);
}

bool qhAdventure::StopLoopSound(const char* name)
{
    for (auto it = m_loopSounds.begin(); it != m_loopSounds.end(); ++it)
        if (it->name == (name ? name : "")) {
            if (SoundManager::Exists())
                SoundManager::Instance()->Stop(it->handle);
            m_loopSounds.erase(it);
            return true;
        }
    return false;
}

LoopSoundRecord* qhAdventure::FindLoopSound(const char* name)
{
    for (LoopSoundRecord& record : m_loopSounds)
        if (record.name == (name ? name : ""))
            return &record;
    return nullptr;
}

void qhAdventure::AddRandomSoundRange(const char* name, float minimum, float maximum, bool playOnce, float volume)
{
    RemoveRandomSound(name);
    AmbientSound sound;
    sound.name = name ? name : "";
    sound.minInterval = minimum;
    sound.maxInterval = maximum;
    sound.timer = minimum + RandomFraction(10000) * (maximum - minimum);
    sound.volume = volume;
    sound.playOnce = playOnce;
    m_ambientSounds.push_back(sound);
}

void qhAdventure::AddRandomSound(const char* name, float meanInterval, bool playOnce, float volume)
{
    RemoveRandomSound(name);
    AmbientSound sound;
    sound.name = name ? name : "";
    sound.minInterval = 0.8f * meanInterval;
    sound.maxInterval = 1.2f * meanInterval;
    sound.timer = RandomFraction(10000) * 1.2f * meanInterval;
    sound.volume = volume;
    sound.playOnce = playOnce;
    m_ambientSounds.push_back(sound);
}

void qhAdventure::RemoveRandomSound(const char* name)
{
    const std::string key = name ? name : "";
    m_ambientSounds.remove_if([&](const AmbientSound& s) { return s.name == key; });
}

void qhAdventure::UpdateAmbientSounds(float dt)
{
    for (AmbientSound& sound : m_ambientSounds) {
        if (!CountDownTimer(sound.timer, dt))
            continue;
        if (!sound.playOnce || !sound.played)
            PlaySound(sound.name.c_str(), sound.volume);
        sound.played = true;
        sound.timer = sound.minInterval + RandomFraction(10000) * (sound.maxInterval - sound.minInterval);
    }
}
