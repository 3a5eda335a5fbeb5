// 5,000 sprites over 64 textures and 4 blend modes: the CPU side of
// submitting, sorting and batching them alone (a device that draws
// nothing), and the whole frame over the real OpenGL device beside SDL2's
// own "opengl" renderer drawing the same sprites.

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Gfx_DX8.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Scene owns a renderer over whichever device it is given and 5,000 sprites laid out by a fixed
// number sequence, and its Frame submits them all and flushes once. The first benchmark runs it on
// a device whose calls do next to nothing. The second runs it on a counting OpenGL device and has
// SdlGlScene copy the same quads, already in draw order, for SDL to draw. SdlGlScene takes the
// current window and context, so the Scene must be built first and outlive it. The two sides have
// separate contexts on one window, so ours is made current again before each of our frames.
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
    // Textures and render targets share one counter that is raised before it is returned, so ids
    // start at 1, 0 is never handed out, and textures made in a row get consecutive ids.
    DeviceTextureId CreateTexture(int, int) override { return ++m_next; }
    DeviceTextureId CreateRenderTarget(int, int) override { return ++m_next; }
    void ReleaseTexture(DeviceTextureId) override {}
    std::uint32_t* LockTexture(DeviceTextureId, int&) override { return nullptr; }
    void UnlockTexture(DeviceTextureId) override {}
    bool SaveTextureDds(DeviceTextureId, const char*) override { return false; }
    bool SetRenderTarget(DeviceTextureId) override { return true; }
    // The requested sizes are ignored. The memory is fixed below at 8192 quads of four vertices
    // (32768 vertices) and 8192 line vertices, and the renderer must stay within that for each
    // lock.
    bool CreateBuffers(int, int) override { return true; }
    void ReleaseBuffers() override {}
    Vertex* LockQuads() override { return m_quads.data(); }
    void UnlockQuads() override {}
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

// The smallest sprite the renderer accepts: always ready to draw, never animated, and its own sort
// owner. Its place in the draw order comes from key and from the x of its first corner, and Draw
// hands over the one stored quad.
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

// The constructor runs to its end even when Init fails, so a caller with a real device must look
// at ready before drawing. The sprites are submitted by address, and the vector is never resized
// after construction.
struct Scene {
    std::unique_ptr<Gfx_DX8> gfx;
    std::vector<BenchSprite> sprites = std::vector<BenchSprite>(kSprites);
    std::vector<TextureHandle> textures;

    bool ready = false;

    explicit Scene(std::unique_ptr<RenderDevice> device = std::make_unique<NullDevice>())
    {
        gfx = std::make_unique<Gfx_DX8>(std::move(device));
        ready = gfx->Init(800, 600, true, 32, false, false);
        for (int t = 0; t < kTextures; ++t)
            textures.push_back(gfx->CreateTexture(32, 32));
        // A fixed seed gives the same sprites in every run, so timings can be compared. The
        // arithmetic wraps at 32 bits. Each sprite takes five numbers in the order x, y, texture,
        // blend, key; adding or moving a call changes the whole scene.
        std::uint32_t seed = 4357;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (BenchSprite& s : sprites) {
            // x is at most 779 and y at most 579, so a 20 by 20 quad ends at 799 and 599 at the
            // latest and lies wholly inside the 800 by 600 picture.
            float x = float(next() % 780), y = float(next() % 580);
            s.quad.Reset();
            s.quad.SetRect(x, y, x + 20, y + 20);
            s.quad.texture = textures[next() % kTextures];
            s.quad.blend = next() % 4;
            // Keys are 0, 2000 and so on up to 14000. The low bits of the sequence follow from one
            // another, so the sprites of one key share one blend and use 8 of the 64 textures. The
            // first sprite, for example, gets texture 18, blend 1 and key 8000.
            s.key = int(next() % 8) * 2000;
        }
    }

    void Frame()
    {
        for (BenchSprite& s : sprites)
            gfx->Submit(&s);
        gfx->FlushQueue();
    }
};

// Counts what reaches OpenGL: draw calls, and the least number possible,
// the runs of equal texture and blend among the quads in draw order.
class CountingDevice : public GlRenderDevice {
public:
    int draws = 0;
    int runs = 0;
    void SetTexture(int stage, DeviceTextureId texture) override
    {
        // The stage is not recorded, so a texture set on any stage counts as the current one.
        m_texture = texture;
        GlRenderDevice::SetTexture(stage, texture);
    }
    void SetBlend(int source, int dest) override
    {
        // Packs both factors into one number to compare; pairs stay distinct while dest is below
        // 64. Source 5 and dest 6, for example, give 326.
        m_blend = source * 64 + dest;
        GlRenderDevice::SetBlend(source, dest);
    }
    void DrawIndexedQuads(int minVertex, int vertexCount, int startIndex, int triangles) override
    {
        ++draws;
        // The first draw of a frame starts a run whatever the last frame ended with. Draws with
        // textures A, A, B under one blend make 3 draws and 2 runs.
        if (draws == 1 || m_texture != m_lastTexture || m_blend != m_lastBlend)
            ++runs;
        m_lastTexture = m_texture;
        m_lastBlend = m_blend;
        GlRenderDevice::DrawIndexedQuads(minVertex, vertexCount, startIndex, triangles);
    }
    // Only the counts start again; the recorded texture and blend stay, since the device keeps its
    // state from frame to frame.
    void StartFrame() { draws = runs = 0; }

private:
    DeviceTextureId m_texture = 0, m_lastTexture = 0;
    int m_blend = 0, m_lastBlend = 0;
};

