// Models built from a model document (XML, and the same document converted
// to the binary form) drawn through the real renderer on the recording
// device; the overlay's cursor and caption models.

#include "CapturingDevice.h"
#include "tests/support/GfxFixture.h"
#include "TestFiles.h"
#include "engine/app/DefaultGfxServices.h"
#include "engine/resources/BinaryDocument.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/ModelLoad.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/SceneNodeLink.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteText.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Two wall sprites, an additive lamp, one more wall sprite; a pointer; the
// whole wall image.
const char* kModels = R"(<Models>
  <Model id="hall">
    <Sprite texture="%s_wall.tga" w="64" h="32" sort="1"/>
    <Sprite texture="%s_wall.tga" tx="16" ty="16" w="16" h="16" dx="10" dy="20" sort="2" color="FF808080"/>
    <Sprite texture="%s_lamp.tga" w="8" h="8" sort="3" blend="ADDITIVE"/>
    <Sprite texture="%s_wall.tga" w="16" h="16" sort="4"/>
  </Model>
  <Model id="pointer"><Sprite texture="%s_lamp.tga" w="8" h="8" dx="-2" dy="-3"/></Model>
  <Model id="picture"><Sprite texture="%s_wall.tga" w="64" h="48"/></Model>
</Models>)";

// Writes the images and the document under the prefix and loads it, as XML
// or converted to the binary form.
void LoadModels(const std::string& prefix, bool binary)
{
    RegisterModelLoaders();
    ModelRegistry::Instance()->Clear();
    WriteTga((prefix + "_wall.tga").c_str(), 64, 48);
    WriteTga((prefix + "_lamp.tga").c_str(), 8, 8);
    std::string xml = kModels;
    for (std::size_t at; (at = xml.find("%s")) != std::string::npos;)
        xml.replace(at, 2, prefix);
    std::string path = prefix + "_models.xml";
    WriteBytes(path, Bytes(xml.begin(), xml.end()));
    std::unique_ptr<IDocumentLoad> doc;
    if (binary) {
        std::string tool = QH_BINARY_DIR "/tools/qhxmlb/qhxmlb";
        ASSERT_EQ(std::system((tool + " " + path + " " + prefix + "_models.xmlb").c_str()), 0);
        path = prefix + "_models.xmlb";
        doc.reset(CreateBinDocumentLoad(nullptr));
    } else {
        doc.reset(CreateXMLDocumentLoad(nullptr));
    }
    ASSERT_TRUE(doc->Load(path.c_str()));
}

class SceneRender : public GfxTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        InstallSceneNodes();
        GfxTest::SetUp();
        prefix = GetParam() ? "bin" : "xml";
        prefix += ::testing::UnitTest::GetInstance()->current_test_info()->name();
        prefix = prefix.substr(0, prefix.find('/'));
        LoadModels(prefix, GetParam());
    }

    void DrawPass()
    {
        device->log.clear();
        gfx->DrawScene();
        gfx->FlushQueue();
    }

    const Vertex* QuadAt(int slot) const { return &device->quads[std::size_t(slot) * 4]; }

    std::string prefix;
};

} // namespace

