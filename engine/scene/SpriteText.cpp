/*
 * Turns a string into glyph records through a formatter, keeps one quad per record, and places,
 * colours and submits the visible ones at each render. A layout fills only the texture, blend, UV
 * and depth of the quads; their corners are worked out later from the glyph rectangles, so moving
 * or scaling the text needs no new layout. An attached effect runs first in Render and may change
 * the glyphs or the visible count, as the edit caret does. The sprite and its effect point at each
 * other, so both destructors take care to cut the link.
 */
#include "engine/scene/SpriteText.h"

#include "engine/core/Timer.h"
#include "engine/scene/Model.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteImage.h"
#include "engine/scene/TransformNode.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::uint32_t kWhiteColor = 2; // every glyph in the sprite's colour
}

SpriteText::SpriteText(TransformNode* owner) : Sprite(owner)
{
    if (owner) {
        SetLayer(owner->GetLayer());
        SetSort(owner->GetDepth(false, true) + 2);
    }
}

SpriteText::~SpriteText()
{
    // The member is cleared before the delete, so the effect's destructor finds itself already
    // detached and leaves this half-destroyed sprite alone.
    TextEffect* effect = m_effect;
    m_effect = nullptr;
    delete effect;
}

SpriteText* SpriteText::Create(TransformNode* owner)
{
    auto* text = new SpriteText(owner);
    text->SetFontIndex(0);
    return text;
}

void SpriteText::SetFontIndex(int index)
{
    m_fontIndex = index;
    m_font = FontRegistry::Get().GetFont(index);
}

void SpriteText::SetFontName(const char* name)
{
    SetFontIndex(name ? FontRegistry::Get().FindFont(name) : 0);
}

bool SpriteText::EnsureFont()
{
    // While the font is null the registry is asked again, so a font that could not be had earlier
    // gets another try at the next text.
    if (!m_font)
        m_font = FontRegistry::Get().GetFont(m_fontIndex);
    return m_font != nullptr;
}

void SpriteText::Rebuild(int type)
{
    if (type != -1) {
        m_formatterType = type;
        return;
    }
    m_dirty = true;
    // A formatter of the wanted type is reused after its glyph count is reset; otherwise a new one
    // replaces it. This is where a type stored by Rebuild or SetFlags takes effect, at the next
    // text and not when it is set.
    if (m_formatter && m_formatter->GetType() == m_formatterType) {
        glyphCount = 0;
        m_formatter->Prepare();
    } else {
        m_formatter.reset(CreateTextFormatter(*this, m_formatterType));
    }
}

void SpriteText::SetText(const char* text)
{
    if (!EnsureFont())
        return;
    // The order matters: the formatter must be ready before it gets the text, and the quads can be
    // matched to the glyphs only after the layout. Without a font the text laid out before stays
    // as it is.
    Rebuild(-1);
    if (m_formatter)
        m_formatter->SetText(text);
    SyncQuads();
}

void SpriteText::SetTextW(const wchar_t* text)
{
    if (!EnsureFont())
        return;
    Rebuild(-1);
    if (m_formatter)
        m_formatter->SetTextW(text);
    SyncQuads();
}

void SpriteText::SyncQuads()
{
    // Render pairs quad i with glyph i, so this must follow every layout. Corners and colours are
    // left to Render.
    m_quads.assign(glyphs.size(), Quad());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const TextGlyph& g = glyphs[i];
        Quad& q = m_quads[i];
        q.Reset();
        q.texture = g.texture;
        q.blend = g.blend;
        q.SetUV(g.u0, g.v0, g.u1, g.v1);
        q.SetZ(g.z);
    }
}

void SpriteText::SetPosition(const math::vector2& p)
{
    // The finished glyph rectangles are shifted by the difference, so going from x 10 to x 14 adds
    // 4 to each. The stored position is also what the next layout reads through GetTextPosition.
    const float dx = p.x - m_position.x;
    const float dy = p.y - m_position.y;
    m_position = p;
    for (TextGlyph& g : glyphs) {
        g.rect.min.x += dx, g.rect.max.x += dx;
        g.rect.min.y += dy, g.rect.max.y += dy;
    }
    m_dirty = true;
}

void SpriteText::SetScale(float s)
{
    m_scale = s;
    m_dirty = true;
}

void SpriteText::SetFlags(int flags)
{
    if (flags & text_align::kWrap)
        m_formatterType = 4;
    m_flags = flags;
}

bool SpriteText::SetVisibleCount(int n)
{
    // With 5 glyphs, 7 shows 5 and returns false, while -2 shows none and returns true.
    if (n > glyphCount) {
        visibleCount = glyphCount;
        return false;
    }
    visibleCount = n < 0 ? 0 : n;
    return true;
}

bool SpriteText::GetTextBox(math::rect& box)
{
    Model* model = GetModel();
    if (!model)
        return false;
    box = model->GetBox();
    return true;
}