// Counts only the time the calling thread ran, so waiting for the graphics card or work in a
// driver's own threads is not in it.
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

// The same sprites drawn by SDL's "opengl" renderer on the window of our
// device (a context of its own on the same window and driver), in the
// order our renderer draws them; SDL batches SDL_RenderGeometry calls.
struct SdlGlScene {
    SDL_Window* window = nullptr;
    SDL_GLContext ours = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> textureOf;
    std::vector<int> modeOf;
    // Two triangles that share the edge between corners 1 and 2.
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    // Indexed by a sprite's blend number, 0 to 3.
    const SDL_BlendMode modes[4] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD, SDL_BLENDMODE_NONE};

    explicit SdlGlScene(const Scene& scene)
    {
        window = SDL_GL_GetCurrentWindow();
        ours = SDL_GL_GetCurrentContext();
        // SDL reads both hints while it creates the renderer, so they must be set before that
        // call.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer)
            return;
        for (int t = 0; t < kTextures; ++t)
            textures.push_back(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32));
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
            for (const Vertex& v : s->quad.v)
                vertices.push_back({{v.x, v.y}, {255, 255, 255, 255}, {v.u, v.v}});
            // Turns a texture handle into an index by its distance from the first one, which needs
            // the scene's handles to be consecutive: the first handle plus 18 becomes 18.
            textureOf.push_back(s->quad.texture - scene.textures.front());
            modeOf.push_back(int(s->quad.blend));
        }
        // Creating the renderer and its textures leaves SDL's context current; ours must be back
        // before the scene draws again.
        SDL_GL_MakeCurrent(window, ours);
    }
    // The textures go before the renderer, because destroying the renderer frees those still left.
    // Our context is then made current for the Scene, which is destroyed later and still has its
    // device to release.
    ~SdlGlScene()
    {
        for (SDL_Texture* t : textures)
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
            SDL_SetTextureBlendMode(t, modes[modeOf[i]]);
            // Sprite i owns the vertices from i * 4, so sprite 3 starts at 12. Indices count from
            // the pointer passed, which lets the same six serve every quad.
            SDL_RenderGeometry(renderer, t, &vertices[i * 4], 4, indices, 6);
        }
        // With batching on, SDL only queues the calls above. The flush sends them to OpenGL, so
        // that glFinish has the whole frame to wait for.
        SDL_RenderFlush(renderer);
        glFinish();
    }
};

void BM_SubmitSortBatch(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SubmitSortBatch)->Unit(benchmark::kMicrosecond);

// Both renderers draw the same 5,000 sprites into the same window with the
// real OpenGL driver, one frame each per iteration, each finished
// (glFinish) before its clock stops. Per frame: main-thread CPU time and
// wall time of each, their ratios (ours over SDL's: below 1 is faster),
// our draw calls and the least possible.
void BM_SameSpritesBesideSdlOpenGL(benchmark::State& state)
{
    auto device = std::make_unique<CountingDevice>();
    // The scene takes over the device; this pointer stays good for as long as the scene lives.
    CountingDevice* counting = device.get();
    Scene scene(std::move(device));
    if (!scene.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    SdlGlScene sdl(scene);
    if (!sdl.renderer) {
        state.SkipWithError("no SDL opengl renderer");
        return;
    }
    // One untimed frame each first: the driver compiles its shaders then.
    scene.Frame();
    glFinish();
    sdl.Frame();
    double oursCpu = 0, oursWall = 0, sdlCpu = 0, sdlWall = 0;
    for (auto _ : state) {
        // The SDL frame before this one left its own context current. The switch back comes before
        // the clocks are read, so it is not charged to our side.
        SDL_GL_MakeCurrent(sdl.window, sdl.ours);
        counting->StartFrame();
        double cpu = ThreadCpuSeconds(), wall = WallSeconds();
        // Matches the SDL_RenderClear inside the other side's frame, so both pay for one clear.
        counting->Clear(0, true, false);
        scene.Frame();
        glFinish();
        oursCpu += ThreadCpuSeconds() - cpu;
        oursWall += WallSeconds() - wall;
        cpu = ThreadCpuSeconds();
        wall = WallSeconds();
        sdl.Frame();
        sdlCpu += ThreadCpuSeconds() - cpu;
        sdlWall += WallSeconds() - wall;
    }
    double n = double(state.iterations());
    state.counters["ours_cpu_us"] = oursCpu / n * 1e6;
    state.counters["sdl_cpu_us"] = sdlCpu / n * 1e6;
    // Sums of seconds become microseconds per frame: 0.5 s over 250 iterations gives 2000.
    state.counters["ours_wall_us"] = oursWall / n * 1e6;
    state.counters["sdl_wall_us"] = sdlWall / n * 1e6;
    state.counters["cpu_ratio"] = sdlCpu > 0 ? oursCpu / sdlCpu : 0;
    state.counters["wall_ratio"] = sdlWall > 0 ? oursWall / sdlWall : 0;
    // These two are the counts of the last iteration alone, not averages, as StartFrame zeroes
    // them each time.
    state.counters["draw_calls"] = counting->draws;
    state.counters["least_draw_calls"] = counting->runs;
}
BENCHMARK(BM_SameSpritesBesideSdlOpenGL)->Unit(benchmark::kMillisecond);

} // namespace
