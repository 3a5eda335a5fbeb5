// Any bytes as a sound file. The first byte picks the reader: a WAV file,
// an Ogg Vorbis file decoded whole, or one streamed through the ring (the
// way music plays, looping when bit 2 is set) for a few refills.

#include "engine/audio/OggBuffer.h"
#include "engine/audio/WavBuffer.h"
#include "platform/audio/AudioDevice.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

using platform::AudioDevice;
using platform::kNoSoundBuffer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const bool opened = [] {
        AudioDevice::SetBackend(platform::AudioBackend::ManualClock);
        return AudioDevice::Open();
    }();
    (void)opened;
    const std::string path = WriteFuzzInput("sound", data + 1, size - 1);
    const int mode = data[0] & 3;
    const bool loop = (data[0] & 4) != 0;
    if (mode == 0) {
        AudioDevice::Release(CreateWavBuffer(path.c_str()));
    } else if (mode == 1) {
        AudioDevice::Release(OpenOggBuffer(path.c_str(), nullptr, false, kNoSoundBuffer));
    } else {
        OggFilePtr decoder = MakeOggFile();
        const platform::SoundBufferId ring = OpenOggBuffer(path.c_str(), decoder.get(), true, kNoSoundBuffer, loop);
        if (ring != kNoSoundBuffer) {
            for (int segment = 1; segment < 2 * kStreamSegments; ++segment)
                FillStreamSegment(ring, segment % kStreamSegments, decoder.get(), loop);
            CloseOggFile(decoder.get());
            AudioDevice::Release(ring);
        }
    }
    std::remove(path.c_str());
    return 0;
}
