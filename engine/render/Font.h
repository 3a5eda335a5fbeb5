#pragma once
// Bitmap fonts: one glyph texture and the table of where each character's
// glyph lies in it and how far it advances; the registry of fonts by name;
// the loaders of the "Font" and "Letter" elements of font documents.

#include "engine/resources/Loader.h"

#include <cstdint>
#include <map>
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using FontTexture = std::int32_t; // a texture handle, -1 for none

// Sums of a font file's numbers saturate instead of overflowing, so that a
// damaged file gives odd sizes, never undefined ones.
inline int SaturatedFontSum(long long sum) { return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)); }

struct GlyphInfo {
    float left = 0.0f; // rectangle in texture coordinates
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    int w = 0; // size in pixels
    int h = 0;
    int a = 0; // space before the glyph
    int c = 0; // space after the glyph

    // How far the glyph moves the pen, unscaled.
    int Advance() const { return SaturatedFontSum(static_cast<long long>(a) + w + c); }
};

class Gfx;

class gfxFont : public IData {
public:
    // The font's texture comes from and goes back to the renderer; a font
    // without one (gfx null) keeps whatever texture it is given.
    explicit gfxFont(Gfx* gfx = nullptr) : m_gfx(gfx) {}
    gfxFont(const gfxFont&) = delete;
    gfxFont& operator=(const gfxFont&) = delete;
    // Returns the texture's reference.
    ~gfxFont() override;

    const GlyphInfo* GetGlyph(std::uint16_t code) const;
    int GetLineHeight() const { return SaturatedFontSum(static_cast<long long>(dy) + tallest); }
    FontTexture GetTexture() const { return texture; }
    int GetDy() const { return dy; }
    Gfx* GetGfx() const { return m_gfx; }

    // Filled by the font document.
    void SetTexture(FontTexture handle) { texture = handle; }
    void SetDy(int value) { dy = value; }
    // Stores the glyph under the code (replacing one there) and raises the
    // tallest height.
    void AddGlyph(std::uint16_t code, const GlyphInfo& glyph);

private:
    Gfx* m_gfx = nullptr;
    FontTexture texture = -1;
    std::map<std::uint16_t, GlyphInfo> glyphs;
    int dy = 0;
    int tallest = 0;
};

// Fonts by name in registration order; a font's index is its position.
// The renderer holds the one list (Gfx::RegisterFont, FindFont and GetFont)
// and installs it while it lives, so code below the renderer finds it.
class FontRegistry {
public:
    // Fonts of this list take their textures from gfx (null: none).
    explicit FontRegistry(Gfx* gfx = nullptr) : m_gfx(gfx) {}
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The installed list; without a renderer an empty spare list that
    // takes no textures.
    static FontRegistry& Get();
    void Install();
    // Leaves the spare list in place when this one is still installed.
    void Uninstall();

    // An existing name logs "Font:%s exist. File is:%s" and answers its
    // index without loading; else a new empty font is appended and its file
    // loaded with the font as the document's context.
    int RegisterFont(const char* name, const char* file);
    // Exact name; a null name answers 0 when any font is registered.
    int FindFont(const char* name) const;
    // -1 is the first font; null out of range.
    gfxFont* GetFont(int index) const;
    int GetCount() const { return static_cast<int>(m_fonts.size()); }
    // Deletes every font (the renderer releasing its resources).
    void Clear();

private:
    struct Entry {
        std::string name;
        std::unique_ptr<gfxFont> font;
    };
    Gfx* m_gfx = nullptr;
    std::vector<Entry> m_fonts;
};

// "Font": either registers a font ("name" and "file") or, in a font file,
// sets up the font that is the document's context.
class FontLoad : public ILoadable {
public:
    static ILoadable* Create() { return new FontLoad; }
    void Load(ILoadable* parent, IElementLoad& element) override;

    // Used by the letters of this element.
    gfxFont* GetFont() const { return m_font; }
    // The code of the next kept letter with the given "id".
    std::uint16_t TakeCode(int id);
    float TextureWidth() const { return m_textureWidth; }
    float TextureHeight() const { return m_textureHeight; }

private:
    gfxFont* m_font = nullptr;
    float m_textureWidth = 0.0f;
    float m_textureHeight = 0.0f;
    bool m_useIds = false;
    int m_next = 0;
    int m_last = 0;
};

// "Letter": one glyph of the enclosing font file's "Font" element.
class LetterLoad : public ILoadable {
public:
    static ILoadable* Create() { return new LetterLoad; }
    void Load(ILoadable* parent, IElementLoad& element) override;
};
