// Textures by name: hashing, sharing and reference counts, power-of-two
// upload with the filled edge, grey copies, and the group preload queue.

#include "tests/support/GfxFixture.h"
#include "TestFiles.h"
#include "engine/render/TextureRegistry.h"
#include "engine/scene/ParticleTemplate.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exercises textures through the renderer, from file name to handle to texels, with a recording
// device underneath that counts what is created and can refuse locks. Tests write their images
// first, because a name is loaded from the working folder. Each pixel of those images encodes its
// own position, so a texel read under a lock tells where it came from. Reference counts are
// observed through the values that adding and releasing return. The preload tests also depend on a
// global set of services, which supplies the clock and receives progress.
struct DoneCounter {
    int calls = 0;
    void OnDone(CallbackArg) { ++calls; }
};

} // namespace

TEST(TextureRegistry, NameHash)
{
    // Fixed results pin the algorithm itself, so a change to it shows even if names would still
    // hash consistently.
    EXPECT_EQ(TextureRegistry::HashName(""), 0x00000000u);
    EXPECT_EQ(TextureRegistry::HashName("a"), 0x83E7A063u);
    EXPECT_EQ(TextureRegistry::HashName("abc"), 0x4DA0ADB7u);
}

TEST_F(GfxTest, OneHandlePerNameUntilTheLastRelease)
{
    WriteTga("shared.tga", 4, 4);
    EXPECT_EQ(gfx->GetTexture(""), -1);
    EXPECT_EQ(gfx->GetTexture(nullptr), -1);
    EXPECT_EQ(gfx->GetTexture("missing.tga"), -1);

    // The baseline is taken after the failed lookups. The device's figure is a running total that
    // does not fall on release, which is why the reload below brings it to two.
    int created = device->texturesCreated;
    TextureHandle a = gfx->GetTexture("shared.tga");
    TextureHandle b = gfx->GetTexture("shared.tga");
    ASSERT_NE(a, -1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(device->texturesCreated, created + 1);
    // The return value is the number of references left. At 0 the name is forgotten as well, so
    // the lookup that follows finds nothing.
    EXPECT_EQ(gfx->ReleaseTexture(a), 1);
    EXPECT_EQ(gfx->ReleaseTexture(b), 0);
    EXPECT_EQ(gfx->FindTexture("shared.tga"), -1);
    TextureHandle c = gfx->GetTexture("shared.tga"); // loads the file again
    EXPECT_NE(c, -1);
    EXPECT_EQ(device->texturesCreated, created + 2);
    gfx->ReleaseTexture(c);

    // This name is the exception to sharing: every request makes a separate texture with one
    // reference, so each release returns 0 at once. It cannot be locked either.
    TextureHandle bg1 = gfx->GetTexture("_background_");
    TextureHandle bg2 = gfx->GetTexture("_background_");
    EXPECT_NE(bg1, -1);
    EXPECT_NE(bg1, bg2);
    int pitch = 0;
    EXPECT_EQ(gfx->LockTexture(bg1, pitch), nullptr);
    float w = 0, h = 0;
    gfx->GetTextureSize(bg1, w, h);
    EXPECT_EQ(w, 800.0f);
    EXPECT_EQ(gfx->ReleaseTexture(bg1), 0);
    EXPECT_EQ(gfx->ReleaseTexture(bg2), 0);
}

TEST_F(GfxTest, UploadFillsOneColumnAndOneRowBeyondTheImage)
{
    WriteTga("edge.tga", 300, 200);
    WriteTga("small.tga", 20, 20);
    TextureHandle t = gfx->GetTexture("edge.tga");
    float w = 0, h = 0;
    // Each side is rounded up to a power of two by itself: 300 to 512 and 200 to 256.
    gfx->GetTextureSize(t, w, h);
    EXPECT_EQ(w, 512.0f);
    EXPECT_EQ(h, 256.0f);
    int pitch = 0;
    std::uint32_t* p = gfx->LockTexture(t, pitch);
    ASSERT_NE(p, nullptr);
    // The pitch is in bytes and a texel takes four, hence the division.
    auto at = [&](int x, int y) { return p[y * (pitch / 4) + x]; };
    EXPECT_EQ(at(299, 10), 0xFF000A2Bu); // x 299 & 0xFF = 0x2B
    // Column 300 repeats column 299 and row 200 repeats row 199, including the corner where they
    // meet. A filtered sample at the image's edge then blends with the same colour instead of the
    // clear texels beyond.
    EXPECT_EQ(at(300, 10), at(299, 10));
    EXPECT_EQ(at(301, 10), 0u);
    EXPECT_EQ(at(5, 200), at(5, 199));
    EXPECT_EQ(at(300, 200), at(299, 199));
    EXPECT_EQ(at(5, 201), 0u);
    gfx->UnlockTexture(t);

    TextureHandle s = gfx->GetTexture("small.tga");
    gfx->GetTextureSize(s, w, h);
    EXPECT_EQ(w, 32.0f);
    EXPECT_EQ(h, 32.0f);
}

TEST_F(GfxTest, ImageSizeIsTheFilesOwnAndParticleZonesReadThatMuch)
{
    WriteTga("zone.tga", 3, 2); // a 32 x 32 texture; only pixel (0, 0) is black
    WriteTga("zone.bmp", 3, 2); // no decoder for the extension
    float w = 0, h = 0;
    gfx->GetImageSize("zone.tga", w, h);
    EXPECT_EQ(w, 3.0f);
    EXPECT_EQ(h, 2.0f);
    for (const char* name : {"", "missing.tga", "zone.bmp"}) {
        // The first pass comes in with 3 and 2 still in the variables, so a failure has to write
        // -1 and not just leave them alone.
        gfx->GetImageSize(name, w, h);
        EXPECT_EQ(w, -1.0f) << name;
        EXPECT_EQ(h, -1.0f) << name;
    }

    ParticleTemplate tpl;
    ASSERT_TRUE(tpl.LoadZone("zone.tga"));
    EXPECT_EQ(tpl.zoneWidth, 3);
    EXPECT_EQ(tpl.zoneHeight, 2);
    // Of the 3 x 2 = 6 pixels, all but the black one count, even one as dark as 0xFF000001.
    // Reading the 32 x 32 texture's size instead would give the wrong zone size.
    EXPECT_EQ(tpl.zoneCount, 5);
}

TEST_F(GfxTest, GreyCopyOfARectangle)
{
    TextureHandle src = gfx->CreateTexture(32, 32);
    int pitch = 0;
    std::uint32_t* p = gfx->LockTexture(src, pitch);
    p[1 * 32 + 2] = 0x80FF0000; // red at (2, 1)
    p[1 * 32 + 3] = 0xFFFFFFFF;
    gfx->UnlockTexture(src);
    // Right and bottom are exclusive, so the rectangle covers two pixels in one row: (2, 1) and
    // (3, 1). The last argument scales the brightness, and alpha is carried over unchanged.
    TextureHandle grey = gfx->MakeGrayTexture(src, GfxRect{2, 1, 4, 2}, 2.0f);
    ASSERT_NE(grey, -1);
    std::uint32_t* g = gfx->LockTexture(grey, pitch);
    EXPECT_EQ(g[0], 0x80999999u); // 0.3 x 2 x 255 = 153
    EXPECT_EQ(g[1], 0xFFFFFFFFu); // clamped
    gfx->UnlockTexture(grey);

    device->failLocks = true;
    // Counts the textures alive now, unlike the running total of those created, so a leaked copy
    // would show here.
    std::size_t before = device->textures.size();
    EXPECT_EQ(gfx->MakeGrayTexture(src, GfxRect{0, 0, 4, 4}, 1.0f), -1);
    EXPECT_EQ(device->textures.size(), before); // what it made is released
}

TEST_F(GfxTest, GroupSwitchPreloadsWithinItsBudgetAndKeepsLiveReferences)
{
    const char* names[] = {"g1.tga", "g2.tga", "g3.tga"};
    for (const char* n : names)
        WriteTga(n, 4, 4);
    // The flags are a bit mask of groups: g1 is in group 1, g3 in group 2, and g2 in both.
    gfx->AddTextureFlags("g1.tga", 1);
    gfx->AddTextureFlags("g2.tga", 1 | 2);
    gfx->AddTextureFlags("g3.tga", 2);

    DoneCounter done;
    gfx->SetGroupDone(Callback::Member<&DoneCounter::OnDone>(&done));
    TestServices::now = 0;
    // The frame the switch renders runs the first step, which has time for
    // the whole queue and ends it.
    gfx->SwitchTextureGroup(1);
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(gfx->IsPreloading());
    // With the queue already finished, a further step must not report completion a second time.
    gfx->PreloadStep();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(Gfx::IsPreloadFinished());

    TextureHandle g1 = gfx->FindTexture("g1.tga"); // a sprite's reference
    ASSERT_NE(g1, -1);
    // Finding a texture adds a reference of its own: one from the preload, one from the lookup and
    // one from this call make 3. The release after it leaves 2.
    EXPECT_EQ(gfx->AddRefTexture(g1), 3);
    gfx->ReleaseTexture(g1);

    // Switching to group 2: g1 loses only the preload's reference, g2 stays
    // referenced once by the preload.
    gfx->SwitchTextureGroup(2);
    gfx->PreloadStep();
    EXPECT_EQ(gfx->AddRefTexture(g1), 2);
    gfx->ReleaseTexture(g1);
    TextureHandle g2 = gfx->FindTexture("g2.tga");
    // Again the preload, the lookup and this call. The two releases below give back the last two
    // and leave the preload's reference in place.
    EXPECT_EQ(gfx->AddRefTexture(g2), 3);
    gfx->ReleaseTexture(g2);
    gfx->ReleaseTexture(g2);
    EXPECT_EQ(gfx->ReleaseTexture(g1), 0);

    // A step stops once 0.1 s have passed.
    GfxServices s = TestServices::Make();
    // Every reading moves the clock on by 0.06 s, so two readings after the first already make
    // 0.12 s and exceed the budget without any real waiting.
    s.seconds = [] { return TestServices::now += 0.06; };
    Gfx::SetServices(s);
    gfx->SwitchTextureGroup(1); // loads g1 in its first step, then stops
    EXPECT_NE(gfx->FindTexture("g1.tga"), -1);
    EXPECT_TRUE(gfx->IsPreloading());
}

// The loading progress leaves the renderer as events while they are asked
// for: each SetProgress and each preloaded texture, from the base given;
// once the preload has run empty they stop until asked for again.
TEST_F(GfxTest, LoadingProgressLeavesAsEventsWhileReported)
{
    for (const char* n : {"p1.tga", "p2.tga"}) {
        WriteTga(n, 4, 4);
        gfx->AddTextureFlags(n, 4);
    }
    // Static so that the callback can reach it without a capture, and cleared because it would
    // keep its values if the test ran again in the same process.
    static std::vector<float> reported;
    reported.clear();
    GfxServices s = TestServices::Make();
    s.onLoadingProgress = [](float value) { reported.push_back(value); };
    Gfx::SetServices(s);

    gfx->SetProgress(0.25f);
    EXPECT_TRUE(reported.empty()); // nobody asked
    gfx->ReportLoadingProgress(true);
    // Sets the base that the preload counts up from, so it has to come before the switch.
    gfx->SetProgress(0.25f);
    gfx->SwitchTextureGroup(4); // its frame preloads both
    EXPECT_FALSE(gfx->IsPreloading());
    // Each of the two textures adds 1/2 to the base of 0.25. The sum is not held at 1, so the last
    // value is 1.25.
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.75f, 1.25f}));
    reported.clear();
    gfx->SetProgress(0.5f);
    // Group 0 matches neither texture's flag. Passing through it makes the next call a real change
    // of group, and the silence then comes from reporting having ended.
    gfx->SwitchTextureGroup(0);
    gfx->SwitchTextureGroup(4);
    EXPECT_TRUE(reported.empty());
}