TEST_P(SceneRender, ModelDrawsItsQuadsInRunsOfTextureAndBlend)
{
    int id = ModelRegistry::Instance()->FindModelData("hall");
    ASSERT_NE(id, -1);
    ASSERT_EQ(ModelRegistry::Instance()->GetModelData(id)->spriteCount, 4);

    Model* model = Model::Create(nullptr);
    EXPECT_EQ(model->GetParent(), SceneNodeLink::NodeOf(gfx->GetRoot()));
    ASSERT_TRUE(model->SetModelByName("hall"));
    model->SetPosition(math::vector2(100, 50));
    DrawPass();

    // Wall, wall | lamp (additive) | wall: three draws of 2, 1 and 1 quads.
    EXPECT_EQ(device->Calls("draw"),
              (std::vector<std::string>{"draw 0 8 0 4", "draw 8 4 12 2", "draw 12 4 18 2"}));
    const DrawList& list = gfx->GetDrawList();
    TextureHandle wall = gfx->FindTexture((prefix + "_wall.tga").c_str());
    TextureHandle lamp = gfx->FindTexture((prefix + "_lamp.tga").c_str());
    ASSERT_NE(wall, -1);
    ASSERT_NE(lamp, -1);
    EXPECT_EQ(list.RecordAt(0).item, wall);
    EXPECT_EQ(list.RecordAt(1).item, wall);
    EXPECT_EQ(list.RecordAt(2).item, lamp);
    EXPECT_EQ(list.RecordAt(2).blend, 1u);
    EXPECT_EQ(list.RecordAt(3).item, wall);
    // One texture per file, a power of two at least 32 a side.
    float w = 0, h = 0;
    gfx->GetTextureSize(lamp, w, h);
    EXPECT_EQ(w, 32.0f);
    EXPECT_EQ(h, 32.0f);

    // The second wall sprite (vertices sit half a pixel up and left): its offset, source rectangle and colour.
    const Vertex* q = QuadAt(1);
    EXPECT_FLOAT_EQ(q[0].x, 109.5f);
    EXPECT_FLOAT_EQ(q[0].y, 69.5f);
    EXPECT_FLOAT_EQ(q[3].x, 125.5f);
    EXPECT_FLOAT_EQ(q[3].y, 85.5f);
    EXPECT_FLOAT_EQ(q[0].u, 0.25f);
    EXPECT_FLOAT_EQ(q[0].v, 0.25f);
    EXPECT_FLOAT_EQ(q[3].u, 0.5f);
    EXPECT_FLOAT_EQ(q[3].v, 0.5f);
    EXPECT_EQ(q[0].color, 0xFF7F7F7Fu); // FF808080 through the model's white (x * 255 / 256)

    // A hidden model submits nothing; a released one leaves the tree.
    model->SetVisible(false);
    DrawPass();
    EXPECT_TRUE(device->Calls("draw").empty());
    model->Release();
    DrawPass();
    EXPECT_TRUE(device->Calls("draw").empty());
    gfx->ReleaseTexture(wall);
    gfx->ReleaseTexture(lamp);
}