math::matrix3 SpriteText::ComputeMatrix() const
{
    math::matrix3 m(true);
    if (!GetOwner())
        return m;
    math::vector2 c;
    if (Model* model = GetModel())
        c = model->GetBox().Center();
    // Scales about the centre c, which must map to itself, so the translation is c - scale * c.
    // With scale 2 and c.x 50 it is -50: x 50 stays at 50 and x 60 goes to 70.
    m.m[0] = m_scale;
    m.m[4] = m_scale;
    m.m[6] = c.x - m_scale * c.x;
    m.m[7] = c.y - m_scale * c.y;
    return m;
}

void SpriteText::UpdateCorners(const math::matrix3& m)
{
    const std::size_t count = std::min(glyphs.size(), m_quads.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (m_snap)
            m_quads[i].SetTransformedSnapped(glyphs[i].rect, m);
        else
            m_quads[i].SetTransformed(glyphs[i].rect, m);
    }
}

void SpriteText::SetTransform(const math::matrix3* world)
{
    if (!world)
        return;
    // The world y is truncated before the base depth is added: y 120.7 with base depth 3 gives key
    // 123.
    if (WantsDepthFromY())
        SetSortKey(static_cast<int>(world->GetTranslation().y) + GetBaseDepth());
    // The text's own scale comes first and the world matrix second, so the scaling centre is meant
    // in the owner's space.
    math::matrix3 m = ComputeMatrix();
    m.MultiplyBy(*world);
    UpdateCorners(m);
}

void SpriteText::Render()
{
    // The effect must run before the corners and the visible count are read below, or its changes
    // would show one frame late.
    if (m_effect)
        m_effect->Apply();
    math::matrix3 m = ComputeMatrix();
    if (TransformNode* owner = GetOwner())
        m.MultiplyBy(owner->GetWorldMatrix());
    UpdateCorners(m);
    m_dirty = false;

    const int count = std::min(visibleCount, static_cast<int>(m_quads.size()));
    // This return also guards the reads of the first quad below.
    if (count <= 0)
        return;
    Model* model = GetModel();
    // The first glyph's blend decides for the whole text: either all quads share the sprite's
    // colour scaled by the model's alpha, or each takes its own glyph colour and the sprite's
    // blend mode.
    const bool white = m_quads[0].blend == kWhiteColor;
    const std::uint32_t shared = model ? model->ScaleByAlpha(GetColor()) : 0xFFFFFFFF;
    for (int k = 0; k < count; ++k) {
        Quad& q = m_quads[static_cast<std::size_t>(k)];
        if (white) {
            q.SetColor(shared);
        } else {
            const std::uint32_t colour = glyphs[static_cast<std::size_t>(k)].colour;
            q.SetColor(model ? model->ModulateColor(colour, GetBlendMode()) : colour);
            q.blend = static_cast<std::uint32_t>(GetBlendMode());
        }
    }
    SceneGfx& gfx = SceneGfx::Get();
    const bool faded = model && model->IsFadeable();
    for (int k = 0; k < count; ++k) {
        if (faded)
            gfx.SubmitQuadFaded(m_quads[static_cast<std::size_t>(k)]);
        else
            gfx.SubmitQuad(m_quads[static_cast<std::size_t>(k)]);
    }
    if (!white)
        SetSubmitX(m_quads[0].v[0].x);
}

namespace {
float Channel(std::uint32_t argb, int shift) { return float((argb >> shift) & 0xFF) / 255.0f; }

std::uint32_t ToByte(float value, int shift)
{
    // Truncates, and clamps before the shift so that a value above 1 cannot spill into the next
    // channel: 1.2 becomes 306 and then 255.
    const int byte = std::clamp(static_cast<int>(value * 255.0f), 0, 255);
    return std::uint32_t(byte) << shift;
}
} // namespace

