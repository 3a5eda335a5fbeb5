/*
 * Checks the layer below the managers: volume conversion, WAV loading, and Ogg decoding into whole
 * buffers or a streaming ring. Buffers are judged by playing them on the manual clock and taking
 * the output, or against a reference decoded directly with vorbisfile. The ring tests act as the
 * ring's owner: they open it, start it, then alternate refills with clock advances. The decoder
 * given to OpenOggBuffer stays with the caller, who has to clear it.
 */
#include "AudioTestSupport.h"

#include "engine/audio/OggBuffer.h"
#include "engine/audio/Volume.h"
#include "engine/audio/WavBuffer.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

using platform::AudioDevice;
using platform::kNoSoundBuffer;

namespace {

TEST(Volume, LinearVolumesAndLevels)
{
    // The figures fit 10000/3 * log10(volume), cut toward zero: 0.5 gives -1003.4 and so -1003,
    // 0.375 gives -1419.9 and so -1419. The floor of -10000 is reached at 0.001, so smaller, zero
    // and negative volumes share it, and volumes above 1 are held at 0.
    const struct {
        float volume;
        int level;
    } toLevel[] = {{1.0f, 0}, {0.5f, -1003}, {0.375f, -1419}, {0.00001f, -10000}, {0.0f, -10000}, {-1.0f, -10000}, {2.0f, 0}};
    for (const auto& c : toLevel)
        EXPECT_EQ(VolumeToLevel(c.volume), c.level) << c.volume;

    // The way back is not an exact inverse: the floor returns 0.001 instead of 0, and -1003
    // returns about 0.50014 because the fraction was cut. The tolerance of 0.0005 covers that.
    const struct {
        int level;
        float volume;
    } toVolume[] = {{0, 1.0f}, {-10000, 0.001f}, {-1003, 0.5f}, {500, 1.0f}};
    for (const auto& c : toVolume)
        EXPECT_NEAR(LevelToVolume(c.level), c.volume, 0.0005f) << c.level;
}

// The new bytes go before index at. An index at or past the end inserts nothing, because the test
// sits inside the copy loop.
std::vector<std::uint8_t> InsertAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::initializer_list<std::uint8_t> more)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == at)
            for (std::uint8_t b : more)
                out.push_back(b);
        out.push_back(bytes[i]);
    }
    return out;
}

// The first output value of the buffer played at full level.
std::int16_t FirstSample(int buffer)
{
    // Drops what earlier cases left in the output, so that index 0 belongs to this buffer.
    AudioDevice::TakeOutput();
    AudioDevice::Play(buffer, false);
    AudioDevice::Advance(1);
    return AudioDevice::TakeOutput().at(0);
}

