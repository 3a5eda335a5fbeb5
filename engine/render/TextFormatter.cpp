/*
 * Turns a text into positioned glyph records in a TextTarget, with one formatter class per level
 * of layout: one line, several lines, inline tags, and word wrap. SetTextW works in two passes. It
 * sets the glyph count to 0 and calls Prepare, which drops the state of the last text, then splits
 * and measures to find the new count, and calls Prepare again to allocate that many records before
 * filling them. Splitting, measuring and layout have to skip the same characters, because a
 * running glyph index is all that ties a character to its record and its tag attributes.
 */
#include "engine/render/TextFormatter.h"

#include "engine/resources/AttributeParsers.h"

#include <algorithm>

namespace {

// Matches the pen travel of the placeholder box in LayoutGlyph, 2 before it and 8 after, so
// measured and laid out widths agree for a missing glyph.
constexpr float kMissingAdvance = 10.0f;
constexpr float kDefaultLineHeight = 10.0f;

// Rounds toward zero, 37.5 to 37 and -3.5 to -3. The value has to fit in an int.
float Trunc(float v)
{
    return static_cast<float>(static_cast<int>(v));
}

// Narrows the tail of a tag for the parsers that take char strings. A character above 0xFF loses
// its high bits: 0x0141 becomes 0x41, the letter A.
std::string LowBytes(const std::wstring& text, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < text.size(); ++i)
        out.push_back(static_cast<char>(text[i] & 0xFF));
    return out;
}

float GlyphAdvance(const gfxFont* font, std::uint16_t code, float scale)
{
    const GlyphInfo* glyph = font ? font->GetGlyph(code) : nullptr;
    return glyph ? static_cast<float>(glyph->Advance()) * scale : kMissingAdvance * scale;
}

float LineHeightOf(const gfxFont* font)
{
    return font ? static_cast<float>(font->GetLineHeight()) : kDefaultLineHeight;
}

} // namespace

// --- TextFormatter -------------------------------------------------------

void TextFormatter::Prepare()
{
    // The settings are read again on each call, so a change to the target takes effect with the
    // next text.
    m_font = m_target.GetTextFont();
    m_flags = m_target.GetTextFlags();
    m_position = m_target.GetTextPosition();
    m_colour = m_target.GetTextColor();
    m_hasBox = m_target.GetTextBox(m_box);
    if (!m_hasBox)
        m_box.Set(0.0f, 0.0f, 0.0f, 0.0f);

    // The old records go first, so the new ones start from default values rather than from the
    // last text.
    m_target.glyphs.clear();
    m_target.visibleCount = m_target.glyphCount;
    if (m_target.glyphCount > 0)
        m_target.glyphs.assign(static_cast<std::size_t>(m_target.glyphCount), TextGlyph{});
}

// --- SimpleWChar ---------------------------------------------------------

std::wstring SimpleWChar::WidenNarrow(const char* text)
{
    // Bytes below 0x20 and from 0x80 up are dropped, so a UTF-8 sequence outside ASCII leaves
    // nothing behind. The text must not be null.
    std::wstring out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x20 && *p < 0x80)
            out.push_back(static_cast<wchar_t>(*p));
    }
    return out;
}

float SimpleWChar::FontLineHeight() const
{
    return LineHeightOf(m_font);
}

float SimpleWChar::GetTextHeight(int lineCount) const
{
    return static_cast<float>(lineCount) * FontLineHeight();
}

float SimpleWChar::GetLineOffset(int line) const
{
    return static_cast<float>(line) * FontLineHeight();
}

// Counts and measures characters from 32 up, the same test LayoutLine uses, so count is the number
// of records the line will need. The width is for the base font at scale 1; tagged text takes its
// real widths from MeasureLines.
float SimpleWChar::MeasureLine(const std::wstring& line, int& count) const
{
    float width = 0.0f;
    count = 0;
    for (wchar_t ch : line) {
        if (ch < 32)
            continue;
        ++count;
        width += GlyphAdvance(m_font, static_cast<std::uint16_t>(ch), 1.0f);
    }
    return width;
}

float SimpleWChar::MeasureNarrow(const char* text, int& count) const
{
    return MeasureLine(WidenNarrow(text), count);
}

