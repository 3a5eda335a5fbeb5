#pragma once
// Text formatters: lay a string out with a bitmap font into one glyph record
// per visible character (rectangle, texture coordinates, colour), broken into
// lines or wrapped into the owner's box and aligned in it. Five kinds, chosen
// by a type number:
//   1 SimpleWChar              one line; control characters skipped
//   2 MultiWChar               lines split at newline
//   3 MultiTagWChar            tags expanded; per-character attributes
//   4 MultiTagWCharExpand      tags expanded; words wrapped to the box width
//   5 MultiTagWCharExpandZone  narrow text only; wide text is ignored
// Tags sit between two "%": "%c" hex colour, "%f" font name, "%px"/"%py"
// offsets, "%s" scale, "%uc%" "%uf%" "%ux%" "%uy%" "%us%" "%ua%" resets,
// "%%" a literal percent sign.

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"
#include "engine/render/Font.h"

#include <cstdint>
#include <string>
#include <vector>

// One laid-out glyph.
struct TextGlyph {
    math::rect rect;          // in the sprite's space: min left-top, max right-bottom
    FontTexture texture = -1; // -1 for a missing glyph
    std::uint32_t blend = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f; // texture coordinates
    float z = 0.5f;
    std::uint32_t colour = 0xFFFFFFFF;
};

// Alignment flags of the text sprite.
namespace text_align {
constexpr int kLeft = 0x1;
constexpr int kRight = 0x2;
constexpr int kHCentre = 0x3;
constexpr int kTop = 0x4;
constexpr int kBottom = 0x8;
constexpr int kVCentre = 0xC;
constexpr int kWrap = 0x10;
} // namespace text_align

// What a formatter lays out into (the text sprite): the inputs it reads and
// the glyph records it fills.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual gfxFont* GetTextFont() = 0;
    virtual std::uint32_t GetTextColor() = 0;
    virtual int GetTextFlags() = 0;
    virtual math::vector2 GetTextPosition() = 0;
    // The owner model's box; false without an owner.
    virtual bool GetTextBox(math::rect& box) = 0;

    std::vector<TextGlyph> glyphs; // glyphCount entries after Prepare
    int glyphCount = 0;
    int visibleCount = 0;
};

class TextFormatter {
public:
    explicit TextFormatter(TextTarget& target) : m_target(target) {}
    virtual ~TextFormatter() = default;
    TextFormatter(const TextFormatter&) = delete;
    TextFormatter& operator=(const TextFormatter&) = delete;

    // Re-reads the target's inputs and allocates glyphCount fresh records;
    // with a count of 0 also forgets the previous text's lines and tags.
    virtual void Prepare();
    virtual void SetText(const char* text) {}
    virtual void SetTextW(const wchar_t* text) {}
    virtual int GetType() const = 0;

protected:
    TextTarget& m_target;
    gfxFont* m_font = nullptr;
    int m_flags = 0;
    math::vector2 m_position;
    std::uint32_t m_colour = 0xFFFFFFFF;
    bool m_hasBox = false;
    math::rect m_box;
};

class SimpleWChar : public TextFormatter {
public:
    using TextFormatter::TextFormatter;

    void SetText(const char* text) override;
    void SetTextW(const wchar_t* text) override;
    int GetType() const override { return 1; }

    virtual float GetLineWidth(int line, float measured) const { return measured; }
    virtual float GetTextHeight(int lineCount) const;
    virtual float GetLineOffset(int line) const;
    virtual gfxFont* GetCharFont(int index) const { return m_font; }
    virtual float GetCharScale(int index) const { return 1.0f; }
    virtual math::vector2 GetOrigin() const { return {}; }
    virtual math::vector2 GetCharOffset(int index) const { return {}; }
    virtual std::uint32_t GetCharColor(int index) const { return m_colour; }

protected:
    // Unscaled width in the sprite's font; count = glyphs of the line.
    float MeasureLine(const std::wstring& line, int& count) const;
    float MeasureNarrow(const char* text, int& count) const;
    // Lays out the characters of code 32 or more from glyph index first at
    // the pen; answers how many glyphs it laid out.
    int LayoutLine(const std::wstring& line, int first, math::vector2 pen);
    // Pen position of a line's start in the owner's box.
    math::vector2 AlignLine(float measured, int line, int lineCount) const;
    float FontLineHeight() const;
    // One glyph at index i; advances the pen.
    void LayoutGlyph(std::uint16_t code, int i, math::vector2& pen);
    // Narrow text: bytes 0x20 to 0x7F only.
    static std::wstring WidenNarrow(const char* text);
};

class MultiWChar : public SimpleWChar {
public:
    using SimpleWChar::SimpleWChar;

    void Prepare() override;
    void SetTextW(const wchar_t* text) override;
    int GetType() const override { return 2; }

protected:
    // Every newline ends a line (an empty one too); other control characters
    // are dropped; a non-empty rest is the last line.
    void SplitLines(const std::wstring& text);

    std::vector<std::wstring> m_lines;
};

class MultiTagWChar : public MultiWChar {
public:
    static constexpr int kMaxTagLength = 515;

    using MultiWChar::MultiWChar;

    void Prepare() override;
    void SetTextW(const wchar_t* text) override;
    int GetType() const override { return 3; }

    float GetLineWidth(int line, float measured) const override;
    float GetTextHeight(int lineCount) const override;
    float GetLineOffset(int line) const override;
    gfxFont* GetCharFont(int index) const override;
    float GetCharScale(int index) const override;
    math::vector2 GetCharOffset(int index) const override;
    std::uint32_t GetCharColor(int index) const override;

    // The text without its tags; every kept character of code 32 or more
    // gets one attribute record (spaces only when the kind keeps lines).
    std::wstring ExpandTags(const std::wstring& text);
    virtual bool KeepsTextLines() const { return true; }

protected:
    struct Attributes {
        std::uint32_t colour;
        gfxFont* font;
        float offsetX;
        float offsetY;
        float scale;
    };
    struct LineMetric {
        float width;
        float height;
    };

    void ClearTags();
    void ParseTag(const std::wstring& tag, Attributes& current) const;
    Attributes StartAttributes() const;
    const Attributes* AttributesAt(int index) const;
    // Metrics of every entry of the lines list; with spaces, also the width
    // of a space in the font and scale of each entry's first glyph.
    void MeasureLines(bool withSpaces);

    std::vector<Attributes> m_attributes;
    std::vector<LineMetric> m_metrics;
    std::vector<float> m_spaceWidths;
};

class MultiTagWCharExpand : public MultiTagWChar {
public:
    using MultiTagWChar::MultiTagWChar;

    void SetTextW(const wchar_t* text) override;
    int GetType() const override { return 4; }
    math::vector2 GetOrigin() const override { return m_position; }
    bool KeepsTextLines() const override { return false; }

    // Places every entry of the lines list in the owner's box.
    virtual void LayoutWords();

protected:
    // Words are runs of code 33 or more; a newline adds a line-break entry.
    void SplitWords(const std::wstring& text);

    std::vector<math::vector2> m_wordPositions;
};

class MultiTagWCharExpandZone : public MultiTagWCharExpand {
public:
    using MultiTagWCharExpand::MultiTagWCharExpand;

    void SetTextW(const wchar_t* text) override {}
    int GetType() const override { return 5; }
};

// The formatter of type 1 to 5 over the target, prepared; null for any
// other type.
TextFormatter* CreateTextFormatter(TextTarget& target, int type);