void SpriteText::PrintToTexture(SpriteImage* image, float offsetX, float offsetY, int threshold)
{
    if (!image || !m_font)
        return;
    SceneGfx& gfx = SceneGfx::Get();
    const TextureHandle target = image->GetTexture();
    const TextureHandle source = m_font->GetTexture();
    int targetPitch = 0, sourcePitch = 0;
    std::uint32_t* dst = gfx.LockTexture(target, targetPitch);
    std::uint32_t* src = dst ? gfx.LockTexture(source, sourcePitch) : nullptr;
    // The font texture is locked only once the target is, and a failed second lock gives the first
    // one back, so no exit leaves a texture locked.
    if (!src) {
        if (dst)
            gfx.UnlockTexture(target);
        return;
    }
    float tw = 0.0f, th = 0.0f, fw = 0.0f, fh = 0.0f;
    gfx.GetTextureSize(target, tw, th);
    gfx.GetTextureSize(source, fw, fh);
    int origin[4];
    image->GetSourceRect(origin);
    const math::vector2 imageMin = image->GetRect().min;
    const int count = std::min(visibleCount, static_cast<int>(glyphs.size()));
    for (int i = 0; i < count; ++i) {
        const TextGlyph& g = glyphs[static_cast<std::size_t>(i)];
        // The lower and higher UV are sorted so that a mirrored glyph still has a positive size.
        // In a font texture 256 wide, u 0.25 to 0.5 covers texels 64 to 128.
        const int x0 = static_cast<int>(std::min(g.u0, g.u1) * fw), x1 = static_cast<int>(std::max(g.u0, g.u1) * fw);
        const int y0 = static_cast<int>(std::min(g.v0, g.v1) * fh), y1 = static_cast<int>(std::max(g.v0, g.v1) * fh);
        const int ox = static_cast<int>(g.rect.min.x - imageMin.x + offsetX);
        const int oy = static_cast<int>(g.rect.min.y - imageMin.y + offsetY);
        for (int row = 0; row < y1 - y0; ++row) {
            for (int col = 0; col < x1 - x0; ++col) {
                // The image may show only a part of a larger texture, so the corner of its source
                // rectangle is added to the position within the image.
                const int tx = ox + col + origin[0], ty = oy + row + origin[1];
                const int sx = x0 + col, sy = y0 + row;
                // Glyphs may hang over the edge; skipping texels outside either texture keeps the
                // access inside the locked memory.
                if (tx < 0 || ty < 0 || tx >= int(tw) || ty >= int(th) || sx < 0 || sy < 0 || sx >= int(fw) ||
                    sy >= int(fh))
                    continue;
                // The pitch is in bytes and a texel takes 4, so dividing gives the row length in
                // texels, which can be more than the texture's width.
                std::uint32_t& out = dst[std::size_t(ty) * std::size_t(targetPitch / 4) + std::size_t(tx)];
                if (static_cast<int>(out >> 24) <= threshold)
                    continue;
                const std::uint32_t font = src[std::size_t(sy) * std::size_t(sourcePitch / 4) + std::size_t(sx)];
                // The font's alpha times the glyph's alpha is the weight of the text. Each colour
                // channel is mixed by it: 100 under 200 at weight 0.5 gives about 150. The target
                // keeps its own alpha.
                const float a = Channel(font, 24) * Channel(g.colour, 24);
                std::uint32_t result = out & 0xFF000000u;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const float f = Channel(font, shift) * Channel(g.colour, shift);
                    result |= ToByte(Channel(out, shift) * (1.0f - a) + f * a, shift);
                }
                out = result;
            }
        }
    }
    gfx.UnlockTexture(source);
    gfx.UnlockTexture(target);
}

void SpriteText::AttachEffect(TextEffect* effect)
{
    TextEffect* old = m_effect;
    // The new effect is stored before the old one is deleted, so the old destructor sees that it
    // is no longer current and does not clear the new pointer. Attaching the current effect again
    // deletes nothing.
    m_effect = effect;
    if (old && old != effect)
        delete old;
}

TextEffect::TextEffect(SpriteText* text) : m_text(text)
{
    // From here on the sprite owns this object and will delete it, so an effect given a sprite
    // must be created with new.
    if (m_text)
        m_text->AttachEffect(this);
}

TextEffect::~TextEffect()
{
    // An effect deleted on its own clears the sprite's pointer, so the sprite neither runs it nor
    // deletes it a second time.
    if (m_text && m_text->GetEffect() == this)
        m_text->DetachEffect();
}

void TextEdit::Apply()
{
    ApplyBlink(Timer::Instance()->IsBlinkOn());
}

void TextEdit::ApplyBlink(bool on)
{
    if (!m_text)
        return;
    // The last glyph is the caret, so leaving it out of the visible count hides it: of 6 glyphs, 5
    // show while it is off. With no glyphs the -1 is clamped to 0.
    int n = GetGlyphCount() - 1;
    if (on) {
        UpdateCaret();
        n = GetGlyphCount();
    }
    m_text->SetVisibleCount(n);
}

void TextEdit::SetCaretPos(int index)
{
    m_caretIndex = index;
    UpdateCaret();
}

void TextEdit::UpdateCaret()
{
    std::vector<TextGlyph>* glyphs = GetGlyphs();
    const int a = GetGlyphCount();
    if (!glyphs || a < 1 || static_cast<int>(glyphs->size()) < a)
        return;
    math::rect& caret = (*glyphs)[static_cast<std::size_t>(a - 1)].rect;
    const float w = caret.max.x - caret.min.x;
    const float h = caret.max.y - caret.min.y;
    // Before a character, the caret is centred on that character's left edge and keeps its height
    // on the page: a caret from 10 to 14 with the edge at 30 shifts by 18, to 28 to 32.
    if (m_caretIndex >= 0 && m_caretIndex < a - 1) {
        const float target = (*glyphs)[static_cast<std::size_t>(m_caretIndex)].rect.min.x;
        const float shift = target - (caret.min.x + caret.max.x) / 2.0f;
        caret.min.x += shift;
        caret.max.x += shift;
    } else if (m_caretIndex == a - 1 && a > 1) {
        const math::rect& before = (*glyphs)[static_cast<std::size_t>(a - 2)].rect;
        caret.Set(before.max.x - w / 2.0f, before.min.y, before.max.x + w / 2.0f, before.min.y + h);
    }
}
