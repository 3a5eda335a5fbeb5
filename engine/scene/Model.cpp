/*
 * Builds and drives a scene node that draws through a list of sprites. The SetModel calls look up
 * a registry record and hand it to BuildFromData, which replaces the sprites made from the
 * previous record and keeps the others. The list owns the sprites; the text and morph pointers are
 * borrowed from it and must not outlive what they point to. A local box becomes world bounds when
 * the transform changes or when GetBounds finds the node dirty, so code that alters the box has to
 * mark the node dirty.
 */
#include "engine/scene/Model.h"

#include "engine/resources/Localisation.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/scene/SpriteAnimArray.h"
#include "engine/scene/SpriteImage.h"
#include "engine/scene/SpriteMorph.h"
#include "engine/scene/SpriteText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {
// Borrowed from the caller of SetModelByName and set back to null before that call returns, so the
// string needs to live only that long.
const char* g_currentModelName = nullptr;
Model::SpriteFactory g_videoFactory = nullptr;

const ModelData* DataOf(int id) { return ModelRegistry::Instance()->GetModelData(id); }
} // namespace

void Model::SetVideoSpriteFactory(SpriteFactory factory) { g_videoFactory = factory; }
const char* Model::GetCurrentModelName() { return g_currentModelName; }

Model::Model() = default;

Model::~Model()
{
    // Sprites were created with this node as their owner, so they are destroyed here, while the
    // model's other members still exist.
    DeletePolygons();
    m_sprites.clear();
    m_alphaMask.reset();
}

Model* Model::Create(TransformNode* parent)
{
    Model* model = new Model();
    model->AttachTo(parent, false);
    if (parent && parent->IsDepthFromY())
        model->SetDepthFromY(true, true);
    return model;
}

void Model::DeletePolygons()
{
    m_polygons.reset();
    m_polygonCount = 0;
}

// ---- colour ----

void Model::SetColor(std::uint32_t argb, int mode)
{
    // Mode 1 replaces only the RGB part, mode 2 only the alpha, and other values replace both. The
    // alpha factor follows whenever alpha is set, because OnInheritColor later works from it.
    if (mode == 1) {
        m_colour = (m_colour & 0xFF000000u) | (argb & 0x00FFFFFFu);
    } else if (mode == 2) {
        m_colour = (m_colour & 0x00FFFFFFu) | (argb & 0xFF000000u);
        m_alphaFactor = float(argb >> 24) / 255.0f;
    } else {
        m_colour = argb;
        m_alphaFactor = float(argb >> 24) / 255.0f;
    }
    // Children get the caller's argb and mode, not the merged colour, so in mode 1 a child model
    // keeps its own alpha.
    for (TransformNode* c = GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsInheritColor())
            c->SetColor(argb, mode);
}

