/*
 * Fills MusicManager's table from element attributes, using the parent loader's type to tell an
 * entry from a reference to another document.
 */
#include "engine/audio/MusicLoad.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/audio/MusicManager.h"
#include "engine/resources/DocumentLoading.h"
#include "platform/System.h"

void MusicsLoad::End(ILoadable*)
{
    platform::DebugOutput("Music loaded\n");
    // Several "Musics" documents may end here; StartThread leaves a running thread as it is.
    MusicManager::Instance()->StartThread();
}

void MusicLoad::Load(ILoadable* parent, IElementLoad& element)
{
    const char* name = element.Attribute("name").GetString();
    // The cast also fails for a null parent, so a top-level "Music" counts as a reference.
    if (!dynamic_cast<MusicsLoad*>(parent)) {
        LoadDocument(name, nullptr);
        return;
    }
    if (!name) {
        Error("Music without name");
        return;
    }
    const char* path = element.Attribute("val").GetString();
    // No default volume: a music without one is silent. It loops unless told.
    const float volume = element.Attribute("volume").GetFloat();
    // Presence is tested through the string, because false alone would not tell an absent
    // attribute from one set to false.
    const bool loop = element.Attribute("loop").GetString() ? element.Attribute("loop").GetBool() : true;
    MusicManager::Instance()->AddMusic(name, path ? path : "", volume, loop);
}

void RegisterMusicLoaders()
{
    RegisterLoader("Musics", &MusicsLoad::Create);
    RegisterLoader("Music", &MusicLoad::Create);
}