TEST_F(GfxTest, TilesOfALargeImage)
{
    WriteTga("wide.tga", 1100, 6);
    struct Case {
        int tileX, tileY;
        bool made;
        // The part of the image the tile covers, in image pixels. Tiles are 1024 wide, so the
        // second one holds the remaining 1100 - 1024 = 76 columns in a texture 128 wide.
        GfxRect rect;
        float width;
    } cases[] = {{0, 0, true, {0, 0, 1024, 6}, 1024}, {1, 0, true, {1024, 0, 1100, 6}, 128},
                 {2, 0, false, {}, 0},                {0, 1, false, {}, 0},
                 {-1, 0, false, {}, 0}};
    for (const Case& c : cases) {
        // Filled with nines so that a failed request is seen to reset the rectangle. Tile 2 would
        // start at column 2048, past the image's end.
        GfxRect rect{9, 9, 9, 9};
        TextureHandle t = gfx->LoadTextureTile("wide.tga", c.tileX, c.tileY, rect);
        EXPECT_EQ(t != -1, c.made) << c.tileX << "," << c.tileY;
        EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<int>{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}));
        if (t == -1)
            continue;
        float w = 0, h = 0;
        gfx->GetTextureSize(t, w, h);
        EXPECT_EQ(w, c.width);
        int pitch = 0;
        std::uint32_t* p = gfx->LockTexture(t, pitch);
        ASSERT_NE(p, nullptr);
        // Reads column 3 of the image's last row, y = 5. In the second tile that is image column
        // 1027, whose low byte is 3, so the texel is 0xFF000503.
        EXPECT_EQ(p[(pitch / 4) * 5 + 3], 0xFF000500u | unsigned((c.rect.left + 3) & 0xFF));
        gfx->UnlockTexture(t);
        gfx->ReleaseTexture(t);
    }
    GfxRect rect;
    EXPECT_EQ(gfx->LoadTextureTile("missing.tga", 0, 0, rect), -1);
}
