#pragma once
// Sound buffers from Ogg Vorbis files, decoded whole or streamed through a
// ring of four one-second segments, read through the archive-aware file
// functions.

#include "platform/audio/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The library's decoder state; only OggBuffer.cpp and the decoding tests see
// inside it.
struct OggVorbis_File;

// A zeroed decoder state that the owner keeps open between refills (closed
// with ov_clear by whoever opened it; the pointer only frees the memory).
struct OggFileFree {
    void operator()(OggVorbis_File* file) const;
};
using OggFilePtr = std::unique_ptr<OggVorbis_File, OggFileFree>;
OggFilePtr MakeOggFile();
// Closes an open decoder state (ov_clear).
void CloseOggFile(OggVorbis_File* file);

// One segment holds one second of 44.1 kHz 16-bit stereo PCM.
inline constexpr std::size_t kStreamSegmentBytes = 176400;
inline constexpr int kStreamSegments = 4;
inline constexpr std::size_t kStreamRingBytes = kStreamSegmentBytes * kStreamSegments;

// Opens the Ogg file into a buffer (16-bit, the stream's channels and rate,
// no frequency control).
// Not streaming: the whole file is decoded into a buffer of its own size and
// the decoder (the given one, else a local one) is closed.
// Streaming: the ring's segment 0 is filled and the decoder stays open with
// the caller; a looping stream shorter than a segment wraps to fill it, any
// other rest of the segment is silence. reuse is a ring of the same format to
// fill again (one of another format is not touched and a new one is made).
// Answers the buffer when any byte was decoded; otherwise kNoSoundBuffer,
// with every buffer made here released and the decoder closed.
platform::SoundBufferId OpenOggBuffer(const char* path, OggVorbis_File* decoder, bool streaming,
                                      platform::SoundBufferId reuse, bool loop = false);

// Decodes up to n bytes of 16-bit little-endian PCM; true when any byte was
// decoded, with *out the count.
bool OggReadPcm(std::uint8_t* destination, std::size_t n, OggVorbis_File* decoder, std::size_t* out);

// Decodes into one segment: looping wraps to the start of the stream as
// often as the segment needs, otherwise the rest is silence. Answers the
// bytes decoded.
std::size_t DecodeSegment(std::uint8_t* segment, OggVorbis_File* decoder, bool loop);

// One refill step of the ring: the segment to fill next, or -1 when nothing
// is due (no buffer, not playing, or the segment after the play cursor's is
// already the last filled one).
int NextStreamSegment(platform::SoundBufferId buffer, int lastFilled);

// Fills segment of the ring from the decoder; answers the bytes decoded, or
// -1 when the segment could not be locked.
long FillStreamSegment(platform::SoundBufferId buffer, int segment, OggVorbis_File* decoder, bool loop);
