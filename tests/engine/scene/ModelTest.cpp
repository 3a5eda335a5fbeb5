/*
 * Loads one set of model definitions, as XML and as its binary conversion, and checks that models
 * built from either behave alike. Loading fills the shared model registry; each test then creates
 * a model under a root node, selects a definition by name, and checks its sprites or the quads
 * that a root update submits to the in-memory renderer. The cases cover single images, frame
 * animations, morph grids, hit tests, position tables and failed lookups.
 */
#include "FakeSceneGfx.h"

#include "engine/resources/BinaryDocument.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/ModelLoad.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/scene/SpriteMorph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The alias stands before the model it refers to, so it can only be resolved once the whole list
// has been read. The last model holds irregular input on purpose: an empty index, a frame without
// indices and a sort value with a leading blank.
const char* kDocument = R"(<Models>
  <Reference id="alias" ref="door"/>
  <Model id="door">
    <Sprite texture="door.tga" tx="10" ty="20" w="50" h="30" dx="-5" dy="-6" sort="7" color="FF808080"/>
    <Senszone><Vector x="0" y="0"/><Vector x="10" y="0"/><Vector x="10" y="10"/><Vector x="0" y="10"/></Senszone>
  </Model>
  <Model id="walk">
    <Animation fps="10" flag="A_ONCE">
      <Sprite texture="walk.tga" w="8" h="8" num="2"/>
      <Sprite texture="walk.tga" tx="8" w="8" h="8"/>
    </Animation>
  </Model>
  <Model id="flag">
    <Morph x="2" y="1" class="nothing"><Sprite texture="flag.tga" w="100" h="50"/></Morph>
  </Model>
  <Model id="masked"><Sprite texture="mask.tga" w="4" h="4"/></Model>
  <Model id="points">
    <Positions sort="5"><Vector id="p" x="1" y="2"/><Vector x="3" y="4" sort="7"/><Vector x="5" y="6" sort=" 7"/></Positions>
    <Animation><Frame index="3,1,,2"/><Frame/><Sprite texture="walk.tga" w="8" h="8"/></Animation>
  </Model>
</Models>)";

// Every case runs on the document as XML and on its qhxmlb conversion.
class ModelDocument : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The loaders must be registered before the document is read, since they are what turns
        // its elements into registry entries.
        RegisterModelLoaders();
        ModelRegistry::Instance()->Clear();
        gfx.AddImage("door.tga", 64, 64);
        gfx.AddImage("walk.tga", 16, 8);
        gfx.AddImage("flag.tga", 128, 64);
        gfx.AddImage("mask.tga", 4, 4, 0);
        FILE* f = std::fopen("models.xml", "wb");
        std::fputs(kDocument, f);
        std::fclose(f);
        const bool binary = GetParam();
        if (binary) {
            // The converter reads the XML file just written, so both runs of a test start from the
            // same content.
            ASSERT_EQ(std::system(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb models.xml models.xmlb"), 0);
        }
        std::unique_ptr<IDocumentLoad> doc(binary ? CreateBinDocumentLoad(nullptr) : CreateXMLDocumentLoad(nullptr));
        ASSERT_TRUE(doc->Load(binary ? "models.xmlb" : "models.xml"));
    }
    void TearDown() override { ModelRegistry::Instance()->Clear(); }

    // Declared before the root, so the renderer is destroyed after the nodes that use it.
    FakeSceneGfx gfx;
    TransformNode root;
};

INSTANTIATE_TEST_SUITE_P(XmlAndBinary, ModelDocument, ::testing::Bool());

