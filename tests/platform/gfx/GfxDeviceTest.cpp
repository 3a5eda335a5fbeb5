/*
 * Draws small scenes through a real graphics device, reads the pixels back and compares them with
 * values worked out by formula or by hand. The fixture keeps one device for all its tests, because
 * starting one is tied to the video system, and gives each test a fresh target, vertex buffer and
 * index buffer. Most of its tests set textures and blending, draw rectangles in game coordinates
 * and read the target. State set on the device outlives a test, so the teardown puts it back. The
 * last tests need no fixture: they check the matrix helpers, the display modes and a full-screen
 * device of their own.
 */
#include "platform/gfx/DdsFile.h"
#include "platform/gfx/DisplayModes.h"
#include "platform/gfx/GfxDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

using namespace platform;

namespace {

constexpr int Size = 64;
// The indices are 16 bits wide, so the highest vertex, 4 * 256 - 1 = 1023, is well within their
// range.
constexpr int MaxQuads = 256;

// Shift 24 is alpha, 16 red, 8 green and 0 blue.
std::uint32_t Channel(std::uint32_t argb, int shift)
{
    return (argb >> shift) & 0xFF;
}

// One device for the suite: a hidden window, a depth buffer, a 64 x 64
// render target with the renderer's game view (origin top left, y down).
class GfxDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Video stays up until the process ends, as in the game: closing the
        // display unloads Mesa's software driver, and the leak check could
        // then neither name nor suppress what the driver keeps.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        PresentParams p;
        p.width = Size;
        p.height = Size;
        p.depthBuffer = true;
        std::string error;
        // The static pointer takes over ownership here, and the suite's teardown deletes it.
        device = GfxDevice::Create(nullptr, p, &error).release();
        ASSERT_NE(device, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete device;
        device = nullptr;
    }

    void SetUp() override
    {
        // A failed suite setup still lets the tests start. This ends each of them before the null
        // device is used.
        ASSERT_NE(device, nullptr);
        target = device->CreateRenderTarget(Size, Size, true);
        quads = device->CreateVertexBuffer(MaxQuads * 4, QuadVertexFormat);
        quadIndices = device->CreateIndexBuffer(MaxQuads * 6);
        ASSERT_TRUE(target && quads && quadIndices);
        std::uint16_t* index = quadIndices->Lock();
        for (int k = 0; k < MaxQuads; ++k) {
            // The corners are written top left, top right, bottom left, bottom right, and the two
            // triangles share the edge from 1 to 2. Quad 3 gets the indices 12, 13, 14, 13, 15,
            // 14.
            const std::uint16_t pattern[6] = {0, 1, 2, 1, 3, 2};
            for (int i = 0; i < 6; ++i)
                index[k * 6 + i] = std::uint16_t(4 * k + pattern[i]);
        }
        quadIndices->Unlock();
        ASSERT_TRUE(device->SetRenderTarget(target.get()));
        SetGameView(Size, Size);
        device->SetStreamSource(quads.get());
        device->SetIndices(quadIndices.get());
        ASSERT_EQ(device->BeginScene(), GfxResult::Ok);
    }

    // The target, the buffers and the log belong to the fixture object and die with it, while the
    // device lives on, so it must let go of them here. Depth testing is not put back: a test that
    // turns it on has to turn it off itself.
    void TearDown() override
    {
        device->EndScene();
        device->SetCallLog(nullptr);
        device->SetRenderTarget(nullptr);
        device->SetStreamSource(nullptr);
        device->SetIndices(nullptr);
        device->SetTexture(0, nullptr);
        device->SetAlphaTest(false, 0);
        device->SetBlendFactors(BlendOne, BlendZero);
    }

    static void SetGameView(int width, int height)
    {
        // Half a turn about x negates y and z, which makes y run downwards. The shifts then move
        // game point (0, 0) to (-32, 32), the top left of a 64 x 64 view, and (64, 64) to (32,
        // -32), the bottom right. The last shift, 300 / tan(22.5 degrees), is about 724 and puts
        // the picture between the near plane at 1 and the far plane at 2500.
        Matrix4 view = MatrixRotationX(-3.1415927f);
        view.m[12] = -width / 2.0f;
        view.m[13] = height / 2.0f;
        view.m[14] = 300.0f / std::tan(3.1415927f / 8.0f);
        device->SetTransform(TransformKind::World, MatrixIdentity());
        device->SetTransform(TransformKind::View, view);
        device->SetTransform(TransformKind::Projection, MatrixOrthoLH(float(width), float(height), 1.0f, 2500.0f));
    }