// Writes record i, which must already exist, and moves the pen past the glyph. The character
// offset and the origin shift the drawn box but not the pen, so a shifted character does not
// displace the ones after it.
void SimpleWChar::LayoutGlyph(std::uint16_t code, int i, math::vector2& pen)
{
    gfxFont* font = GetCharFont(i);
    const float scale = GetCharScale(i);
    const math::vector2 offset = GetCharOffset(i);
    const math::vector2 origin = GetOrigin();
    TextGlyph& out = m_target.glyphs[static_cast<std::size_t>(i)];
    const GlyphInfo* glyph = font ? font->GetGlyph(code) : nullptr;

    out.blend = 0;
    out.z = 0.5f;
    out.colour = GetCharColor(i);
    if (glyph) {
        // The pen moves by a before the box and by w + c after its left edge. With the pen at 100,
        // a = 1, w = 8, c = 1 and scale 2, the box spans 102 to 118 and the pen ends at 120.
        pen.x += static_cast<float>(glyph->a) * scale;
        const float x = pen.x + offset.x + origin.x;
        const float y = pen.y + offset.y + origin.y;
        out.rect.Set(x, y, x + static_cast<float>(glyph->w) * scale, y + static_cast<float>(glyph->h) * scale);
        out.texture = font->GetTexture();
        out.u0 = glyph->left;
        out.v0 = glyph->top;
        out.u1 = glyph->right;
        out.v1 = glyph->bottom;
        pen.x += static_cast<float>(glyph->w + glyph->c) * scale;
    } else {
        // An untextured 6 x 10 box that advances 10 in all.
        pen.x += 2.0f * scale;
        const float x = pen.x + offset.x + origin.x;
        const float y = pen.y + offset.y + origin.y;
        out.rect.Set(x, y, x + 6.0f * scale, y + 10.0f * scale);
        out.texture = -1;
        out.u0 = out.v0 = out.u1 = out.v1 = 0.0f;
        pen.x += 8.0f * scale;
    }
}

// Returns the number of records filled, which the caller adds to its index to find where the next
// line starts. The pen is a copy, so the caller's position stays put.
int SimpleWChar::LayoutLine(const std::wstring& line, int first, math::vector2 pen)
{
    int i = first;
    for (wchar_t ch : line) {
        if (ch < 32)
            continue;
        // Keeps the index inside the records that Prepare allocated.
        if (i >= static_cast<int>(m_target.glyphs.size()))
            break;
        LayoutGlyph(static_cast<std::uint16_t>(ch), i, pen);
        ++i;
    }
    return i - first;
}

// Finds the pen start of one line inside the box. The vertical place depends on the height of the
// whole text, so all lines must be split, and measured where tags are used, before the first call.
math::vector2 SimpleWChar::AlignLine(float measured, int line, int lineCount) const
{
    const float width = GetLineWidth(line, measured);
    const float height = GetTextHeight(lineCount);
    const float lineY = GetLineOffset(line);
    const math::vector2 centre = m_box.Center();
    math::vector2 pen;

    // kVCentre is both the mask and one of the cases. With a centre of 50 and three lines of 12,
    // the text is 36 high, so the first line starts at 50 - 18 = 32 and the third at 56, before
    // m_position is added.
    switch (m_flags & text_align::kVCentre) {
    case text_align::kVCentre: pen.y = centre.y - Trunc(height / 2.0f) + m_position.y + lineY; break;
    case text_align::kTop: pen.y = m_box.min.y + m_position.y + lineY; break;
    default: pen.y = m_box.max.y - height + m_position.y + lineY; break;
    }
    // Halving is truncated so that an odd width adds no half pixel: a width of 75 starts 37 left
    // of the centre.
    switch (m_flags & text_align::kHCentre) {
    case text_align::kHCentre: pen.x = centre.x + m_position.x - Trunc(width / 2.0f); break;
    case text_align::kLeft: pen.x = m_box.min.x + m_position.x; break;
    default: pen.x = m_box.max.x + m_position.x - Trunc(width); break;
    }
    return pen;
}