TEST_F(AudioTest, WavFilesAreReadOrRefused)
{
    const std::vector<std::int16_t> samples = {111, 222, 333, 444};
    const std::vector<std::uint8_t> valid = MakeWav(samples, 2, 22050);
    // This is 36, where the data chunk starts in a plain file: its tag at 36, its size at 40, its
    // samples at 44.
    const std::size_t fmtEnd = 12 + 8 + 16; // "RIFF" size "WAVE", "fmt " chunk

    std::vector<std::uint8_t> badTag = MakeWav(samples, 2, 22050, 3);
    // The LIST chunk is well formed, so the refusal can only come from "fmt " not being the first
    // chunk.
    const std::vector<std::uint8_t> fmtNotFirst = InsertAt(valid, 12, {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'x', 'x', 'x', 'x'});
    // "junk" of 3 bytes and its pad byte before "data"
    const std::vector<std::uint8_t> oddChunk = InsertAt(valid, fmtEnd, {'j', 'u', 'n', 'k', 3, 0, 0, 0, 9, 9, 9, 0});
    std::vector<std::uint8_t> dataPastEnd = valid;
    // Byte 40 is the low byte of the data size. The case expects the length to be cut to the 8
    // bytes present instead of a refusal.
    dataPastEnd[fmtEnd + 4] = 0xF0; // claims 240 bytes, holds 8
    // The format body spans bytes 20 to 35, so 30 bytes end in the middle of it.
    std::vector<std::uint8_t> truncated(valid.begin(), valid.begin() + 30);
    std::vector<std::uint8_t> noData(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(fmtEnd));
    std::vector<std::uint8_t> huge = valid; // 65535 channels of 65535 bits
    // Offsets 22 and 23 hold the channel count, 34 and 35 the bits per sample. Their product,
    // 4294836225, does not fit a signed 32-bit int, which makes this a test of the size arithmetic
    // too.
    for (std::size_t at : {22u, 23u, 34u, 35u})
        huge[at] = 0xff;

    const struct {
        const char* name;
        const std::vector<std::uint8_t>& bytes;
        std::size_t size; // 0: refused
    } cases[] = {
        {"valid.wav", valid, 8},      {"tag3.wav", badTag, 0},          {"fmt_second.wav", fmtNotFirst, 0},
        {"odd.wav", oddChunk, 8},     {"past_end.wav", dataPastEnd, 8}, {"truncated.wav", truncated, 0},
        {"no_data.wav", noData, 0},   {"huge.wav", huge, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int buffer = CreateWavBuffer(WriteFile(c.name, c.bytes).c_str());
        if (c.size == 0) {
            EXPECT_EQ(buffer, kNoSoundBuffer);
            continue;
        }
        ASSERT_NE(buffer, kNoSoundBuffer);
        EXPECT_EQ(AudioDevice::GetSize(buffer), c.size);
        int hz = 0;
        AudioDevice::GetFrequency(buffer, &hz);
        EXPECT_EQ(hz, 22050);
        // At the output's own rate one source frame makes one output frame, so the first value
        // must come out exactly as stored.
        AudioDevice::SetFrequency(buffer, 44100);
        EXPECT_EQ(FirstSample(buffer), 111);
        AudioDevice::Release(buffer);
    }
    EXPECT_EQ(CreateWavBuffer("missing.wav"), kNoSoundBuffer);
}

// The whole stream decoded straight from the file.
std::vector<std::int16_t> DecodeAll(const std::string& path, int* channels)
{
    OggVorbis_File vf;
    std::vector<std::int16_t> pcm;
    // After a failed open there is nothing to clear. The result is empty and *channels stays
    // untouched, so callers have to check one of them.
    if (ov_fopen(path.c_str(), &vf) != 0)
        return pcm;
    *channels = ov_info(&vf, -1)->channels;
    char chunk[4096];
    int section = 0;
    long got;
    // ov_read answers a byte count that may be less than the chunk, 0 at the end and a negative
    // value on an error. Both of the latter end the loop, so a damaged stream gives a shorter
    // reference. The arguments ask for little-endian, 16-bit, signed samples.
    while ((got = ov_read(&vf, chunk, sizeof(chunk), 0, 2, 1, &section)) > 0) {
        const std::size_t at = pcm.size();
        pcm.resize(at + static_cast<std::size_t>(got) / 2);
        std::memcpy(pcm.data() + at, chunk, static_cast<std::size_t>(got));
    }
    ov_clear(&vf);
    return pcm;
}

TEST_F(AudioTest, OggFilesDecodeWhole)
{
    for (const char* name : {"mono_500ms.ogg", "stereo_2500ms.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = TestStream(name);
        int channels = 0;
        const std::vector<std::int16_t> reference = DecodeAll(path, &channels);
        ASSERT_FALSE(reference.empty());
        // No decoder and no streaming: the whole file is decoded into one buffer, and the caller
        // has nothing to clear.
        const int buffer = OpenOggBuffer(path.c_str(), nullptr, false, kNoSoundBuffer);
        ASSERT_NE(buffer, kNoSoundBuffer);
        EXPECT_EQ(AudioDevice::GetSize(buffer), reference.size() * 2) << "samples x channels x 2 bytes";
        platform::PcmFormat format;
        AudioDevice::GetFormat(buffer, &format);
        EXPECT_EQ(format.channels, channels);
        EXPECT_FALSE(AudioDevice::SetFrequency(buffer, 30000)) << "no frequency control";
    }
    const std::string junk = WriteFile("junk.ogg", std::vector<std::uint8_t>(300, 7));
    EXPECT_EQ(OpenOggBuffer(junk.c_str(), nullptr, false, kNoSoundBuffer), kNoSoundBuffer);
}

// Keeps what an owner must remember between refills: the decoder, the buffer and the last segment
// filled. open records whether the decoder needs clearing.
class StreamRingTest : public AudioTest {
protected:
    void TearDown() override
    {
        // ov_clear zeroes the struct, so a second call after a test has cleared it finds nothing
        // to free.
        if (open)
            ov_clear(&decoder);
        AudioTest::TearDown();
    }
    int Open(const char* name, bool loop)
    {
        std::memset(&decoder, 0, sizeof(decoder));
        buffer = OpenOggBuffer(TestStream(name).c_str(), &decoder, true, kNoSoundBuffer, loop);
        open = buffer != kNoSoundBuffer;
        // Opening counts as filling segment 0, so the first refill is due for segment 1.
        lastFilled = 0;
        return buffer;
    }
    // One refill step as the owners run it; answers the segment filled or -1.
    int Refill(bool loop)
    {
        // A negative answer means nothing is due. lastFilled moves only when the fill succeeds, so
        // a failed segment comes up again at the next step.
        const int next = NextStreamSegment(buffer, lastFilled);
        if (next >= 0 && FillStreamSegment(buffer, next, &decoder, loop) >= 0)
            lastFilled = next;
        return next;
    }

    OggVorbis_File decoder{};
    bool open = false;
    int buffer = kNoSoundBuffer;
    int lastFilled = 0;
};

TEST_F(StreamRingTest, RefillsTheSegmentAfterTheCursorsOnce)
{
    ASSERT_NE(Open("stereo_2500ms.ogg", true), kNoSoundBuffer);
    EXPECT_EQ(AudioDevice::GetSize(buffer), kStreamRingBytes);
    EXPECT_EQ(Refill(true), -1) << "a stopped ring is not refilled";
    AudioDevice::Play(buffer, true);
    // A segment lasts 44100 frames and the ring has four. Segment 1 is filled at once; at frame
    // 44099 the cursor is still in segment 0, and one frame later it enters segment 1, which makes
    // 2 due. Frames 89082, 133182 and 177282 lie in segments 2, 3 and again 0, so 3, 0 and 1
    // follow.
    const struct {
        int frames; // clock advance before the step
        int filled;
    } steps[] = {{0, 1}, {0, -1}, {44099, -1}, {1, 2}, {882, -1}, {44100, 3}, {44100, 0}, {44100, 1}};
    for (const auto& s : steps) {
        AudioDevice::Advance(s.frames);
        EXPECT_EQ(Refill(true), s.filled) << "after " << s.frames;
    }
}

TEST_F(StreamRingTest, LoopingStreamWrapsWithoutSilenceOrStaleBytes)
{
    int channels = 0;
    const std::vector<std::int16_t> once = DecodeAll(TestStream("stereo_2500ms.ogg"), &channels);
    ASSERT_EQ(channels, 2);
    ASSERT_NE(Open("stereo_2500ms.ogg", true), kNoSoundBuffer);
    AudioDevice::Play(buffer, true);
    for (int step = 0; step < 350; ++step) { // 7 s: the stream wraps twice
        Refill(true);
        AudioDevice::Advance(882);
    }
    const std::vector<std::int16_t> out = AudioDevice::TakeOutput();
    std::size_t mismatches = 0;
    // Source and output are both stereo at the same rate, so values match one to one, and the
    // modulo carries the comparison over each wrap. Counting gives one result for 617400 values.
    for (std::size_t i = 0; i < out.size(); ++i)
        mismatches += out[i] != once[i % once.size()];
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(StreamRingTest, ShortOrEndedStreamsFillTheRestWithSilence)
{
    // A looping stream shorter than a segment wraps as often as it needs.
    int channels = 0;
    const std::vector<std::int16_t> once = DecodeAll(TestStream("mono_500ms.ogg"), &channels);
    ASSERT_NE(Open("mono_500ms.ogg", true), kNoSoundBuffer);
    AudioDevice::SetFrequency(buffer, 44100); // has no frequency control: plays at its rate
    AudioDevice::Play(buffer, true);
    AudioDevice::Advance(44100); // 1 s of output: the 0.5 s stream twice
    std::vector<std::int16_t> out = AudioDevice::TakeOutput();
    ASSERT_EQ(out.size(), 88200u);
    // Mono at half the output rate: each source sample covers two stereo frames, four values, so
    // out[4] is once[1].
    for (std::size_t i = 0; i < out.size(); i += 4) // every other output frame is a source frame
        ASSERT_EQ(out[i], once[(i / 4) % once.size()]) << i;
    AudioDevice::Release(buffer);
    // Open zeroes the decoder struct, so it has to be cleared first or its file and memory would
    // be lost.
    ov_clear(&decoder);

    // A non-looping one: silence after its end, in the reused ring too.
    ASSERT_NE(Open("mono_500ms.ogg", false), kNoSoundBuffer);
    ov_clear(&decoder); // the owners close the decoder before they open the ring again
    const int reused = OpenOggBuffer(TestStream("mono_500ms.ogg").c_str(), &decoder, true, buffer, false);
    ASSERT_EQ(reused, buffer) << "same format: the ring is filled again";
    // The position is in bytes: mono samples times 2 is the first byte after the music, so only
    // the silent part of the ring is heard.
    AudioDevice::SetCurrentPosition(buffer, once.size() * 2);
    AudioDevice::Play(buffer, true);
    AudioDevice::Advance(1000);
    out = AudioDevice::TakeOutput();
    for (std::int16_t s : out)
        ASSERT_EQ(s, 0);
}

} // namespace
