// Display-mode search, the wide full-screen projection and mouse mapping,
// resets and the lost device, the fade, and the pointer flags.

#include "tests/support/GfxFixture.h"
#include "engine/render/DisplayModes.h"
#include "engine/scene/SpriteMesh.h"

#include <cmath>
#include <vector>

TEST(DisplayModes, SearchTable)
{
    using F = DisplayFormat;
    struct Case {
        std::vector<VideoMode> modes;
        bool exact;
        F format;
        int w, h;
    } cases[] = {
        {{{640, 480, F::X8R8G8B8}, {800, 600, F::R5G6B5}, {800, 600, F::X8R8G8B8}}, true, F::X8R8G8B8, 800, 600},
        {{{640, 480, F::X8R8G8B8}, {1024, 768, F::X8R8G8B8}}, true, F::Unknown, 0, 0},
        {{{640, 480, F::X8R8G8B8}, {1024, 768, F::X8R8G8B8}}, false, F::X8R8G8B8, 640, 480},
        {{{800, 600, F::A8R8G8B8}, {800, 600, F::R5G6B5}}, true, F::A8R8G8B8, 800, 600},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(FindDisplayMode(c.modes, 800, 600, c.exact, w, h), c.format);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST_F(GfxTest, WideFullScreenCentresThePictureAndMapsTheMouse)
{
    gfx->SetScreenMode(true, true);
    ASSERT_EQ(gfx->ChosenMode(), 2);
    EXPECT_EQ(gfx->GetWidePictureWidth(), 960);
    EXPECT_NEAR(gfx->GetWideOrtho().m[0], 2.0f / 1066.0f, 1e-7f);
    EXPECT_NEAR(TestServices::mouse[0], 0.8333f, 1e-3f);
    EXPECT_NEAR(TestServices::mouse[1], 0.8333f, 1e-3f);
    EXPECT_EQ(TestServices::mouse[2], 160.0f);
    EXPECT_TRUE(TestServices::clipped);
    EXPECT_EQ(TestServices::clip[0], 160);
    EXPECT_EQ(TestServices::clip[2], 1120);
    EXPECT_EQ(TestServices::clip[3], 720);

    gfx->SetScreenMode(false, true);
    EXPECT_EQ(gfx->ChosenMode(), 0);
    EXPECT_FALSE(TestServices::clipped);
    gfx->SetScreenMode(false, false); // already windowed: the wide flag stays
    EXPECT_TRUE(gfx->IsWide());
}

TEST_F(GfxTest, NoWideWidthUsesThePlainProjection)
{
    TestServices::screenW = 0;
    gfx->SetScreenMode(true, true);
    TestServices::screenW = 1280;
    EXPECT_EQ(gfx->GetWidePictureWidth(), 0);
    EXPECT_FALSE(std::isinf(gfx->GetWideOrtho().m[0]));
    EXPECT_EQ(gfx->GetWideOrtho().m[0], gfx->GetOrtho().m[0]);
}

// A new display mode leaves the renderer as one event saying whether it is
// windowed, also when a failed reset fell back to the window.
TEST_F(GfxTest, ModeChangesLeaveAsEvents)
{
    static std::vector<bool> windowed;
    windowed.clear();
    GfxServices s = TestServices::Make();
    s.onModeChanged = [](bool w) { windowed.push_back(w); };
    Gfx::SetServices(s);
    gfx->SetFullscreen(true);
    gfx->SetFullscreen(false);
    gfx->SetFullscreen(true);
    device->resetResults = {DeviceStatus::Failed};
    EXPECT_TRUE(gfx->ResetDevice());
    EXPECT_EQ(windowed, (std::vector<bool>{false, true, false, true}));
}

TEST_F(GfxTest, FailedResetFallsBackOrStaysLost)
{
    gfx->SetFullscreen(true);
    device->log.clear();
    device->resetResults = {DeviceStatus::Failed};
    EXPECT_TRUE(gfx->ResetDevice());
    EXPECT_TRUE(gfx->IsWindowed()); // the windowed mode took over
    EXPECT_EQ(device->Calls("reset"), (std::vector<std::string>{"reset windowed=0", "reset windowed=1"}));

    device->resetResults = {DeviceStatus::Failed};
    EXPECT_FALSE(gfx->ResetDevice());
    EXPECT_TRUE(gfx->IsLost());

    // A lost device is probed each frame; nothing is presented until a reset.
    device->log.clear();
    device->cooperative = DeviceStatus::Lost;
    gfx->RenderFrame();
    EXPECT_TRUE(device->Calls("present").empty());
    device->cooperative = DeviceStatus::NotReset;
    gfx->RenderFrame();
    EXPECT_FALSE(gfx->IsLost());
    gfx->RenderFrame();
    EXPECT_EQ(device->Calls("present").size(), 2u);
}

TEST_F(GfxTest, FrameDrawsIntoTheScreenTargetThenCopiesIt)
{
    gfx->RenderFrame();
    std::string target = "target " + std::to_string(device->textures.begin()->first);
    EXPECT_EQ(device->Calls("target"), (std::vector<std::string>{target, "target 0"}));
    // The screen pass: one opaque copy of the picture.
    EXPECT_EQ(device->Calls("draw"), (std::vector<std::string>{"draw 0 4 0 2"}));
    EXPECT_EQ(device->Calls("blend").back(), "blend 2 1");
    EXPECT_EQ(device->Calls("present").size(), 1u);
}

TEST_F(GfxTest, FadeDimsToItsFloorAndBrightensBack)
{
    gfx->OnScreenDim(true);
    int frames = 0;
    while (gfx->GetBrightness() > 119.0f && frames < 100) {
        gfx->StepFade(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NEAR(frames, 32, 1); // (255 - 119) / 255 s
    gfx->StepFade(1.0f / 60.0f);
    EXPECT_EQ(gfx->GetBrightness(), 119.0f);
    gfx->OnScreenDim(false);
    for (int i = 0; i < 40; ++i)
        gfx->StepFade(1.0f / 60.0f);
    EXPECT_EQ(gfx->GetBrightness(), 255.0f);
}

TEST_F(GfxTest, PointerFlags)
{
    gfx->ShowCursor();
    EXPECT_TRUE(TestServices::systemShown);
    gfx->SetSystemCursor(false);
    EXPECT_FALSE(TestServices::systemShown); // the model takes its place
    gfx->HideCursor();
    gfx->SetCursorSprite("arrow", nullptr);
    EXPECT_FALSE(gfx->IsCursorShown());
    gfx->SetSystemCursor(true);
    EXPECT_FALSE(TestServices::systemShown);
    gfx->ShowCursor();
    EXPECT_TRUE(TestServices::systemShown);
}

namespace {

// A mesh sprite that writes what the renderer tells it into the device log.
struct ResetWatcher : Draw3DItem {
    RecordingDevice* device = nullptr;
    void Draw3D(Gfx&) override {}
    bool OnDeviceLost(Gfx&) override
    {
        device->Add("item lost");
        return true;
    }
    bool OnDeviceReset(Gfx&) override
    {
        device->Add("item back");
        return true;
    }
};

} // namespace

TEST_F(GfxTest, MeshSpritesHearOfResetsWhileTheyLive)
{
    ResetWatcher watcher;
    watcher.device = device;
    gfx->AddSprite3D(&watcher);
    ASSERT_TRUE(gfx->ResetDevice());
    EXPECT_EQ(device->log, (std::vector<std::string>{"item lost", "reset windowed=1", "item back"}));

    gfx->RemoveSprite3D(&watcher);
    device->log.clear();
    ASSERT_TRUE(gfx->ResetDevice());
    EXPECT_EQ(device->log, (std::vector<std::string>{"reset windowed=1"}));

    // A mesh sprite joins the list when it is made and leaves it when it dies.
    std::unique_ptr<Sprite> sprite(Sprite3D::Create(nullptr));
    EXPECT_EQ(gfx->GetSprites3D().size(), 1u);
    sprite.reset();
    EXPECT_TRUE(gfx->GetSprites3D().empty());
}
