/*
 * Fills bitmap fonts from font documents and keeps them in a registry by index. RegisterFont
 * appends an empty font and loads its file with that font as the document's context; FontLoad then
 * sets the texture, its size and the code counter, and each LetterLoad reads these from its parent
 * to store one glyph. The loaders reach the registry through the static pointer g_installed, so a
 * renderer's registry has to be installed before documents register fonts by name.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Gfx.h"
#include "engine/render/RenderRegistration.h"
#include "engine/resources/DocumentLoading.h"

namespace {

FontRegistry* g_installed = nullptr;

} // namespace

gfxFont::~gfxFont()
{
    if (texture != -1 && m_gfx)
        m_gfx->ReleaseTexture(texture);
}

const GlyphInfo* gfxFont::GetGlyph(std::uint16_t code) const
{
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The tallest height only grows: replacing a glyph of height 20 by one of height 12 still leaves
// the line height at 20 plus dy.
void gfxFont::AddGlyph(std::uint16_t code, const GlyphInfo& glyph)
{
    if (glyph.h > tallest)
        tallest = glyph.h;
    glyphs[code] = glyph;
}

FontRegistry::~FontRegistry()
{
    Uninstall();
}

FontRegistry& FontRegistry::Get()
{
    static FontRegistry spare;
    return g_installed ? *g_installed : spare;
}

void FontRegistry::Install()
{
    g_installed = this;
}

void FontRegistry::Uninstall()
{
    if (g_installed == this)
        g_installed = nullptr;
}

int FontRegistry::RegisterFont(const char* name, const char* file)
{
    if (!name || !file)
        return -1;
    int existing = FindFont(name);
    if (existing != -1) {
        Out_log("Font:%s exist. File is:%s", name, file);
        return existing;
    }
    m_fonts.push_back({name, std::make_unique<gfxFont>(m_gfx)});
    // The index and the font pointer are taken before loading, because the document may itself
    // register further fonts: the vector may then grow, but the font stays where it is on the
    // heap.
    int index = static_cast<int>(m_fonts.size()) - 1;
    gfxFont* font = m_fonts.back().font.get();
    LoadDocument(file, font);
    return index;
}

int FontRegistry::FindFont(const char* name) const
{
    if (!name)
        return m_fonts.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (SafeStrCmp(m_fonts[i].name.c_str(), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

gfxFont* FontRegistry::GetFont(int index) const
{
    if (index == -1)
        index = 0;
    if (index < 0 || index >= static_cast<int>(m_fonts.size()))
        return nullptr;
    return m_fonts[static_cast<std::size_t>(index)].font.get();
}

void FontRegistry::Clear()
{
    m_fonts.clear();
}

void FontLoad::Load(ILoadable*, IElementLoad& element)
{
    const char* name = nullptr;
    const char* file = nullptr;
    element.GetString("name", name);
    element.GetString("file", file);
    if (name && file) {
        FontRegistry::Get().RegisterFont(name, file);
        return;
    }

    // A font file: the font being filled is the document's context. Any
    // other context makes the element (and its letters) do nothing.
    m_font = dynamic_cast<gfxFont*>(element.GetDocument().GetContext());
    if (!m_font)
        return;
    m_useIds = false;

    const char* texture = nullptr;
    if (element.GetString("texture", texture)) {
        Gfx* gfx = m_font->GetGfx();
        m_font->SetTexture(gfx ? gfx->GetTexture(texture) : -1);
    }
    m_next = element.GetHex("first");
    m_last = element.GetHex("last");
    // With both zero the letters carry their own codes in "id"; otherwise codes are counted up
    // from "first", so 41 hex gives 65, 66, 67.
    if (m_next == 0 && m_last == 0)
        m_useIds = true;
    int dy = 0;
    element.GetInt("dy", dy);
    m_font->SetDy(dy);

    m_textureWidth = -1.0f;
    m_textureHeight = -1.0f;
    if (Gfx* gfx = m_font->GetGfx())
        gfx->GetTextureSize(m_font->GetTexture(), m_textureWidth, m_textureHeight);
}

std::uint16_t FontLoad::TakeCode(int id)
{
    if (m_useIds)
        return static_cast<std::uint16_t>(id);
    return static_cast<std::uint16_t>(m_next++);
}

void LetterLoad::Load(ILoadable* parent, IElementLoad& element)
{
    auto* owner = dynamic_cast<FontLoad*>(parent);
    if (!owner || !owner->GetFont())
        return;
    int x = 0, y = 0, w = 0, h = 0, a = 0, c = 0;
    element.GetInt("x", x);
    element.GetInt("y", y);
    element.GetInt("w", w);
    element.GetInt("h", h);
    element.GetInt("a", a);
    element.GetInt("c", c);
    // A letter without area is dropped before TakeCode, so it uses up no code: when counting from
    // 65, an empty letter between two kept ones leaves them 65 and 66.
    if (w == 0 || h == 0)
        return;

    GlyphInfo glyph;
    const float tw = owner->TextureWidth();
    const float th = owner->TextureHeight();
    // Pixels become fractions of the texture: in a texture 256 wide, x 32 and w 16 give left 0.125
    // and right 0.1875.
    glyph.left = static_cast<float>(x) / tw;
    glyph.top = static_cast<float>(y) / th;
    // Widened: a damaged file may give any two ints.
    glyph.right = static_cast<float>(static_cast<long long>(x) + w) / tw;
    glyph.bottom = static_cast<float>(static_cast<long long>(y) + h) / th;
    glyph.w = w;
    glyph.h = h;
    glyph.a = a;
    glyph.c = c;

    int id = 0;
    element.GetInt("id", id);
    owner->GetFont()->AddGlyph(owner->TakeCode(id), glyph);
}

void RegisterFontLoaders()
{
    RegisterLoader("Font", &FontLoad::Create);
    RegisterLoader("Letter", &LetterLoad::Create);
}