void SimpleWChar::SetText(const char* text)
{
    // A count of 0 makes this Prepare empty the target, so a null text leaves it with no glyphs.
    m_target.glyphCount = 0;
    Prepare();
    if (!text)
        return;
    const std::wstring line = WidenNarrow(text);
    int count = 0;
    const float width = MeasureLine(line, count);
    m_target.glyphCount = count;
    Prepare();
    LayoutLine(line, 0, AlignLine(width, 0, 1));
}

void SimpleWChar::SetTextW(const wchar_t* text)
{
    m_target.glyphCount = 0;
    Prepare();
    if (!text)
        return;
    const std::wstring line(text);
    int count = 0;
    const float width = MeasureLine(line, count);
    m_target.glyphCount = count;
    Prepare();
    LayoutLine(line, 0, AlignLine(width, 0, 1));
}

// --- MultiWChar ----------------------------------------------------------

void MultiWChar::Prepare()
{
    SimpleWChar::Prepare();
    // Only the first of the two Prepare calls may drop the lines; the second comes with the new
    // count, and the layout still has to read them.
    if (m_target.glyphCount == 0)
        m_lines.clear();
}

// Appends to m_lines, which must be empty beforehand. "a\n\nb" gives three entries with an empty
// one in the middle, while "a\n" gives just one, as a trailing newline opens no further line.
void MultiWChar::SplitLines(const std::wstring& text)
{
    std::wstring current;
    for (wchar_t ch : text) {
        if (ch == L'\n') {
            m_lines.push_back(current);
            current.clear();
        } else if (ch >= 32) {
            current.push_back(ch);
        }
    }
    if (!current.empty())
        m_lines.push_back(current);
}

void MultiWChar::SetTextW(const wchar_t* text)
{
    m_target.glyphCount = 0;
    Prepare();
    if (!text)
        return;
    SplitLines(text);
    // All lines are measured before any is placed, since the records need the total count and the
    // alignment needs the number of lines.
    std::vector<float> widths;
    int total = 0;
    for (const std::wstring& line : m_lines) {
        int count = 0;
        widths.push_back(MeasureLine(line, count));
        total += count;
    }
    m_target.glyphCount = total;
    Prepare();
    const int lineCount = static_cast<int>(m_lines.size());
    // Runs on across the lines, so each line continues in the records where the previous one
    // stopped.
    int glyph = 0;
    for (int i = 0; i < lineCount; ++i)
        glyph += LayoutLine(m_lines[static_cast<std::size_t>(i)], glyph,
                            AlignLine(widths[static_cast<std::size_t>(i)], i, lineCount));
}

// --- MultiTagWChar -------------------------------------------------------

void MultiTagWChar::ClearTags()
{
    m_attributes.clear();
    m_metrics.clear();
    m_spaceWidths.clear();
}

void MultiTagWChar::Prepare()
{
    MultiWChar::Prepare();
    // The attributes follow the same rule as the lines: cleared with a count of 0, kept by the
    // second call for the layout.
    if (m_target.glyphCount == 0)
        ClearTags();
}

// The state before any tag, and what the %u...% tags go back to. It relies on Prepare having read
// the target's colour and font.
MultiTagWChar::Attributes MultiTagWChar::StartAttributes() const
{
    return {m_colour, m_font, 0.0f, 0.0f, 1.0f};
}

// Null for an index without a record; the getters below then fall back to the target's own font
// and colour, scale 1 and no offset.
const MultiTagWChar::Attributes* MultiTagWChar::AttributesAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_attributes.size()))
        return nullptr;
    return &m_attributes[static_cast<std::size_t>(index)];
}

gfxFont* MultiTagWChar::GetCharFont(int index) const
{
    const Attributes* a = AttributesAt(index);
    return a ? a->font : m_font;
}

float MultiTagWChar::GetCharScale(int index) const
{
    const Attributes* a = AttributesAt(index);
    return a ? a->scale : 1.0f;
}

math::vector2 MultiTagWChar::GetCharOffset(int index) const
{
    const Attributes* a = AttributesAt(index);
    return a ? math::vector2(a->offsetX, a->offsetY) : math::vector2();
}

