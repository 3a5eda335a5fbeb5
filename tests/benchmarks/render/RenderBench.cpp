// 5,000 sprites over 64 textures and 4 blend modes: the CPU side of
// submitting, sorting and batching them alone (a device that draws
// nothing), and the whole frame over the real OpenGL device beside SDL2's
// own "opengl" renderer drawing the same sprites with the same blend
// factors. Then a frame of the game's kind from the sample data's own
// pictures (a background, items, text, additive particles), both ways.

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Gfx_DX8.h"
#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kSprites = 5000;
constexpr int kTextures = 64;

// A device that keeps only the buffers: the CPU side of the renderer alone.
class NullDevice : public RenderDevice {
public:
    std::vector<VideoMode> EnumerateModes() override { return {{800, 600, DisplayFormat::X8R8G8B8}}; }
    bool GetDesktopMode(VideoMode& mode) override
    {
        mode = {800, 600, DisplayFormat::X8R8G8B8};
        return true;
    }
    bool Create(platform::WindowHandle, const PresentParams&) override { return true; }
    DeviceStatus TestCooperativeLevel() override { return DeviceStatus::Ok; }
    DeviceStatus Reset(const PresentParams&) override { return DeviceStatus::Ok; }
    DeviceTextureId CreateTexture(int, int) override { return ++m_next; }
    DeviceTextureId CreateRenderTarget(int, int) override { return ++m_next; }
    void ReleaseTexture(DeviceTextureId) override {}
    std::uint32_t* LockTexture(DeviceTextureId, int&) override { return nullptr; }
    void UnlockTexture(DeviceTextureId) override {}
    bool SaveTextureDds(DeviceTextureId, const char*) override { return false; }
    bool SetRenderTarget(DeviceTextureId) override { return true; }
    bool CreateBuffers(int, int) override { return true; }
    void ReleaseBuffers() override {}
    Vertex* LockQuads() override { return m_quads.data(); }
    void UnlockQuads(int) override {}
    LineVertex* LockLines() override { return m_lines.data(); }
    void UnlockLines() override {}
    bool BeginScene() override { return true; }
    void EndScene() override {}
    bool Clear(std::uint32_t, bool, bool) override { return true; }
    bool Present() override { return true; }
    void SetTransform(TransformKind, const math::matrix4&) override {}
    math::matrix4 GetTransform(TransformKind) override { return math::matrix4(true); }
    void SetTexture(int, DeviceTextureId) override {}
    void SetBlend(int, int) override {}
    void SetAlphaTest(bool, std::uint8_t) override {}
    void SetDepthState(bool, bool) override {}
    void DrawIndexedQuads(int, int, int, int triangles) override { benchmark::DoNotOptimize(triangles); }
    void DrawLines(int) override {}
    void SetCulling(CullMode) override {}
    DeviceMeshId CreateMesh(const MeshBuffers&) override { return 0; }
    void ReleaseMesh(DeviceMeshId) override {}
    void* LockMeshVertices(DeviceMeshId) override { return nullptr; }
    void UnlockMeshVertices(DeviceMeshId) override {}
    void DrawMeshSubset(DeviceMeshId, std::uint32_t) override {}

private:
    DeviceTextureId m_next = 0;
    std::vector<Vertex> m_quads = std::vector<Vertex>(8192 * 4);
    std::vector<LineVertex> m_lines = std::vector<LineVertex>(8192);
};

struct BenchSprite : DrawSprite {
    virtual ~BenchSprite() = default;
    Quad quad;
    int key = 0;
    bool IsAnimated() const override { return false; }
    bool PrepareDraw() override { return true; }
    int GetSortKey() const override { return key; }
    float GetSubmitX() const override { return quad.v[0].x; }
    const void* GetSortOwner() const override { return this; }
    void Draw(Gfx& gfx) override { gfx.SubmitQuad(quad); }
    void Update() override {}
};

// A picture both renderers draw from: its pixels, and the texture of ours.
struct Picture {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    TextureHandle texture = -1;
};

struct Scene {
    std::unique_ptr<Gfx_DX8> gfx;
    std::vector<BenchSprite> sprites;
    std::vector<Picture> pictures;

    bool ready = false;

    explicit Scene(std::unique_ptr<RenderDevice> device = std::make_unique<NullDevice>())
    {
        gfx = std::make_unique<Gfx_DX8>(std::move(device));
        ready = gfx->Init(800, 600, true, 32, false, false);
    }

