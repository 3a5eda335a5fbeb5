/*
 * Follows a mesh sprite from its document to the pixels it draws, in three stages. The document
 * tests load small XML texts into a sprite over an in-memory renderer and read back vertices,
 * faces, materials and transform. The build tests fill a sprite by code, call BuildMesh and
 * inspect the buffers and the call log of a recording device. The last test draws through OpenGL
 * and reads the image back. In the build and pixel tests the order is BeginMesh, then vertices and
 * faces, then BuildMesh; drawing also needs a root update before the queue is flushed.
 */
#include "tests/support/GfxFixture.h"
#include "FakeSceneGfx.h"

#include "engine/app/Application.h"
#include "engine/app/DefaultGfxServices.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/scene/MeshLoad.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SpriteMesh.h"
#include "engine/scene/TransformNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct TestApplication : Application {
    void OnExit() override {}
};

void WriteText(const char* path, const std::string& text)
{
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

// The cast is unchecked and relies on the factory passed here being the one for Sprite3D.
Sprite3D* AddMeshSprite(Model* model) { return static_cast<Sprite3D*>(model->AddSprite(&Sprite3D::Create)); }

// A mesh document with a leading "Mesh" element and the given children.
std::string MeshDocument(const char* meshAttributes, const std::string& children)
{
    return std::string("<Mesh ") + meshAttributes + ">" + children + "</Mesh>";
}

} // namespace

// Loading: the document fills the sprite; foreign elements are ignored.
class MeshDocumentTest : public ::testing::Test {
protected:
    // The model registry is shared by the whole process, so it is emptied before and after each
    // test; otherwise a record such as "rock" would still be there for the next one.
    void SetUp() override
    {
        RegisterMeshLoaders();
        ModelRegistry::Instance()->Clear();
        gfx.AddImage("stone.tga", 64, 64);
        gfx.AddImage("atlas.tga", 256, 128);
    }
    void TearDown() override { ModelRegistry::Instance()->Clear(); }

    // One file per test: the cases run side by side in one folder.
    std::string FileName() const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".mesh.xml";
    }
    // Overwrites the test's own file on each call, then loads it into the fixture's sprite, so a
    // second call in one test acts on the same sprite.
    bool Load(const std::string& text)
    {
        WriteText(FileName().c_str(), text);
        return sprite->InitFromFile(FileName().c_str());
    }

    // Members are destroyed in reverse order, so the scene root goes while the renderer and the
    // application still exist.
    TestApplication app;
    FakeSceneGfx gfx;
    TransformNode root;
    Model* model = Model::Create(&root);
    Sprite3D* sprite = AddMeshSprite(model);
};

TEST_F(MeshDocumentTest, ElementsFillTheSprite)
{
    ASSERT_TRUE(Load(MeshDocument(
        "num_txt='2' color='true'",
        "<Vertex x='1' y='2' z='3' nx='0' ny='0' nz='1' tx='0.5' ty='0.25' tx1='0.75' ty1='1' color='FF102030'/>"
        "<Vertex x='4'/>"
        "<Face id0='0' id1='1' id2='0' mtl='1'/>"
        "<Material texture='stone.tga' model='ignored'/>"
        "<Material/>"
        "<Transform _11='2' _22='3' _33='4' _41='10' _42='20' _43='30' _44='1'/>")));
    EXPECT_EQ(sprite->GetTextureCount(), 2);
    EXPECT_TRUE(sprite->HasVertexColor());
    ASSERT_EQ(sprite->GetVertices().size(), 2u);
    const MeshVertex& v = sprite->GetVertices()[0];
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(v.nz, 1.0f);
    EXPECT_EQ(v.ty, 0.25f);
    EXPECT_EQ(v.tx1, 0.75f);
    EXPECT_EQ(v.color, 0xFF102030u);
    EXPECT_EQ(sprite->GetVertices()[1].color, 0xFFFFFFFFu); // absent colour reads -1
    ASSERT_EQ(sprite->GetFaces().size(), 1u);
    EXPECT_EQ(sprite->GetFaces()[0].id1, 1);
    EXPECT_EQ(sprite->GetFaces()[0].mtl, 1);
    // Both "texture" and "model": the texture wins; neither: no slot.
    ASSERT_EQ(sprite->GetTextureSlotCount(), 1);
    EXPECT_EQ(gfx.Find(sprite->GetTextureSlot(0).texture)->name, "stone.tga");
    // The attribute _rc lands at index (r - 1) x 4 + (c - 1), so _43 is m[14]. The absent _12
    // reads 0.
    const float* m = sprite->GetMeshTransform().m;
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[5], 3.0f);
    EXPECT_EQ(m[14], 30.0f);
    EXPECT_EQ(m[1], 0.0f);
}

