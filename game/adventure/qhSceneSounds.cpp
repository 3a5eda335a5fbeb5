/*
 * Starts and tracks a scene's sounds by name. Loops are kept with the handle that playing
 * returned, which is what stopping needs. Ambient sounds each carry a timer that Update counts
 * down, plays from and draws anew, so Update must run every frame.
 */
#include "game/adventure/qhSceneSounds.h"

#include "engine/audio/SoundManager.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhAdventureCommon.h"

using namespace adventure;


void qhSceneSounds::PlayLoop(const char* name, float volume)
{
    LoopSoundRecord record;
    record.handle = PlaySound(name, volume);
    record.name = name ? name : "";
    m_loops.push_back(record);
}

bool qhSceneSounds::StopLoop(const char* name)
{
    // Takes the first match only; a loop started twice under one name has two records and needs
    // two calls.
    for (auto it = m_loops.begin(); it != m_loops.end(); ++it)
        if (it->name == (name ? name : "")) {
            if (SoundManager::Exists())
                SoundManager::Instance()->Stop(it->handle);
            m_loops.erase(it);
            return true;
        }
    return false;
}

bool qhSceneSounds::IsLooping(const char* name) const
{
    for (const LoopSoundRecord& record : m_loops)
        if (record.name == (name ? name : ""))
            return true;
    return false;
}

void qhSceneSounds::StopLoops()
{
    if (SoundManager::Exists())
        for (const LoopSoundRecord& sound : m_loops)
            SoundManager::Instance()->Stop(sound.handle);
}

void qhSceneSounds::AddRandomRange(const char* name, float minimum, float maximum, bool playOnce, float volume)
{
    // Replaces an earlier entry of that name, so a sound never runs on two timers.
    RemoveRandom(name);
    AmbientSound sound;
    sound.name = name ? name : "";
    sound.minInterval = minimum;
    sound.maxInterval = maximum;
    // With 5 to 9 seconds, a random fraction of 0.5 gives 5 + 0.5 * 4 = 7.
    sound.timer = minimum + RandomFraction(10000) * (maximum - minimum);
    sound.volume = volume;
    sound.playOnce = playOnce;
    m_ambient.push_back(sound);
}

void qhSceneSounds::AddRandom(const char* name, float meanInterval, bool playOnce, float volume)
{
    RemoveRandom(name);
    AmbientSound sound;
    sound.name = name ? name : "";
    sound.minInterval = 0.8f * meanInterval;
    sound.maxInterval = 1.2f * meanInterval;
    // With a mean of 10 the first wait lies between 0 and 12 s, later ones between 8 and 12.
    sound.timer = RandomFraction(10000) * 1.2f * meanInterval;
    sound.volume = volume;
    sound.playOnce = playOnce;
    m_ambient.push_back(sound);
}

void qhSceneSounds::RemoveRandom(const char* name)
{
    const std::string key = name ? name : "";
    m_ambient.remove_if([&](const AmbientSound& s) { return s.name == key; });
}

void qhSceneSounds::Update(float dt)
{
    for (AmbientSound& sound : m_ambient) {
        if (!CountDownTimer(sound.timer, dt))
            continue;
        // A play-once sound stays in the list with its timer running, but is silent after its
        // first turn.
        if (!sound.playOnce || !sound.played)
            PlaySound(sound.name.c_str(), sound.volume);
        sound.played = true;
        sound.timer = sound.minInterval + RandomFraction(10000) * (sound.maxInterval - sound.minInterval);
    }
}
