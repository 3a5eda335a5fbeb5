// A model's text: the text sprite made on first use, localised keys with
// their references, the caption through the renderer's node link, and text
// baked into the model's picture.

#include "FakeSceneGfx.h"

#include "engine/resources/DocumentLoading.h"
#include "engine/resources/Localisation.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/ModelLoad.h"
#include "engine/scene/SceneNodeLink.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PanelManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

TextureHandle g_fontTexture = -1;

// Every printable code is 8 x 10 with one pixel on each side, drawn from a
// half of a 16 x 10 texture that starts further right for higher codes, so
// the texture coordinates tell the characters apart.
bool MakeFont(const char*, IData* context)
{
    auto* font = dynamic_cast<gfxFont*>(context);
    font->SetTexture(g_fontTexture);
    for (int code = 32; code < 127; ++code) {
        GlyphInfo g;
        g.left = float(code - 32) / 200.0f;
        g.right = g.left + 0.5f, g.bottom = 1.0f;
        g.w = 8, g.h = 10, g.a = 1, g.c = 1;
        font->AddGlyph(static_cast<std::uint16_t>(code), g);
    }
    return true;
}

void WriteFile(const char* name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

void WriteUtf16(const char* name, const std::wstring& text)
{
    std::ofstream out(name, std::ios::binary);
    out.write("\xFF\xFE", 2);
    for (wchar_t c : text) {
        out.put(char(c & 0xFF));
        out.put(char((c >> 8) & 0xFF));
    }
}

class ModelTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx.AddImage("font.tga", 16, 10, 0xFFFFFFFF);
        gfx.AddImage("card.tga", 64, 32, 0xFF000000);
        g_fontTexture = gfx.GetTexture("font.tga");
        FontRegistry::Get().Clear();
        SetDocumentReader(&MakeFont);
        FontRegistry::Get().RegisterFont("f", "f.xml");
        SetDocumentReader(nullptr);

        RegisterModelLoaders();
        ModelRegistry::Instance()->Clear();
        WriteFile("text_models.xml", R"(<Models>
          <Model id="card"><Sprite texture="card.tga" w="40" h="20" sort="10"/></Model></Models>)");
        std::unique_ptr<IDocumentLoad> doc(CreateXMLDocumentLoad(nullptr));
        ASSERT_TRUE(doc->Load("text_models.xml"));
    }
    void TearDown() override
    {
        ModelRegistry::Instance()->Clear();
        FontRegistry::Get().Clear();
        PanelManager::Destroy();
    }
    // The quads the model submits this frame.
    std::vector<Quad> Draw(Model* model)
    {
        gfx.quads.clear();
        model->Submit(nullptr);
        return gfx.quads;
    }

    FakeSceneGfx gfx;
    TransformNode root;
};

} // namespace

TEST_F(ModelTextTest, TextSpriteSitsAboveTheModelAndSurvivesRebuilds)
{
    Model* empty = Model::Create(&root);
    EXPECT_EQ(empty->GetTextSprite()->GetSort(), 3); // no sprites, no data
    EXPECT_EQ(empty->GetTextSprite(), empty->GetSprite(0));

    Model* card = Model::Create(&root);
    ASSERT_TRUE(card->SetModelByName("card"));
    SpriteText* text = card->GetTextSprite();
    EXPECT_EQ(text->GetSort(), 12);
    EXPECT_EQ(static_cast<Sprite*>(text)->GetFlags() & 0xF00, 0xF00);
    ASSERT_TRUE(card->SetModelByName("card"));
    ASSERT_EQ(card->GetSpriteCount(), 2);
    EXPECT_EQ(card->GetSprite(0), text); // kept in front of the new sprites

    card->SetText("ab");
    EXPECT_EQ(Draw(card).size(), 3u);
    card->ClearText();
    EXPECT_EQ(Draw(card).size(), 1u);
}