// Recomputes alpha from the stored factor rather than from the current colour, so repeated calls
// do not fade the node further each time. With a factor of 128/255 and a parent alpha of 128 the
// result is 64. A node without a parent counts the parent alpha as 255.
void Model::OnInheritColor()
{
    float parentAlpha = GetParent() ? float(GetParent()->GetColor() >> 24) : 255.0f;
    auto alpha = static_cast<std::uint32_t>(m_alphaFactor * (parentAlpha / 255.0f) * 255.0f);
    m_colour = (m_colour & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
}

// Combines a sprite colour with the model colour; alpha is the product of both alphas. Blend 1
// also multiplies the colour channels by both alphas: two full channels with alphas of 128 give
// 64. Other blends shift right by 8 instead of dividing by 255, so two full channels give 254.
std::uint32_t Model::ModulateColor(std::uint32_t s, int blend) const
{
    auto ch = [](std::uint32_t c, int shift) { return (c >> shift) & 0xFFu; };
    float sa = ch(s, 24) / 255.0f, ma = ch(m_colour, 24) / 255.0f;
    auto alpha = static_cast<std::uint32_t>(sa * ma * 255.0f);
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t c;
        if (blend == 1)
            c = static_cast<std::uint32_t>(float(ch(m_colour, shift)) * float(ch(s, shift)) * sa * ma / 255.0f);
        else
            c = (ch(m_colour, shift) * ch(s, shift)) >> 8;
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

// Scales all four channels, alpha included, by the model's alpha with a shift by 8. At model alpha
// 128 a channel of 255 becomes 127, and at 255 it becomes 254.
std::uint32_t Model::ScaleByAlpha(std::uint32_t colour) const
{
    std::uint32_t a = m_colour >> 24, out = 0;
    for (int shift = 0; shift <= 24; shift += 8)
        out |= ((((colour >> shift) & 0xFFu) * a) >> 8) << shift;
    return out;
}

void Model::SetBlendMode(int mode)
{
    // Mode 5 is never spread to a sprite that does not have it already, while any other mode is
    // applied to all sprites, those in mode 5 included.
    for (auto& s : m_sprites)
        if (s->GetBlendMode() == 5 || mode != 5)
            s->SetBlendMode(mode);
}

// ---- depth and layer ----

int Model::GetDepth(bool wantMin, bool recursive) const
{
    // A node without sprites answers at once and does not look at its children, even when
    // recursive is set. With no model either, the answer is -1 for the lowest and 1 for the
    // highest; with a model it is the record's rectSort.
    if (m_sprites.empty()) {
        if (m_modelId == -1)
            return wantMin ? -1 : 1;
        const ModelData* data = DataOf(m_modelId);
        return data ? data->rectSort : 0;
    }
    int result = wantMin ? INT_MAX : INT_MIN;
    for (const auto& s : m_sprites)
        result = wantMin ? std::min(result, s->GetSort()) : std::max(result, s->GetSort());
    if (recursive)
        for (TransformNode* c = GetFirstChild(); c; c = c->GetNextSibling()) {
            int d = c->GetDepth(wantMin, true);
            result = wantMin ? std::min(result, d) : std::max(result, d);
        }
    if (result == INT_MAX)
        return -1;
    if (result == INT_MIN)
        return 1;
    return result;
}

// Moves everything by one common offset so the sprites keep their order among themselves. If which
// is true and the lowest sort is 3, a value of 10 adds 7 to each sprite.
void Model::SetDepth(int value, bool which, bool recursive) { ShiftSort(value - GetDepth(which, recursive), recursive); }

void Model::ShiftSort(int delta, bool recursive)
{
    for (auto& s : m_sprites)
        s->SetSort(s->GetSort() + delta);
    // Only children that are models are followed; a child of another type ends the descent, along
    // with whatever lies below it.
    if (recursive)
        for (TransformNode* c = GetFirstChild(); c; c = c->GetNextSibling())
            if (auto* m = dynamic_cast<Model*>(c))
                m->ShiftSort(delta, true);
    SetDirty();
}

void Model::SetLayer(int layer, bool recursive)
{
    m_layer = layer;
    // The layer is kept in the node as well, because a text sprite created later takes it from
    // there.
    for (auto& s : m_sprites)
        s->SetLayer(layer);
    TransformNode::SetLayer(layer, recursive);
}

// ---- morphs, specials, textures, transform, submit ----

void Model::BeginMorph(int)
{
    // The search runs from the end, so the last morph sprite is chosen. The choice then stays
    // until the sprite is removed or the model is rebuilt, and the count argument is not used.
    if (m_morphSprite)
        return;
    for (auto it = m_sprites.rbegin(); it != m_sprites.rend(); ++it)
        if (auto* m = dynamic_cast<SpriteMorph*>(it->get())) {
            m_morphSprite = m;
            return;
        }
}

void Model::SetMorphVertex(int index, const math::vector2* v)
{
    // Without an earlier successful BeginMorph, or with an index outside the sprite's vertices,
    // the call changes nothing.
    if (m_morphSprite && v && index >= 0 && index < m_morphSprite->GetVertexCount())
        m_morphSprite->GetVertices()[index] = *v;
}

void Model::ApplySpecial(int type, const float* values)
{
    for (auto& s : m_sprites)
        s->Special(type, values);
}

void Model::AddTextureRefs(int group)
{
    for (auto& s : m_sprites)
        s->AddTextureRefs(group);
    TransformNode::AddTextureRefs(group);
}

void Model::OnTransformChanged()
{
    // Sprites, bounds and hit polygons are brought up to date from the same matrix, so that
    // drawing and hit tests agree.
    const math::matrix3& m = GetWorldMatrix();
    for (auto& s : m_sprites)
        s->SetTransform(&m);
    m_bounds = m_box.Transformed(m);
    for (int i = 0; i < m_polygonCount; ++i)
        m_polygons[i].Transform(m);
}

bool Model::Submit(Gfx*)
{
    for (auto& s : m_sprites)
        SceneGfx::Get().Submit(s.get());
    return true;
}

void Model::GetPositions(PositionTableRef& out) const
{
    const ModelData* data = DataOf(m_modelId);
    out.Set(data ? data->positions : nullptr);
}

// ---- building ----

bool Model::SetModelByName(const char* name)
{
    g_currentModelName = name;
    if (!name)
        return false;
    // A name without model data fails and leaves the sprites as they were;
    // only an explicit id of -1 clears the model.
    int id = ModelRegistry::Instance()->FindModelData(name);
    bool ok = id != -1 && SetModelById(id);
    g_currentModelName = nullptr;
    return ok;
}

bool Model::SetModelById(int id)
{
    const ModelData* data = DataOf(id);
    // An unknown id, or a record with no content, is refused before anything is touched, so the
    // current model stays in place. An id of -1 skips this test and clears the model through a
    // null record.
    if (id != -1 && !(data && data->HasContent()))
        return false;
    return BuildFromData(id == -1 ? nullptr : data, id);
}

bool Model::SetModelByIdAndLayer(int id, int layer)
{
    bool ok = SetModelById(id);
    // The layer is applied even if the model could not be set; the result tells only about the
    // model.
    SetLayer(layer, false);
    return ok;
}

bool Model::SetModelByNameAndLayer(const char* name, int layer)
{
    bool ok = SetModelByName(name);
    SetLayer(layer, false);
    return ok;
}

bool Model::BuildFromData(const ModelData* data, int id)
{
    m_modelId = id;
    DeletePolygons();
    // The morph pointer may refer to a sprite that the next statement destroys, so it is cleared
    // first.
    m_morphSprite = nullptr;
    std::erase_if(m_sprites, [](const std::unique_ptr<Sprite>& s) { return s->IsFromModelData(); });
    if (!data)
        return true;
    m_box.Reset();
    // New sprites are appended as images, then animations, then morphs. RebuildFromData relies on
    // this order to find each sprite by its index in the record.
    for (int i = 0; i < data->spriteCount; ++i) {
        const SpriteData& d = data->sprites[i];
        bool video = d.texture && std::strstr(d.texture, ".ogv");
        Sprite* s = AddSprite(video && g_videoFactory ? g_videoFactory : &SpriteImage::Create);
        s->InitFromData(&d);
    }
    for (int i = 0; i < data->animationCount; ++i) {
        const AnimationData& a = data->animations[i];
        auto* s = static_cast<SpriteAnim*>(AddSprite(a.indexLists ? &SpriteAnimArray::Create : &SpriteAnim::Create));
        s->InitFromAnimation(&a);
        s->SetFps(a.fps);
    }
    for (int i = 0; i < data->morphCount; ++i)
        static_cast<SpriteMorph*>(AddSprite(&SpriteMorph::Create))->InitFromMorph(&data->morphs[i]);
    m_box.Finish();
    SetDirty();
    // A rectangle in the record replaces the box gathered so far, and polygon points then extend
    // it. A text sprite that survived the rebuild moves to the record's sort value and the node's
    // layer.
    if (data->rect) {
        if (m_textSprite) {
            m_textSprite->SetLayer(m_layer);
            m_textSprite->SetSort(data->rectSort);
        }
        m_box = *data->rect;
    }
    if (data->polygonCount > 0 && data->polygons) {
        m_polygons = std::make_unique<math::polygon[]>(data->polygonCount);
        m_polygonCount = data->polygonCount;
        for (int i = 0; i < m_polygonCount; ++i) {
            m_polygons[i].Assign(data->polygons[i]);
            for (std::uint32_t k = 0; k < m_polygons[i].GetCount(); ++k)
                m_box.ExtendPoint(m_polygons[i].GetPoint(k));
        }
    }
    SetFadeable(data->fadeable != 0);
    return true;
}

bool Model::RebuildFromData(const ModelData* data)
{
    if (!data)
        return false;
    SceneGfx& gfx = SceneGfx::Get();
    bool large = false;
    for (int i = 0; i < data->spriteCount; ++i)
        large = large || data->sprites[i].w > 1024 || data->sprites[i].h > 1024;
    // One sprite wider or higher than 1024 leads to a full rebuild. The textures of the smaller
    // sprites and of the animation frames are requested beforehand and released afterwards, so
    // they stay referenced while the old sprites go and the new ones are made.
    if (large) {
        std::vector<TextureHandle> held;
        for (int i = 0; i < data->spriteCount; ++i)
            if (data->sprites[i].w <= 1024 && data->sprites[i].h <= 1024)
                held.push_back(gfx.GetTexture(data->sprites[i].texture));
        for (int i = 0; i < data->animationCount; ++i)
            for (int k = 0; k < data->animations[i].frameCount; ++k)
                held.push_back(gfx.GetTexture(data->animations[i].frames[k].texture));
        BuildFromData(data, m_modelId);
        for (TextureHandle t : held)
            gfx.ReleaseTexture(t);
        return true;
    }
    // The counts are checked before anything is reset.
    if (GetSpriteCount() != data->spriteCount + data->animationCount)
        return false;
    // The kinds must match position by position, which also makes the static casts below valid. A
    // text or morph sprite in the list raises the count above the sum, so such a model is refused
    // earlier.
    for (int i = 0; i < data->spriteCount; ++i)
        if (dynamic_cast<SpriteAnim*>(m_sprites[i].get()))
            return false;
    for (int i = 0; i < data->animationCount; ++i)
        if (!dynamic_cast<SpriteAnim*>(m_sprites[data->spriteCount + i].get()))
            return false;
    m_box.Reset();
    for (int i = 0; i < data->spriteCount; ++i)
        m_sprites[i]->InitFromData(&data->sprites[i]); // releases the texture it replaces
    for (int i = 0; i < data->animationCount; ++i) {
        auto* s = static_cast<SpriteAnim*>(m_sprites[data->spriteCount + i].get());
        s->InitFromAnimation(&data->animations[i]);
        s->SetFps(data->animations[i].fps);
    }
    m_box.Finish();
    SetDirty();
    return true;
}

// ---- sprites ----

Sprite* Model::GetSprite(int i) const
{
    return (i >= 0 && i < GetSpriteCount()) ? m_sprites[i].get() : nullptr;
}

// The list takes ownership of what the factory returns; the pointer handed back is borrowed and
// ends with RemoveSprite, a rebuild that drops the sprite, or the model itself.
Sprite* Model::AddSprite(SpriteFactory factory)
{
    Sprite* s = factory(this);
    m_sprites.emplace_back(s);
    return s;
}

bool Model::RemoveSprite(Sprite* sprite)
{
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [sprite](auto& s) { return s.get() == sprite; });
    if (it == m_sprites.end())
        return false;
    // The borrowed pointers are cleared before the erase destroys the sprite. A later
    // GetTextSprite then makes a new one, and BeginMorph searches again.
    if (sprite == m_morphSprite)
        m_morphSprite = nullptr;
    if (sprite == m_textSprite)
        m_textSprite = nullptr;
    m_sprites.erase(it);
    return true;
}

std::vector<SpriteAnim*> Model::CollectSpriteAnims() const
{
    std::vector<SpriteAnim*> out;
    for (const auto& s : m_sprites)
        if (auto* a = dynamic_cast<SpriteAnim*>(s.get()))
            out.push_back(a);
    return out;
}

std::vector<Callback*> Model::CollectSpriteCallbacks() const
{
    std::vector<Callback*> out;
    // Callback is a second base that some sprites may have, so the cast goes across the hierarchy
    // and skips sprites without it.
    for (const auto& s : m_sprites)
        if (auto* c = dynamic_cast<Callback*>(s.get()))
            out.push_back(c);
    return out;
}

void Model::StartSpriteAnims(float time, bool once)
{
    for (SpriteAnim* a : CollectSpriteAnims()) {
        a->SetTime(time);
        a->SetPlaying(true);
        a->SetPlayOnce(once);
    }
}

void Model::SetSpriteAnimFlags(bool once, bool reset)
{
    for (SpriteAnim* a : CollectSpriteAnims()) {
        a->SetPlayOnce(once);
        a->SetResetAtEnd(reset);
    }
}

void Model::SetSpriteAnimsReversed(bool on)
{
    for (SpriteAnim* a : CollectSpriteAnims())
        a->SetReverse(on);
}

void Model::SetSpriteAnimsRunning(bool on)
{
    for (SpriteAnim* a : CollectSpriteAnims())
        a->SetPlaying(on);
}

void Model::SeekSpriteAnims(float fraction)
{
    // The clamp changes fraction in place. Each animation goes to the same relative position
    // whatever its length: 0.25 puts one of length 8 at time 2.
    ClampFloat(fraction, 0.0f, 1.0f);
    for (SpriteAnim* a : CollectSpriteAnims())
        a->SetTime(fraction * a->GetLength());
}

void Model::SetAnimationEndCallback(void (*callback)(CallbackArg))
{
    // Only the first callback sprite in list order receives the function, so one model does not
    // report through several sprites.
    std::vector<Callback*> callbacks = CollectSpriteCallbacks();
    if (!callbacks.empty())
        callbacks.front()->SetFunction(callback);
}

// ---- bounds and hits ----

void Model::SetRect(const math::vector2& min, const math::vector2& max)
{
    m_box.Assign(min, max);
    SetDirty();
}

const math::rect& Model::GetBounds()
{
    // CommitTransform comes after the bounds are computed. While the node is clean, the stored
    // rectangle is returned without new work.
    if (IsDirty()) {
        m_bounds = m_box.Transformed(GetWorldMatrix());
        CommitTransform();
    }
    return m_bounds;
}

math::polygon* Model::GetPolygon(int i) const
{
    return (i >= 0 && i < m_polygonCount) ? &m_polygons[i] : nullptr;
}

bool Model::HitTest(const math::vector2& point)
{
    // Polygons, when present, decide alone: neither the box nor the alpha mask is consulted, and a
    // point in any one polygon is a hit.
    if (m_polygonCount > 0) {
        GetWorldMatrix();
        for (int i = 0; i < m_polygonCount; ++i)
            if (m_polygons[i].Contains(point))
                return true;
        return false;
    }
    bool inside = GetBounds().Contains(point);
    if (!m_alphaMask || !inside)
        return inside;
    std::int16_t w, h;
    std::memcpy(&w, m_alphaMask.get(), 2);
    std::memcpy(&h, m_alphaMask.get() + 2, 2);
    // The mask lookup uses only the world translation, cut to whole units, plus the box's minimum.
    // With an origin of 10, a point at 12 gives column 12 - 10 - 1 = 1. Positions outside the mask
    // count as a miss.
    math::vector2 world = GetWorldPosition();
    float ox = std::trunc(world.x) + m_box.min.x, oy = std::trunc(world.y) + m_box.min.y;
    int dx = static_cast<int>(point.x - ox) - 1, dy = static_cast<int>(point.y - oy) - 1;
    if (dx < 0 || dy < 0 || dx >= w || dy >= h)
        return false;
    return m_alphaMask[4 + dy * w + dx] != 0;
}

bool Model::BuildAlphaMask(Model* source)
{
    // The old mask goes first, so after a failure HitTest falls back to the plain bounds test.
    m_alphaMask.reset();
    Sprite* s = (source ? source : this)->GetSprite(0);
    if (!s || s->GetTexture() == -1)
        return false;
    int r[4];
    s->GetSourceRect(r);
    int w = r[2] - r[0], h = r[3] - r[1];
    // Width and height are stored as signed 16-bit values, which sets the upper limit.
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF)
        return false;
    int pitch = 0;
    SceneGfx& gfx = SceneGfx::Get();
    std::uint32_t* base = gfx.LockTexture(s->GetTexture(), pitch);
    if (!base)
        return false;
    float tw = 0.0f, th = 0.0f;
    gfx.GetTextureSize(s->GetTexture(), tw, th);
    // The layout is two bytes of width, two of height, then one byte per pixel, row by row. A 3 by
    // 2 mask takes 10 bytes, and pixel (1, 1) sits at 4 + 1 * 3 + 1 = 8. HitTest reads the same
    // layout.
    auto mask = std::make_unique<std::uint8_t[]>(4 + std::size_t(w) * std::size_t(h));
    auto sw = static_cast<std::int16_t>(w), sh = static_cast<std::int16_t>(h);
    std::memcpy(mask.get(), &sw, 2);
    std::memcpy(mask.get() + 2, &sh, 2);
    // The pitch is in bytes and pixels take four, so a pitch of 1024 means 256 pixels a row. The
    // test against this count keeps a read from running into the next row.
    int words = (pitch & ~3) / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int px = r[0] + x, py = r[1] + y;
            // Pixels outside the texture count as transparent.
            bool inTexture = px >= 0 && py >= 0 && px < int(tw) && py < int(th) && px < words;
            std::uint32_t pixel = inTexture ? base[std::size_t(py) * words + px] : 0;
            mask[4 + std::size_t(y) * w + x] = (pixel >> 24) ? 0xFF : 0;
        }
    gfx.UnlockTexture(s->GetTexture());
    m_alphaMask = std::move(mask);
    // A mask taken from another model is measured from that model's box, so the box is copied
    // along with it.
    if (source) {
        m_box = source->m_box;
        SetDirty();
    }
    return true;
}