    // Writes quad `slot` as the rectangle (x0, y0)-(x1, y1) in game
    // coordinates, texture coordinates (0, 0)-(1, 1), and draws it.
    void DrawQuad(int slot, float x0, float y0, float x1, float y1, std::uint32_t color)
    {
        auto* v = static_cast<QuadVertex*>(quads->Lock());
        ASSERT_NE(v, nullptr);
        v += slot * 4;
        v[0] = {x0, y0, 0.5f, color, 0, 0};
        v[1] = {x1, y0, 0.5f, color, 1, 0};
        v[2] = {x0, y1, 0.5f, color, 0, 1};
        v[3] = {x1, y1, 0.5f, color, 1, 1};
        quads->Unlock();
        // The stored indices already count from the start of the buffer, so the first argument is
        // the lowest vertex used and not an offset to add. Slot 3 passes vertex 12, 4 vertices,
        // index 18 and 2 triangles.
        ASSERT_EQ(device->DrawIndexedTriangles(slot * 4, 4, slot * 6, 2), GfxResult::Ok);
    }

    // Pixels come row by row from the top, so (x, y) is at y * width + x. A failed read is
    // reported here and the test goes on, so the caller may get too few pixels.
    std::vector<std::uint32_t> Read(const RenderTarget* from)
    {
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(device->ReadPixels(from, pixels, w, h));
        return pixels;
    }

    static GfxDevice* device;
    GfxCallLog log;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<VertexBuffer> quads;
    std::unique_ptr<IndexBuffer> quadIndices;
};

GfxDevice* GfxDeviceTest::device = nullptr;

// The blend factor applied to one channel (shift 24 is alpha).
float Factor(int factor, std::uint32_t src, std::uint32_t dst, int shift)
{
    const float sa = float(Channel(src, 24)) / 255, da = float(Channel(dst, 24)) / 255;
    const float sc = float(Channel(src, shift)) / 255, dc = float(Channel(dst, shift)) / 255;
    switch (factor) {
    case BlendZero: return 0;
    case BlendOne: return 1;
    case BlendSrcColor: return sc;
    case BlendInvSrcColor: return 1 - sc;
    case BlendSrcAlpha: return sa;
    case BlendInvSrcAlpha: return 1 - sa;
    case BlendDestAlpha: return da;
    case BlendInvDestAlpha: return 1 - da;
    case BlendDestColor: return dc;
    case BlendInvDestColor: return 1 - dc;
    // Alpha uses 1, while the colours use the smaller of the source alpha and what the target's
    // alpha leaves free. With alphas 0x80 and 0x60 that is min(0.50, 0.62) = 0.50.
    case BlendSrcAlphaSat: return shift == 24 ? 1 : std::min(sa, 1 - da);
    }
    // Reached for a code not listed above. The two "both" codes don't get here, since they are
    // replaced before this is called.
    return -1;
}

std::uint32_t Blend(int s, int d, std::uint32_t src, std::uint32_t dst)
{
    // As a source factor, a "both" code sets the pair and the destination given is ignored. As a
    // destination factor it settles the destination alone and the source stays as given.
    if (s == BlendBothSrcAlpha) {
        s = BlendSrcAlpha;
        d = BlendInvSrcAlpha;
    } else if (s == BlendBothInvSrcAlpha) {
        s = BlendInvSrcAlpha;
        d = BlendSrcAlpha;
    } else if (d == BlendBothSrcAlpha) {
        d = BlendInvSrcAlpha;
    } else if (d == BlendBothInvSrcAlpha) {
        d = BlendSrcAlpha;
    }
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16, 24}) {
        const float value = float(Channel(src, shift)) * Factor(s, src, dst, shift) +
                            float(Channel(dst, shift)) * Factor(d, src, dst, shift);
        // Sums may pass 255 and are clamped before packing, as the device does. One plus one on
        // the red channel of the test colours is 255 + 64 = 319, which becomes 255.
        out |= std::uint32_t(std::clamp(std::lround(value), 0L, 255L)) << shift;
    }
    return out;
}

} // namespace

TEST_F(GfxDeviceTest, EveryBlendFactorPairGivesItsFormula)
{
    // Within each colour the four channels differ, so a mix-up of channels shows in the result.
    const std::uint32_t background = 0x604080C0, source = 0x80FF4020;
    for (int s = 1; s <= 13; ++s)
        for (int d = 1; d <= 13; ++d) {
            // Cleared for each pair, since the formula needs the same background under the source
            // every time.
            ASSERT_EQ(device->Clear(ClearTarget, background), GfxResult::Ok);
            ASSERT_TRUE(device->SetBlendFactors(s, d));
            DrawQuad(0, 0, 0, 8, 8, source);
            // Pixel (4, 4), inside the 8 x 8 quad and away from its edges.
            const std::uint32_t got = Read(target.get())[4 * Size + 4];
            const std::uint32_t want = Blend(s, d, source, background);
            // Two steps of 255 are allowed for rounding in the driver.
            for (int shift : {0, 8, 16, 24})
                EXPECT_NEAR(int(Channel(got, shift)), int(Channel(want, shift)), 2)
                    << "factors " << s << "," << d << " channel " << shift << std::hex << " got " << got
                    << " want " << want;
        }
    // The codes just outside 1 to 13 are refused.
    EXPECT_FALSE(device->SetBlendFactors(0, BlendOne));
    EXPECT_FALSE(device->SetBlendFactors(BlendOne, 14));
}

