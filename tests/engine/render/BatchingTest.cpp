// Draw list order, runs of equal texture and blend mode, and the per-pass
// limits, checked on the recorded device calls.

#include "tests/support/GfxFixture.h"

#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace {

// Feeds quads, lines, 3D items and sprites to a renderer whose device logs its calls as text, then
// compares that log with exact strings after FlushQueue. The fakes do little more than record: the
// sprite notes its id when drawn and counts its updates, the 3D item counts its draws. Clearing
// the log between steps keeps the calls of one pass apart from those of the next. The decoding of
// blend mode values is checked at the end without a renderer.
struct FakeSprite : DrawSprite {
    int key = 0;
    float submitX = 0;
    TextureHandle texture = -1;
    bool animated = false;
    int updates = 0;
    std::vector<int>* order = nullptr;
    int id = 0;

    bool IsAnimated() const override { return animated; }
    bool PrepareDraw() override { return true; }
    int GetSortKey() const override { return key; }
    float GetSubmitX() const override { return submitX; }
    const void* GetSortOwner() const override { return this; }
    void Draw(Gfx& gfx) override
    {
        if (order)
            order->push_back(id);
        Quad q;
        q.Reset();
        q.texture = texture;
        gfx.SubmitQuad(q);
    }
    void Update() override { ++updates; }
};

struct Fake3D : Draw3DItem {
    int draws = 0;
    void Draw3D(Gfx&) override { ++draws; }
};

} // namespace

TEST_F(GfxTest, RunsFollowTheOrderAndStatesChangeOnlyBetweenDifferentRuns)
{
    TextureHandle t1 = gfx->CreateTexture(32, 32);
    // The log names textures by the device's id, not by the renderer's handle, so the id is read
    // from the last map entry right after each texture is made.
    std::string id1 = std::to_string(device->textures.rbegin()->first);
    TextureHandle t2 = gfx->CreateTexture(32, 32);
    std::string id2 = std::to_string(device->textures.rbegin()->first);
    for (TextureHandle t : {t1, t1, t2, t1})
        ASSERT_NE(gfx->SubmitQuad(MakeQuad(t)), nullptr);
    gfx->FlushQueue();
    // The numbers are first vertex, vertex count, first index and triangle count. The two leading
    // t1 quads share a call of 2 * 4 vertices and 2 * 2 triangles, so t2 starts at vertex 8 and
    // index 2 * 6 = 12. The last t1 quad may not join the first run, since that would draw it
    // before t2.
    EXPECT_EQ(device->Calls("draw"), (Strings{"draw 0 8 0 4", "draw 8 4 12 2", "draw 12 4 18 2"}));
    // Stage 0 is cleared once, then set for t1, t2, t1; the blend mode 0 is set once.
    EXPECT_EQ(device->Calls("texture"), (Strings{"texture 0 0", "texture 0 " + id1, "texture 0 " + id2, "texture 0 " + id1}));
    EXPECT_EQ(device->Calls("blend"), (Strings{"blend 5 6"}));

    device->log.clear();
    gfx->SubmitQuad(MakeQuad(t1, 0));
    gfx->SubmitQuad(MakeQuad(t1, 1));
    Fake3D item;
    gfx->Submit3D(&item);
    gfx->SubmitQuad(MakeQuad(t1, 1));
    gfx->FlushQueue();
    // The 3D item takes the third slot, so vertices 8 to 11 are skipped and the next quad starts
    // at 12. It also parts two quads of equal state.
    EXPECT_EQ(device->Calls("draw"), (Strings{"draw 0 4 0 2", "draw 4 4 6 2", "draw 12 4 18 2"}));
    EXPECT_EQ(item.draws, 1);
    EXPECT_EQ(device->Calls("depth"), (Strings{"depth 1 1", "depth 0 0"}));

    device->log.clear();
    gfx->FlushQueue(); // an empty pass draws nothing
    EXPECT_TRUE(device->Calls("draw").empty());
    EXPECT_TRUE(device->Calls("lines").empty());
}