TEST_F(MeshDocumentTest, ForeignContextsAndStrayElementsAreIgnored)
{
    // Elements outside a "Mesh" reach nothing.
    ASSERT_TRUE(Load("<Root><Vertex x='1'/><Face id0='1'/><Material texture='stone.tga'/><Transform _11='5'/></Root>"));
    // The load itself succeeds, so these checks show that the elements were skipped and not that
    // the file was refused. The transform keeps its 1 at m[0] instead of taking the 5.
    EXPECT_TRUE(sprite->GetVertices().empty());
    EXPECT_TRUE(sprite->GetFaces().empty());
    EXPECT_EQ(sprite->GetTextureSlotCount(), 0);
    EXPECT_EQ(sprite->GetMeshTransform().m[0], 1.0f);

    // A "Mesh" read with another context object fills nothing.
    WriteText(FileName().c_str(), MeshDocument("num_txt='0'", "<Vertex x='1'/>"));
    IData other;
    EXPECT_TRUE(app.LoadData(FileName().c_str(), &other));
    EXPECT_TRUE(sprite->GetVertices().empty());
    // The document asks for 0 texture sets, so the 1 shows that its "Mesh" attributes did not
    // reach this sprite either.
    EXPECT_EQ(sprite->GetTextureCount(), 1);

    EXPECT_FALSE(sprite->InitFromFile("no_such_mesh.xml"));
}

TEST_F(MeshDocumentTest, ModelMaterialTakesTheFirstSpriteRecord)
{
    ModelData record{};
    record.sprites = new SpriteData[1];
    record.sprites[0].Init();
    // The rectangle starts at x 64 and is 64 x 32 in an atlas of 256 x 128, which gives the slot
    // edges checked below: left 64 / 256 = 0.25, right 128 / 256 = 0.5, bottom 32 / 128 = 0.25.
    record.sprites[0].tx = 64;
    record.sprites[0].ty = 0;
    record.sprites[0].w = 64;
    record.sprites[0].h = 32;
    record.sprites[0].sort = 7;
    record.sprites[0].texture = CopyText("atlas.tga");
    record.spriteCount = 1;
    ASSERT_GE(ModelRegistry::Instance()->AddModelData("rock", record), 0);

    sprite->SetMaterialTexture(0, "stone.tga");
    // The handle is saved now because the slot is about to be given another texture, and the count
    // of the old one is checked afterwards.
    const TextureHandle stone = sprite->GetTextureSlot(0).texture;
    sprite->SetMaterialFromModel(0, "rock");
    const MeshTextureSlot& slot = sprite->GetTextureSlot(0);
    EXPECT_EQ(gfx.Find(stone)->refs, 0); // the old texture was released
    EXPECT_EQ(gfx.Find(slot.texture)->name, "atlas.tga");
    EXPECT_FLOAT_EQ(slot.left, 0.25f);
    EXPECT_FLOAT_EQ(slot.top, 0.0f);
    EXPECT_FLOAT_EQ(slot.right, 0.5f);
    EXPECT_FLOAT_EQ(slot.bottom, 0.25f);
    EXPECT_EQ(sprite->GetSort(), 7);

    // An unknown model leaves the slot without a texture.
    const TextureHandle atlas = slot.texture;
    // The slot is emptied even though the name is unknown, so the atlas loses its only reference.
    sprite->SetMaterialFromModel(0, "nothing");
    EXPECT_EQ(sprite->GetTextureSlot(0).texture, -1);
    EXPECT_EQ(gfx.Find(atlas)->refs, 0);
}

// Building and drawing through the renderer over the recording device.
class MeshBuildTest : public GfxTest {
protected:
    // The base fixture comes first, because the sprites need its renderer and device.
    void SetUp() override
    {
        GfxTest::SetUp();
        root = std::make_unique<TransformNode>();
        model = Model::Create(root.get());
        sprite = AddMeshSprite(model);
    }
    void TearDown() override
    {
        root.reset(); // the sprites go before the renderer
        GfxTest::TearDown();
    }