std::uint32_t MultiTagWChar::GetCharColor(int index) const
{
    const Attributes* a = AttributesAt(index);
    return a ? a->colour : m_colour;
}

// Prefers the width that MeasureLines found with the tagged fonts and scales; the measured
// argument counts only while there are no metrics.
float MultiTagWChar::GetLineWidth(int line, float measured) const
{
    if (line < 0 || line >= static_cast<int>(m_metrics.size()))
        return measured;
    return m_metrics[static_cast<std::size_t>(line)].width;
}

float MultiTagWChar::GetTextHeight(int lineCount) const
{
    if (m_metrics.empty())
        return static_cast<float>(lineCount) * FontLineHeight();
    float sum = 0.0f;
    for (const LineMetric& m : m_metrics)
        sum += m.height;
    return sum;
}

float MultiTagWChar::GetLineOffset(int line) const
{
    if (m_metrics.empty())
        return static_cast<float>(line) * FontLineHeight();
    float sum = 0.0f;
    for (int i = 0; i < line && i < static_cast<int>(m_metrics.size()); ++i)
        sum += m_metrics[static_cast<std::size_t>(i)].height;
    return sum;
}

// Applies one tag, given without its percent signs, to the running attributes. For instance "px5"
// sets the x offset to 5 until "ux" clears it, and "ua" resets everything. An unknown letter
// changes nothing, yet the tag is still taken out of the text.
void MultiTagWChar::ParseTag(const std::wstring& tag, Attributes& current) const
{
    const Attributes start = StartAttributes();
    if (tag.empty())
        return;
    switch (tag[0]) {
    case L'c': current.colour = static_cast<std::uint32_t>(ParseHexColor(LowBytes(tag, 1).c_str())); break;
    case L'f': {
        // A name that is not registered, or has no font behind it, selects the target's font.
        const int index = FontRegistry::Get().FindFont(LowBytes(tag, 1).c_str());
        gfxFont* font = index >= 0 ? FontRegistry::Get().GetFont(index) : nullptr;
        current.font = font ? font : m_font;
        break;
    }
    case L'p':
        if (tag.size() > 1 && tag[1] == L'x')
            current.offsetX = static_cast<float>(TextToDouble(LowBytes(tag, 2).c_str()));
        else if (tag.size() > 1 && tag[1] == L'y')
            current.offsetY = static_cast<float>(TextToDouble(LowBytes(tag, 2).c_str()));
        break;
    case L's': current.scale = static_cast<float>(TextToDouble(LowBytes(tag, 1).c_str())); break;
    case L'u':
        if (tag.size() < 2)
            break;
        switch (tag[1]) {
        case L'c': current.colour = start.colour; break;
        case L'f': current.font = start.font; break;
        case L'x': current.offsetX = 0.0f; break;
        case L'y': current.offsetY = 0.0f; break;
        case L's': current.scale = 1.0f; break;
        case L'a': current = start; break;
        default: break;
        }
        break;
    default: break;
    }
}

// Strips the tags and stores one attribute record per character that will become a glyph. "a%s2%b"
// returns "ab" with two records, scale 1 for a and scale 2 for b. It appends to m_attributes, so
// those must have been cleared.
std::wstring MultiTagWChar::ExpandTags(const std::wstring& text)
{
    std::wstring out;
    Attributes current = StartAttributes();
    // SplitWords discards spaces, so for wrapped text the records match the glyphs only if spaces
    // get none.
    const bool recordSpaces = KeepsTextLines();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'%') {
            const std::size_t close = text.find(L'%', i + 1);
            if (close != std::wstring::npos) {
                // Two percent signs in a row stand for a literal one, which is a glyph and so
                // takes a record.
                if (close == i + 1) {
                    out.push_back(L'%');
                    m_attributes.push_back(current);
                } else {
                    const std::size_t length = std::min<std::size_t>(close - i - 1, kMaxTagLength);
                    ParseTag(text.substr(i + 1, length), current);
                }
                // Skips to the closing sign even when the tag was cut to kMaxTagLength, so the
                // excess does not show up as text.
                i = close;
                continue;
            }
            // Never closed: the rest is plain text.
        }
        out.push_back(ch);
        // Characters the layout drops take no record, so the records stay
        // in step with the glyphs.
        if (ch < 32 || (ch == L' ' && !recordSpaces))
            continue;
        m_attributes.push_back(current);
    }
    return out;
}