TEST_P(SceneRender, CursorAndCaptionAreModelsUnderTheOverlay)
{
    TransformNode* overlay = SceneNodeLink::NodeOf(gfx->GetOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetParent(), SceneNodeLink::NodeOf(gfx->GetRoot()));

    gfx->SetCursorSprite("pointer", nullptr);
    Model* cursor = FindModelByPath(overlay, "_cursor_");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetModelId(), ModelRegistry::Instance()->FindModelData("pointer"));
    EXPECT_FALSE(cursor->IsVisible(false)); // the system cursor is the pointer

    gfx->SetSystemCursor(false);
    gfx->GetOverlay()->SetPosition(30, 40);
    DrawPass();
    ASSERT_EQ(device->Calls("draw").size(), 1u);
    EXPECT_FLOAT_EQ(QuadAt(0)[0].x, 27.5f);
    EXPECT_FLOAT_EQ(QuadAt(0)[0].y, 36.5f);
    EXPECT_EQ(cursor->GetSprite(0)->GetSort(), 0x0FFFFFFF);

    gfx->SetCaption(L"door", nullptr, nullptr);
    Model* caption = FindModelByPath(overlay, "_caption_");
    ASSERT_NE(caption, nullptr);
    gfx->SetCaption(L"lamp", nullptr, nullptr);
    EXPECT_EQ(FindModelByPath(overlay, "_caption_"), caption);
    gfx->RemoveCaption();
    EXPECT_EQ(FindModelByPath(overlay, "_caption_"), nullptr);
    gfx->SetCaption(L"again", nullptr, nullptr);
    EXPECT_NE(FindModelByPath(overlay, "_caption_"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Document, SceneRender, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Binary" : "Xml"; });

TEST(SceneOnScreen, ImageSpriteShowsItsTexelsUpright)
{
    InstallSceneNodes();
    Gfx::SetServices(TestServices::Make());
    auto owned = std::make_unique<CapturingDevice>();
    CapturingDevice* device = owned.get();
    auto gfx = std::make_unique<Gfx_DX8>(std::move(owned));
    gfx->SetWindowParams(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    ASSERT_TRUE(gfx->Init(64, 48, true, 32, false, true));
    LoadModels("screen", false);

    Model* model = Model::Create(nullptr);
    ASSERT_TRUE(model->SetModelByName("picture"));
    gfx->RenderFrame();
    ASSERT_EQ(device->width, 64);
    ASSERT_EQ(device->height, 48);
    // Texel (x, y) of the image is 0xFF000000 | y << 8 | x: every pixel,
    // edges included, shows its own texel.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {1, 1}, {62, 46}, {40, 20}}) {
        EXPECT_EQ(device->At(x, y), 0xFF000000u | std::uint32_t(y) << 8 | std::uint32_t(x)) << x << "," << y;
    }

    gfx.reset();
    Gfx::SetServices(DefaultGfxServices());
}

namespace {

bool LoadFontXml(const char* file, IData* context)
{
    XMLDocumentLoad doc(nullptr);
    doc.SetContext(context);
    return doc.Load(file);
}

} // namespace

TEST(SceneOnScreen, TextSpriteDrawsItsGlyphsInTheirColour)
{
    InstallSceneNodes();
    Gfx::SetServices(TestServices::Make());
    SetDocumentReader(&LoadFontXml);
    auto owned = std::make_unique<CapturingDevice>();
    CapturingDevice* device = owned.get();
    auto gfx = std::make_unique<Gfx_DX8>(std::move(owned));
    gfx->SetWindowParams(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    ASSERT_TRUE(gfx->Init(64, 48, true, 32, false, true));

    // One glyph, "A": a white 6 x 8 block at the texture's corner, 2 pixels
    // before it and 1 after; the rest of the texture is clear.
    TextureHandle glyphs = gfx->CreateTexture(32, 32);
    int pitch = 0;
    std::uint32_t* texels = gfx->LockTexture(glyphs, pitch);
    ASSERT_NE(texels, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texels[y * (pitch / 4) + x] = x < 6 && y < 8 ? 0xFFFFFFFFu : 0u;
    gfx->UnlockTexture(glyphs);
    gfx->RegisterTexture(glyphs, "test_glyphs");
    const std::string file = std::string(QH_BINARY_DIR) + "/tests/text_font.xml";
    std::ofstream(file) << R"(<Font texture="test_glyphs"><Letter id="65" x="0" y="0" w="6" h="8" a="2" c="1"/></Font>)";
    ASSERT_EQ(gfx->RegisterFont("test", file.c_str()), 0);

    Model* model = Model::Create(nullptr);
    model->GetBox().Set(0.0f, 0.0f, 60.0f, 20.0f);
    model->SetPosition({10.0f, 8.0f});
    auto* text = static_cast<SpriteText*>(
        model->AddSprite([](TransformNode* owner) -> Sprite* { return SpriteText::Create(owner); }));
    text->SetTextW(L"A%cFF00FF00%A");
    gfx->RenderFrame();
    ASSERT_EQ(device->width, 64);

    // Glyph one on pixels 12..17, glyph two (pen 19) on 21..26, rows 8..15.
    auto expected = [](int x, int y) -> std::uint32_t {
        if (y < 8 || y > 15)
            return 0xFF000000u;
        if (x >= 12 && x <= 17)
            return 0xFFFFFFFFu;
        if (x >= 21 && x <= 26)
            return 0xFF00FF00u;
        return 0xFF000000u;
    };
    // The glyphs are blended over the clear colour.
    for (int y : {7, 8, 12, 15, 16})
        for (int x : {11, 12, 17, 18, 20, 21, 26, 27})
            EXPECT_PRED2(NearColor, device->At(x, y), expected(x, y)) << x << "," << y;

    gfx->ReleaseTexture(glyphs);
    gfx.reset();
    SetDocumentReader(nullptr);
    Gfx::SetServices(DefaultGfxServices());
}
