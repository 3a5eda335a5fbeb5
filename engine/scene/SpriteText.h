#pragma once
// The sprite that shows text: one glyph quad per character, laid out by a
// text formatter from a bitmap font, placed in the owner's space, scaled
// about the centre of the owner model's box and coloured per glyph. A text
// effect attached to it changes its glyphs before each render; TextEdit is
// the blinking caret of an edit box.

#include "engine/render/TextFormatter.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

class SpriteImage;
class TextEffect;

class SpriteText : public Sprite, public TextTarget {
public:
    // Layer of the owner, sort above the owner's highest sprite.
    explicit SpriteText(TransformNode* owner);
    ~SpriteText() override;
    static SpriteText* Create(TransformNode* owner);

    void Render() override;
    void SetTransform(const math::matrix3* world) override;
    bool IsFromModelData() const override { return false; }
    virtual void SetTextW(const wchar_t* text);
    virtual void SetText(const char* text);

    void SetFontIndex(int index);
    // Null picks font 0.
    void SetFontName(const char* name);
    void SetPosition(const math::vector2& p);
    const math::vector2& GetPosition() const { return m_position; }
    void SetScale(float s);
    void SetFlags(int flags);
    int GetFlags() const { return m_flags; }
    // Glyph corners truncated to whole pixels before they are drawn.
    void SetSnap(bool on) { m_snap = on; }
    bool IsSnapped() const { return m_snap; }
    // A text's "pixels" flag: from now on its glyphs snap to whole pixels.
    void SetTransformed() { SetSnap(true); }
    // Clamped to 0..glyphCount; false when n was above it.
    bool SetVisibleCount(int n);
    // -1 lays the text out anew; any other value is the next formatter type.
    void Rebuild(int type);
    int GetFormatterType() const { return m_formatterType; }
    math::matrix3 ComputeMatrix() const;
    bool IsDirty() const { return m_dirty; }
    const Quad& GetGlyphQuad(int i) const { return m_quads[static_cast<std::size_t>(i)]; }

    // Draws the visible glyphs into the image sprite's texture, placed at
    // their position relative to the image's rectangle plus the offset;
    // only target pixels whose alpha is above threshold change.
    void PrintToTexture(SpriteImage* image, float offsetX, float offsetY, int threshold);

    // The effect is owned; attaching one deletes the one before.
    void AttachEffect(TextEffect* effect);
    void DetachEffect() { m_effect = nullptr; }
    TextEffect* GetEffect() const { return m_effect; }

    // TextTarget.
    gfxFont* GetTextFont() override { return m_font; }
    std::uint32_t GetTextColor() override { return GetColor(); }
    int GetTextFlags() override { return m_flags; }
    math::vector2 GetTextPosition() override { return m_position; }
    bool GetTextBox(math::rect& box) override;

private:
    bool EnsureFont();
    // Fresh quads from the glyph records after a layout.
    void SyncQuads();
    void UpdateCorners(const math::matrix3& m);

    bool m_dirty = true;
    int m_fontIndex = 0;
    gfxFont* m_font = nullptr;
    math::vector2 m_position;
    float m_scale = 1.0f;
    int m_flags = 5;
    bool m_snap = false;
    TextEffect* m_effect = nullptr;
    int m_formatterType = 3;
    std::unique_ptr<TextFormatter> m_formatter;
    std::vector<Quad> m_quads;
};

class TextEffect {
public:
    // Replaces the sprite's effect with this one.
    explicit TextEffect(SpriteText* text);
    virtual ~TextEffect();
    TextEffect(const TextEffect&) = delete;
    TextEffect& operator=(const TextEffect&) = delete;

    // Called at the start of every render of the sprite.
    virtual void Apply() = 0;

protected:
    int GetGlyphCount() const { return m_text ? m_text->glyphCount : 0; }
    std::vector<TextGlyph>* GetGlyphs() const { return m_text ? &m_text->glyphs : nullptr; }

    SpriteText* m_text;
};

// The caret of an edit box: the text's last glyph, blinking with the timer
// and placed at the left edge of the character at the caret index.
class TextEdit : public TextEffect {
public:
    using TextEffect::TextEffect;

    void Apply() override;
    // One blink phase: on shows and places the caret, off hides it.
    void ApplyBlink(bool on);
    void SetCaretPos(int index);
    void UpdateCaret();

private:
    int m_caretIndex = 0;
};