TEST_F(GfxDeviceTest, AlphaTestKeepsTexelsAtOrBelowTheReference)
{
    auto texture = device->CreateTexture(5, 1);
    ASSERT_NE(texture, nullptr);
    // Copies the source unchanged, alpha included, so the pixel shows which texel was kept.
    device->SetBlendFactors(BlendOne, BlendZero);
    device->SetTexture(0, texture.get());
    for (int reference : {0x00, 0x80, 0xFF}) {
        // Both ends of the range and the values around the reference. For 0x80 these are 0, 127,
        // 128, 129 and 255, of which the first three are kept. The clamps keep 0x00 and 0xFF
        // within a byte, which repeats some values.
        const int alphas[5] = {0, std::max(reference - 1, 0), reference, std::min(reference + 1, 255), 255};
        int pitch = 0;
        auto* texels = static_cast<std::uint32_t*>(texture->Lock(pitch));
        ASSERT_NE(texels, nullptr);
        for (int i = 0; i < 5; ++i)
            texels[i] = std::uint32_t(alphas[i]) << 24 | 0x00FF00u;
        texture->Unlock();
        device->Clear(ClearTarget, 0xFF0000FF);
        device->SetAlphaTest(true, std::uint8_t(reference));
        // Five texels on five pixels, so pixel i shows texel i. White vertices leave the texel's
        // alpha as it is for the test.
        DrawQuad(0, 0, 0, 5, 1, 0xFFFFFFFF);
        const auto pixels = Read(target.get());
        for (int i = 0; i < 5; ++i) {
            const bool kept = alphas[i] <= reference;
            EXPECT_EQ(pixels[std::size_t(i)], kept ? (std::uint32_t(alphas[i]) << 24 | 0x00FF00u) : 0xFF0000FFu)
                << "reference " << reference << " alpha " << alphas[i];
        }
    }
}

TEST_F(GfxDeviceTest, ColourIsTextureTimesVertexColour)
{
    auto texture = device->CreateTexture(1, 1);
    int pitch = 0;
    *static_cast<std::uint32_t*>(texture->Lock(pitch)) = 0x80FF8040;
    texture->Unlock();
    struct Case {
        const Texture* texture;
        std::uint32_t vertex;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {nullptr, 0xFF336699, 0xFF336699},      // no texture: the vertex colour
        {nullptr, 0x20FFFFFF, 0x20FFFFFF},      // alpha too
        {texture.get(), 0xFFFFFFFF, 0x80FF8040}, // white vertices: the texel
        {texture.get(), 0x80808080, 0x40804020}, // the product per channel
    };
    device->SetBlendFactors(BlendOne, BlendZero);
    // Channels multiply as fractions of 255. For texel 0x80FF8040 and vertex 0x80808080 the alpha
    // is 128 * 128 / 255 = 64, or 0x40, and the red is 255 * 128 / 255 = 128, or 0x80.
    for (const Case& c : cases) {
        device->SetTexture(0, c.texture);
        // Cleared to zero, so a case can't pass on the colour the previous one left.
        device->Clear(ClearTarget, 0);
        DrawQuad(0, 0, 0, 4, 4, c.vertex);
        const std::uint32_t got = Read(target.get())[Size + 1];
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(int(Channel(got, shift)), int(Channel(c.expected, shift)), 1) << std::hex << c.vertex;
    }
}

TEST_F(GfxDeviceTest, RenderTargetPicturesComeOutUpright)
{
    // Red top half, blue bottom half in game coordinates.
    device->SetBlendFactors(BlendOne, BlendZero);
    device->Clear(ClearTarget, 0xFF000000);
    DrawQuad(0, 0, 0, Size, Size / 2, 0xFFFF0000);
    DrawQuad(1, 0, Size / 2, Size, Size, 0xFF0000FF);
    const auto direct = Read(target.get());
    // The first pixel is the top left and the last the bottom right, so a picture turned upside
    // down swaps the two colours.
    EXPECT_EQ(direct.front(), 0xFFFF0000u);
    EXPECT_EQ(direct.back(), 0xFF0000FFu);

    // Drawn as a texture into a second target and into the back buffer, the
    // picture keeps its orientation.
    auto copy = device->CreateRenderTarget(Size, Size, false);
    ASSERT_NE(copy, nullptr);
    // Null stands for the back buffer; the cast gives both list entries one type. It comes last,
    // so the copy is no longer the device's target when it is freed.
    for (RenderTarget* to : {copy.get(), static_cast<RenderTarget*>(nullptr)}) {
        ASSERT_TRUE(device->SetRenderTarget(to));
        // Green is in neither half of the picture, so a quad that failed to draw would show.
        device->Clear(ClearTarget, 0xFF00FF00);
        // The picture can be read as a texture now that drawing goes elsewhere.
        device->SetTexture(0, target->GetTexture());
        DrawQuad(2, 0, 0, Size, Size, 0xFFFFFFFF);
        const auto copied = Read(to);
        EXPECT_EQ(copied.front(), 0xFFFF0000u) << (to ? "target" : "back buffer");
        EXPECT_EQ(copied.back(), 0xFF0000FFu) << (to ? "target" : "back buffer");
    }
}

