/*
 * Decodes Ogg Vorbis files through vorbisfile, with its reads, seeks and closes routed to the
 * engine's file functions. OpenOggBuffer opens the file, picks or makes a buffer and decodes the
 * whole file or only the ring's first segment. For a stream, the caller then alternates
 * NextStreamSegment and FillStreamSegment with the same decoder, which keeps the read position
 * between calls. Both the first fill and the refills go through DecodeSegment, so wrapping and
 * silence work alike in each.
 */
#include "engine/audio/OggBuffer.h"

#include "engine/resources/File.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

using platform::AudioDevice;
using platform::kNoSoundBuffer;
using platform::SoundBufferId;

namespace {

size_t OggReadCallback(void* ptr, size_t size, size_t count, void* source)
{
    return FileRead(ptr, size, count, static_cast<FileHandle>(source));
}

int OggSeekCallback(void* source, ogg_int64_t offset, int whence)
{
    return FileSeek(static_cast<FileHandle>(source), static_cast<long>(static_cast<std::int32_t>(offset)), whence);
}

// ov_clear calls this, so after a successful open the file handle belongs to the decoder and must
// not be closed separately.
int OggCloseCallback(void* source) { return FileClose(static_cast<FileHandle>(source)); }

long OggTellCallback(void* source) { return FileTell(static_cast<FileHandle>(source)); }

const ov_callbacks kFileCallbacks = {&OggReadCallback, &OggSeekCallback, &OggCloseCallback, &OggTellCallback};

} // namespace

bool OggReadPcm(std::uint8_t* destination, std::size_t n, OggVorbis_File* decoder, std::size_t* out)
{
    std::size_t done = 0;
    // ov_read may return far less than asked, often a single packet, so it is called until the
    // request is full or the stream stops. The chunk is capped because its length parameter is an
    // int.
    while (done < n) {
        int section = 0;
        const int chunk = n - done > 0x40000000 ? 0x40000000 : static_cast<int>(n - done);
        const long got = ov_read(decoder, reinterpret_cast<char*>(destination + done), chunk, 0, 2, 1, &section);
        if (got <= 0)
            break; // 0: end of stream; below 0: damaged data
        done += static_cast<std::size_t>(got);
    }
    *out = done;
    return done > 0;
}

std::size_t DecodeSegment(std::uint8_t* segment, OggVorbis_File* decoder, bool loop)
{
    std::size_t done = 0;
    bool fromStart = false;
    // A looping stream of 60000 bytes fills a segment as 60000 + 60000 + 56400; the next refill
    // goes on from byte 56400 of the decoded sound, as the decoder keeps its position.
    while (done < kStreamSegmentBytes) {
        std::size_t got = 0;
        OggReadPcm(segment + done, kStreamSegmentBytes - done, decoder, &got);
        done += got;
        // A stream that gives nothing even from its start ends the wrapping.
        if (done == kStreamSegmentBytes || !loop || (got == 0 && fromStart))
            break;
        // End of stream inside the segment: go on with its beginning.
        if (ov_pcm_seek(decoder, 0) != 0)
            break;
        fromStart = true;
    }
    std::memset(segment + done, 0, kStreamSegmentBytes - done);
    return done;
}

void OggFileFree::operator()(OggVorbis_File* file) const { delete file; }

OggFilePtr MakeOggFile() { return OggFilePtr(new OggVorbis_File{}); }

void CloseOggFile(OggVorbis_File* file) { ov_clear(file); }

