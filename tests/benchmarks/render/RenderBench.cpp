// CPU time per frame to submit, sort and batch 5,000 sprites over 64
// textures and 4 blend modes, beside the same sprites drawn with SDL2's
// SDL_RenderGeometry on a software renderer; the ratio is reported.

#include "engine/render/Gfx_DX8.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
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

struct BenchSprite : DrawSprite {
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

struct Scene {
    std::unique_ptr<Gfx_DX8> gfx;
    std::vector<BenchSprite> sprites = std::vector<BenchSprite>(kSprites);
    std::vector<TextureHandle> textures;

    Scene()
    {
        gfx = std::make_unique<Gfx_DX8>(std::make_unique<NullDevice>());
        gfx->Init(800, 600, true, 32, false, false);
        for (int t = 0; t < kTextures; ++t)
            textures.push_back(gfx->CreateTexture(32, 32));
        std::uint32_t seed = 4357;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (BenchSprite& s : sprites) {
            float x = float(next() % 780), y = float(next() % 580);
            s.quad.Reset();
            s.quad.SetRect(x, y, x + 20, y + 20);
            s.quad.texture = textures[next() % kTextures];
            s.quad.blend = next() % 4;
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

struct SdlScene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<int> textureOf;
    const SDL_BlendMode modes[4] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD, SDL_BLENDMODE_NONE};
    std::vector<int> modeOf;

    explicit SdlScene(const Scene& scene)
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer)
            return;
        for (int t = 0; t < kTextures; ++t)
            textures.push_back(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32));
        for (const BenchSprite& s : scene.sprites) {
            for (const Vertex& v : s.quad.v)
                vertices.push_back({{v.x, v.y}, {255, 255, 255, 255}, {v.u, v.v}});
            textureOf.push_back(s.quad.texture - scene.textures.front());
            modeOf.push_back(int(s.quad.blend));
        }
        indices = {0, 1, 2, 1, 3, 2};
    }
    ~SdlScene()
    {
        for (SDL_Texture* t : textures)
            SDL_DestroyTexture(t);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    void Frame()
    {
        if (!renderer)
            return;
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < textureOf.size(); ++i) {
            SDL_Texture* t = textures[std::size_t(textureOf[i])];
            SDL_SetTextureBlendMode(t, modes[modeOf[i]]);
            SDL_RenderGeometry(renderer, t, &vertices[i * 4], 4, indices.data(), 6);
        }
        SDL_RenderPresent(renderer);
    }
};

double SecondsOf(void (*run)(void*), void* object)
{
    auto start = std::chrono::steady_clock::now();
    run(object);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SubmitSortBatch(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SubmitSortBatch)->Unit(benchmark::kMicrosecond);

// Both in the same run; "ratio" is SDL's time over ours.
void BM_SdlRenderGeometryRatio(benchmark::State& state)
{
    Scene scene;
    SdlScene sdl(scene);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += SecondsOf([](void* s) { static_cast<Scene*>(s)->Frame(); }, &scene);
        theirs += SecondsOf([](void* s) { static_cast<SdlScene*>(s)->Frame(); }, &sdl);
    }
    double n = double(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["sdl_us"] = theirs / n * 1e6;
    state.counters["ratio"] = ours > 0 ? theirs / ours : 0;
}
BENCHMARK(BM_SdlRenderGeometryRatio)->Unit(benchmark::kMicrosecond);

} // namespace