TEST_F(GfxDeviceTest, TextureLockUnlockRoundTrip)
{
    auto texture = device->CreateTexture(32, 32);
    ASSERT_NE(texture, nullptr);
    // Left, top, right and bottom, the last two exclusive: 8 x 8 texels starting at (8, 4).
    const PixelRect rect{8, 4, 16, 12};
    int pitch = 0;
    auto* row = static_cast<std::uint8_t*>(texture->Lock(pitch, &rect));
    ASSERT_NE(row, nullptr);
    // The step between rows is that of the whole texture, 128 bytes, even when a part of it is
    // locked.
    EXPECT_EQ(pitch, 32 * 4);
    int dummy = 0;
    EXPECT_EQ(texture->Lock(dummy), nullptr) << "a second lock";
    // Each texel stores its own row and column within the rectangle, so an upload that is shifted
    // or swaps the axes gives a wrong value. The pointer starts at the rectangle's corner and not
    // at the texture's.
    for (int y = 0; y < 8; ++y, row += pitch)
        for (int x = 0; x < 8; ++x)
            reinterpret_cast<std::uint32_t*>(row)[x] = 0xFF000000u | std::uint32_t(y << 8 | x);
    texture->Unlock();

    // Reaches to 40 in a texture 32 wide, so it is refused whole and not cut to fit.
    const PixelRect outside{30, 30, 40, 40};
    EXPECT_EQ(texture->Lock(dummy, &outside), nullptr);
    EXPECT_EQ(target->GetTexture()->Lock(dummy), nullptr) << "a render target's texture";

    device->SetBlendFactors(BlendOne, BlendZero);
    device->SetTexture(0, texture.get());
    // A colour that is not zero, so the zeros expected around the rectangle must come from the
    // texture.
    device->Clear(ClearTarget, 0x12345678);
    DrawQuad(0, 0, 0, 32, 32, 0xFFFFFFFF);
    const auto pixels = Read(target.get());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 8 && x < 16 && y >= 4 && y < 12;
            // Texels never written count as zero. Inside, the corner (8, 4) is taken off: pixel
            // (10, 5) must hold row 1, column 2, or 0xFF000102.
            const std::uint32_t want = inside ? 0xFF000000u | std::uint32_t((y - 4) << 8 | (x - 8)) : 0u;
            ASSERT_EQ(pixels[std::size_t(y * Size + x)], want) << x << "," << y;
            // The texture's own account of its texels must agree with what was drawn.
            ASSERT_EQ(texture->Pixels()[std::size_t(y * 32 + x)], want);
        }
}

// The device sets between draws only what changed; each change made
// between two draws must still reach the second: a texture freed and
// another made (OpenGL may hand out its name again), a texture made while
// another is bound, a new world transform, and a second vertex buffer.
TEST_F(GfxDeviceTest, DrawsFollowEveryChangeBetweenThem)
{
    auto solid = [](std::uint32_t argb) {
        auto texture = device->CreateTexture(4, 4);
        int pitch = 0;
        auto* texels = static_cast<std::uint32_t*>(texture->Lock(pitch));
        // Fills 16 texels in one run, which works because rows follow each other without a gap.
        std::fill(texels, texels + 16, argb);
        texture->Unlock();
        return texture;
    };
    // Reads the whole target back on each call, which is fine for a handful of checks.
    auto at = [this](int x, int y) { return Read(target.get())[std::size_t(y * Size + x)]; };
    device->SetBlendFactors(BlendOne, BlendZero);
    device->Clear(ClearTarget, 0xFF000000);

    auto red = solid(0xFFFF0000);
    device->SetTexture(0, red.get());
    DrawQuad(0, 0, 0, 16, 16, 0xFFFFFFFF);
    red.reset();
    auto green = solid(0xFF00FF00);
    device->SetTexture(0, green.get());
    DrawQuad(1, 16, 0, 32, 16, 0xFFFFFFFF);
    auto blue = solid(0xFF0000FF); // made while green is bound
    DrawQuad(2, 32, 0, 48, 16, 0xFFFFFFFF);
    EXPECT_EQ(at(8, 8), 0xFFFF0000u);
    EXPECT_EQ(at(24, 8), 0xFF00FF00u);
    // Blue had been made but not set, so the third quad must still be green. Creating a texture
    // must not change which one is drawn.
    EXPECT_EQ(at(40, 8), 0xFF00FF00u);

    Matrix4 moved = MatrixIdentity();
    moved.m[13] = 32.0f; // 32 down in game coordinates
    device->SetTransform(TransformKind::World, moved);
    device->SetTexture(0, blue.get());
    DrawQuad(3, 0, 0, 16, 16, 0xFFFFFFFF);
    device->SetTransform(TransformKind::World, MatrixIdentity());
    // The quad at 0 to 16 was moved 32 down, to 32 to 48. The point at (8, 8) stays red, which
    // shows that the new world matrix reached the draw.
    EXPECT_EQ(at(8, 40), 0xFF0000FFu);
    EXPECT_EQ(at(8, 8), 0xFFFF0000u);

    auto other = device->CreateVertexBuffer(4, QuadVertexFormat);
    ASSERT_NE(other, nullptr);
    auto* v = static_cast<QuadVertex*>(other->Lock());
    v[0] = {48, 48, 0.5f, 0xFFFFFFFF, 0, 0};
    v[1] = {64, 48, 0.5f, 0xFFFFFFFF, 1, 0};
    v[2] = {48, 64, 0.5f, 0xFFFFFFFF, 0, 1};
    v[3] = {64, 64, 0.5f, 0xFFFFFFFF, 1, 1};
    other->Unlock(4);
    device->SetStreamSource(other.get());
    // The shared index buffer is still set. Its first six indices name vertices 0 to 3, all that
    // this small buffer has.
    ASSERT_EQ(device->DrawIndexedTriangles(0, 4, 0, 2), GfxResult::Ok);
    device->SetStreamSource(quads.get());
    // Back on the first buffer with blue still set, so this quad must be blue and in its own
    // place.
    DrawQuad(4, 16, 32, 32, 48, 0xFFFFFFFF);
    EXPECT_EQ(at(56, 56), 0xFF0000FFu);
    EXPECT_EQ(at(24, 40), 0xFF0000FFu);
    EXPECT_EQ(at(24, 8), 0xFF00FF00u);
}

