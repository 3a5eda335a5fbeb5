// The renderer on the OpenGL device, checked on the pictures it presents:
// blend modes, the alpha reference, untextured quads, the fade, the wide
// full screen and captured pictures.

#include "CapturingDevice.h"
#include "engine/render/ImageDecoder.h"
#include "tests/support/GfxFixture.h"
#include "engine/app/DefaultGfxServices.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Draws small scenes through the whole renderer on an OpenGL device and compares pixels of the
// presented picture with computed colours. Start builds a renderer whose scene nodes come from
// MakeNode; each drawn frame walks the root node, which submits the sprites a test has put in its
// list, and the device copies the back buffer as it presents. The nodes are globals shared by the
// tests, while the sprites in the list are locals of a test, so Start empties the list and a
// sprite must outlive the frames that draw it.
constexpr int W = 64, H = 48;

// A sprite of one quad.
struct QuadSprite : DrawSprite {
    Quad quad;
    bool faded = false;
    int key = 0;

    bool IsAnimated() const override { return false; }
    bool PrepareDraw() override { return true; }
    int GetSortKey() const override { return key; }
    float GetSubmitX() const override { return 0; }
    const void* GetSortOwner() const override { return this; }
    // The flag picks the submit path, so the same quad can be drawn with or without the fade.
    void Draw(Gfx& gfx) override { faded ? gfx.SubmitQuadFaded(quad) : gfx.SubmitQuad(quad); }
    void Update() override {}
};

// The root node submits the test's sprites.
struct TestNode : SceneNode {
    std::vector<DrawSprite*> sprites;
    void Walk(Gfx& gfx) override
    {
        for (DrawSprite* s : sprites)
            gfx.Submit(s);
    }
    void SetPosition(float, float) override {}
    void SetVisible(bool) override {}
    void SetDepth(int) override {}
    // Does nothing, since the nodes are static objects that the renderer must not delete.
    void Release() override {}
    SceneNode* FindModel(const char*) override { return nullptr; }
    SceneNode* CreateModel(const char*) override { return nullptr; }
    void SetModelByName(const char*) override {}
    void SetText(const wchar_t*, const char*, const float*) override {}
};

TestNode g_root, g_overlay;

SceneNode* MakeNode(const char*, SceneNode* parent)
{
    // A node without a parent is the root that carries the sprites. One with a parent gets the
    // overlay node, whose list stays empty.
    return parent ? &g_overlay : &g_root;
}