// Measures the entries of m_lines with the attributes of their characters. The glyph index runs on
// over the entries in the order in which ExpandTags stored the records. A line is as high as its
// tallest scaled font.
void MultiTagWChar::MeasureLines(bool withSpaces)
{
    m_metrics.clear();
    m_spaceWidths.clear();
    int glyph = 0;
    for (const std::wstring& line : m_lines) {
        // The space after a word takes the font and scale of the word's first character.
        if (withSpaces)
            m_spaceWidths.push_back(GlyphAdvance(GetCharFont(glyph), 32, GetCharScale(glyph)));
        LineMetric metric{0.0f, 0.0f};
        for (wchar_t ch : line) {
            if (ch < 32)
                continue;
            const float scale = GetCharScale(glyph);
            const gfxFont* font = GetCharFont(glyph);
            metric.width += GlyphAdvance(font, static_cast<std::uint16_t>(ch), scale);
            metric.height = std::max(metric.height, LineHeightOf(font) * scale);
            ++glyph;
        }
        m_metrics.push_back(metric);
    }
}

void MultiTagWChar::SetTextW(const wchar_t* text)
{
    m_target.glyphCount = 0;
    Prepare();
    if (!text)
        return;
    SplitLines(ExpandTags(text));
    std::vector<float> widths;
    int total = 0;
    for (const std::wstring& line : m_lines) {
        int count = 0;
        widths.push_back(MeasureLine(line, count));
        total += count;
    }
    m_target.glyphCount = total;
    Prepare();
    // Has to come before AlignLine, which gets line widths, offsets and the text height from these
    // metrics. The loop above serves mainly to count the glyphs.
    MeasureLines(false);
    const int lineCount = static_cast<int>(m_lines.size());
    int glyph = 0;
    for (int i = 0; i < lineCount; ++i)
        glyph += LayoutLine(m_lines[static_cast<std::size_t>(i)], glyph,
                            AlignLine(widths[static_cast<std::size_t>(i)], i, lineCount));
}

// --- MultiTagWCharExpand -------------------------------------------------

void MultiTagWCharExpand::SplitWords(const std::wstring& text)
{
    std::wstring word;
    for (wchar_t ch : text) {
        if (ch == L'\n') {
            if (!word.empty())
                m_lines.push_back(word);
            word.clear();
            m_lines.emplace_back(L"\n");
        } else if (ch == L' ') {
            if (!word.empty())
                m_lines.push_back(word);
            word.clear();
        } else if (ch > 32) {
            word.push_back(ch);
        }
    }
    if (!word.empty())
        m_lines.push_back(word);
}

