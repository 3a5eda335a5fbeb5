// Video sprites: ".ogv" entries of a model document play the movie into the
// sprite's own texture by the frame clock, pause while the application is
// inactive, and end once with their end callback, keeping the last frame.

#include "FakeSceneGfx.h"

#include "engine/core/SignalManager.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/ModelLoad.h"
#include "engine/scene/Movie.h"
#include "engine/scene/SpriteVideo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {



class VideoSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelLoaders();
        ModelRegistry::Instance()->Clear();
        const std::string movie = std::string(QH_SOURCE_DIR) + "/tests/engine/render/data/bars.ogv";
        std::ofstream("video_models.xml", std::ios::binary)
            << "<Models><Model id=\"tv\"><Sprite texture=\"" << movie << "\" w=\"32\" h=\"8\"/></Model></Models>";
        std::unique_ptr<IDocumentLoad> doc(CreateXMLDocumentLoad(nullptr));
        ASSERT_TRUE(doc->Load("video_models.xml"));
    }
    void TearDown() override
    {
        ModelRegistry::Instance()->Clear();
    }
    // Frame k of the fixture has luma 16 + 32 k on its left half.
    static bool ShowsFrame(const FakeSceneGfx::Texture* texture, int k)
    {
        const std::uint32_t want = gfxVideo::ConvertPixel(16 + 32 * k, 128, 128);
        const std::uint32_t got = texture->pixels[5 * std::size_t(texture->w) + 3];
        return std::abs(int(got & 0xFF) - int(want & 0xFF)) <= 4;
    }

    FakeSceneGfx gfx;
    TransformNode root;
};

int g_ended = 0;
void CountEnd(CallbackArg) { ++g_ended; }

} // namespace

TEST_F(VideoSpriteTest, PlaysByTheClockPausesWhileInactiveAndEndsOnce)
{
    Model* tv = Model::Create(&root);
    ASSERT_TRUE(tv->SetModelByName("tv"));
    auto* video = dynamic_cast<SpriteVideo*>(tv->GetSprite(0));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->GetPlayer(), nullptr);
    EXPECT_TRUE(video->IsAnimated());
    const FakeSceneGfx::Texture* texture = gfx.Find(video->GetTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(ShowsFrame(texture, 0)); // the first frame at once

    GetSignal(SignalAppActivated)->EmitBool(false);
    video->Advance(0.6f);
    EXPECT_TRUE(ShowsFrame(texture, 0));
    GetSignal(SignalAppActivated)->EmitBool(true);
    video->Advance(0.3f);
    EXPECT_TRUE(ShowsFrame(texture, 1));

    g_ended = 0;
    video->SetFunction(&CountEnd);
    for (int i = 0; i < 40 && video->GetPlayer(); ++i)
        video->Advance(0.1f);
    EXPECT_EQ(video->GetPlayer(), nullptr);
    EXPECT_EQ(g_ended, 1);
    const std::uint32_t last = texture->pixels[5 * std::size_t(texture->w) + 3];
    video->Advance(1.0f);
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(texture->pixels[5 * std::size_t(texture->w) + 3], last);
}
