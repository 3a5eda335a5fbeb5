/*
 * Puts the music loaders and then the sound loaders into the loader registry.
 */
#include "engine/audio/AudioRegistration.h"

void RegisterAudioModule()
{
    RegisterMusicLoaders();
    RegisterSoundLoaders();
}