// Breaks the words greedily into lines relative to the box corner, then aligns the lines and makes
// the positions absolute. It needs the metrics and space widths of MeasureLines, one per entry.
void MultiTagWCharExpand::LayoutWords()
{
    struct Line {
        float width;
        float top;
        int entries;
    };
    const float W = m_box.Width();
    const float H = m_box.Height();
    const float L = m_box.min.x;
    const float T = m_box.min.y;
    std::vector<Line> lines;
    float x = 0.0f, y = 0.0f, trail = 0.0f;
    int n = 0;
    float lh = FontLineHeight();
    const std::size_t count = m_lines.size();
    m_wordPositions.assign(count, math::vector2());

    // The trailing space is taken off so that it does not disturb alignment. With W = 100, a space
    // of 5 and words of 40, 40 and 30, x reaches 90 after two words, the third does not fit, and
    // the line closes with width 85.
    auto closeLine = [&]() {
        lines.push_back({x - trail, y, n});
        x = 0.0f, n = 0, trail = 0.0f;
        y += lh;
    };

    std::size_t i = 0;
    while (i < count) {
        const float w = m_metrics[i].width;
        const float h = m_metrics[i].height;
        const float s = m_spaceWidths[i];
        // A newline gets a Line record of its own with one entry. The records must cover the
        // entries in order and without gaps, because the alignment loop below hands entries out by
        // these counts.
        if (m_lines[i] == L"\n") {
            if (n > 0)
                lines.push_back({x - trail, y, n});
            x = 0.0f, n = 0, trail = 0.0f;
            y += lh;
            m_wordPositions[i] = {0.0f, y};
            lines.push_back({0.0f, y, 1});
        } else if (x + w + s < W) {
            m_wordPositions[i] = {x, y};
            x += w + s, ++n, lh = std::max(lh, h), trail = s;
        } else if (x + w < W) {
            m_wordPositions[i] = {x, y};
            x += w, ++n, lh = std::max(lh, h), trail = 0.0f;
        } else if (w < W) {
            // This branch is reached only with words already on the line, so after closeLine the
            // retry finds x at 0 and the word fits.
            closeLine();
            continue; // the same word again, on the new line
        } else {
            // A word as wide as the box or wider is not split; it gets a line to itself and may
            // stick out.
            if (n > 0)
                closeLine();
            m_wordPositions[i] = {0.0f, y};
            lines.push_back({w, y, 1});
            y += lh;
            x = 0.0f, n = 0, trail = 0.0f;
        }
        ++i;
    }
    if (n > 0)
        lines.push_back({x - trail, y, n});

    // The last line's top plus one line height. A text taller than the box makes the shift
    // negative when centred or at the bottom, so it starts above the box.
    const float total = y + lh;
    const int vertical = m_flags & text_align::kVCentre;
    float shift = 0.0f;
    if (vertical == text_align::kVCentre)
        shift = Trunc((H - total) / 2.0f) + static_cast<float>((m_font ? m_font->GetDy() : 0) / 2);
    else if (vertical == text_align::kBottom)
        shift = H - total;

    std::size_t entry = 0;
    for (const Line& line : lines) {
        float dx = 0.0f;
        switch (m_flags & text_align::kHCentre) {
        case text_align::kHCentre: dx = Trunc((W - line.width) / 2.0f); break;
        case text_align::kLeft: break;
        default: dx = W - line.width; break;
        }
        // Turns the line-relative x into an absolute one. A newline entry is used up here but
        // keeps its position, as it draws nothing.
        for (int k = 0; k < line.entries && entry < count; ++k, ++entry) {
            if (m_lines[entry] == L"\n")
                continue;
            m_wordPositions[entry].y = line.top + shift + T;
            m_wordPositions[entry].x += L + dx;
        }
    }
}

void MultiTagWCharExpand::SetTextW(const wchar_t* text)
{
    m_target.glyphCount = 0;
    Prepare();
    if (!text)
        return;
    SplitWords(ExpandTags(text));
    // Measuring and wrapping work from the box and flags read by the first Prepare, and
    // LayoutWords needs the metrics, so the order is fixed.
    MeasureLines(true);
    LayoutWords();
    int total = 0;
    for (const std::wstring& entry : m_lines) {
        // Words hold only characters above 32, so their length is their glyph count.
        if (entry != L"\n")
            total += static_cast<int>(entry.size());
    }
    m_target.glyphCount = total;
    Prepare();
    int glyph = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i] != L"\n")
            glyph += LayoutLine(m_lines[i], glyph, m_wordPositions[i]);
    }
    // These serve the wrapping alone; the words and metrics stay until the next text.
    m_spaceWidths.clear();
    m_wordPositions.clear();
}

// The caller owns the returned object. An unknown type gives null and leaves the target alone.
TextFormatter* CreateTextFormatter(TextTarget& target, int type)
{
    TextFormatter* formatter = nullptr;
    switch (type) {
    case 1: formatter = new SimpleWChar(target); break;
    case 2: formatter = new MultiWChar(target); break;
    case 3: formatter = new MultiTagWChar(target); break;
    case 4: formatter = new MultiTagWCharExpand(target); break;
    case 5: formatter = new MultiTagWCharExpandZone(target); break;
    default: return nullptr;
    }
    // Loads the target's settings and replaces its glyph records with blank ones, as many as its
    // current glyph count; the text has to be set afterwards.
    formatter->Prepare();
    return formatter;
}