class GfxPixelTest : public ::testing::Test {
protected:
    void Start(bool windowed, bool anyTextureSize = true)
    {
        // Services and the node factory are static settings of Gfx, so they are in place before
        // the renderer is built and initialised.
        Gfx::SetServices(TestServices::Make());
        Gfx::SetSceneNodeFactory(&MakeNode);
        g_root.sprites.clear();
        auto owned = std::make_unique<CapturingDevice>();
        // The raw pointer is taken before ownership moves into the renderer. It is valid only as
        // long as gfx lives.
        device = owned.get();
        // Set before Init, so that textures made during start-up follow the same size rule.
        device->anySize = anyTextureSize;
        gfx = std::make_unique<Gfx_DX8>(std::move(owned));
        gfx->SetWindowParams(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        ASSERT_TRUE(gfx->Init(W, H, windowed, 32, false, true));
    }
    void TearDown() override
    {
        // The renderer goes first, while its factory and services are still set. One test also
        // calls TearDown between two renderers, so running it again with gfx already empty has to
        // work.
        gfx.reset();
        Gfx::SetSceneNodeFactory(nullptr);
        Gfx::SetServices(DefaultGfxServices());
    }

    // A frame of one quad over the whole picture on the background.
    void DrawFrame(std::uint32_t background, QuadSprite& sprite)
    {
        gfx->SetClearColor(background);
        g_root.sprites = {&sprite};
        gfx->RenderFrame();
        // At finds a pixel by the captured width, so a picture of another width would make later
        // checks read the wrong pixels.
        ASSERT_EQ(device->width, W);
    }

    // The quad covers the whole picture with one colour at its four corners; a texture of -1
    // leaves it untextured.
    static QuadSprite Covering(std::uint32_t color, std::uint32_t blend, TextureHandle texture = -1)
    {
        QuadSprite s;
        s.quad.Reset();
        s.quad.SetRect(0, 0, W, H);
        s.quad.blend = blend;
        s.quad.texture = texture;
        for (Vertex& v : s.quad.v)
            v.color = color;
        return s;
    }

    CapturingDevice* device = nullptr;
    std::unique_ptr<Gfx_DX8> gfx;
};

// The factor of a blend factor number for one channel (values 0..1).
float Factor(int factor, float sc, float sa, float dc, float da)
{
    switch (factor) {
    case FACTOR_ZERO: return 0;
    case FACTOR_ONE: return 1;
    case FACTOR_SRC_COLOR: return sc;
    case FACTOR_INV_SRC_COLOR: return 1 - sc;
    case FACTOR_SRC_ALPHA: return sa;
    case FACTOR_INV_SRC_ALPHA: return 1 - sa;
    case FACTOR_DEST_ALPHA: return da;
    case FACTOR_INV_DEST_ALPHA: return 1 - da;
    case FACTOR_DEST_COLOR: return dc;
    case FACTOR_INV_DEST_COLOR: return 1 - dc;
    // This factor depends on both alphas: over an opaque destination 1 - da is 0, so the source
    // adds nothing.
    case FACTOR_SRC_ALPHA_SAT: return std::min(sa, 1 - da);
    default: return 0;
    }
}

// Computes by hand what the device should show: source times its factor plus destination times its
// factor, per channel. For 0xC0 at alpha 0x80 over 0x40, with source alpha and its inverse, that
// is 192 * 128 / 255 + 64 * 127 / 255 = 128.25, which rounds to 0x80.
std::uint32_t Blended(std::uint32_t src, std::uint32_t dst, int sf, int df)
{
    // A "both" factor on the source side sets the two factors and overrides df. On the destination
    // side it stands only for its own half of the pair, and sf is kept.
    if (sf == FACTOR_BOTH_SRC_ALPHA)
        sf = FACTOR_SRC_ALPHA, df = FACTOR_INV_SRC_ALPHA;
    else if (sf == FACTOR_BOTH_INV_SRC_ALPHA)
        sf = FACTOR_INV_SRC_ALPHA, df = FACTOR_SRC_ALPHA;
    else if (df == FACTOR_BOTH_SRC_ALPHA)
        df = FACTOR_INV_SRC_ALPHA;
    else if (df == FACTOR_BOTH_INV_SRC_ALPHA)
        df = FACTOR_SRC_ALPHA;
    float sa = float(src >> 24) / 255, da = float(dst >> 24) / 255;
    // Alpha is fixed at opaque, which is enough because NearColor compares only the three colour
    // channels.
    std::uint32_t out = 0xFF000000;
    for (int shift : {0, 8, 16}) {
        float s = float((src >> shift) & 0xFF) / 255, d = float((dst >> shift) & 0xFF) / 255;
        float v = s * Factor(sf, s, sa, d, da) + d * Factor(df, s, sa, d, da);
        // Sums can pass 1 and are clamped before rounding: 0xC0 + 0x40 with both factors one is
        // 256 / 255 and ends as 0xFF.
        out |= std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f) << shift;
    }
    return out;
}

} // namespace

TEST_F(GfxPixelTest, EveryBlendModeGivesItsFormulaOverTheBackground)
{
    Start(true);
    // Half alpha and three different channel values make most factors give distinct results. The
    // opaque background fixes destination alpha at 1.
    const std::uint32_t background = 0xFF406080, color = 0x80C08040;
    const std::uint32_t modes[] = {BLEND_NORMAL, BLEND_ADDITIVE, BLEND_WHITECOLOR, BLEND_COLOR, BLEND_BLACKCOLOR,
                                   0xFF000000u | BLEND_ALPHAREF, BLEND_LINE, BLEND_ADD_ALPHA, BLEND_COMMON, BLEND_COPY,
                                   0x090C0008, 0x0D020008, 0x0B070008, 0x050A0008};
    for (std::uint32_t mode : modes) {
        QuadSprite sprite = Covering(color, mode);
        DrawFrame(background, sprite);
        BlendState state = BlendState::FromMode(mode);
        // The factors come from BlendState itself, so this checks that the device applies them as
        // the formula says; which factors a mode stands for is checked by the BlendState test.
        std::uint32_t expected = Blended(color, background, state.source, state.dest);
        EXPECT_PRED2(NearColor, device->At(W / 2, H / 2), expected) << std::hex << "mode " << mode;
    }
    // Untextured quads draw their vertex colour.
    QuadSprite plain = Covering(0xFF12A4C8, BLEND_COPY);
    DrawFrame(background, plain);
    EXPECT_EQ(device->At(3, 3) & 0xFFFFFF, 0x12A4C8u);
}