// Copies the first image sprite's source area into a texture of its own, prints this model's text
// and that of its direct children onto it, then removes the text sprite and the children. Without
// an image sprite nothing is printed, but the children are still removed and the result is still
// true.
bool Model::BakeImageTexture(int threshold)
{
    SpriteImage* image = nullptr;
    for (auto& s : m_sprites)
        if ((image = dynamic_cast<SpriteImage*>(s.get())))
            break;
    if (image) {
        SceneGfx& gfx = SceneGfx::Get();
        int r[4];
        image->GetSourceRect(r);
        int w = r[2] - r[0], h = r[3] - r[1];
        float tw = 0.0f, th = 0.0f;
        gfx.GetTextureSize(image->GetTexture(), tw, th);
        // Rounds up to a power of two, starting at 32: 20 gives 32, 33 gives 64 and 100 gives 128.
        auto pow2 = [](int n) {
            int p = 32;
            while (p < n)
                p *= 2;
            return p;
        };
        TextureHandle baked = w > 0 && h > 0 ? gfx.CreateTexture(pow2(w), pow2(h)) : -1;
        int srcPitch = 0, dstPitch = 0;
        std::uint32_t* dst = baked != -1 ? gfx.LockTexture(baked, dstPitch) : nullptr;
        if (dst) {
            std::uint32_t* src = gfx.LockTexture(image->GetTexture(), srcPitch);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int px = r[0] + x, py = r[1] + y;
                    bool inside = src && px >= 0 && py >= 0 && px < int(tw) && py < int(th);
                    // Pixels outside the source texture, or all of them if it cannot be locked,
                    // become opaque grey. The pitches are divided by 4 to turn bytes into pixels.
                    dst[std::size_t(y) * (dstPitch / 4) + x] =
                        inside ? src[std::size_t(py) * (srcPitch / 4) + px] : 0xFF777777u;
                }
            if (src)
                gfx.UnlockTexture(image->GetTexture());
            gfx.UnlockTexture(baked);
            image->ReplaceTexture(baked, w, h);
        }
    }
    if (image && m_textSprite) {
        m_textSprite->PrintToTexture(image, 0.0f, 0.0f, threshold);
        RemoveSprite(m_textSprite);
    }
    // Each pass takes the first child away, whatever Release does to it.
    while (TransformNode* child = GetFirstChild()) {
        auto* model = dynamic_cast<Model*>(child);
        if (image && model && model->m_textSprite) {
            const math::vector2* at = child->GetPosition();
            model->m_textSprite->PrintToTexture(image, at->x, at->y, threshold);
        }
        child->Release();
        // Only the pointer is compared, since Release may already have destroyed the child. If it
        // is still first in the list it is deleted here, as the loop would otherwise meet it
        // again.
        if (GetFirstChild() == child)
            delete child;
    }
    return true;
}

