// Text sprites: no font no text, glyph quads placed and coloured in the
// owner's box, scale about the box centre, snapping, visible counts, the
// edit caret and effect replacement.

#include "FakeSceneGfx.h"

#include "engine/resources/DocumentLoading.h"
#include "engine/scene/Model.h"
#include "engine/scene/SpriteText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every printable code is 8 x 10 with one pixel on each side.
bool MakeFont(const char*, IData* context)
{
    auto* font = dynamic_cast<gfxFont*>(context);
    font->SetTexture(5);
    for (int code = 32; code < 127; ++code) {
        GlyphInfo g;
        g.w = 8, g.h = 10, g.a = 1, g.c = 1;
        font->AddGlyph(static_cast<std::uint16_t>(code), g);
    }
    return true;
}

class TextSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontRegistry::Get().Clear();
        SetDocumentReader(&MakeFont);
        model = Model::Create(&root);
        model->GetBox().Set(0.0f, 0.0f, 100.0f, 40.0f);
        text.reset(SpriteText::Create(model));
    }
    void TearDown() override
    {
        text.reset();
        FontRegistry::Get().Clear();
        SetDocumentReader(nullptr);
    }
    void Draw()
    {
        gfx.quads.clear();
        text->Render();
    }

    FakeSceneGfx gfx;
    TransformNode root;
    Model* model = nullptr;
    std::unique_ptr<SpriteText> text;
};

TEST_F(TextSpriteTest, NothingWithoutAFont)
{
    text->SetTextW(L"ab");
    EXPECT_EQ(text->glyphCount, 0);
    Draw();
    EXPECT_TRUE(gfx.quads.empty());
}

TEST_F(TextSpriteTest, GlyphQuadsInTheOwnersBox)
{
    FontRegistry::Get().RegisterFont("f", "f.xml");
    text->SetTextW(L"a%cFFFF0000%b");
    ASSERT_EQ(text->glyphCount, 2);
    model->SetPosition({200.0f, 100.0f});
    Draw();
    ASSERT_EQ(gfx.quads.size(), 2u);
    EXPECT_EQ(gfx.quads[0].texture, 5);
    EXPECT_FLOAT_EQ(gfx.quads[0].v[0].x, 200.5f); // 200 + 1 - 0.5
    EXPECT_FLOAT_EQ(gfx.quads[0].v[3].y, 109.5f);
    // Each glyph's own colour, tinted by the owner.
    EXPECT_EQ(gfx.quads[0].v[0].color, model->ModulateColor(0xFFFFFFFF, 0));
    EXPECT_EQ(gfx.quads[1].v[0].color, model->ModulateColor(0xFFFF0000, 0));
    EXPECT_FLOAT_EQ(text->GetSubmitX(), 200.5f);

    // Scale 2 about the box centre (50, 20): x 1 maps to -48.
    text->SetScale(2.0f);
    Draw();
    EXPECT_FLOAT_EQ(gfx.quads[0].v[0].x, 200.0f - 48.0f - 0.5f);

    // Visible counts clamp at both ends.
    EXPECT_FALSE(text->SetVisibleCount(3));
    EXPECT_EQ(text->visibleCount, 2);
    EXPECT_TRUE(text->SetVisibleCount(-1));
    EXPECT_EQ(text->visibleCount, 0);
    Draw();
    EXPECT_TRUE(gfx.quads.empty());
}

TEST_F(TextSpriteTest, SnapTruncatesCorners)
{
    FontRegistry::Get().RegisterFont("f", "f.xml");
    text->SetTextW(L"a");
    text->SetPosition({9.7f, 0.0f}); // the glyph's left edge at 10.7
    Draw();
    EXPECT_NEAR(gfx.quads[0].v[0].x, 10.2f, 1e-4f);
    text->SetSnap(true);
    Draw();
    EXPECT_FLOAT_EQ(gfx.quads[0].v[0].x, 9.5f);
}

TEST_F(TextSpriteTest, CaretBlinksAndFollowsItsIndex)
{
    FontRegistry::Get().RegisterFont("f", "f.xml");
    text->SetTextW(L"abc|");
    auto* caret = new TextEdit(text.get());
    caret->SetCaretPos(1);
    // Off: the caret glyph is hidden.
    caret->ApplyBlink(false);
    EXPECT_EQ(text->visibleCount, 3);
    // On: centred on the left edge of "b" (x 11).
    caret->ApplyBlink(true);
    EXPECT_EQ(text->visibleCount, 4);
    const math::rect& r = text->glyphs[3].rect;
    EXPECT_FLOAT_EQ((r.min.x + r.max.x) / 2.0f, 11.0f);
    // At its own index: centred on the right edge of "c" (x 29).
    caret->SetCaretPos(3);
    EXPECT_FLOAT_EQ(text->glyphs[3].rect.min.x, 25.0f);
    EXPECT_FLOAT_EQ(text->glyphs[3].rect.max.x, 33.0f);

    // A second effect replaces (deletes) the first.
    auto* other = new TextEdit(text.get());
    EXPECT_EQ(text->GetEffect(), other);
    delete other;
    EXPECT_EQ(text->GetEffect(), nullptr);
}

} // namespace
