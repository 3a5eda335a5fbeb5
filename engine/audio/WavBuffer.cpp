#include "engine/audio/WavBuffer.h"

#include "engine/core/Log.h"
#include "engine/resources/File.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using platform::AudioDevice;
using platform::kNoSoundBuffer;
using platform::SoundBufferId;

namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool ReadExact(void* to, std::size_t bytes, FileHandle file) { return FileRead(to, 1, bytes, file) == bytes; }

bool ReadTag(FileHandle file, const char* tag)
{
    char got[4];
    return ReadExact(got, 4, file) && std::memcmp(got, tag, 4) == 0;
}

bool ReadSize(FileHandle file, std::uint32_t* size)
{
    std::uint8_t b[4];
    if (!ReadExact(b, 4, file))
        return false;
    *size = ReadLe32(b);
    return true;
}

// Skips bytes, never past the end of the file.
void SkipBytes(FileHandle file, long fileSize, std::uint64_t bytes)
{
    const long at = FileTell(file);
    const std::uint64_t target = std::min<std::uint64_t>(static_cast<std::uint64_t>(at) + bytes, static_cast<std::uint64_t>(fileSize));
    FileSeek(file, static_cast<long>(target), 0);
}

struct WavData {
    platform::PcmFormat format;
    std::vector<std::uint8_t> pcm;
};

bool ReadWav(FileHandle file, WavData* wav)
{
    if (FileSeek(file, 0, 2) != 0)
        return false;
    const long fileSize = FileTell(file);
    FileSeek(file, 0, 0);

    std::uint32_t riffSize = 0, fmtSize = 0;
    if (!ReadTag(file, "RIFF") || !ReadSize(file, &riffSize) || !ReadTag(file, "WAVE") || !ReadTag(file, "fmt ") ||
        !ReadSize(file, &fmtSize) || fmtSize < 16)
        return false;
    std::uint8_t fmt[18] = {};
    const std::size_t fmtRead = std::min<std::uint32_t>(fmtSize, 18);
    if (!ReadExact(fmt, fmtRead, file))
        return false;
    SkipBytes(file, fileSize, (fmtSize - fmtRead) + (fmtSize & 1));
    if (ReadLe16(fmt) != 1)
        return false; // PCM only
    wav->format.channels = ReadLe16(fmt + 2);
    wav->format.sampleRate = static_cast<int>(ReadLe32(fmt + 4));
    wav->format.bitsPerSample = ReadLe16(fmt + 14);
    if ((wav->format.channels != 1 && wav->format.channels != 2) ||
        (wav->format.bitsPerSample != 8 && wav->format.bitsPerSample != 16))
        return false;

    while (FileTell(file) + 8 <= fileSize) {
        char id[4];
        std::uint32_t size = 0;
        if (!ReadExact(id, 4, file) || !ReadSize(file, &size))
            return false;
        if (std::memcmp(id, "data", 4) == 0) {
            // A size past the end of the file is clamped to what is there.
            const std::uint64_t left = static_cast<std::uint64_t>(fileSize - FileTell(file));
            const std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
            wav->pcm.resize(bytes);
            return bytes > 0 && ReadExact(wav->pcm.data(), bytes, file);
        }
        SkipBytes(file, fileSize, std::uint64_t(size) + (size & 1));
    }
    return false;
}

} // namespace

SoundBufferId CreateWavBuffer(const char* path)
{
    if (!AudioDevice::IsOpen())
        return kNoSoundBuffer;
    FileHandle file = FileOpen(path, "rb");
    if (!file)
        return kNoSoundBuffer;
    WavData wav;
    const bool read = ReadWav(file, &wav);
    FileClose(file);
    if (!read) {
        Out_log("Sound file is no PCM WAV of 1 or 2 channels and 8 or 16 bits:%s", path);
        return kNoSoundBuffer;
    }

    const int block = wav.format.BlockAlign();
    if (block <= 0)
        return kNoSoundBuffer;
    wav.pcm.resize(wav.pcm.size() - wav.pcm.size() % static_cast<std::size_t>(block)); // whole frames
    const SoundBufferId buffer = AudioDevice::CreateBuffer(wav.format, wav.pcm.size(), true);
    if (buffer == kNoSoundBuffer)
        return kNoSoundBuffer;
    std::uint8_t* region = AudioDevice::Lock(buffer, 0, wav.pcm.size());
    if (!region) {
        AudioDevice::Release(buffer);
        return kNoSoundBuffer;
    }
    std::memcpy(region, wav.pcm.data(), wav.pcm.size());
    AudioDevice::Unlock(buffer);
    return buffer;
}