TEST_F(GfxTest, QuadsAndLinesArePerPassLimited)
{
    Quad q = MakeQuad(-1);
    // Counting from 1 submits 8190 quads, which leaves exactly one slot for the 3D item.
    for (int i = 1; i < 8191; ++i)
        ASSERT_NE(gfx->SubmitQuad(q), nullptr) << i;
    Fake3D item;
    gfx->Submit3D(&item); // the 8191st slot
    EXPECT_EQ(gfx->SubmitQuad(q), nullptr);
    gfx->FlushQueue();
    EXPECT_EQ(item.draws, 1);

    for (int i = 0; i < 2048; ++i)
        gfx->AddLine(0, 0, 1, float(i), 0xFF00FF00);
    EXPECT_EQ(device->lines[4093].y, 2046.0f);
    EXPECT_EQ(device->lines[4095].y, 10.0f); // the 2048th line was dropped
    gfx->FlushQueue();
    EXPECT_EQ(device->Calls("lines"), (Strings{"lines 2047"}));
    ASSERT_NE(gfx->SubmitQuad(q), nullptr); // a new pass starts over
}

TEST_F(GfxTest, FailedSceneBeginDropsThePass)
{
    Quad q = MakeQuad(-1);
    for (int i = 0; i < 8000; ++i)
        gfx->SubmitQuad(q);
    device->failBegin = true;
    gfx->FlushQueue();
    device->failBegin = false;
    gfx->SubmitQuad(q);
    gfx->FlushQueue();
    EXPECT_EQ(device->Calls("draw"), (Strings{"draw 0 4 0 2"}));
}

TEST_F(GfxTest, SortOrderAndSpriteUpdates)
{
    std::vector<int> order;
    FakeSprite s[4];
    const int keys[] = {5, 3, 4, 4};
    const float xs[] = {0, 0, 0.2f, 0.7f};
    for (int i = 0; i < 4; ++i) {
        s[i].id = i, s[i].key = keys[i], s[i].submitX = xs[i], s[i].order = &order;
        gfx->Submit(&s[i]);
    }
    gfx->FlushQueue();
    // Lower keys draw first. Of the two sprites with key 4, the one at 0.7 precedes the one at
    // 0.2, although it was submitted later.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));

    s[0].animated = true;
    gfx->Submit(&s[0]);
    gfx->Submit(&s[0]);
    gfx->Submit(&s[1]);
    s[1].animated = true;
    gfx->Submit(&s[1]);
    gfx->RemoveSpriteUpdate(&s[0]); // every entry of the sprite
    gfx->UpdateSprites();
    EXPECT_EQ(s[0].updates, 0);
    EXPECT_EQ(s[1].updates, 1);
}

TEST_F(GfxTest, FadedQuadsTakeTheBrightness)
{
    struct Case {
        float brightness;
        std::uint32_t in, out;
    } cases[] = {{128, 0x80FF8040, 0x807F4020}, {119, 0xFFFFFFFF, 0xFF767676}, {255, 0xFFFFFFFF, 0xFFFEFEFE}};
    for (const Case& c : cases) {
        gfx->SetBrightness(c.brightness);
        Quad q = MakeQuad(-1, 0, 0);
        // Only vertex 0 gets the input colour, yet all four returned vertices must carry the faded
        // one. Channels scale by brightness / 256, rounded down, and alpha stays: at 128, 0xFF
        // gives 127 (0x7F); at 255 it gives 254 (0xFE).
        q.v[0].color = c.in;
        Vertex* v = gfx->SubmitQuadFaded(q);
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i].color, c.out) << std::hex << c.in;
    }
}

TEST(BlendState, ModeValues)
{
    struct Case {
        std::uint32_t value;
        bool changed;
        int source, dest;
        bool alphaTest;
        int ref;
    } cases[] = {
        {0, true, 5, 6, false, 0},          {1, true, 2, 2, false, 0},  {2, true, 2, 4, false, 0},
        {3, true, 3, 4, false, 0},          {4, true, 1, 4, false, 0},  {7, true, 5, 2, false, 0},
        {8, true, 2, 2, false, 0},          {9, true, 2, 1, false, 0},  {0x05060008, true, 5, 6, false, 0},
        {0x090C0008, true, 9, 12, false, 0}, {0x80000005, true, 2, 1, true, 128}, {0x12345603, false, 5, 6, false, 0},
    };
    for (const Case& c : cases) {
        BlendState s = BlendState::FromMode(c.value);
        EXPECT_EQ(s.blendChanged, c.changed) << std::hex << c.value;
        // When a value leaves blending unchanged, the other columns of its row are not compared.
        if (!c.changed)
            continue;
        EXPECT_EQ(s.source, c.source) << std::hex << c.value;
        EXPECT_EQ(s.dest, c.dest) << std::hex << c.value;
        EXPECT_EQ(s.alphaTest, c.alphaTest) << std::hex << c.value;
        EXPECT_EQ(s.alphaRef, c.ref) << std::hex << c.value;
    }
}