    // A picture of ours from pixels (blank when none are given).
    int AddPicture(int width, int height, std::vector<std::uint32_t> pixels = {})
    {
        Picture p;
        p.width = width;
        p.height = height;
        p.pixels = pixels.empty() ? std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0xFF808080u)
                                  : std::move(pixels);
        p.texture = gfx->UploadImage(p.pixels.data(), width, height);
        pictures.push_back(std::move(p));
        return int(pictures.size()) - 1;
    }

    // A quad of the picture's source rectangle (sx, sy, w, h) at (x, y),
    // drawn w x h times scale.
    BenchSprite& Add(int picture, float x, float y, float sx, float sy, float w, float h, std::uint32_t blend,
                     int key, std::uint32_t colour = 0xFFFFFFFF, float scale = 1.0f)
    {
        const Picture& p = pictures[std::size_t(picture)];
        float tw = 0, th = 0;
        gfx->GetTextureSize(p.texture, tw, th);
        BenchSprite& s = sprites.emplace_back();
        s.quad.Reset();
        s.quad.SetRect(x, y, x + w * scale, y + h * scale);
        s.quad.SetUV(sx / tw, sy / th, (sx + w) / tw, (sy + h) / th);
        for (Vertex& v : s.quad.v)
            v.color = colour;
        s.quad.texture = p.texture;
        s.quad.blend = blend;
        s.key = key;
        return s;
    }

    int PictureOf(TextureHandle texture) const
    {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].texture == texture)
                return int(i);
        return -1;
    }

    void Frame()
    {
        for (BenchSprite& s : sprites)
            gfx->Submit(&s);
        gfx->FlushQueue();
    }
};

// 5,000 sprites of 20 x 20 pixels at random places, textures, blend modes
// and eight depths.
void MakeManySprites(Scene& scene)
{
    for (int t = 0; t < kTextures; ++t)
        scene.AddPicture(32, 32);
    std::uint32_t seed = 4357;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kSprites; ++i) {
        float x = float(next() % 780), y = float(next() % 580);
        const int picture = int(next() % kTextures);
        const std::uint32_t blend = next() % 4;
        scene.Add(picture, x, y, 0, 0, 20, 20, blend, int(next() % 8) * 2000);
    }
}

// A frame of the game's kind, from the sample data's pictures: the 800 x 600
// background, 80 items of 4 pictures at 20 depths, 120 letters of the
// font in four lines above them, and two effects of 150 additive sparks on
// top. Empty when a picture is missing.
bool MakeGameFrame(Scene& scene, std::string& missing)
{
    const char* const files[] = {
        "Data/Images/menu_back.png",      "Data/Gen/models/ch1_housekey.png", "Data/Gen/models/ch1_screwdriver.png",
        "Data/Gen/models/ch1_officekey.png", "Data/Gen/models/ch1_handle.png", "Data/Fonts/main.png",
        "Data/Gen/models/spark.png"};
    std::vector<int> picture;
    for (const char* file : files) {
        const std::string path = std::string(QH_BINARY_DIR "/sample/") + file;
        DecodedImage image = DecodeImageFile(path.c_str());
        if (!image.IsValid()) {
            missing = path;
            return false;
        }
        const std::size_t n = std::size_t(image.width) * std::size_t(image.height);
        picture.push_back(scene.AddPicture(image.width, image.height,
                                           std::vector<std::uint32_t>(image.pixels.get(), image.pixels.get() + n)));
    }
    const Picture& back = scene.pictures[std::size_t(picture[0])];
    scene.Add(picture[0], 0, 0, 0, 0, float(back.width), float(back.height), BLEND_NORMAL, 0);
    std::uint32_t seed = 2024;
    // The high bits: the low ones of this generator repeat every few calls.
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 12; };
    for (int i = 0; i < 80; ++i) {
        const int item = 1 + int(next() % 4);
        const Picture& p = scene.pictures[std::size_t(picture[std::size_t(item)])];
        scene.Add(picture[std::size_t(item)], float(next() % 730), float(next() % 530), 0, 0, float(p.width),
                  float(p.height), BLEND_NORMAL, 100 + int(next() % 20) * 10);
    }
    const char text[] = "The door is locked; the key lies under the stairs.";
    for (int i = 0; i < 120; ++i) {
        const int line = i / 30, column = i % 30;
        const int code = int(text[i % (sizeof(text) - 1)]) - 0x20;
        const float sx = float((code % 16) * 12 + 1), sy = float((code / 16) * 16 + 1);
        scene.Add(picture[5], 40.0f + float(column) * 11.0f, 420.0f + float(line) * 18.0f, sx, sy, 10, 14,
                  BLEND_NORMAL, 5000, 0xFFFFF0D0);
    }
    const Picture& spark = scene.pictures[std::size_t(picture[6])];
    for (int i = 0; i < 300; ++i) {
        const float cx = i < 150 ? 250.0f : 560.0f, cy = 260.0f;
        const float size = float(4 + next() % 5) / float(std::max(1, spark.width));
        const std::uint32_t alpha = 0x40 + next() % 0xC0;
        scene.Add(picture[6], cx + float(next() % 120) - 60.0f, cy + float(next() % 160) - 80.0f, 0, 0,
                  float(spark.width), float(spark.height), BLEND_ADDITIVE, 6000 + i / 150,
                  (alpha << 24) | 0xFFFFA0u, size);
    }
    return true;
}

