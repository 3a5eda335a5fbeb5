#include "engine/render/Movie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A 64 x 64 texture the player writes into.
std::vector<std::uint32_t> g_texture;
int g_locks = 0;

std::uint32_t* LockTestTexture(int handle, int& pitch)
{
    if (handle != 7)
        return nullptr;
    ++g_locks;
    pitch = 64 * 4;
    return g_texture.data();
}

void UnlockTestTexture(int) {}

std::string Fixture(const char* name)
{
    return std::string(QH_SOURCE_DIR) + "/tests/engine/render/data/" + name;
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_texture.assign(64 * 64, 0u);
        g_locks = 0;
        VideoTextureAccess access;
        access.lock = &LockTestTexture;
        access.unlock = &UnlockTestTexture;
        gfxVideo::SetTextureAccess(access);
    }
    void TearDown() override { gfxVideo::SetTextureAccess(VideoTextureAccess()); }

    // Channel distance of a texel from the expected colour (the codec is lossy).
    static int Distance(std::uint32_t a, std::uint32_t b)
    {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return worst;
    }
    // The frame k of the fixture: luma 16 + 32 k, the right half red-shifted.
    static void ExpectFrame(int k)
    {
        const int y = 16 + 32 * k;
        EXPECT_LE(Distance(g_texture[5 * 64 + 3], gfxVideo::ConvertPixel(y, 128, 128)), 4) << k;
        EXPECT_LE(Distance(g_texture[5 * 64 + 28], gfxVideo::ConvertPixel(y, 128, 255)), 4) << k;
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
    gfxVideo video;
    ASSERT_TRUE(video.Open(Fixture("bars.ogv").c_str(), 64, 8));
    ASSERT_TRUE(video.HasVideo());
    EXPECT_EQ(video.GetOutputWidth(), 32); // cut to the picture
    EXPECT_EQ(video.GetOutputHeight(), 8);
    video.SetTexture(7);

    ASSERT_TRUE(video.Update(0.0f));
    ExpectFrame(0);
    EXPECT_EQ(g_texture[8 * 64 + 3], 0u); // rows below the output size stay
    EXPECT_EQ(g_texture[5 * 64 + 40], 0u);

    const int locks = g_locks;
    video.Pause();
    EXPECT_TRUE(video.Update(5.0f));
    EXPECT_EQ(g_locks, locks);
    ExpectFrame(0);
    video.Resume();

    // Small steps convert a new frame only once the clock reaches the frame shown.
    std::vector<double> shown;
    for (int i = 0; i < 40 && video.Update(0.05f); ++i)
        if (g_locks != int(shown.size()) + locks)
            shown.push_back(video.GetFrameTime());
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(video.Update(0.05f)); // the end of the file ends it
}

TEST_F(MovieTest, BigStepsDropFramesAndOtherFilesEndCleanly)
{
    gfxVideo video;
    ASSERT_TRUE(video.Open(Fixture("bars.ogv").c_str(), 32, 16));
    video.SetTexture(7);
    ASSERT_TRUE(video.Update(0.0f));
    ASSERT_TRUE(video.Update(0.6f)); // one step over the frames in between
    EXPECT_EQ(g_locks, 2);
    ExpectFrame(2); // the frame shown until 0.75 s

    gfxVideo sound;
    ASSERT_TRUE(sound.Open(Fixture("sound_only.ogg").c_str(), 32, 16));
    EXPECT_FALSE(sound.HasVideo());
    sound.SetTexture(7);
    int updates = 0;
    while (sound.Update(0.1f) && updates < 100)
        ++updates;
    EXPECT_LT(updates, 100);
    EXPECT_EQ(g_locks, 2);

    gfxVideo missing;
    EXPECT_FALSE(missing.Open("no_such_movie.ogv", 32, 16));
    EXPECT_TRUE(missing.Update(1.0f));
}
