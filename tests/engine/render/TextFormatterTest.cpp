// Text layout over the five formatter kinds, with a font made here: every
// printable code is 8 x 10 with one pixel before and after (advance 10),
// "W" advances 20, a space 8, and lines are 10 + 2 apart.

#include "engine/render/TextFormatter.h"
#include "engine/resources/DocumentLoading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks text layout by comparing the glyph records a formatter leaves in its target with
// positions worked out by hand. A test points the target at a font and sets alignment flags and a
// box, makes a formatter of one kind for that target, then hands it a text; the formatter reads
// its settings back through the target's getters. The records and their counts are the target's
// shared state, and the next text replaces them, so each result is read before another text is
// set.
void FillFont(gfxFont& font, int width, int height, int texture)
{
    font.SetTexture(texture);
    font.SetDy(2);
    for (int code = 33; code < 127; ++code) {
        GlyphInfo g;
        g.w = width, g.h = height, g.a = 1, g.c = 1;
        g.left = static_cast<float>(code) / 256.0f;
        g.right = g.left + 0.01f;
        font.AddGlyph(static_cast<std::uint16_t>(code), g);
    }
    // Added after the loop because 'W' is also among the codes 33 to 126, and the later glyph has
    // to win: 18 + 1 + 1 gives the advance of 20. Its width and that of the space ignore the width
    // parameter.
    GlyphInfo wide;
    wide.w = 18, wide.h = height, wide.a = 1, wide.c = 1;
    font.AddGlyph('W', wide);
    GlyphInfo space;
    space.w = 6, space.h = height, space.a = 1, space.c = 1;
    font.AddGlyph(' ', space);
}

// Stands in for a text sprite. The getters return plain fields that a test may change between two
// texts, while the glyph records and counts come from the base class.
class TestTarget : public TextTarget {
public:
    gfxFont* GetTextFont() override { return font; }
    // Grey rather than white, so that a restored default colour can be told from the white that an
    // empty colour tag gives.
    std::uint32_t GetTextColor() override { return 0xFF808080; }
    int GetTextFlags() override { return flags; }
    math::vector2 GetTextPosition() override { return position; }
    bool GetTextBox(math::rect& out) override
    {
        out = box;
        return true;
    }

    gfxFont* font = nullptr;
    int flags = 5;
    math::vector2 position;
    math::rect box;
};

struct LayoutCase {
    const char* name;
    int type;
    // The low two bits place a line horizontally (1 left, 2 right, 3 centre), the next two the
    // whole text vertically (4 top, 8 bottom, 12 centre). So 5 is left and top.
    int flags;
    float boxWidth;
    const wchar_t* text;
    // Left-top corner of every glyph.
    std::vector<std::pair<float, float>> corners;
};

class TextFormatterTest : public ::testing::Test {
protected:
    // The target keeps a plain pointer to the font, which is a member of the same fixture and so
    // lives as long. Each test gets a fresh fixture, so changes to either do not carry over.
    void SetUp() override
    {
        FillFont(font, 8, 10, 3);
        target.font = &font;
        target.box.Set(0.0f, 0.0f, 100.0f, 50.0f);
    }
    std::unique_ptr<TextFormatter> Make(int type)
    {
        return std::unique_ptr<TextFormatter>(CreateTextFormatter(target, type));
    }

    gfxFont font;
    TestTarget target;
};

