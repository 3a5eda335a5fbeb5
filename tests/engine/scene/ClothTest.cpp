/*
 * Steps the cloth and rope controllers of morph sprites by hand, with no renderer and no scene
 * walk, and checks the vertices they write. Each sprite is built through the class registry and
 * its controller cast to the concrete type, so a null cast means the class name was not resolved
 * as expected. Vertex copies taken around the steps show what moved and what stayed pinned.
 */
#include "engine/app/Functors.h"
#include "engine/scene/ClothControl.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/TransformNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A morph sprite of cols x rows cells over a w x h rectangle, with its
// controller made by class name.
std::unique_ptr<SpriteMorph> MakeMorph(const char* className, int cols, int rows, int w, int h)
{
    MorphData m;
    std::memset(static_cast<void*>(&m), 0, sizeof(m));
    m.w = w;
    m.h = h;
    m.colour = 0xFFFFFFFF;
    m.x = cols;
    m.y = rows;
    // strdup allocates with malloc, so the copy goes back through free, and only once
    // InitFromMorph has returned.
    m.className = strdup(className);
    Functors::Instance()->Initialize(); // registers the morph classes
    auto sprite = std::make_unique<SpriteMorph>(nullptr);
    sprite->InitFromMorph(&m);
    std::free(m.className);
    return sprite;
}

// Returns a copy, so a snapshot taken before stepping keeps its values while the controller moves
// the live array.
std::vector<math::vector2> Vertices(SpriteMorph& sprite)
{
    return std::vector<math::vector2>(sprite.GetVertices(), sprite.GetVertices() + sprite.GetVertexCount());
}

} // namespace

TEST(ClothTest, HangsFromItsTopRowAndStepsDeterministically)
{
    auto a = MakeMorph("cloth", 9, 5, 180, 100);
    auto b = MakeMorph("cloth", 9, 5, 180, 100);
    auto* cloth = dynamic_cast<ClothMC*>(a->GetController());
    auto* twin = dynamic_cast<ClothMC*>(b->GetController());
    ASSERT_NE(cloth, nullptr);
    ASSERT_NE(twin, nullptr);
    // 10 x 6 particles; each grid edge once, none diagonal.
    EXPECT_EQ(cloth->GetParticleCount(), 60);
    EXPECT_EQ(cloth->GetConstraints().size(), size_t(9 * 6 + 10 * 5));

    const auto before = Vertices(*a);
    EXPECT_FALSE(cloth->Step(0.005f, false, {}));
    twin->Step(0.005f, false, {});
    EXPECT_EQ(Vertices(*a)[59].y, before[59].y); // below one step: nothing written
    for (int frame = 0; frame < 30; ++frame) {
        // Frames 0 to 10 hang freely and frames 11 to 29 are dragged. Both sheets get identical
        // calls, the short one above included, so their results can be compared exactly.
        cloth->Step(1.0f / 60.0f, frame > 10, {500.0f, 500.0f});
        twin->Step(1.0f / 60.0f, frame > 10, {500.0f, 500.0f});
    }
    const auto after = Vertices(*a);
    const auto twinAfter = Vertices(*b);
    for (int c = 0; c < 10; ++c) {
        EXPECT_FLOAT_EQ(after[size_t(c)].x, before[size_t(c)].x);
        EXPECT_FLOAT_EQ(after[size_t(c)].y, before[size_t(c)].y);
    }
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, twinAfter[i].x);
        EXPECT_EQ(after[i].y, twinAfter[i].y);
        EXPECT_FALSE(std::isnan(after[i].x));
    }
    // The dragged particle (50) moved towards the pointer more than its row.
    EXPECT_GT(after[50].x - before[50].x, after[59].x - before[59].x);
}

TEST(ClothTest, RopeKeepsItsWidthAndSmallGridsAreSafe)
{
    auto rope = MakeMorph("tug", 1, 20, 20, 200);
    auto* tug = dynamic_cast<TugMC*>(rope->GetController());
    ASSERT_NE(tug, nullptr);
    EXPECT_FLOAT_EQ(tug->GetHalfWidth(), 10.0f);
    for (int frame = 0; frame < 20; ++frame)
        tug->Step(1.0f / 60.0f, true, {300.0f, 50.0f});
    const auto v = Vertices(*rope);
    for (int k = 1; k < 21; ++k) {
        // One cell across gives two columns, so row k holds vertices 2k and 2k + 1; 20 cells down
        // give rows 0 to 20.
        const float width = std::hypot(v[size_t(2 * k)].x - v[size_t(2 * k + 1)].x, v[size_t(2 * k)].y - v[size_t(2 * k + 1)].y);
        EXPECT_NEAR(width, 20.0f, 1e-3f) << k;
    }
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[1].x, 20.0f);

    // Fewer particles than the drag index, and a grid of one cell.
    auto small = MakeMorph("cloth", 1, 1, 10, 10);
    auto* cloth = dynamic_cast<ClothMC*>(small->GetController());
    ASSERT_NE(cloth, nullptr);
    // One cell has only four particles, so index 50, dragged in the larger sheet, does not exist
    // here.
    EXPECT_TRUE(cloth->Step(0.05f, true, {100.0f, 100.0f}));
    for (const auto& p : Vertices(*small))
        EXPECT_FALSE(std::isnan(p.y));
}
