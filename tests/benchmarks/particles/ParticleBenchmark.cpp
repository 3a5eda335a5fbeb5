// CPU time of one frame of particle effects: the manager's update and the
// submission of every live particle's quad, for 1 to 20 effects of 500 live
// particles each.

#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/ParticleSprite.h"
#include "engine/scene/SceneGfx.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Draws submitted sprites at once and counts their quads.
class CountingGfx : public SceneGfx {
public:
    void Submit(Sprite* sprite) override
    {
        if (sprite->PrepareDraw())
            sprite->Render();
    }
    void SubmitQuad(const Quad&) override { ++quads; }
    long quads = 0;
};

void BM_ParticleFrame(benchmark::State& state)
{
    const int effects = static_cast<int>(state.range(0));
    CountingGfx gfx;
    SceneGfx::Install(&gfx);
    ParticleManager::Destroy();
    ParticleTemplate t;
    t.SetDefaults();
    t.limit = 500;
    t.intensity = 0.0f; // all 500 alive from the start
    t.lifetime = 1.0e6f;
    t.lifetimeSpread = 0.0f;
    t.modes = 1;
    t.spring = 0.5f;
    ParticleManager::Instance()->AddTemplate("bench", t);

    TransformNode root;
    std::vector<ParticleEmitter*> emitters;
    for (int i = 0; i < effects; ++i)
        emitters.push_back(ParticleManager::Instance()->CreateEmitter(&root, "bench", 40.0f * i, 300.0f));

    for (auto _ : state) {
        ParticleManager::Instance()->Update(0.016f);
        for (ParticleEmitter* e : emitters)
            e->Submit(nullptr);
    }
    benchmark::DoNotOptimize(gfx.quads);
    state.counters["particles"] = static_cast<double>(effects) * 500.0;
    state.SetItemsProcessed(state.iterations() * effects * 500);
    ParticleManager::Destroy();
    SceneGfx::Install(nullptr);
}

} // namespace

BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);