SoundBufferId OpenOggBuffer(const char* path, OggVorbis_File* decoder, bool streaming, SoundBufferId reuse, bool loop)
{
    if (!AudioDevice::IsOpen())
        return kNoSoundBuffer;
    FileHandle file = FileOpen(path, "rb");
    if (!file)
        return kNoSoundBuffer;
    OggVorbis_File local;
    OggVorbis_File* vf = decoder ? decoder : &local;
    // The state is overwritten without being closed, so a caller that passes in its own decoder
    // must have closed any earlier stream first.
    std::memset(vf, 0, sizeof(*vf));
    if (ov_open_callbacks(file, vf, nullptr, 0, kFileCallbacks) != 0) {
        // When the open fails, vorbisfile does not close the source, so the handle is still ours
        // to close.
        FileClose(file);
        return kNoSoundBuffer;
    }

    const vorbis_info* info = ov_info(vf, -1);
    platform::PcmFormat format;
    format.channels = info ? info->channels : 0;
    format.sampleRate = info ? static_cast<int>(info->rate) : 0;
    format.bitsPerSample = 16;

    SoundBufferId buffer = kNoSoundBuffer;
    bool made = false;
    platform::PcmFormat reuseFormat;
    if (streaming && reuse != kNoSoundBuffer && AudioDevice::GetFormat(reuse, &reuseFormat) && reuseFormat == format) {
        buffer = reuse;
    } else {
        std::size_t bytes = kStreamRingBytes;
        if (!streaming) {
            // With a block align of 4, 1000 samples need 4000 bytes. A failed or empty total gives
            // 0 bytes rather than a negative number turned into a huge size.
            const ogg_int64_t samples = ov_pcm_total(vf, -1);
            bytes = samples > 0 ? static_cast<std::size_t>(samples) * static_cast<std::size_t>(format.BlockAlign()) : 0;
        }
        buffer = AudioDevice::CreateBuffer(format, bytes, false);
        made = true;
    }

    // Stays 0 when there is no buffer, the lock fails or nothing decodes, so these failures share
    // one exit below.
    std::size_t decoded = 0;
    if (buffer != kNoSoundBuffer) {
        const std::size_t size = streaming ? kStreamSegmentBytes : AudioDevice::GetSize(buffer);
        if (std::uint8_t* region = AudioDevice::Lock(buffer, 0, size)) {
            if (streaming)
                decoded = DecodeSegment(region, vf, loop);
            else if (OggReadPcm(region, size, vf, &decoded))
                std::memset(region + decoded, 0, size - decoded);
            AudioDevice::Unlock(buffer);
        }
    }

    // Only a stream that produced data leaves its decoder open for the caller.
    if (!streaming || decoded == 0)
        ov_clear(vf); // closes the file too
    if (decoded == 0) {
        // A reused ring still belongs to the caller, so only a buffer made here is released.
        if (made)
            AudioDevice::Release(buffer);
        return kNoSoundBuffer;
    }
    return buffer;
}

int NextStreamSegment(SoundBufferId buffer, int lastFilled)
{
    unsigned status = 0;
    if (buffer == kNoSoundBuffer || !AudioDevice::GetStatus(buffer, &status) || !(status & platform::kSoundPlaying))
        return -1;
    std::size_t cursor = 0;
    if (!AudioDevice::GetCurrentPosition(buffer, &cursor))
        return -1;
    // With the cursor at byte 400000 the segment is 2 and the next one 3; from segment 3 it goes
    // back to 0. Only the segment right after the cursor is offered, so this must be called at
    // least once while the cursor is in each segment, or one keeps its old audio.
    const int segment = static_cast<int>(cursor / kStreamSegmentBytes);
    const int next = segment >= kStreamSegments - 1 ? 0 : segment + 1;
    return next == lastFilled ? -1 : next;
}

long FillStreamSegment(SoundBufferId buffer, int segment, OggVorbis_File* decoder, bool loop)
{
    // A failed lock returns before decoding, so no audio is lost and the same segment can be tried
    // again.
    std::uint8_t* region = AudioDevice::Lock(buffer, static_cast<std::size_t>(segment) * kStreamSegmentBytes, kStreamSegmentBytes);
    if (!region)
        return -1;
    const std::size_t decoded = DecodeSegment(region, decoder, loop);
    AudioDevice::Unlock(buffer);
    return static_cast<long>(decoded);
}