TEST_F(GfxDeviceTest, TextureLockedAgainGetsItsTexelsBackFromTheDriver)
{
    auto texture = device->CreateTexture(32, 32);
    ASSERT_NE(texture, nullptr);
    // Drawn before any lock, a texture is zeros.
    device->SetBlendFactors(BlendOne, BlendZero);
    device->SetTexture(0, texture.get());
    device->Clear(ClearTarget, 0xFF123456);
    DrawQuad(0, 0, 0, 32, 32, 0xFFFFFFFF);
    // The clear colour is opaque, so a zero here was written by the draw and not left by a draw
    // that failed.
    EXPECT_EQ(Read(target.get())[std::size_t(5 * Size + 7)], 0u);
    EXPECT_EQ(texture->Pixels(), std::vector<std::uint32_t>(32 * 32, 0u));

    int pitch = 0;
    auto* texels = static_cast<std::uint32_t*>(texture->Lock(pitch));
    ASSERT_NE(texels, nullptr);
    for (std::uint32_t i = 0; i < 32 * 32; ++i)
        texels[i] = 0xFF000000u | i;
    texture->Unlock();
    // Once filled, the texels are left to the driver and the copy in memory is dropped.
    EXPECT_FALSE(texture->HasMemoryCopy()) << "after the lock that filled it";

    // The second lock of one corner hands out what the driver holds.
    const PixelRect corner{0, 0, 4, 4};
    // With no copy in memory, the texels must be fetched from the driver, and not handed out as
    // zeros.
    texels = static_cast<std::uint32_t*>(texture->Lock(pitch, &corner));
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels[1], 0xFF000001u);
    // One row down and three across is texel 32 + 3 = 35, or 0x23.
    EXPECT_EQ(texels[pitch / 4 + 3], 0xFF000023u);
    texels[0] = 0xFFABCDEFu;
    texture->Unlock();
    EXPECT_TRUE(texture->HasMemoryCopy()) << "a texture locked again keeps its copy";

    std::vector<std::uint32_t> want(32 * 32);
    for (std::uint32_t i = 0; i < 32 * 32; ++i)
        want[i] = 0xFF000000u | i;
    want[0] = 0xFFABCDEFu;
    // Changing one texel of a locked corner must leave the other 1023 as they were.
    EXPECT_EQ(texture->Pixels(), want);
    DrawQuad(0, 0, 0, 32, 32, 0xFFFFFFFF);
    const auto drawn = Read(target.get());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(drawn[std::size_t(y * Size + x)], want[std::size_t(y * 32 + x)]) << x << "," << y;
}