    // A triangle of vertices 0, 1, 2 per material number given.
    void AddTriangles(std::initializer_list<int> materials)
    {
        // Vertex i lies at (i, 2i, 1) and all three share one normal and one pair of each
        // coordinate set. An empty list adds the vertices without a face, which lets a test add a
        // face of its own.
        for (int i = 0; i < 3; ++i) {
            MeshVertex v;
            v.x = float(i), v.y = float(i * 2), v.z = 1.0f;
            v.nx = 0.0f, v.ny = 1.0f, v.nz = 0.0f;
            v.tx = 0.5f, v.ty = 1.0f;
            v.tx1 = 0.125f, v.ty1 = 0.25f;
            sprite->AddVertex(v);
        }
        for (int m : materials)
            sprite->AddFace({0, 1, 2, m});
    }
    // Looks up the device's buffers for the current sprite, so it needs a successful BuildMesh on
    // that sprite first.
    const MeshBuffers& Buffers() { return device->meshes.at(DeviceMeshId(sprite->GetMesh())); }

    std::unique_ptr<TransformNode> root;
    Model* model = nullptr;
    Sprite3D* sprite = nullptr;
};

TEST_F(MeshBuildTest, BakesTheTransformIntoPositionsButNotNormals)
{
    sprite->BeginMesh(1, false);
    AddTriangles({0});
    math::matrix4 m(true);
    m.m[0] = 2.0f;                                       // x scaled by 2
    m.m[12] = 100.0f, m.m[13] = 50.0f, m.m[14] = 10.0f;  // translated
    // Elements 4 to 6 say where the y axis goes. A y of 2 therefore adds 2 x 3 = 6 to z and
    // nothing to y, which is left with the translation of 50.
    m.m[4] = 0.0f, m.m[5] = 0.0f, m.m[6] = 3.0f;         // y goes to 3 z
    sprite->SetMeshTransform(m);
    ASSERT_TRUE(sprite->BuildMesh());
    const std::vector<float>& w = Buffers().vertices;
    // 32 bytes are eight floats: three for the position, three for the normal and two for one
    // coordinate pair. Vertex 1 thus starts at float 8.
    ASSERT_EQ(Buffers().Stride(), 32);
    // Vertex 1: (1, 2, 1) -> (102, 50, 10 + 6 + 1); normal (0, 1, 0) -> (0, 0, 3).
    const float* v1 = &w[8];
    EXPECT_FLOAT_EQ(v1[0], 102.0f);
    EXPECT_FLOAT_EQ(v1[1], 50.0f);
    EXPECT_FLOAT_EQ(v1[2], 17.0f);
    // The normal does pass through the axes of the matrix, but the translation is left out and the
    // length of 3 is not brought back to 1.
    EXPECT_FLOAT_EQ(v1[3], 0.0f);
    EXPECT_FLOAT_EQ(v1[4], 0.0f);
    EXPECT_FLOAT_EQ(v1[5], 3.0f);
    // The transform is now part of the vertices, so keeping it on the sprite as well would apply
    // it twice.
    EXPECT_EQ(sprite->GetMeshTransform().m[12], 0.0f); // transform back to identity
}