TEST_F(TextFormatterTest, LayoutTable)
{
    // Expected corners include the glyph's leading pixel. Centred "aaaaa" is 50 wide in 100, so it
    // starts at 25 and its first corner is 26; right-aligned "ab" starts at 80, giving 81. One
    // line at the bottom of the 50 high box starts at 50 - 12 = 38; two lines centred start at (50
    // - 24) / 2 = 13. A space has its own record in the tagged kind, but none in the wrapping
    // kind.
    const LayoutCase cases[] = {
        {"simple joins lines", 1, 5, 100, L"a\nb", {{1, 0}, {11, 0}}},
        {"multi breaks lines", 2, 5, 100, L"a\nb", {{1, 0}, {1, 12}}},
        {"multi keeps empty lines", 2, 5, 100, L"a\n\nb", {{1, 0}, {1, 24}}},
        {"tagged empty line has no height", 3, 5, 100, L"a\n\nb", {{1, 0}, {1, 12}}},
        {"literal percent", 3, 5, 100, L"10%%", {{1, 0}, {11, 0}, {21, 0}}},
        {"scale doubles size and advance", 3, 5, 100, L"%s2%ab", {{2, 0}, {22, 0}}},
        {"offset shifts without advance", 3, 5, 100, L"%px5%a%ux%b", {{6, 0}, {11, 0}}},
        {"offset y", 3, 5, 100, L"%py-3%a", {{1, -3}}},
        {"unclosed percent is plain text", 3, 5, 100, L"5% a", {{1, 0}, {11, 0}, {21, 0}, {29, 0}}},
        {"centred", 3, 3 | 4, 100, L"aaaaa", {{26, 0}, {36, 0}, {46, 0}, {56, 0}, {66, 0}}},
        {"right", 1, 2 | 4, 100, L"ab", {{81, 0}, {91, 0}}},
        {"bottom", 2, 1 | 8, 100, L"a", {{1, 38}}},
        {"vertical centre", 2, 1 | 12, 100, L"a\nb", {{1, 13}, {1, 25}}},
        {"missing glyph is a box", 1, 5, 100, L"\x263A" L"a", {{2, 0}, {11, 0}}},
        // Words 60 and 30 wide, a space of 8: the second still fits without
        // its space (68 + 30 < 100).
        {"wrap keeps a word without its space", 4, 5, 100, L"WWW iii", {{1, 0}, {21, 0}, {41, 0}, {69, 0}, {79, 0}, {89, 0}}},
        {"wrap moves the next word down", 4, 5, 100, L"WWW iiii", {{1, 0}, {21, 0}, {41, 0}, {1, 12}, {11, 12}, {21, 12}, {31, 12}}},
        {"wide word stands alone", 4, 5, 100, L"aa WWWWWW b", {{1, 0}, {11, 0}, {1, 12}, {21, 12}, {41, 12}, {61, 12}, {81, 12}, {101, 12}, {1, 24}}},
        {"wrap newline", 4, 5, 100, L"a\nb", {{1, 0}, {1, 12}}},
        {"wrap centred", 4, 3 | 4, 100, L"ab", {{41, 0}, {51, 0}}},
        {"wrap bottom", 4, 1 | 8, 100, L"ab", {{1, 38}, {11, 38}}},
        {"zone ignores wide text", 5, 5, 100, L"ab", {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        target.flags = c.flags;
        target.box.Set(0.0f, 0.0f, c.boxWidth, 50.0f);
        // The zone case expects no glyphs from wide text, and a count left by the case before it
        // would hide that.
        target.glyphCount = 0; // as the sprite does before each text
        auto formatter = Make(c.type);
        ASSERT_NE(formatter, nullptr);
        EXPECT_EQ(formatter->GetType(), c.type);
        formatter->SetTextW(c.text);
        // Must be an assertion that stops the test, since the loop below indexes the records by
        // the expected count.
        ASSERT_EQ(target.glyphCount, static_cast<int>(c.corners.size()));
        EXPECT_EQ(target.visibleCount, target.glyphCount);
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_FLOAT_EQ(target.glyphs[i].rect.min.x, c.corners[i].first) << "glyph " << i;
            EXPECT_FLOAT_EQ(target.glyphs[i].rect.min.y, c.corners[i].second) << "glyph " << i;
        }
    }
}

TEST_F(TextFormatterTest, GlyphRecordsAndMissingGlyphs)
{
    auto formatter = Make(1);
    formatter->SetTextW(L"a\x263A");
    ASSERT_EQ(target.glyphCount, 2);
    const TextGlyph& a = target.glyphs[0];
    EXPECT_EQ(a.texture, 3);
    EXPECT_FLOAT_EQ(a.u0, 'a' / 256.0f);
    EXPECT_FLOAT_EQ(a.rect.max.x - a.rect.min.x, 8.0f);
    EXPECT_FLOAT_EQ(a.z, 0.5f);
    EXPECT_EQ(a.colour, 0xFF808080u);
    const TextGlyph& box = target.glyphs[1];
    // Texture -1 marks a box drawn in place of a glyph. It is 6 wide with 2 pixels on either side,
    // so it advances 10.
    EXPECT_EQ(box.texture, -1);
    EXPECT_FLOAT_EQ(box.rect.max.x - box.rect.min.x, 6.0f);
    EXPECT_FLOAT_EQ(box.rect.max.y - box.rect.min.y, 10.0f);

    // No font at all: every glyph is a box.
    target.font = nullptr;
    // The same formatter is used again, so it has to ask the target for the font with each text.
    // The second box starts at 10 + 2 = 12.
    formatter->SetTextW(L"ab");
    ASSERT_EQ(target.glyphCount, 2);
    EXPECT_EQ(target.glyphs[1].texture, -1);
    EXPECT_FLOAT_EQ(target.glyphs[1].rect.min.x, 12.0f);

    formatter->SetTextW(nullptr);
    EXPECT_EQ(target.glyphCount, 0);
}

TEST_F(TextFormatterTest, NarrowTextIsOnePlainLineInEveryKind)
{
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        auto formatter = Make(type);
        // Narrow text knows no tags or line breaks, and the byte 0x80 and the newline take no
        // record. That leaves a, %, c and b at 1, 11, 21 and 31.
        formatter->SetText("a\x80%c\nb");
        ASSERT_EQ(target.glyphCount, 4);
        EXPECT_FLOAT_EQ(target.glyphs[3].rect.min.x, 31.0f);
        EXPECT_FLOAT_EQ(target.glyphs[3].rect.min.y, 0.0f);
    }
    EXPECT_EQ(CreateTextFormatter(target, 0), nullptr);
    EXPECT_EQ(CreateTextFormatter(target, 6), nullptr);
}