TEST_F(ModelTextTest, LocalisedKeysExpandTheirReferences)
{
    WriteUtf16("model_text_loc.txt", L"ID_A;Hi $NAME$ $$\nNAME;Bob\nID_GONE;[$MISSING$]\n");
    ASSERT_TRUE(Localisation::Instance()->LoadLocalisation("model_text_loc.txt"));
    struct Case {
        const char* text;
        const wchar_t* shown;
    } cases[] = {
        {"$ID_A", L"Hi Bob $"},
        {"$ID_GONE", L"[MISSING]"}, // a key the table lacks comes back as itself
        {"$ID_NONE", L"ID_NONE"},
        {"$NAME", L"$NAME"}, // only "$ID_" texts are looked up
    };
    Model* shown = Model::Create(&root);
    Model* expected = Model::Create(&root);
    for (const Case& c : cases) {
        shown->SetText(c.text);
        expected->SetTextWide(c.shown);
        const std::vector<Quad> got = Draw(shown), want = Draw(expected);
        ASSERT_EQ(got.size(), want.size()) << c.text;
        ASSERT_FALSE(got.empty());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].v[0].u, want[i].v[0].u) << c.text << " glyph " << i;
    }

    // The caption model shows its text through the renderer's node link.
    Model* caption = Model::Create(&root);
    SceneNodeLink link(caption);
    const float at[2] = {30.0f, 0.0f};
    link.SetText(L"$ID_A", "f", at);
    expected->SetTextWide(L"Hi Bob $");
    expected->GetTextSprite()->SetPosition({30.0f, 0.0f});
    const std::vector<Quad> got = Draw(caption), want = Draw(expected);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got.back().v[0].x, want.back().v[0].x);
    EXPECT_EQ(got.back().v[0].u, want.back().v[0].u);
}

// Texts from outside (names a server sends) show as they are, under the
// formatters that read tags too.
TEST_F(ModelTextTest, LiteralTextsShowAsSent)
{
    WriteUtf16("model_literal_loc.txt", L"ID_HS_PROBE;probe\n");
    ASSERT_TRUE(Localisation::Instance()->LoadLocalisation("model_literal_loc.txt"));
    struct Case {
        int formatter;
        const char* text;
    } cases[] = {
        {3, "$ID_HS_PROBE"}, {3, "50%cFF0000%x %%"}, {4, "%f%big %s2%"}, {1, "$ID_HS_PROBE 5%"},
    };
    for (const Case& c : cases) {
        Model* shown = Model::Create(&root);
        Model* expected = Model::Create(&root);
        shown->GetTextSprite()->Rebuild(c.formatter);
        expected->GetTextSprite()->Rebuild(1); // one line, no tags
        shown->SetTextLiteral(c.text);
        const std::string text = c.text;
        expected->SetTextWide(std::wstring(text.begin(), text.end()).c_str());
        const std::vector<Quad> got = Draw(shown), want = Draw(expected);
        ASSERT_EQ(got.size(), text.size()) << c.text;
        ASSERT_EQ(got.size(), want.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].v[0].u, want[i].v[0].u) << c.text << " glyph " << i;
    }
}

TEST_F(ModelTextTest, BakingPrintsTheTextsIntoThePicture)
{
    Model* card = Model::Create(&root);
    ASSERT_TRUE(card->SetModelByName("card"));
    card->SetText("a");
    const math::rect glyph = card->GetTextSprite()->glyphs[0].rect;
    Model* label = Model::Create(card);
    label->SetPosition({20.0f, 5.0f});
    label->SetText("b");
    const math::rect labelGlyph = label->GetTextSprite()->glyphs[0].rect;

    ASSERT_TRUE(card->BakeImageTexture(128));
    EXPECT_EQ(card->GetFirstChild(), nullptr);
    ASSERT_EQ(card->GetSpriteCount(), 1); // the text sprite is gone
    FakeSceneGfx::Texture* baked = gfx.Find(card->GetSprite(0)->GetTexture());
    ASSERT_NE(baked, nullptr);
    ASSERT_EQ(baked->w, 64);
    auto pixel = [&](float x, float y) { return baked->pixels[std::size_t(y) * 64 + std::size_t(x)]; };
    EXPECT_EQ(pixel(glyph.min.x + 1, glyph.min.y + 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(labelGlyph.min.x + 21, labelGlyph.min.y + 6), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(39, 19), 0xFF000000u);
}