TEST_F(MeshBuildTest, TextureSetsFollowTheCount)
{
    struct Case {
        int count;
        int stride;
        // Position and normal take 24 bytes and each pair adds 8. One set stores tx and ty; with
        // two sets, tx1 and ty1 come first. Counts of 0 and 3 store no coordinates at all.
        float first[2]; // the pair after position and normal
    } cases[] = {{1, 32, {0.5f, 1.0f}}, {2, 40, {0.125f, 0.25f}}, {0, 24, {}}, {3, 24, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The fixture's member is replaced, not a local, because AddTriangles and Buffers work on
        // that member.
        sprite = AddMeshSprite(model);
        sprite->BeginMesh(c.count, false);
        AddTriangles({0});
        ASSERT_TRUE(sprite->BuildMesh());
        ASSERT_EQ(Buffers().Stride(), c.stride);
        if (c.stride > 24) {
            EXPECT_FLOAT_EQ(Buffers().vertices[6], c.first[0]);
            EXPECT_FLOAT_EQ(Buffers().vertices[7], c.first[1]);
        }
    }
}

TEST_F(MeshBuildTest, MaterialsMapCoordinatesAndGrowTheSlots)
{
    sprite->BeginMesh(1, false);
    AddTriangles({2});
    // The face uses material 2, so slots 0 to 2 must exist and the count below is 3. The slot's
    // edges describe a part of the texture, and the build maps the coordinates from 0..1 into that
    // part.
    MeshTextureSlot& slot = sprite->GetTextureSlot(2);
    slot.texture = gfx->CreateTexture(32, 32);
    slot.left = 0.25f, slot.top = 0.0f, slot.right = 0.5f, slot.bottom = 0.25f;
    ASSERT_TRUE(sprite->BuildMesh());
    EXPECT_EQ(sprite->GetTextureSlotCount(), 3);
    EXPECT_FLOAT_EQ(Buffers().vertices[6], 0.375f); // 0.25 + 0.25 x 0.5
    EXPECT_FLOAT_EQ(Buffers().vertices[7], 0.25f);
    // Each triangle carries its material number as its attribute, which later selects the subset
    // to draw.
    EXPECT_EQ(Buffers().attributes[0], 2u);
    // The sprite's own vertices keep their document coordinates.
    EXPECT_FLOAT_EQ(sprite->GetVertices()[0].tx, 0.5f);
}

TEST_F(MeshBuildTest, DamagedFacesMakeNoMesh)
{
    struct Case {
        MeshFace face;
    } cases[] = {{{0, 1, 3, 0}}, {{-1, 1, 2, 0}}, {{0, 1, 2, -1}}, {{0, 1, 2, Sprite3D::kMaxMaterials}}};
    for (const Case& c : cases) {
        sprite = AddMeshSprite(model);
        sprite->BeginMesh(1, false);
        AddTriangles({});
        sprite->AddFace(c.face);
        EXPECT_FALSE(sprite->BuildMesh());
        EXPECT_EQ(sprite->GetMesh(), -1);
        // A refused material number must not grow the slot list on its way to the failure.
        EXPECT_LE(sprite->GetTextureSlotCount(), 1);
    }
    EXPECT_TRUE(device->meshes.empty());
    sprite = AddMeshSprite(model);
    EXPECT_FALSE(sprite->BuildMesh()); // nothing loaded
}

TEST_F(MeshBuildTest, DrawsInTheDepthStateWithTheOwnersColour)
{
    // Colour is switched on here, which adds one float-sized value to each vertex. The stride
    // becomes nine floats: position, normal, colour, then one coordinate pair.
    sprite->BeginMesh(1, true);
    AddTriangles({0, 1});
    sprite->GetTextureSlot(0).texture = gfx->CreateTexture(32, 32);
    ASSERT_TRUE(sprite->BuildMesh());
    model->SetColor(0x80402010, 0);
    model->SetPosition({30, 40});
    root->Update(nullptr); // the walk sets the transform and submits the sprite
    const float* t = sprite->GetMeshTransform().m;
    EXPECT_EQ(t[12], 30.0f);
    EXPECT_EQ(t[13], 40.0f);
    EXPECT_EQ(t[14], 0.5f);
    EXPECT_EQ(t[10], 1.0f);

    // Calls made while building and updating are dropped, so the log holds only what the flush
    // does.
    device->log.clear();
    gfx->FlushQueue();
    const std::string mesh = std::to_string(sprite->GetMesh());
    const auto& log = device->log;
    // Gives the position of a call in the log, or the log's size when it is missing. The second
    // draw is required to be inside the log and the first to lie before it, so both must have
    // happened.
    auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
    const auto first = at("mesh " + mesh + " 0"), second = at("mesh " + mesh + " 1");
    ASSERT_LT(second, std::ptrdiff_t(log.size()));
    EXPECT_LT(at("depth 1 1"), first);
    EXPECT_LT(at("cull 2"), first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, at("depth 0 0"));
    for (int i = 0; i < 3; ++i) {
        std::uint32_t c = 0;
        // The colour is stored as raw bits in a float array. Copying the bytes of float 6 reads it
        // back without a numeric conversion.
        std::memcpy(&c, &Buffers().vertices[std::size_t(i) * 9 + 6], 4);
        EXPECT_EQ(c, 0x80402010u);
    }
    // Each slot binds its texture before its subset: the first a texture, the second none.
    EXPECT_NE(log[std::size_t(first) - 1], "texture 0 0");
    EXPECT_EQ(log[std::size_t(second) - 1], "texture 0 0");
}

TEST_F(MeshBuildTest, DestructionReleasesMeshAndTextures)
{
    sprite->BeginMesh(1, false);
    AddTriangles({0});
    const TextureHandle texture = gfx->CreateTexture(32, 32);
    // The test takes a second reference. One belongs to the slot and goes with the sprite; the
    // other keeps the handle valid until the final release, which must bring the count to exactly
    // 0.
    gfx->AddRefTexture(texture);
    sprite->GetTextureSlot(0).texture = texture;
    ASSERT_TRUE(sprite->BuildMesh());
    ASSERT_EQ(device->meshes.size(), 1u);
    ASSERT_TRUE(model->RemoveSprite(sprite));
    EXPECT_TRUE(device->meshes.empty());
    EXPECT_EQ(gfx->ReleaseTexture(texture), 0);
}

// The picture: two overlapping squares of one mesh, the nearer drawn first,
// through the OpenGL device into a render target.
TEST(MeshPixelTest, NearerFacesHideFartherOnesDrawnLater)
{
    Gfx::SetServices(TestServices::Make());
    {
        // Everything that uses the test services lives in this block, so the scene, the renderer
        // and the device are gone before the default services return.
        auto owned = MakeGlRenderDevice();
        // The raw pointer is taken before ownership moves into the renderer, and it stays usable
        // as long as the renderer lives.
        auto* device = static_cast<GlRenderDevice*>(owned.get());
        Gfx_DX8 gfx(std::move(owned));
        gfx.SetWindowParams(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        if (!gfx.Init(800, 600, true, 32, false, true))
            GTEST_SKIP() << "no OpenGL device";
        const DeviceTextureId target = device->CreateRenderTarget(800, 600);
        ASSERT_NE(target, 0u);

        TransformNode root;
        Model* model = Model::Create(&root);
        auto* sprite = static_cast<Sprite3D*>(model->AddSprite(&Sprite3D::Create));
        sprite->BeginMesh(1, false);
        // A square from (x0, -50) to (x1, 50) at depth z, clockwise on the screen.
        auto square = [&](float x0, float x1, float z, int material) {
            // Indices are relative to the vertices already present: the first square uses 0 to 3
            // and the second 4 to 7.
            const int base = int(sprite->GetVertices().size());
            const float corners[4][2] = {{x0, -50}, {x1, -50}, {x0, 50}, {x1, 50}};
            for (const auto& c : corners) {
                MeshVertex v;
                v.x = c[0], v.y = c[1], v.z = z, v.nz = -1.0f;
                v.tx = 0.5f, v.ty = 0.5f;
                sprite->AddVertex(v);
            }
            sprite->AddFace({base, base + 1, base + 3, material});
            sprite->AddFace({base, base + 3, base + 2, material});
        };
        // The larger z is the nearer one. Material 0 is drawn first, so without a depth test the
        // green square would paint over the red one where they overlap.
        square(-100, 50, 10, 0); // near, red
        square(-50, 100, -10, 1); // far, green
        const std::uint32_t colors[2] = {0xFFFF0000, 0xFF00FF00};
        for (int j = 0; j < 2; ++j) {
            TextureHandle t = gfx.CreateTexture(32, 32);
            int pitch = 0;
            std::uint32_t* px = gfx.LockTexture(t, pitch);
            ASSERT_NE(px, nullptr);
            // The pitch is in bytes, so pitch / 4 is the length of a row in pixels, and 32 such
            // rows are filled.
            std::fill(px, px + 32 * pitch / 4, colors[j]);
            gfx.UnlockTexture(t);
            sprite->GetTextureSlot(j).texture = t;
        }
        ASSERT_TRUE(sprite->BuildMesh());
        // Around this centre red covers x from 300 to 450 and green from 350 to 500, both for y
        // from 250 to 350. The samples below are picked from these ranges.
        model->SetPosition({400, 300});
        root.Update(nullptr);

        ASSERT_TRUE(device->SetRenderTarget(target));
        // Depth is cleared along with colour, since old depth values could reject the new faces.
        ASSERT_TRUE(device->Clear(0xFF000000, true, true));
        gfx.FlushQueue();
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixels(target, pixels, w, h));
        ASSERT_EQ(w, 800);
        // The mask drops the alpha byte, so only red, green and blue are compared.
        auto at = [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] & 0xFFFFFF; };
        EXPECT_EQ(at(320, 300), 0xFF0000u); // red only
        EXPECT_EQ(at(400, 300), 0xFF0000u); // both: the nearer red stays
        EXPECT_EQ(at(480, 300), 0x00FF00u); // green only
        EXPECT_EQ(at(400, 200), 0x000000u); // outside
    }
    Gfx::SetServices(DefaultGfxServices());
}