// Counts what reaches OpenGL: draw calls, and the least number possible,
// the runs of equal texture and blend among the quads in draw order.
class CountingDevice : public GlRenderDevice {
public:
    int draws = 0;
    int runs = 0;
    void SetTexture(int stage, DeviceTextureId texture) override
    {
        m_texture = texture;
        GlRenderDevice::SetTexture(stage, texture);
    }
    void SetBlend(int source, int dest) override
    {
        m_blend = source * 64 + dest;
        GlRenderDevice::SetBlend(source, dest);
    }
    void DrawIndexedQuads(int minVertex, int vertexCount, int startIndex, int triangles) override
    {
        ++draws;
        if (draws == 1 || m_texture != m_lastTexture || m_blend != m_lastBlend)
            ++runs;
        m_lastTexture = m_texture;
        m_lastBlend = m_blend;
        GlRenderDevice::DrawIndexedQuads(minVertex, vertexCount, startIndex, triangles);
    }
    void StartFrame() { draws = runs = 0; }

private:
    DeviceTextureId m_texture = 0, m_lastTexture = 0;
    int m_blend = 0, m_lastBlend = 0;
};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// SDL's blend factor for ours.
SDL_BlendFactor SdlFactor(int factor)
{
    switch (factor) {
    case FACTOR_ZERO: return SDL_BLENDFACTOR_ZERO;
    case FACTOR_SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
    case FACTOR_INV_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case FACTOR_SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
    case FACTOR_INV_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case FACTOR_DEST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
    case FACTOR_INV_DEST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case FACTOR_DEST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
    case FACTOR_INV_DEST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default: return SDL_BLENDFACTOR_ONE;
    }
}

// The same sprites drawn by SDL's "opengl" renderer on the window of our
// device (a context of its own on the same window and driver), in the
// order our renderer draws them, from the same pixels, with the same blend
// factors for colour and alpha (OpenGL's glBlendFunc, which ours uses,
// gives alpha the colour's factors); SDL batches SDL_RenderGeometry calls.
struct SdlGlScene {
    SDL_Window* window = nullptr;
    SDL_GLContext ours = nullptr;
    SDL_GLContext sdls = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> textureOf;
    std::vector<SDL_BlendMode> modeOf;
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    bool ok = false;

    explicit SdlGlScene(const Scene& scene)
    {
        window = SDL_GL_GetCurrentWindow();
        ours = SDL_GL_GetCurrentContext();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer)
            return;
        sdls = SDL_GL_GetCurrentContext();
        ok = true;
        for (const Picture& p : scene.pictures) {
            SDL_Texture* t =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
            ok = ok && t && SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4) == 0;
            textures.push_back(t);
        }
        std::vector<const BenchSprite*> order;
        for (const BenchSprite& s : scene.sprites)
            order.push_back(&s);
        // Our draw order: sort key up, then the first vertex's x down.
        std::stable_sort(order.begin(), order.end(), [](const BenchSprite* a, const BenchSprite* b) {
            if (a->key != b->key)
                return a->key < b->key;
            return a->quad.v[0].x > b->quad.v[0].x;
        });
        for (const BenchSprite* s : order) {
            const int picture = scene.PictureOf(s->quad.texture);
            const Picture& p = scene.pictures[std::size_t(picture)];
            float tw = 0, th = 0;
            scene.gfx->GetTextureSize(p.texture, tw, th);
            // Our coordinates are of our texture, SDL's of the picture.
            const float su = tw / float(p.width), sv = th / float(p.height);
            for (const Vertex& v : s->quad.v)
                vertices.push_back({{v.x, v.y},
                                    {Uint8(v.color >> 16), Uint8(v.color >> 8), Uint8(v.color), Uint8(v.color >> 24)},
                                    {v.u * su, v.v * sv}});
            textureOf.push_back(picture);
            const BlendState b = BlendState::FromMode(s->quad.blend);
            modeOf.push_back(SDL_ComposeCustomBlendMode(SdlFactor(b.source), SdlFactor(b.dest),
                                                        SDL_BLENDOPERATION_ADD, SdlFactor(b.source),
                                                        SdlFactor(b.dest), SDL_BLENDOPERATION_ADD));
        }
        for (std::size_t i = 0; ok && i < textureOf.size(); ++i)
            ok = SDL_SetTextureBlendMode(textures[std::size_t(textureOf[i])], modeOf[i]) == 0;
        SDL_GL_MakeCurrent(window, ours);
    }
    ~SdlGlScene()
    {
        for (SDL_Texture* t : textures)
            if (t)
                SDL_DestroyTexture(t);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window && ours)
            SDL_GL_MakeCurrent(window, ours);
    }
    void Frame()
    {
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < textureOf.size(); ++i) {
            SDL_Texture* t = textures[std::size_t(textureOf[i])];
            SDL_SetTextureBlendMode(t, modeOf[i]);
            SDL_RenderGeometry(renderer, t, &vertices[i * 4], 4, indices, 6);
        }
        SDL_RenderFlush(renderer);
        glFinish();
    }
};

