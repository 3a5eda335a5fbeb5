#pragma once
// Sound buffers from RIFF/WAVE files holding PCM.

#include "platform/audio/AudioDevice.h"

// A stopped buffer (with frequency control) holding the file's PCM data, or
// kNoSoundBuffer when there is no device or the file is no readable PCM WAV.
platform::SoundBufferId CreateWavBuffer(const char* path);