TEST_F(GfxDeviceTest, LostDeviceRecoversThroughReset)
{
    // The scene and the target are let go before the loss, since the target must be freed ahead of
    // the reset.
    device->EndScene();
    device->SetRenderTarget(nullptr);
    target.reset(); // render targets go before a reset
    // A copy, so the same values serve both resets.
    const PresentParams params = device->Params();
    device->SimulateDeviceLoss();
    EXPECT_EQ(device->Present(), GfxResult::DeviceLost);
    // Still lost, so a reset is refused. The first cooperative-level check reports the loss and
    // the second says a reset may follow; a caller has to keep asking until then.
    EXPECT_EQ(device->Reset(params), GfxResult::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), GfxResult::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), GfxResult::DeviceNotReset);
    EXPECT_EQ(device->Present(), GfxResult::DeviceLost);
    EXPECT_EQ(device->Reset(params), GfxResult::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), GfxResult::Ok);

    // Drawing works again on the back buffer.
    device->SetStreamSource(quads.get());
    device->SetIndices(quadIndices.get());
    SetGameView(Size, Size);
    ASSERT_EQ(device->BeginScene(), GfxResult::Ok);
    device->SetBlendFactors(BlendOne, BlendZero);
    ASSERT_EQ(device->Clear(ClearTarget | ClearDepth, 0xFF000000), GfxResult::Ok);
    DrawQuad(0, 0, 0, Size, Size, 0xFF00FF00);
    // Index 100 is pixel (36, 1) of a 64-wide back buffer.
    EXPECT_EQ(Read(nullptr)[100], 0xFF00FF00u);
    EXPECT_EQ(device->Present(), GfxResult::Ok);
}

TEST_F(GfxDeviceTest, ClearingDepthWithoutADepthBufferIsRefused)
{
    // The last argument asks for no depth buffer.
    auto flat = device->CreateRenderTarget(8, 8, false);
    ASSERT_TRUE(device->SetRenderTarget(flat.get()));
    EXPECT_EQ(device->Clear(ClearTarget | ClearDepth, 0xFFFFFFFF), GfxResult::InvalidCall);
    // The same target takes a clear of colour alone, so the refusal above was about depth.
    EXPECT_EQ(device->Clear(ClearTarget, 0xFFFFFFFF), GfxResult::Ok);
}

TEST_F(GfxDeviceTest, SavesTextureAsUncompressedDds)
{
    // Wider than it is high, so a header with width and height swapped would be found.
    auto texture = device->CreateTexture(32, 16);
    int pitch = 0;
    auto* texels = static_cast<std::uint32_t*>(texture->Lock(pitch));
    // The first and last texels are marked to show where the data starts and ends in the file.
    texels[0] = 0x11223344;
    texels[32 * 16 - 1] = 0xAABBCCDD;
    texture->Unlock();
    const std::string path = "saved.dds";
    ASSERT_TRUE(SaveTextureDds(*texture, path.c_str()));
    // A render target's texture can't be locked, and saving it is refused as well.
    EXPECT_FALSE(SaveTextureDds(*target->GetTexture(), "target.dds"));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // The four letters, a header of 124 bytes and four bytes per texel: 4 + 124 + 2048 = 2176.
    ASSERT_EQ(bytes.size(), 4u + 124u + 32u * 16u * 4u);
    // Puts the bytes together lowest first, as the file stores them, whatever the machine's own
    // order.
    auto u32 = [&bytes](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(u32(0), 0x20534444u); // "DDS "
    struct Field {
        std::size_t at;
        std::uint32_t value;
    };
    // Offsets count from the start of the file, the four letters included. Height at 12 comes
    // before width at 16, and the 128 at 20 is one row, 32 * 4 bytes. The four masks from 92 on
    // are red, green, blue and alpha.
    const Field header[] = {{4, 124},         {8, 0x100F},       {12, 16},          {16, 32},
                            {20, 128},        {76, 32},          {80, 0x41},        {84, 0},
                            {88, 32},         {92, 0x00FF0000u}, {96, 0x0000FF00u}, {100, 0x000000FFu},
                            {104, 0xFF000000u}, {108, 0x1000}};
    for (const Field& f : header)
        EXPECT_EQ(u32(f.at), f.value) << "byte " << f.at;
    // The texels start right after the 128 bytes of letters and header.
    EXPECT_EQ(u32(128), 0x11223344u);
    EXPECT_EQ(u32(bytes.size() - 4), 0xAABBCCDDu);
    std::remove(path.c_str());
}

TEST_F(GfxDeviceTest, LinesAndDrawsAreRecorded)
{
    // Attached after the setup, so the counts below cover this test's calls alone.
    device->SetCallLog(&log);
    auto lines = device->CreateVertexBuffer(4, LineVertexFormat);
    auto* v = static_cast<LineVertex*>(lines->Lock());
    v[0] = {2, 5, 0, 1, 0xFFFFFF00};
    v[1] = {20, 5, 0, 1, 0xFFFFFF00};
    lines->Unlock();
    device->Clear(ClearTarget, 0xFF000000);
    device->SetBlendFactors(BlendOne, BlendZero);
    DrawQuad(3, 30, 30, 40, 40, 0xFFFFFFFF);
    device->SetStreamSource(lines.get());
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::LineList, 0, 1), GfxResult::Ok);
    const auto pixels = Read(target.get());
    // The line runs along row 5 from x = 2 to 20. The pixel above it must keep the background, so
    // it is one row thick there.
    EXPECT_EQ(pixels[5 * Size + 10], 0xFFFFFF00u);
    EXPECT_EQ(pixels[4 * Size + 10], 0xFF000000u);
    EXPECT_EQ(pixels[35 * Size + 35], 0xFFFFFFFFu);

    const auto indexed = log.Of(GfxCall::DrawIndexed);
    ASSERT_EQ(indexed.size(), 1u);
    // Quad 3 starts at vertex 3 * 4 = 12 and index 3 * 6 = 18, with 4 vertices and 2 triangles.
    EXPECT_EQ(indexed[0].a, 12);
    EXPECT_EQ(indexed[0].b, 4);
    EXPECT_EQ(indexed[0].c, 18);
    EXPECT_EQ(indexed[0].d, 2);
    ASSERT_EQ(log.Count(GfxCall::DrawPrimitive), 1u);
    EXPECT_EQ(log.Count(GfxCall::SetBlend), 1u);
}

