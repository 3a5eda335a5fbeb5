/*
 * Turns the elements of sound documents into calls on SoundManager. A Sounds element opens the
 * device, which has to happen before its Sound children because Ogg buffers are refused while it
 * is closed.
 */
#include "engine/audio/SoundLoad.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/resources/DocumentLoading.h"

void SoundsLoad::Load(ILoadable*, IElementLoad&) { SoundManager::CreateDevice(); }

void SoundLoad::Load(ILoadable* parent, IElementLoad& element)
{
    // The parent's type decides the meaning: only directly under Sounds do the attributes describe
    // an effect.
    if (!dynamic_cast<SoundsLoad*>(parent)) {
        LoadDocument(element.Attribute("name").GetString(), nullptr);
        return;
    }
    SoundDesc desc;
    desc.name = element.Attribute("name").GetStdString();
    desc.filename = element.Attribute("filename").GetStdString();
    desc.multi = element.Attribute("multi").GetInt();
    desc.stream = element.Attribute("stream").GetBool();
    desc.volume = element.Attribute("volume").GetFloat();
    desc.looped = element.Attribute("looped").GetBool();
    desc.pitch = element.Attribute("pitch").GetFloat();
    desc.musicVolume = element.Attribute("music_volume").GetFloat();
    desc.musicTime = element.Attribute("music_time").GetFloat();
    const char* key = element.Attribute("key").GetString();
    // Only the first character counts; without a key the field is 0.
    desc.key = key ? key[0] : 0;
    // Failure also covers a name already loaded and the limits on streamed sounds, not just an
    // unreadable file.
    if (!SoundManager::Instance()->LoadSound(desc))
        Error(FormatText("Can't load sound buffer:%s", desc.filename.c_str()));
}

void RegisterSoundLoaders()
{
    RegisterLoader("Sounds", &SoundsLoad::Create);
    RegisterLoader("Sound", &SoundLoad::Create);
}