TEST_P(ModelDocument, ImageSpriteDrawsItsSourceRectangle)
{
    Model* m = Model::Create(&root);
    ASSERT_TRUE(m->SetModelByName("alias")); // the reference resolved at the end of "Models"
    m->SetPosition({100, 200});
    root.Update(nullptr);
    ASSERT_EQ(gfx.quads.size(), 1u);
    const Quad& q = gfx.quads[0];
    // Position plus offset, less half a pixel: 100 - 5 - 0.5 = 94.5 for the left edge, and 200 - 6
    // + 30 - 0.5 = 223.5 for the bottom.
    EXPECT_FLOAT_EQ(q.v[0].x, 94.5f);
    EXPECT_FLOAT_EQ(q.v[3].y, 223.5f);
    EXPECT_FLOAT_EQ(q.v[0].u, 10.0f / 64);
    EXPECT_FLOAT_EQ(q.v[3].v, 50.0f / 64);
    EXPECT_EQ(m->GetSprite(0)->GetSortKey(), 7);
    EXPECT_EQ(q.v[0].color, 0xFF7F7F7Fu); // (255 x 128) >> 8

    // Tints: normal modulates, additive premultiplies by the combined alpha.
    m->SetColor(0x80FF0000, 0);
    EXPECT_EQ(m->ModulateColor(0xFF808080, 0), 0x807F0000u);
    EXPECT_EQ(m->ModulateColor(0xFF808080, 1), 0x80400000u);
    m->SetColor(0x40FFFFFF, 0);
    m->SetColor(0x80FF0000, 1);
    // Mode 1 replaced the colour and kept the alpha of 0x40; mode 2 below then brings in the alpha
    // of 0x80.
    EXPECT_EQ(m->GetColor(), 0x40FF0000u);
    m->SetColor(0x80FF0000, 2);
    EXPECT_EQ(m->GetColor(), 0x80FF0000u);

    // Polygons decide hits alone.
    EXPECT_TRUE(m->HitTest({105, 205}));
    // Relative to the model this is (-4, -5), inside the image, which starts at (-5, -6), but
    // outside the polygon, which starts at (0, 0).
    EXPECT_FALSE(m->HitTest({96, 195}));

    // A rebuild with other counts changes nothing.
    const ModelData* walk = ModelRegistry::Instance()->GetModelData(ModelRegistry::Instance()->FindModelData("walk"));
    EXPECT_FALSE(m->RebuildFromData(walk));
    EXPECT_EQ(m->GetSpriteCount(), 1);
}

TEST_P(ModelDocument, FrameAnimationPlaysOnce)
{
    Model* m = Model::Create(&root);
    ASSERT_TRUE(m->SetModelByName("walk"));
    auto* anim = dynamic_cast<SpriteAnim*>(m->GetSprite(0));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetFrameCount(), 3u); // the first image lasts two frames
    EXPECT_TRUE(anim->IsOnce());
    struct Case {
        float time;
        std::uint32_t frame;
        float u;
    };
    // At 10 frames a second a frame lasts 0.1 s. Frame 1 still shows the first image, and frame 2
    // shows the second, whose left edge is 8 / 16 = 0.5.
    const Case cases[] = {{0.0f, 0, 0.0f}, {0.15f, 1, 0.0f}, {0.25f, 2, 0.5f}};
    for (const Case& k : cases) {
        anim->SetTime(k.time);
        EXPECT_EQ(anim->GetCurrentFrame(), k.frame) << k.time;
        EXPECT_FLOAT_EQ(anim->GetQuad()->v[0].u, k.u);
    }
    static int ended = 0;
    // A static is reachable from a lambda without captures, but it keeps its value between the XML
    // and the binary run, so it is reset here.
    ended = 0;
    anim->SetFunction([](CallbackArg) { ++ended; });
    anim->SetTime(0.3f);
    anim->Update();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(anim->IsPlaying());
    anim->Update();
    EXPECT_EQ(ended, 1);
}

TEST_P(ModelDocument, LoopingFrameAnimationCanCallBackAtTheEndOfEachRun)
{
    Model* m = Model::Create(&root);
    ASSERT_TRUE(m->SetModelByName("walk"));
    auto* anim = dynamic_cast<SpriteAnim*>(m->GetSprite(0));
    ASSERT_NE(anim, nullptr);
    anim->SetPlayOnce(false); // a run of three frames at 10 fps lasts 0.3 s
    static int runs = 0;
    runs = 0;
    anim->SetFunction([](CallbackArg) { ++runs; });
    anim->SetCallbackEachRun(true);
    struct Case {
        float time;
        int runs;
    };
    // The callback fires when an update finds a later run than the last one, once however many
    // were passed: 1.25 s is in the fifth run, yet adds one call. Going back to 0.1 s adds none,
    // and crossing 0.3 s again then counts anew.
    const Case cases[] = {{0.2f, 0}, {0.35f, 1}, {0.5f, 1}, {0.65f, 2}, {1.25f, 3}, {0.1f, 3}, {0.4f, 4}};
    for (const Case& c : cases) {
        anim->SetTime(c.time);
        anim->Update();
        EXPECT_EQ(runs, c.runs) << c.time;
        EXPECT_TRUE(anim->IsPlaying());
    }
    anim->SetCallbackEachRun(false); // a plain loop never reports
    anim->SetTime(2.0f);
    anim->Update();
    EXPECT_EQ(runs, 4);
}

