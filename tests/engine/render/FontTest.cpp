// Font documents: glyph rectangles and texture coordinates, numbering by
// "first" or by "id", dropped letters, duplicate names, the registry's
// lookups.

#include "tests/support/GfxFixture.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/render/Font.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Writes small font documents to disk, loads them through the XML reader and checks the glyphs and
// the registry that result. The fixture installs LoadXml as the document reader and registers a
// 256 x 128 texture as "font.png", which the documents refer to by name. A font is registered
// either directly with RegisterFont or through a list document that names its file. Expected
// texture coordinates are the letter's pixels divided by the texture's size.
std::string WriteFile(const std::string& name, const std::string& text)
{
    std::string path = std::string(QH_BINARY_DIR) + "/tests/" + name;
    std::ofstream(path) << text;
    return path;
}

bool LoadXml(const char* file, IData* context)
{
    XMLDocumentLoad doc(nullptr);
    doc.SetContext(context);
    return doc.Load(file);
}

// The renderer holds the font list; "font.png" is a 256 x 128 texture
// registered under that name.
class FontTest : public GfxTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it makes the renderer that the texture below
        // is created in.
        GfxTest::SetUp();
        SetDocumentReader(&LoadXml);
        texture = gfx->CreateTexture(256, 128);
        gfx->RegisterTexture(texture, "font.png");
    }
    void TearDown() override
    {
        SetDocumentReader(nullptr);
        GfxTest::TearDown();
    }

    TextureHandle texture = -1;
};

TEST_F(FontTest, NumbersLettersFromFirstAndDropsEmptyOnes)
{
    std::string file = WriteFile("font_first.xml", R"(<Font texture="font.png" first="20" last="7F" dy="3">
  <Letter id="99" x="0" y="0" w="8" h="10" a="1" c="2"/>
  <Letter x="8" y="0" w="0" h="10"/>
  <Letter x="16" y="64" w="32" h="16" a="0" c="1"/>
</Font>)");
    // Loading this list is enough to register the font: the test never calls RegisterFont for
    // "main".
    std::string list = WriteFile("fonts.xml", "<Fonts><Font name=\"main\" file=\"" + file + "\"/></Fonts>");
    ASSERT_TRUE(LoadXml(list.c_str(), nullptr));

    ASSERT_EQ(gfx->FindFont("main"), 0);
    const gfxFont* font = gfx->GetFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTexture(), texture);
    EXPECT_EQ(&FontRegistry::Get(), &gfx->GetFonts()); // the one list
    // Line height is the document's dy plus the tallest letter kept, here the 16 of the third one.
    EXPECT_EQ(font->GetLineHeight(), 3 + 16);

    const GlyphInfo* space = font->GetGlyph(0x20);
    ASSERT_NE(space, nullptr);
    EXPECT_FLOAT_EQ(space->right, 8.0f / 256.0f);
    EXPECT_FLOAT_EQ(space->bottom, 10.0f / 128.0f);
    // The advance adds a, the width and c: 1 + 8 + 2 = 11.
    EXPECT_EQ(space->Advance(), 11);
    // The zero-width letter took no code: the third letter is 0x21.
    const GlyphInfo* next = font->GetGlyph(0x21);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->left, 16.0f / 256.0f);
    EXPECT_FLOAT_EQ(next->top, 0.5f);
    // The right edge is (x + w) / texture width, (16 + 32) / 256.
    EXPECT_FLOAT_EQ(next->right, 48.0f / 256.0f);
    EXPECT_EQ(font->GetGlyph(0x22), nullptr);
    // With "first" given, codes are counted up from hexadecimal 20 and the id of the first letter
    // is ignored, so nothing sits at 99.
    EXPECT_EQ(font->GetGlyph(99), nullptr);
}

TEST_F(FontTest, WithoutFirstAndLastLettersTakeTheirIdsAndLaterOnesReplace)
{
    std::string file = WriteFile("font_ids.xml", R"(<Font texture="font.png">
  <Letter id="65" x="0" y="0" w="8" h="10"/>
  <Letter id="66" x="8" y="0" w="8" h="12"/>
  <Letter id="65" x="16" y="0" w="4" h="10"/>
</Font>)");
    ASSERT_EQ(gfx->RegisterFont("ids", file.c_str()), 0);
    const gfxFont* font = gfx->GetFont(0);
    ASSERT_NE(font->GetGlyph(65), nullptr);
    // The third letter repeats id 65, and its width of 4 replaces the earlier 8.
    EXPECT_EQ(font->GetGlyph(65)->w, 4);
    EXPECT_EQ(font->GetGlyph(66)->h, 12);
    EXPECT_EQ(font->GetLineHeight(), 12);
}

TEST_F(FontTest, RegistryLookupsDuplicatesAndMissingFiles)
{
    EXPECT_EQ(gfx->FindFont(nullptr), -1);
    EXPECT_EQ(gfx->GetFont(-1), nullptr);

    // A file that cannot be read leaves the font registered and empty.
    EXPECT_EQ(gfx->RegisterFont("a", "no_such_font.xml"), 0);
    EXPECT_EQ(gfx->RegisterFont("b", "no_such_font.xml"), 1);
    EXPECT_EQ(gfx->GetFont(0)->GetTexture(), -1);
    EXPECT_EQ(gfx->GetFont(0)->GetGlyph(65), nullptr);

    // A name already taken returns its old index, and the count below stays at 2.
    EXPECT_EQ(gfx->RegisterFont("b", "other.xml"), 1);
    EXPECT_EQ(gfx->GetFonts().GetCount(), 2);
    // Once a font exists, a null name and index -1 both lead to font 0; on the empty registry
    // above they gave -1 and null.
    EXPECT_EQ(gfx->FindFont(nullptr), 0);
    EXPECT_EQ(gfx->FindFont("B"), -1);
    EXPECT_EQ(gfx->GetFont(-1), gfx->GetFont(0));
    EXPECT_EQ(gfx->GetFont(2), nullptr);
}

TEST_F(FontTest, DeletingAFontReturnsItsTexture)
{
    std::string file = WriteFile("font_tex.xml", R"(<Font texture="font.png"><Letter id="65" w="1" h="1"/></Font>)");
    gfx->RegisterFont("t", file.c_str());
    EXPECT_EQ(gfx->AddRefTexture(texture), 3); // the test's, the font's and this one
    gfx->ReleaseTexture(texture);
    gfx->GetFonts().Clear();
    // Clearing the registry gave back the font's reference, so only the test's own and this new
    // one are counted.
    EXPECT_EQ(gfx->AddRefTexture(texture), 2);
    gfx->ReleaseTexture(texture);
}

} // namespace
