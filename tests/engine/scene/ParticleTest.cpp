// Particle effects: documents to templates, spawning over time, life curves,
// forces, retirement with signal 15, emitters under models. The manager's
// generator has its fixed seed in every test.

#include "FakeSceneGfx.h"

#include "engine/core/SignalManager.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleLoad.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/ParticleSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Binary mode keeps the line ends as written. The files land in the working directory, where
// LoadXml finds them by the same bare names.
void WriteFile(const char* path, const std::string& text)
{
    FILE* f = std::fopen(path, "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// Installed in SetUp as the document reader and also called directly by the document test. The
// context is set before Load, because Load is what processes the document, and its result is
// passed back unchanged.
bool LoadXml(const char* file, IData* context)
{
    XMLDocumentLoad doc(nullptr);
    doc.SetContext(context);
    return doc.Load(file);
}

// Receives the effect-done signal and records how often it came and for which emitter. With
// destroy set it releases that emitter from inside the handler, so the manager gets control back
// after the emitter it was reporting has been released.
class Listener {
public:
    void OnDone(ParticleEmitter* emitter)
    {
        ++count;
        last = emitter;
        if (destroy)
            emitter->Release();
    }
    int count = 0;
    ParticleEmitter* last = nullptr;
    bool destroy = false;
};

class ParticleTest : public ::testing::Test {
protected:
    // Destroying the manager first makes the next Instance() start without templates and with its
    // generator at the fixed seed. The loader's current name is static state that outlives a test,
    // so it is cleared too; otherwise an unnamed effect could register under a name left by an
    // earlier document.
    void SetUp() override
    {
        ParticleManager::Destroy();
        SetDocumentReader(&LoadXml);
        ParticleLoad::CurrentName().clear();
        slot.Connect<&Listener::OnDone>(GetSignal(ParticleManager::kSignalEffectDone), &listener);
    }
    // The slot is disconnected before the manager goes, so nothing that happens during its
    // destruction can reach the listener and change its count.
    void TearDown() override
    {
        slot.Disconnect();
        ParticleManager::Destroy();
        SetDocumentReader(nullptr);
    }
    static ParticleManager& Manager() { return *ParticleManager::Instance(); }
    // A template with every force off, a fixed lifetime and no spread.
    static ParticleTemplate Plain(int limit, float intensity)
    {
        // Defaults come first because they would overwrite the values set below. An intensity of 0
        // spawns the whole limit at creation; any other intensity used here is a rate in particles
        // per second.
        ParticleTemplate t;
        t.SetDefaults();
        t.limit = limit;
        t.intensity = intensity;
        t.lifetime = 1.0f;
        t.lifetimeSpread = 0.0f;
        t.gravity = {0.0f, 0.0f};
        t.friction = 0.0f;
        return t;
    }
    ParticleSprite* SpriteOf(ParticleEmitter* e) { return e->GetSprite(); }

    // Members are destroyed in reverse order: the slot before the listener it points to, and the
    // scene root before the graphics fake it may still need.
    FakeSceneGfx gfx;
    TransformNode root;
    Listener listener;
    SignalSlot slot;
};

TEST_F(ParticleTest, DocumentsFillTemplates)
{
    WriteFile("fx_inner.xml", R"(<Particles><Particle limit="3"/><Particle limit="4"/></Particles>)");
    WriteFile("fx_loop.xml", R"(<Particles><Particle filename="fx_loop.xml" name="loop"/></Particles>)");
    WriteFile("fx.xml", R"(<Particles>
  <Particle name="plain" limit="10" intensity="5"/>
  <Particle name="bare"/>
  <Particle name="full" limit="2" texture="spark.tga" blend="ADDITIVE" last="true">
    <begin time="0.1" color="FF112233" size="4"/>
    <lifetime val="3" delta="0.5"/>
    <velocity x="1" y="2" mina="0.5" maxa="1" friction="0.2" delta="0.3" velocity_type="CENTER"/>
    <attractor x="7" y="8" influence="-2" influence_type="SQUARE" force_type="TANGENT"/>
    <zone sizex="30"/>
    <last color="80FFFFFF"/>
  </Particle>
  <Particle filename="fx_inner.xml" name="inner"/>
  <Particle filename="fx_loop.xml"/>
</Particles>)");
    // Registered before the load, so that the texture name can resolve to a handle other than -1.
    gfx.AddImage("spark.tga", 8, 8);
    ASSERT_TRUE(LoadXml("fx.xml", nullptr));

    const ParticleTemplate* plain = Manager().FindTemplate("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->limit, 10);
    // The document gives this effect just a limit and an intensity, so the colours, size and
    // gravity checked here are the values SetDefaults leaves.
    EXPECT_EQ(plain->beginColour, 0xFFFF0000u);
    EXPECT_EQ(plain->middleColour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(plain->middleSize, 20.0f);
    EXPECT_FLOAT_EQ(plain->gravity.y, -5.0f);
    EXPECT_FALSE(plain->last); // absent reads false
    EXPECT_EQ(Manager().FindTemplate("bare")->limit, 0);

    const ParticleTemplate* full = Manager().FindTemplate("full");
    ASSERT_NE(full, nullptr);
    EXPECT_NE(full->texture, -1);
    EXPECT_EQ(full->blend, 1);
    EXPECT_TRUE(full->last);
    EXPECT_EQ(full->beginColour, 0xFF112233u);
    EXPECT_FLOAT_EQ(full->beginSize, 4.0f);
    EXPECT_FLOAT_EQ(full->lifetime, 3.0f);
    EXPECT_FLOAT_EQ(full->velocitySpread, 0.3f);
    EXPECT_FLOAT_EQ(full->attractor.y, 8.0f);
    // The type attributes of velocity and attractor share one integer. The exact sum, 531, also
    // catches a stray extra bit.
    EXPECT_EQ(full->modes, 3 + 16 + 512);
    EXPECT_FLOAT_EQ(full->zoneSizeX, 30.0f);
    // The zone element gives no sizey, so the default of 10 has to survive next to the changed
    // width.
    EXPECT_FLOAT_EQ(full->zoneSizeY, 10.0f);
    EXPECT_EQ(full->lastColour, 0x80FFFFFFu);

    // Unnamed effects of a named file register under its name, the second
    // overwriting the first; a file that names itself is refused.
    ASSERT_NE(Manager().FindTemplate("inner"), nullptr);
    EXPECT_EQ(Manager().FindTemplate("inner")->limit, 4);
    EXPECT_EQ(Manager().FindTemplate("loop"), nullptr);
}

TEST_F(ParticleTest, ZoneImageGivesOnePointPerLitPixel)
{
    gfx.AddImage("zone.tga", 4, 2, 0xFF000000);
    TextureHandle t = gfx.GetTexture("zone.tga");
    gfx.Find(t)->pixels[0] = 0x00FFFFFF; // lit whatever its alpha
    ParticleTemplate tpl;
    tpl.SetDefaults();
    ASSERT_TRUE(tpl.LoadZone("zone.tga"));
    ASSERT_EQ(tpl.zoneCount, 1);
    // The coordinates match the pixel's centre as a fraction of the image, measured from the
    // middle and scaled by 16384: (0.5 / 4 - 0.5) * 16384 = -6144 and (0.5 / 2 - 0.5) * 16384 =
    // -4096.
    EXPECT_EQ(tpl.zonePoints[0].x, -6144);
    EXPECT_EQ(tpl.zonePoints[0].y, -4096);
    EXPECT_EQ(tpl.zoneWidth, 4);

    // A missing image still succeeds: it replaces the earlier points with a single one at x 0, so
    // spawning has a point to pick.
    ASSERT_TRUE(tpl.LoadZone("missing.tga"));
    EXPECT_EQ(tpl.zoneCount, 1);
    EXPECT_EQ(tpl.zonePoints[0].x, 0);
}

TEST_F(ParticleTest, BurstSpawnsAllThenRetiresWithSignal)
{
    Manager().AddTemplate("burst", Plain(20, 0.0f));
    EXPECT_EQ(Manager().CreateEmitter(&root, "none", 0, 0), nullptr);
    ParticleEmitter* e = Manager().CreateEmitter(&root, "burst", 100, 50);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParent(), &root);
    ASSERT_EQ(SpriteOf(e)->GetLiveCount(), 20);
    // Spawned in the 10 x 10 square around the emitter.
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(SpriteOf(e)->GetParticle(i).position.x, 100.0f, 5.0f);
        EXPECT_NEAR(SpriteOf(e)->GetParticle(i).position.y, 50.0f, 5.0f);
    }
    int updates = 0;
    // The bound of 100 turns particles that fail to die into a failed check instead of an endless
    // loop. A lifetime of 1 s in steps of 0.1 s takes ten updates.
    while (SpriteOf(e)->GetLiveCount() > 0 && updates < 100) {
        Manager().Update(0.1f);
        ++updates;
    }
    EXPECT_EQ(updates, 10);
    // The update that removes the last particles does not signal. The next one finds the effect
    // empty, signals and retires it.
    EXPECT_EQ(listener.count, 0);
    Manager().Update(0.1f);
    EXPECT_EQ(listener.count, 1);
    // Compares the address without dereferencing it, since the emitter has already left the tree
    // by now.
    EXPECT_EQ(listener.last, e);
    EXPECT_EQ(root.GetFirstChild(), nullptr);
    EXPECT_EQ(Manager().GetLiveCount(), 0);
}

TEST_F(ParticleTest, ContinuousSpawnCarriesRemainderAndDrainsAfterStop)
{
    Manager().AddTemplate("flow", Plain(50, 10.0f));
    ParticleEmitter* e = Manager().CreateEmitter(&root, "flow", 0, 0);
    // At 10 particles per second one is due every 0.1 s. Six steps reach 0.096 s and the seventh
    // 0.112 s, so a spawner that dropped the fraction of a particle between updates would stay at
    // zero.
    for (int step = 1; step <= 7; ++step) {
        Manager().Update(0.016f);
        EXPECT_EQ(SpriteOf(e)->GetLiveCount(), step < 7 ? 0 : 1) << step;
    }
    // Let that particle die while emitting: the effect keeps running.
    for (int i = 0; i < 70; ++i)
        Manager().Update(0.016f);
    ASSERT_GT(SpriteOf(e)->GetLiveCount(), 0);
    e->StopEmission();
    Manager().Update(0.016f);
    EXPECT_EQ(listener.count, 0) << "stopped with live particles";
    // Up to 1.6 s of updates, longer than the 1 s that the youngest particle can still live after
    // emission stops.
    for (int i = 0; i < 100 && listener.count == 0; ++i)
        Manager().Update(0.016f);
    EXPECT_EQ(listener.count, 1);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLifeCurve)
{
    ParticleTemplate t = Plain(1, 0.0f);
    t.velocity = {0.0f, 0.0f};
    Manager().AddTemplate("life", t);
    ParticleEmitter* e = Manager().CreateEmitter(&root, "life", 0, 0);
    // A reference, so the checks below see each update's result. With a limit of 1 and no death
    // before age 1, the particle stays at index 0.
    const ParticleState& p = SpriteOf(e)->GetParticle(0);
    struct Check {
        float dt;
        std::uint32_t colour;
        float size;
    };
    // Ages 0.1 (begin), 0.375 (half-way to middle), 0.6 (half-way to end),
    // 0.85 (half-way to death).
    const Check checks[] = {{0.1f, 0xFFFF0000, 10.0f}, {0.275f, 0xFF7F7F00, 15.0f},
                            {0.225f, 0xFF007F7F, 15.0f}, {0.25f, 0x7F00007F, 5.0f}};
    for (const Check& c : checks) {
        SpriteOf(e)->Update(c.dt);
        EXPECT_NEAR(static_cast<float>(p.colour >> 24), static_cast<float>(c.colour >> 24), 1.0f);
        EXPECT_NEAR(static_cast<float>((p.colour >> 16) & 0xFF), static_cast<float>((c.colour >> 16) & 0xFF), 1.0f);
        EXPECT_NEAR(static_cast<float>(p.colour & 0xFF), static_cast<float>(c.colour & 0xFF), 1.0f);
        EXPECT_NEAR(p.size, c.size, 0.01f);
    }
    // Alpha factor 0.5 draws alpha 127.
    e->SetColor(0x80FFFFFF, 0);
    SpriteOf(e)->Update(0.0f);
    gfx.quads.clear();
    gfx.Submit(SpriteOf(e));
    ASSERT_EQ(gfx.quads.size(), 1u);
    // The emitter's alpha of 128 multiplies the particle's own: for a particle alpha of 127 this
    // gives 127 * 128 / 255 = 63 in integer arithmetic.
    EXPECT_EQ(gfx.quads[0].v[0].color >> 24, ((p.colour >> 24) * 128 / 255) & 0xFF);
}

TEST_F(ParticleTest, ForcesMoveParticles)
{
    struct Case {
        const char* name;
        void (*setup)(ParticleTemplate&);
        float x, y; // after 10 steps of 0.1 s from a particle at rest at (0, 0)
    };
    // The expected values assume that velocity is updated before position. With gravity 10 the
    // speed after step n is n, so the path is 0.1 * (1 + ... + 10) = 5.5, where the exact integral
    // would give 5. The attractor case gives 0.2 * 0.1 * 55 = 1.1, although its target is 1000
    // away.
    const Case cases[] = {
        {"gravity", [](ParticleTemplate& t) { t.gravity = {0.0f, 10.0f}; }, 0.0f, 5.5f},
        {"linear attractor pulls with constant strength",
         [](ParticleTemplate& t) {
             t.attractor = {1000.0f, 0.0f};
             t.influence = 2.0f;
             t.modes = 256;
         },
         1.1f, 0.0f},
        {"attractor on the particle divides nothing",
         [](ParticleTemplate& t) {
             t.influence = 5.0f;
             t.modes = 512;
         },
         0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleTemplate t = Plain(1, 0.0f);
        // Long enough that the particle outlives the one second simulated and can still be read
        // afterwards.
        t.lifetime = 100.0f;
        t.zoneSizeX = t.zoneSizeY = 0.0f; // spawn exactly on the emitter
        c.setup(t);
        Manager().AddTemplate(c.name, t);
        ParticleEmitter* e = Manager().CreateEmitter(&root, c.name, 0, 0);
        // Updating the sprite directly advances just this case's effect; the emitters of earlier
        // cases remain under the root, untouched.
        for (int i = 0; i < 10; ++i)
            SpriteOf(e)->Update(0.1f);
        const ParticleState& p = SpriteOf(e)->GetParticle(0);
        EXPECT_NEAR(p.position.x, c.x, 1e-3f);
        EXPECT_NEAR(p.position.y, c.y, 1e-3f);
        EXPECT_FALSE(std::isnan(p.position.x));
    }
}

TEST_F(ParticleTest, FixedStepPrewarmAndDeterminism)
{
    ParticleTemplate t = Plain(100, 40.0f);
    // With this set, the sprite advances in fixed steps of 0.025 s and carries the rest over. An
    // update of 0.06 makes two steps and keeps 0.01; at 40 particles per second, each step spawns
    // one.
    t.timeDeviationScale = 1.0f;
    Manager().AddTemplate("wobble", t);
    ParticleEmitter* e = Manager().CreateEmitter(&root, "wobble", 0, 0);
    SpriteOf(e)->Update(0.06f); // two steps, one particle each
    EXPECT_EQ(SpriteOf(e)->GetLiveCount(), 2);
    SpriteOf(e)->Update(0.01f); // 0.02 carried: no step yet
    EXPECT_EQ(SpriteOf(e)->GetLiveCount(), 2);
    e->Prewarm(0.1f);
    // Prewarming by 0.1 s covers four more steps, which brings the two particles to at least six.
    EXPECT_GE(SpriteOf(e)->GetLiveCount(), 6);
    const float x = SpriteOf(e)->GetParticle(0).position.x;

    // The same run from a fresh manager gives the same particles.
    ParticleManager::Destroy();
    Manager().AddTemplate("wobble", t);
    ParticleEmitter* again = Manager().CreateEmitter(&root, "wobble", 0, 0);
    // The calls repeat the first run in the same order and with the same times, because each
    // random draw depends on those before it. The exact comparison below is deliberate: equal
    // draws and equal arithmetic give equal bits.
    SpriteOf(again)->Update(0.06f);
    SpriteOf(again)->Update(0.01f);
    again->Prewarm(0.1f);
    EXPECT_EQ(SpriteOf(again)->GetParticle(0).position.x, x);
}

TEST_F(ParticleTest, EmitterUnderModelAndLifetimeOfItsNode)
{
    Model* panel = Model::Create(&root);
    // Layer and fading are set before the emitter is created, which takes both over from its
    // parent.
    panel->SetLayer(3, false);
    panel->SetFadeable(true);
    Manager().AddTemplate("fx", Plain(5, 0.0f));
    ParticleEmitter* e = Manager().CreateEmitter(panel, "fx", 10, 0);
    EXPECT_EQ(e->GetLayer(), 3);
    EXPECT_TRUE(e->IsFadeable());
    e->SetDepth(9, false, false);
    EXPECT_EQ(e->GetDepth(false, false), 9);

    // Followed node: particles move with it; destroying it stops that.
    Model* follow = Model::Create(&root);
    e->SetFollowNode(follow);
    // Taken after the follow node is set and before it moves. The zero-time update then shifts the
    // particle by the node's displacement of 4 without ageing it.
    const float before = SpriteOf(e)->GetParticle(0).position.x;
    follow->SetPosition({4.0f, 0.0f});
    Manager().Update(0.0f);
    EXPECT_NEAR(SpriteOf(e)->GetParticle(0).position.x, before + 4.0f, 1e-4f);
    follow->Release();
    Manager().Update(0.0f);

    // Destroying the emitter's parent: the effect dies out without a signal.
    panel->Release();
    // The manager counts effects, not particles: the burst has five particles but counts as one.
    // It outlives its node until those particles have died.
    EXPECT_EQ(Manager().GetLiveCount(), 1);
    for (int i = 0; i < 20; ++i)
        Manager().Update(0.1f);
    EXPECT_EQ(Manager().GetLiveCount(), 0);
    EXPECT_EQ(listener.count, 0);

    // A listener that destroys the emitter itself.
    listener.destroy = true;
    Manager().CreateEmitter(&root, "fx", 0, 0);
    for (int i = 0; i < 20; ++i)
        Manager().Update(0.1f);
    // The count was still 0 before this effect, so it signalled exactly once even though the
    // handler released the emitter.
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(root.GetFirstChild(), nullptr);
}

} // namespace