void BM_SubmitSortBatch(benchmark::State& state)
{
    Scene scene;
    MakeManySprites(scene);
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SubmitSortBatch)->Unit(benchmark::kMicrosecond);

// Both renderers draw the same sprites into the same window with the real
// OpenGL driver, one frame each per iteration, each finished (glFinish)
// before its clock stops; each side's context is made current before its
// clock starts. Per frame: main-thread CPU time and wall time of each,
// their ratios (ours over SDL's: below 1 is faster), our draw calls and
// the least possible.
void BesideSdlOpenGL(benchmark::State& state, bool (*make)(Scene&, std::string&))
{
    auto device = std::make_unique<CountingDevice>();
    CountingDevice* counting = device.get();
    Scene scene(std::move(device));
    if (!scene.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::string missing;
    if (!make(scene, missing)) {
        state.SkipWithError(("no picture " + missing + " (build the sample data)").c_str());
        return;
    }
    SdlGlScene sdl(scene);
    if (!sdl.renderer || !sdl.ok) {
        state.SkipWithError("no SDL opengl renderer, or it refuses a texture or blend mode");
        return;
    }
    // One untimed frame each first: the driver compiles its shaders then.
    scene.Frame();
    glFinish();
    SDL_GL_MakeCurrent(sdl.window, sdl.sdls);
    sdl.Frame();
    double oursCpu = 0, oursWall = 0, sdlCpu = 0, sdlWall = 0;
    for (auto _ : state) {
        SDL_GL_MakeCurrent(sdl.window, sdl.ours);
        counting->StartFrame();
        double cpu = ThreadCpuSeconds(), wall = WallSeconds();
        counting->Clear(0, true, false);
        scene.Frame();
        glFinish();
        oursCpu += ThreadCpuSeconds() - cpu;
        oursWall += WallSeconds() - wall;
        SDL_GL_MakeCurrent(sdl.window, sdl.sdls);
        cpu = ThreadCpuSeconds();
        wall = WallSeconds();
        sdl.Frame();
        sdlCpu += ThreadCpuSeconds() - cpu;
        sdlWall += WallSeconds() - wall;
    }
    SDL_GL_MakeCurrent(sdl.window, sdl.ours);
    double n = double(state.iterations());
    state.counters["ours_cpu_us"] = oursCpu / n * 1e6;
    state.counters["sdl_cpu_us"] = sdlCpu / n * 1e6;
    state.counters["ours_wall_us"] = oursWall / n * 1e6;
    state.counters["sdl_wall_us"] = sdlWall / n * 1e6;
    state.counters["cpu_ratio"] = sdlCpu > 0 ? oursCpu / sdlCpu : 0;
    state.counters["wall_ratio"] = sdlWall > 0 ? oursWall / sdlWall : 0;
    state.counters["draw_calls"] = counting->draws;
    state.counters["least_draw_calls"] = counting->runs;
}

void BM_SameSpritesBesideSdlOpenGL(benchmark::State& state)
{
    BesideSdlOpenGL(state, [](Scene& scene, std::string&) {
        MakeManySprites(scene);
        return true;
    });
}
BENCHMARK(BM_SameSpritesBesideSdlOpenGL)->Unit(benchmark::kMillisecond);

void BM_GameFrameBesideSdlOpenGL(benchmark::State& state)
{
    BesideSdlOpenGL(state, &MakeGameFrame);
}
BENCHMARK(BM_GameFrameBesideSdlOpenGL)->Unit(benchmark::kMicrosecond);

} // namespace