TEST_F(GfxPixelTest, AlphaReferenceKeepsTexelsAtOrBelowIt)
{
    Start(true);
    TextureHandle texture = gfx->CreateTexture(32, 32);
    int pitch = 0;
    std::uint32_t* texels = gfx->LockTexture(texture, pitch);
    ASSERT_NE(texels, nullptr);
    // Columns 0-15 alpha 0x80 (the reference), 16-31 alpha 0x81.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texels[y * pitch / 4 + x] = x < 16 ? 0x80FF0000 : 0x8100FF00;
    gfx->UnlockTexture(texture);
    QuadSprite sprite = Covering(0xFFFFFFFF, 0x80000000u | BLEND_ALPHAREF, texture);
    DrawFrame(0xFF0000FF, sprite);
    // The 32 texels are stretched over 64 pixels, so x = 8 falls in the left half and W - 8 in the
    // right. The left one shows full red in spite of its alpha of 0x80, so kept texels are not
    // blended; the right one is rejected and leaves the blue background.
    EXPECT_EQ(device->At(8, H / 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(device->At(W - 8, H / 2) & 0xFFFFFF, 0x0000FFu);
    gfx->ReleaseTexture(texture);
}

// A picture in a texture of its own size and in one padded to powers of
// two shows the same, drawn at its size or scaled up or down; one pixel
// drawn over the whole picture shows as a quad of its colour.
TEST_F(GfxPixelTest, PictureShowsTheSameInATextureOfItsSizeAsInAPaddedOne)
{
    struct Case {
        int width, height;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        {37, 23, 3, 5, 40, 28},  // its own size
        {37, 23, 0, 0, W, H},    // scaled up
        {100, 70, 2, 2, 52, 37}, // scaled down
        {1, 1, 0, 0, W, H},      // one pixel over everything
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> image(std::size_t(c.width) * std::size_t(c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                image[std::size_t(y * c.width + x)] = c.width == 1 ? 0xFF3070C0u
                                                                     : 0xFF000000u | std::uint32_t(x * 255 / c.width) << 16 |
                                                                           std::uint32_t(y * 255 / c.height) << 8 |
                                                                           std::uint32_t((x ^ y) & 1 ? 0xFF : 0x20);
        std::vector<std::uint32_t> shown[2];
        // The padded texture comes first and fills shown[0]; the one of the picture's own size
        // fills shown[1].
        for (bool anySize : {false, true}) {
            Start(true, anySize);
            TextureHandle texture = gfx->UploadImage(image.data(), c.width, c.height);
            ASSERT_NE(texture, -1);
            float tw = 0, th = 0;
            gfx->GetTextureSize(texture, tw, th);
            // A 37 x 23 picture gets a 64 x 32 texture when padded, and one of exactly 37 x 23
            // otherwise.
            EXPECT_EQ(tw, float(anySize ? c.width : NextPowerOfTwo(c.width)));
            EXPECT_EQ(th, float(anySize ? c.height : NextPowerOfTwo(c.height)));
            QuadSprite s = Covering(0xFFFFFFFF, BLEND_NORMAL, texture);
            s.quad.SetRect(c.left, c.top, c.right, c.bottom);
            // One pixel stands for the picture's whole size.
            const float iw = c.width == 1 ? c.right - c.left : float(c.width);
            const float ih = c.height == 1 ? c.bottom - c.top : float(c.height);
            // Coordinates end where the picture ends: 37 / 64 across the padded texture, 1 across
            // the exact one. For the single pixel in its own 1 x 1 texture they run to 64 and 48,
            // and the whole area must still show that pixel.
            s.quad.SetUV(0, 0, iw / tw, ih / th);
            DrawFrame(0xFF000000, s);
            // The picture is copied out here because the device is destroyed with the renderer
            // below.
            shown[anySize] = device->shown;
            gfx->ReleaseTexture(texture);
            TearDown();
        }
        if (c.width == 1) {
            // The padded texture holds the pixel only beside its corner; in
            // one of its size it shows as a quad of its colour does.
            Start(true);
            QuadSprite plain = Covering(0xFF3070C0u, BLEND_NORMAL);
            plain.quad.SetRect(c.left, c.top, c.right, c.bottom);
            DrawFrame(0xFF000000, plain);
            // Replaces the padded result for the single pixel, so the comparison below is with a
            // plain quad of the same colour.
            shown[0] = device->shown;
            TearDown();
        }
        ASSERT_EQ(shown[0].size(), shown[1].size());
        for (std::size_t i = 0; i < shown[0].size(); ++i)
            ASSERT_TRUE(NearColor(shown[0][i], shown[1][i]))
                << c.width << "x" << c.height << " pixel " << i % W << "," << i / W << ": " << std::hex << shown[0][i]
                << " padded or plain, " << shown[1][i];
    }
}

TEST_F(GfxPixelTest, FadeDarkensOnlyFadeableQuads)
{
    Start(true);
    QuadSprite faded = Covering(0xFFFFFFFF, BLEND_COPY), plain = Covering(0xFFFFFFFF, BLEND_COPY);
    faded.faded = true;
    faded.quad.SetRect(0, 0, W / 2, H);
    plain.quad.SetRect(W / 2, 0, W, H);
    gfx->SetBrightness(119);
    gfx->SetClearColor(0xFF000000);
    g_root.sprites = {&faded, &plain};
    gfx->RenderFrame();
    // White at brightness 119 becomes 255 * 119 / 256, rounded down to 118 or 0x76, while the quad
    // submitted without the fade stays white.
    EXPECT_PRED2(NearColor, device->At(8, H / 2), 0xFF767676u);
    EXPECT_PRED2(NearColor, device->At(W - 8, H / 2), 0xFFFFFFFFu);
}

TEST_F(GfxPixelTest, CapturedPictureComesOutUpright)
{
    Start(true);
    QuadSprite top = Covering(0xFFFF0000, BLEND_COPY), bottom = Covering(0xFF0000FF, BLEND_COPY);
    top.quad.SetRect(0, 0, W, H / 2);
    bottom.quad.SetRect(0, H / 2, W, H);
    gfx->SetClearColor(0xFF000000);
    g_root.sprites = {&top, &bottom};
    gfx->RenderFrame();
    TextureHandle capture = gfx->CaptureScreen();
    ASSERT_NE(capture, -1);

    QuadSprite shown = Covering(0xFFFFFFFF, BLEND_COPY, capture);
    // The green background differs from both halves, so a capture that is not drawn can't pass for
    // either. One drawn upside down would swap red and blue in the checks below.
    DrawFrame(0xFF00FF00, shown);
    EXPECT_PRED2(NearColor, device->At(W / 2, 4), 0xFFFF0000u);
    EXPECT_PRED2(NearColor, device->At(W / 2, H - 4), 0xFF0000FFu);
    gfx->ReleaseTexture(capture);
}

TEST_F(GfxPixelTest, OnlyAFrameThatChangesThePictureIsDrawnAndPresented)
{
    Start(true);
    TextureHandle texture = gfx->CreateTexture(32, 32);
    // Gives all texels one colour. The ASSERT inside leaves only the lambda, not the test.
    auto fill = [&](std::uint32_t color) {
        int pitch = 0;
        std::uint32_t* texels = gfx->LockTexture(texture, pitch);
        ASSERT_NE(texels, nullptr);
        for (int y = 0; y < 32; ++y)
            std::fill_n(texels + y * pitch / 4, 32, color);
        gfx->UnlockTexture(texture);
    };
    fill(0xFF0000FF);
    QuadSprite sprite = Covering(0xFFFFFFFF, BLEND_COPY, texture);
    // This first frame sets the blue picture that the "nothing" case must leave alone.
    DrawFrame(0xFF000000, sprite);
    TextureHandle capture = -1;

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool presents;
        std::uint32_t centre; // the picture on screen afterwards
    };
    // The cases run in order on one renderer, each starting from the state the last one left. A
    // colour of 0x808080 over the green texture gives 0x008000. Moving the quad's left edge to W /
    // 4 keeps the centre covered, so there only the present count tells that the frame was
    // redrawn.
    const Case cases[] = {
        {"nothing", [] {}, false, 0xFF0000FF},
        {"the texture's texels", [&] { fill(0xFF00FF00); }, true, 0xFF00FF00},
        {"nothing after that", [] {}, false, 0xFF00FF00},
        {"a texture of the frame drawn into",
         [&] {
             capture = gfx->CaptureScreen();
             // The capture holds the same green as the screen, so the centre colour stays and only
             // the present count shows the change.
             sprite.quad.texture = capture;
         },
         true, 0xFF00FF00},
        {"nothing with the captured texture", [] {}, false, 0xFF00FF00},
        {"the captured texture drawn into again",
         [&] {
             // The sprite still uses the capture, so clearing it to white alters the picture
             // although the quad itself is untouched.
             ASSERT_TRUE(gfx->SetRenderTarget(capture));
             gfx->GetDevice().Clear(0xFFFFFFFF, true, true);
             // The screen target is put back, so the next frame does not start with the capture as
             // its target.
             gfx->SetRenderTarget(gfx->GetScreenTarget());
         },
         true, 0xFFFFFFFF},
        {"the quad's texture", [&] { sprite.quad.texture = texture; }, true, 0xFF00FF00},
        {"the quad's colour",
         [&] {
             for (Vertex& v : sprite.quad.v)
                 v.color = 0xFF808080;
         },
         true, 0xFF008000},
        {"the quad's place", [&] { sprite.quad.SetRect(W / 4, 0, W, H); }, true, 0xFF008000},
        {"the clear colour", [&] { gfx->SetClearColor(0xFFFF0000); }, true, 0xFF008000},
        {"the window's picture lost", [&] { gfx->InvalidateFrame(); }, true, 0xFF008000},
        {"the device reset", [&] { gfx->ResetDevice(); }, true, 0xFF008000},
        {"no sprite at all", [&] { g_root.sprites.clear(); }, true, 0xFFFF0000},
        {"nothing without sprites", [] {}, false, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        const int before = device->presents;
        c.apply();
        gfx->RenderFrame();
        EXPECT_EQ(device->presents - before, c.presents ? 1 : 0) << c.change;
        // Also holds for skipped frames: the kept picture changes only in Present, so it is still
        // the last one shown.
        EXPECT_PRED2(NearColor, device->At(W / 2, H / 2), c.centre) << c.change;
    }
    // Released only after the loop, because the cases draw with the capture and with the texture
    // until near its end.
    gfx->ReleaseTexture(capture);
    gfx->ReleaseTexture(texture);
}

TEST_F(GfxPixelTest, WideFullScreenCentresThePictureBetweenBars)
{
    // The test desktop is 16:9 (TestServices), the display the one Xvfb has.
    Start(false);
    // The display may not offer the mode, or the device may be lost after the switch; both skip
    // the test, as there is no wide picture to measure.
    if (gfx->ChosenMode() != 2 || gfx->IsLost())
        GTEST_SKIP() << "no wide full-screen mode on this display";
    QuadSprite sprite = Covering(0xFFFFFFFF, BLEND_COPY);
    gfx->SetClearColor(0xFF000000);
    g_root.sprites = {&sprite};
    gfx->RenderFrame();
    ASSERT_GT(device->width, 0);
    int screenW = 0, screenH = 0;
    TestServices::Make().getScreenSize(screenW, screenH);
    // The picture is P wide in the screen's width, its sides on the bars.
    const int picture = gfx->GetWidePictureWidth() * device->width / screenW;
    const int bar = (device->width - picture) / 2;
    const int y = device->height / 2;
    // Samples the middle of each bar, far from the picture's edges.
    for (int x : {bar / 2, device->width - bar / 2})
        EXPECT_EQ(device->At(x, y) & 0xFFFFFF, 0u) << "bar at " << x;
    // The copy sits half a game pixel left of and above the pixel edges, as
    // every sprite does; a game pixel is many screen pixels wide here.
    const int margin = picture / W + 2;
    for (int x : {bar + margin, device->width / 2, device->width - bar - margin})
        EXPECT_EQ(device->At(x, y) & 0xFFFFFF, 0xFFFFFFu) << "picture at " << x;
}

TEST_F(GfxPixelTest, LostDeviceSkipsFramesThenDrawsAgain)
{
    Start(true);
    QuadSprite sprite = Covering(0xFF00FF00, BLEND_COPY);
    DrawFrame(0xFF000000, sprite);
    device->Platform()->SimulateDeviceLoss();
    // Emptied so that a picture found after the next frame could only have come from that frame.
    device->shown.clear();
    gfx->RenderFrame(); // the loss is found at present
    EXPECT_TRUE(gfx->IsLost());
    EXPECT_TRUE(device->shown.empty());
    // Recovery happens inside RenderFrame and may take more than one call; the bound of 3 makes
    // the test fail instead of looping for ever.
    for (int i = 0; i < 3 && gfx->IsLost(); ++i)
        gfx->RenderFrame();
    EXPECT_FALSE(gfx->IsLost());
    // The same scene has to be presented anew after the loss, since the kept picture was emptied
    // above.
    DrawFrame(0xFF000000, sprite);
    EXPECT_PRED2(NearColor, device->At(W / 2, H / 2), 0xFF00FF00u);
}
