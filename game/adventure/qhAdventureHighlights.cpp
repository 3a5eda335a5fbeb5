// Hints of the search and the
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

void qhAdventure::RefreshHighlights() { m_highlights.Refresh(); }

// ---- hints ----

void qhAdventure::ShowHint()
{
    // Listed groups come first: a silhouette is hinted only once CountObjectsLeft reaches zero.
    if (CountObjectsLeft() != 0) {
        // The smaller of the two sizes keeps every index below valid in both the labels and the
        // groups. Groups still waiting without a label are never hinted.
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
        // This exit must stay ahead of the random draw: with no active group the loop below would
        // never find a pick and would not end.
        if (activeSum + lockedActive == 0)
            return;
        std::size_t pick = 0;
        // Draws again until a usable group comes up. With active counts 2, 0 and 3 and the third
        // group locked, unlocked is 1, so only the first group passes. Were the first one empty
        // too, unlocked would be 0 and the locked third group would be accepted.
        do
            pick = std::size_t(platform::Rand()) % shown;
        while (m_groups[pick].active <= 0 || (unlocked != 0 && m_groups[pick].locked));
        const HOGroup& group = m_groups[pick];
        // n is the number of open objects to pass over. With active 3 and a random 7, n is 1: the
        // first object with a positive tag lowers it to 0 and the second is hinted. Objects
        // already taken have tags of zero or below and don't use up the count.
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

// An object of a locked group can't be taken yet, so the hint goes to the group's hint targets in
// place of the object itself. A group index out of range shows nothing.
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
    // A null name is stored as an empty string, the same form StopLoopSound and FindLoopSound
    // compare with.
    record.name = name ? name : "";
    m_loopSounds.push_back(record);
}

// Stops one record per call, the first with this name; if the same sound was started twice, the
// second keeps its record. The result is false when no record matches.
bool qhAdventure::StopLoopSound(const char* name)
{
    for (auto it = m_loopSounds.begin(); it != m_loopSounds.end(); ++it)
        if (it->name == (name ? name : "")) {
            if (SoundManager::Exists())
                SoundManager::Instance()->Stop(it->handle);
            // The erase invalidates the iterator, so the loop must be left right after it.
            m_loopSounds.erase(it);
            return true;
        }
    return false;
}

// The result points at the stored record itself and must not be used after StopLoopSound has
// erased that record.
LoopSoundRecord* qhAdventure::FindLoopSound(const char* name)
{
    for (LoopSoundRecord& record : m_loopSounds)
        if (record.name == (name ? name : ""))
            return &record;
    return nullptr;
}

// Adding a name again replaces its earlier entry, timer included. The first wait already lies
// within the range: 4 to 10 with a fraction of 0.5 gives 7.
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

// Turns a mean into a range of 20 percent either way: 10 gives 8 to 12. The first wait is drawn
// from zero up to the upper bound instead, so the first sound may come almost at once.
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
        // A play-once entry stays in the list after its only play: played keeps it silent while
        // its timer goes on being redrawn. RemoveRandomSound is what takes it out.
        if (!sound.playOnce || !sound.played)
            PlaySound(sound.name.c_str(), sound.volume);
        sound.played = true;
        sound.timer = sound.minInterval + RandomFraction(10000) * (sound.maxInterval - sound.minInterval);
    }
}