TEST_F(GfxDeviceTest, MeshSubsetsDrawWithDepth)
{
    // Two full-target triangles pairs: subset 0 far and red, subset 1 near and
    // green, drawn far last; the depth test keeps the near one.
    struct MeshVertex {
        float x, y, z, nx, ny, nz;
        std::uint32_t color;
    };
    const unsigned format = VertexPosition | VertexNormal | VertexDiffuse;
    auto mesh = device->CreateMesh(4, 8, format);
    ASSERT_NE(mesh, nullptr);
    // The struct is laid over the mesh's memory, so both must have the same size: six floats and a
    // colour, 28 bytes.
    ASSERT_EQ(mesh->Stride(), sizeof(MeshVertex));
    auto* v = static_cast<MeshVertex*>(mesh->LockVertices());
    for (int i = 0; i < 8; ++i) {
        // The view negates z, so the larger value is nearer: the green vertices 0 to 3 lie in
        // front of the red ones.
        const float z = i < 4 ? 0.2f : 0.1f;
        const std::uint32_t color = i < 4 ? 0xFF00FF00 : 0xFFFF0000;
        // The same corner order as the quads: top left, top right, bottom left, bottom right.
        v[i] = {float(i % 2) * Size, float(i / 2 % 2) * Size, z, 0, 0, -1, color};
    }
    mesh->UnlockVertices();
    std::uint16_t* index = mesh->LockIndices();
    const std::uint16_t faces[12] = {4, 5, 6, 5, 7, 6, 0, 1, 2, 1, 3, 2};
    std::copy(std::begin(faces), std::end(faces), index);
    mesh->UnlockIndices();
    std::uint32_t* attributes = mesh->Attributes();
    // Faces 0 and 1 are red, 2 and 3 green. Subset 0 therefore gets the red lower-right and green
    // upper-left triangles, and subset 1 the other two.
    attributes[0] = 1;
    attributes[1] = 0;
    attributes[2] = 0;
    attributes[3] = 1; // faces interleaved until the mesh is optimised
    mesh->Optimize();
    // Subset 1 was faces 0 and 3, two separate runs. Sorting the faces by subset joins them into
    // one.
    EXPECT_EQ(mesh->SubsetRuns(1).size(), 1u);

    // Depth by the game view and the orthographic projection (near 1).
    Matrix4 world = MatrixIdentity();
    // Brings the vertices to a view depth of about 723 + 724 = 1447, well between the planes. The
    // two layers are 0.1 apart, about 0.00004 of the depth range.
    world.m[14] = -723.0f;
    device->SetTransform(TransformKind::World, world);
    device->Clear(ClearTarget | ClearDepth, 0xFF000000);
    device->SetBlendFactors(BlendOne, BlendZero);
    device->SetDepthTest(true);
    device->SetDepthWrite(true);
    ASSERT_EQ(device->DrawMeshSubset(*mesh, 0), GfxResult::Ok);
    ASSERT_EQ(device->DrawMeshSubset(*mesh, 1), GfxResult::Ok);
    // Turned off here because the teardown leaves it, and later tests draw without it.
    device->SetDepthTest(false);
    const auto pixels = Read(target.get());
    // At the upper left green was drawn first and red must fail behind it. At the lower right red
    // was first and green must cover it. Both orders are tested.
    EXPECT_EQ(pixels[10 * Size + 10], 0xFF00FF00u);
    EXPECT_EQ(pixels[50 * Size + 50], 0xFF00FF00u);
}