TEST_P(ModelDocument, MorphGridAndUnknownClass)
{
    Model* m = Model::Create(&root);
    ASSERT_TRUE(m->SetModelByName("flag"));
    auto* morph = dynamic_cast<SpriteMorph*>(m->GetSprite(0));
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->GetController(), nullptr);
    // Two cells by one have 3 x 2 corners, stored row by row, so vertex 1 is the middle of the top
    // edge and vertex 5 the bottom right corner.
    ASSERT_EQ(morph->GetVertexCount(), 6);
    EXPECT_FLOAT_EQ(morph->GetVertices()[1].x, 50);
    EXPECT_FLOAT_EQ(morph->GetVertices()[5].y, 50);
    EXPECT_FLOAT_EQ(morph->GetCellQuad(0, 0)->v[1].u, 50.0f / 128);
    EXPECT_FLOAT_EQ(morph->GetCellQuad(1, 0)->v[1].u, 100.0f / 128);
    math::vector2 v(60, 70);
    m->BeginMorph(0);
    m->SetMorphVertex(5, &v);
    root.Update(nullptr);
    ASSERT_EQ(gfx.quads.size(), 2u);
    // Vertex 5 is the last corner of the second cell, so the moved point shows up there.
    EXPECT_FLOAT_EQ(gfx.quads[1].v[3].x, 60);

    MorphData empty;
    empty.Init();
    SpriteMorph lonely(m);
    EXPECT_FALSE(lonely.InitFromMorph(&empty)); // no column, no row
    EXPECT_EQ(lonely.GetVertexCount(), 0);
}

TEST_P(ModelDocument, AlphaMaskHits)
{
    gfx.AddImage("mask.tga", 4, 4, 0);
    Model* m = Model::Create(&root);
    ASSERT_TRUE(m->SetModelByName("masked"));
    // The pixel is set after the model has loaded its texture and before the mask is built from
    // it. The index is row x width + column.
    gfx.textures[m->GetSprite(0)->GetTexture()].pixels[1 * 4 + 2] = 0xFF000000; // pixel (2, 1)
    ASSERT_TRUE(m->BuildAlphaMask(nullptr));
    m->SetPosition({10, 10});
    // The pixel tested is the distance from the position less one: 13 - 10 - 1 = 2 and 12 - 10 - 1
    // = 1.
    EXPECT_TRUE(m->HitTest({13, 12}));  // d = (2, 1)
    EXPECT_FALSE(m->HitTest({12, 12})); // d = (1, 1)
    EXPECT_FALSE(m->HitTest({30, 30})); // outside the bounds
}

TEST_P(ModelDocument, PositionsAndFrameIndices)
{
    const ModelData* d = ModelRegistry::Instance()->GetModelData(ModelRegistry::Instance()->FindModelData("points"));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->positions, nullptr);
    EXPECT_EQ(d->positions->sorts[0], 5);
    EXPECT_EQ(d->positions->sorts[1], 7);
    EXPECT_EQ(d->positions->sorts[2], 5); // a leading blank is not a plain number
    EXPECT_EQ(d->positions->names[1], nullptr);
    const std::int32_t* list = d->animations[0].indexLists[0];
    // Element 0 holds the count and the indices follow, so the list is 4, 3, 1, -1, 2, with -1 for
    // the empty entry. A frame without indices has a count of 0.
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(list[3], -1);
    EXPECT_EQ(d->animations[0].indexLists[1][0], 0);

    // Out-of-range indices name no image and are skipped, not read.
    Model* m = Model::Create(&root);
    ASSERT_TRUE(m->SetModelByName("points"));
    root.Update(nullptr);
    // The animation has a single image, number 0, and neither frame names it.
    EXPECT_TRUE(gfx.quads.empty());
    PositionTableRef table;
    m->GetPositions(table);
    EXPECT_TRUE(table.HasPoint("p"));
    EXPECT_FLOAT_EQ(table.GetPoint("p").y, 2);
    EXPECT_EQ(table.GetSort("p", true), 3);
}

TEST_P(ModelDocument, DuplicateIdKeepsTheFirst)
{
    ModelData extra;
    extra.Clear();
    int before = ModelRegistry::Instance()->GetCount();
    // The id is taken, so the record is refused and the count stays as it was.
    EXPECT_EQ(ModelRegistry::Instance()->AddModelData("door", extra), -1);
    EXPECT_EQ(ModelRegistry::Instance()->GetCount(), before);
    Model* m = Model::Create(&root);
    EXPECT_FALSE(m->SetModelByName("nothing"));
    ASSERT_TRUE(m->SetModelByName("door"));
    EXPECT_FALSE(m->SetModelByName("nothing"));
    // The failed lookup left the door in place, with its one sprite.
    EXPECT_EQ(m->GetSpriteCount(), 1);
    // Unlike an unknown name, the id -1 is accepted and reported as a success.
    EXPECT_TRUE(m->SetModelById(-1));
    EXPECT_EQ(m->GetDepth(true, false), -1);
    EXPECT_EQ(m->GetDepth(false, false), 1);
}

} // namespace