TEST_F(TextFormatterTest, TagsSetColourFontAndScalePerCharacter)
{
    auto formatter = Make(3);
    formatter->SetTextW(L"a%cFFFF0000%bc%uc%d%c80%e%c%f");
    ASSERT_EQ(target.glyphCount, 6);
    // "%uc%" returns to the target's colour. A short number is taken as it is, so "80" becomes
    // 0x00000080 with zero alpha, and a colour tag without digits means white.
    const std::uint32_t expected[] = {0xFF808080, 0xFFFF0000, 0xFFFF0000, 0xFF808080, 0x00000080, 0xFFFFFFFF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(target.glyphs[static_cast<std::size_t>(i)].colour, expected[i]) << i;

    // A control character takes no record: the reset after the tab reaches
    // the character after it.
    formatter->SetTextW(L"%cFFFF0000%a\t%uc%b");
    ASSERT_EQ(target.glyphCount, 2);
    EXPECT_EQ(target.glyphs[0].colour, 0xFFFF0000u);
    EXPECT_EQ(target.glyphs[1].colour, 0xFF808080u);

    // "%ua%" restores everything; an unknown tag does nothing; an overlong
    // tag is cut, not overrun.
    formatter->SetTextW((L"%s3%%cFF00FF00%%q%a%ua%b%c" + std::wstring(2000, L'F') + L"%c").c_str());
    // The doubled percent signs here are one tag's end and the next one's start, not a literal
    // percent. Only a, b and c leave records, and a is 3 x 8 = 24 wide.
    ASSERT_EQ(target.glyphCount, 3);
    EXPECT_FLOAT_EQ(target.glyphs[0].rect.max.x - target.glyphs[0].rect.min.x, 24.0f);
    EXPECT_EQ(target.glyphs[1].colour, 0xFF808080u);
    EXPECT_FLOAT_EQ(target.glyphs[1].rect.max.x - target.glyphs[1].rect.min.x, 8.0f);
    EXPECT_EQ(target.glyphs[2].colour, 0xFFFFFFFFu);
}

TEST_F(TextFormatterTest, FontTagUsesRegisteredFontOrFallsBack)
{
    FontRegistry::Get().Clear();
    // No font file is needed: the reader ignores the path and fills the font passed to it as the
    // context. Its size and texture differ from the fixture font's, so the records show which font
    // was used.
    SetDocumentReader([](const char*, IData* context) {
        FillFont(*dynamic_cast<gfxFont*>(context), 16, 20, 9);
        return true;
    });
    FontRegistry::Get().RegisterFont("big", "big.xml");
    auto formatter = Make(3);
    formatter->SetTextW(L"%fbig%a%fnone%b\n%uf%c");
    ASSERT_EQ(target.glyphCount, 3);
    EXPECT_EQ(target.glyphs[0].texture, 9);
    // The unregistered name falls back to the target's own font, which has texture 3.
    EXPECT_EQ(target.glyphs[1].texture, 3);
    // The first line is as tall as the big font (20 + 2).
    EXPECT_FLOAT_EQ(target.glyphs[2].rect.min.y, 22.0f);
    // The registry and the reader are global, so both are put back for the tests that follow.
    FontRegistry::Get().Clear();
    SetDocumentReader(nullptr);
}

} // namespace