// ---- text ----

namespace {
// The localised text of key, empty when there is none.
std::wstring Localised(const char* key)
{
    const wchar_t* text = Localisation::Instance()->GetLocalisedText(key);
    return text ? std::wstring(text) : std::wstring();
}

// Copies text, replacing each "$KEY$" by the key's localised text and "$$"
// by one "$". A key name runs to the end when it is never closed.
std::wstring ExpandReferences(const std::wstring& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'$') {
            out += text[i];
            continue;
        }
        std::string key;
        // The inner loop stops on the closing "$" and the outer increment steps over it. In
        // "a$KEY$b" the key is "KEY" and copying resumes at "b". Inserted text is not scanned
        // again, so references inside it stay as they are.
        for (++i; i < text.size() && text[i] != L'$'; ++i)
            key += static_cast<char>(text[i] & 0xFF);
        if (key.empty())
            out += L'$';
        else
            out += Localised(key.c_str());
    }
    return out;
}
} // namespace

SpriteText* Model::GetTextSprite()
{
    if (m_textSprite)
        return m_textSprite;
    m_textSprite = SpriteText::Create(this);
    // The sort is taken before the new sprite joins the list, so it does not count itself. A
    // highest sort of 7 gives 9, and a model with neither sprites nor data gives 1 + 2 = 3.
    m_textSprite->SetSort(GetDepth(false, true) + 2);
    m_textSprite->SetLayer(m_layer);
    m_textSprite->AddFlags(0xF00);
    m_sprites.emplace_back(m_textSprite);
    return m_textSprite;
}

SpriteText* Model::SetText(const char* text)
{
    SpriteText* sprite = GetTextSprite();
    if (!text || std::strncmp(text, "$ID_", 4) != 0) {
        sprite->SetText(text);
        return sprite;
    }
    // Skipping one character drops the "$" but keeps the prefix, so "$ID_OK" looks up the key
    // "ID_OK". A missing entry shows empty text.
    return SetTextWide(ExpandReferences(Localised(text + 1)).c_str());
}

SpriteText* Model::SetTextWide(const wchar_t* text)
{
    SpriteText* sprite = GetTextSprite();
    sprite->SetTextW(text);
    return sprite;
}

SpriteText* Model::SetTextLiteral(const char* text)
{
    // Narrow text is laid out as it is by every formatter.
    SpriteText* sprite = GetTextSprite();
    sprite->SetText(text);
    return sprite;
}

void Model::ClearText()
{
    if (m_textSprite)
        m_textSprite->SetTextW(nullptr);
}
