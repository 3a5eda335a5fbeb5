#include "tests/support/GfxFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Movie.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string Fixture(const char* name)
{
    return std::string(QH_SOURCE_DIR) + "/tests/engine/render/data/" + name;
}

// The player writes into a 64 x 64 texture of the renderer; its pixels are
// read back from the device's memory.
class MovieTest : public GfxTest {
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        texture = gfx->CreateTexture(64, 64);
        for (auto& entry : device->textures)
            if (!entry.second.target && entry.second.width == 64)
                pixels = &entry.second.pixels;
        ASSERT_NE(pixels, nullptr);
        device->textureLocks = 0;
    }
    std::uint32_t Texel(int x, int y) const { return (*pixels)[std::size_t(y * 64 + x)]; }
    int Locks() const { return device->textureLocks; }

    TextureHandle texture = -1;
    std::vector<std::uint32_t>* pixels = nullptr;

    // Channel distance of a texel from the expected colour (the codec is lossy).
    static int Distance(std::uint32_t a, std::uint32_t b)
    {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return worst;
    }
    // The frame k of the fixture: luma 16 + 32 k, the right half red-shifted.
    void ExpectFrame(int k) const
    {
        const int y = 16 + 32 * k;
        EXPECT_LE(Distance(Texel(3, 5), gfxVideo::ConvertPixel(y, 128, 128)), 4) << k;
        EXPECT_LE(Distance(Texel(28, 5), gfxVideo::ConvertPixel(y, 128, 255)), 4) << k;
    }
};

} // namespace

TEST_F(MovieTest, ColourConversionTable)
{
    const struct {
        int y, cb, cr;
        std::uint32_t argb;
    } cases[] = {
        {128, 128, 128, 0xFF808080u}, // mid grey stays grey
        {255, 128, 255, 0xFFFFA5FFu}, // red clamps at 255
        {100, 128, 255, 0xFFFF0A64u}, // Cr 255: red + 178, green - 90
        {100, 0, 128, 0xFF649000u},   // Cb 0: green + 44, blue - 226 (clamped)
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfxVideo::ConvertPixel(c.y, c.cb, c.cr), c.argb) << c.y << " " << c.cb << " " << c.cr;
}

TEST_F(MovieTest, PlaysByTheClockHoldsWhilePausedAndEnds)
{
    gfxVideo video(*gfx);
    ASSERT_TRUE(video.Open(Fixture("bars.ogv").c_str(), 64, 8));
    ASSERT_TRUE(video.HasVideo());
    EXPECT_EQ(video.GetOutputWidth(), 32); // cut to the picture
    EXPECT_EQ(video.GetOutputHeight(), 8);
    video.SetTexture(texture);

    ASSERT_TRUE(video.Update(0.0f));
    ExpectFrame(0);
    EXPECT_EQ(Texel(3, 8), 0u); // rows below the output size stay
    EXPECT_EQ(Texel(40, 5), 0u);

    const int locks = Locks();
    video.Pause();
    EXPECT_TRUE(video.Update(5.0f));
    EXPECT_EQ(Locks(), locks);
    ExpectFrame(0);
    video.Resume();

    // Small steps convert a new frame only once the clock reaches the frame shown.
    std::vector<double> shown;
    for (int i = 0; i < 40 && video.Update(0.05f); ++i)
        if (Locks() != int(shown.size()) + locks)
            shown.push_back(video.GetFrameTime());
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(video.Update(0.05f)); // the end of the file ends it
}

TEST_F(MovieTest, BigStepsDropFramesAndOtherFilesEndCleanly)
{
    gfxVideo video(*gfx);
    ASSERT_TRUE(video.Open(Fixture("bars.ogv").c_str(), 32, 16));
    video.SetTexture(texture);
    ASSERT_TRUE(video.Update(0.0f));
    ASSERT_TRUE(video.Update(0.6f)); // one step over the frames in between
    EXPECT_EQ(Locks(), 2);
    ExpectFrame(2); // the frame shown until 0.75 s

    // A file without a Theora stream and one that is missing each log their name.
    const std::string oldLog = GetLogPath();
    const std::string log = std::filesystem::absolute("movie_log_" + std::to_string(getpid()) + ".txt").string();
    std::remove(log.c_str());
    SetLogPath(log);
    gfxVideo sound(*gfx);
    ASSERT_TRUE(sound.Open(Fixture("sound_only.ogg").c_str(), 32, 16));
    EXPECT_FALSE(sound.HasVideo());
    sound.SetTexture(texture);
    int updates = 0;
    while (sound.Update(0.1f) && updates < 100)
        ++updates;
    EXPECT_LT(updates, 100);
    EXPECT_EQ(Locks(), 2);

    gfxVideo missing(*gfx);
    EXPECT_FALSE(missing.Open("no_such_movie.ogv", 32, 16));
    EXPECT_TRUE(missing.Update(1.0f));
    SetLogPath(oldLog);
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("Movie without a Theora stream, not shown:" + Fixture("sound_only.ogg")), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("Movie can't be opened:no_such_movie.ogv"), std::string::npos) << logged;
    std::remove(log.c_str());

    // A player made while the renderer is paused starts paused.
    gfx->Pause();
    gfxVideo held(*gfx);
    EXPECT_TRUE(held.IsPaused());
    gfx->Resume();
}
