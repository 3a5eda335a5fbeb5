#pragma once
// What engine/audio hands to the registries: its document loaders.
// Called once, in layer order, by RegisterEngine (engine/app).

void RegisterAudioModule();

// "Musics" and "Music", engine/audio/MusicLoad.cpp.
void RegisterMusicLoaders();
// "Sounds" and "Sound", engine/audio/SoundLoad.cpp.
void RegisterSoundLoaders();