TEST(GfxMatrix, HelpersUseTheRowVectorLayout)
{
    const Matrix4 ortho = MatrixOrthoLH(800, 600, 1, 2500);
    EXPECT_FLOAT_EQ(ortho.m[0], 2.0f / 800);
    EXPECT_FLOAT_EQ(ortho.m[5], 2.0f / 600);
    // With the offset in element 14, depth 1 maps to (1 - 1) / 2499 = 0 and depth 2500 to 2499 /
    // 2499 = 1.
    EXPECT_FLOAT_EQ(ortho.m[10], 1.0f / 2499);
    EXPECT_FLOAT_EQ(ortho.m[14], -1.0f / 2499);
    // An angle of 45 degrees gives 1 / tan(22.5 degrees) = 2.4142 for y. For x it is divided by
    // the aspect of 4 / 3, which is the factor 0.75 below.
    const Matrix4 persp = MatrixPerspectiveFovLH(0.7853982f, 800.0f / 600.0f, 1, 2500);
    EXPECT_NEAR(persp.m[5], 2.4142135f, 1e-5);
    EXPECT_NEAR(persp.m[0], 2.4142135f * 0.75f, 1e-5);
    // Copies the view depth into w, so the later division makes far things smaller.
    EXPECT_FLOAT_EQ(persp.m[11], 1.0f);
    EXPECT_FLOAT_EQ(persp.m[15], 0.0f);
    EXPECT_NEAR(persp.m[14], -2500.0f / 2499, 1e-6);
    const Matrix4 rot = MatrixRotationX(0.5f);
    EXPECT_FLOAT_EQ(rot.m[6], std::sin(0.5f));
    EXPECT_FLOAT_EQ(rot.m[9], -std::sin(0.5f));
    // Translation in the last row: a translate then scale moves first.
    Matrix4 move = MatrixIdentity(), scale = MatrixIdentity();
    move.m[12] = 3;
    scale.m[0] = 2;
    // Moving by 3 and then doubling gives 6. In the other order, or with column vectors, it would
    // stay 3.
    EXPECT_FLOAT_EQ(MatrixMultiply(move, scale).m[12], 6.0f);
}

TEST(GfxDisplayModes, ComeFromTheDisplay)
{
    DisplayMode desktop;
    ASSERT_TRUE(GetDesktopDisplayMode(desktop));
    EXPECT_GT(desktop.width, 0);
    EXPECT_NE(desktop.format, PixelFormat::Unknown);
    const auto modes = EnumerateDisplayModes();
    ASSERT_FALSE(modes.empty());
    // The desktop's own size must be among the modes listed; format and refresh rate are not
    // compared.
    EXPECT_TRUE(std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
        return m.width == desktop.width && m.height == desktop.height;
    }));
}

// Full screen at 800 x 600: the display's mode of that size when it has one,
// else the desktop's mode with the picture scaled to fit, its aspect kept,
// centred; the picture is cleared and read back where it shows.
TEST(GfxFullScreen, PictureFillsTheLargestPlaceOfItsAspect)
{
    DisplayMode desktop;
    ASSERT_TRUE(GetDesktopDisplayMode(desktop));
    const auto modes = EnumerateDisplayModes();
    const bool hasMode = std::any_of(modes.begin(), modes.end(),
                                     [](const DisplayMode& m) { return m.width == 800 && m.height == 600; });
    PresentParams p;
    p.windowed = false;
    // Must come before the window is made, because SDL applies OpenGL attributes to windows
    // created afterwards.
    GfxDevice::PrepareWindowAttributes(false);
    SDL_Window* window = SDL_CreateWindow("full", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string error;
    std::unique_ptr<GfxDevice> device = GfxDevice::Create(window, p, &error);
    ASSERT_NE(device, nullptr) << error;
    const GfxDevice::Placement& at = device->GetPlacement();
    if (hasMode) {
        EXPECT_FALSE(at.scaled);
        EXPECT_EQ(at.width, 800);
        EXPECT_EQ(at.height, 600);
    } else {
        EXPECT_TRUE(at.scaled);
        // The smaller ratio lets the whole picture fit. On a 1280 x 1024 desktop it is min(1.6,
        // 1.71) = 1.6, which gives 1280 x 960 with 32 pixels above and below.
        const double scale = std::min(desktop.width / 800.0, desktop.height / 600.0);
        EXPECT_EQ(at.width, int(800 * scale));
        EXPECT_EQ(at.height, int(600 * scale));
        EXPECT_EQ(at.x, (desktop.width - at.width) / 2);
        EXPECT_EQ(at.y, (desktop.height - at.height) / 2);
        // Compares the aspects without dividing. Cutting each edge to whole pixels loses less than
        // one, which moves the difference by less than 800.
        EXPECT_EQ(std::abs(at.width * 600 - at.height * 800) < 800, true) << "aspect kept";
    }
    // The back buffer reaches the window's full-screen size a few frames
    // later.
    for (int frame = 0; frame < 30; ++frame) {
        // SDL takes in the window's new size while its events are pumped, so presenting alone
        // would not be enough.
        SDL_PumpEvents();
        device->Present();
        SDL_Delay(10);
    }
    ASSERT_EQ(device->BeginScene(), GfxResult::Ok);
    ASSERT_EQ(device->Clear(ClearTarget, 0xFFFF0000u), GfxResult::Ok);
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(device->ReadPixels(nullptr, pixels, width, height));
    // The read-back covers the picture's place as shown, not 800 x 600 and not the bars around it.
    EXPECT_EQ(width, at.width);
    EXPECT_EQ(height, at.height);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFF0000u), std::ptrdiff_t(pixels.size()));
    device->EndScene();
    // The device draws into the window, so it goes first.
    device.reset();
    SDL_DestroyWindow(window);
}
