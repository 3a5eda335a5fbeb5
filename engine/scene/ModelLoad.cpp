/*
 * Turns the elements of a model document into records that the model registry keeps. A loader
 * reads its attributes in Load, and a parent collects its children through AddChild as plain
 * pointers, so the child loaders must still be alive when the parent's End runs. End builds the
 * arrays and moves the owned strings and lists out of the children with Take, which leaves the
 * children nothing to free. The finished model record goes out through Register, and references
 * between models are settled when the enclosing list ends.
 */
#include "engine/scene/ModelLoad.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/scene/AnimationLoad.h"
#include "engine/scene/SceneGfx.h"

#include <cctype>
#include <cstring>

namespace {
// Gives RegisterLoader a plain function pointer of one signature for any loader type. The object
// comes from new, and whoever calls the function receives it as a raw pointer.
template <class T>
ILoadable* Make()
{
    return new T();
}

// Presence is judged by the pointer alone: it starts as null and counts as present once GetString
// has set it. The text itself is not examined.
bool Has(IElementLoad& e, const char* name)
{
    const char* text = nullptr;
    e.GetString(name, text);
    return text != nullptr;
}

constexpr std::size_t kMaxIndexPiece = 63;
} // namespace

void RegisterModelLoaders()
{
    RegisterLoader("Sprite", &Make<SpriteLoad>);
    RegisterLoader("Frame", &Make<FrameLoad>);
    RegisterLoader("Animation", &Make<AnimationLoad>);
    RegisterLoader("Morph", &Make<MorphLoad>);
    RegisterLoader("Model", &Make<ModelLoad>);
    RegisterLoader("Positions", &Make<PositionsLoad>);
    RegisterLoader("Senszone", &Make<SenszoneLoad>);
    RegisterLoader("Reference", &Make<ReferenceLoad>);
    RegisterLoader("Models", &Make<ModelsLoad>);
    RegisterLoader("Vector", &Make<VectorLoad>);
    RegisterLoader("Rect", &Make<RectLoad>);
}

void SpriteLoad::Load(ILoadable* parent, IElementLoad& e)
{
    e.GetInt("sort", data.sort);
    data.colour = static_cast<std::uint32_t>(e.GetColor());
    data.blend = e.GetBlend();
    // Both attributes share one field, and "num" wins: the element's flags are read only when
    // "num" is absent.
    if (Has(e, "num"))
        e.GetInt("num", data.numOrFlags);
    else
        data.numOrFlags = e.GetFlags();
    e.GetInt("dx", data.dx);
    e.GetInt("dy", data.dy);
    e.GetInt("w", data.w);
    e.GetInt("h", data.h);
    e.GetInt("tx", data.tx);
    e.GetInt("ty", data.ty);
    const char* texture = nullptr;
    e.GetString("texture", texture);
    // These flags are filed with SceneGfx under the texture name instead of in the sprite record,
    // so "txt_block" has no effect on a sprite without a texture.
    if (texture && Has(e, "txt_block")) {
        int block = 0;
        e.GetInt("txt_block", block);
        SceneGfx::Get().AddTextureFlags(texture, static_cast<std::uint32_t>(block));
    }
    data.texture = CopyText(texture);
    bool flip = false;
    e.GetBool("flipx", flip);
    data.flipx = flip;
    // Reset before the second read, so that a missing "flipy" does not inherit the value of
    // "flipx".
    flip = false;
    e.GetBool("flipy", flip);
    data.flipy = flip;
    if (parent)
        parent->AddChild(this);
}

void FrameLoad::Load(ILoadable* parent, IElementLoad& e)
{
    const char* text = nullptr;
    e.GetString("index", text);
    // Splits the text at its commas and keeps the order. An empty piece becomes -1: "4,,7" gives
    // 4, -1, 7, and "4," gives 4, -1, because the loop ends only after the piece behind the last
    // comma.
    if (text) {
        const char* p = text;
        for (;;) {
            const char* comma = std::strchr(p, ',');
            std::size_t n = comma ? std::size_t(comma - p) : std::strlen(p);
            // Longer pieces are cut to their first 63 characters.
            std::string piece(p, n < kMaxIndexPiece ? n : kMaxIndexPiece);
            indices.push_back(piece.empty() ? -1 : ParseInt(piece.c_str()));
            if (!comma)
                break;
            p = comma + 1;
        }
    }
    if (parent)
        parent->AddChild(this);
}

void AnimationLoad::Load(ILoadable* parent, IElementLoad& e)
{
    // Under the start-up list the element names an animation document.
    if (dynamic_cast<AnimationsLoad*>(parent)) {
        const char* name = nullptr;
        e.GetString("name", name);
        // The named document is read right here, nested in the reading of the list. A failure is
        // logged and not passed on to the caller.
        if (!name)
            return;
        AnimationNameData context(name);
        if (!ReadDocument(name, &context))
            Out_log("Animation not found:%s", name);
        return;
    }
    e.GetFloat("fps", data.fps);
    data.flags = e.GetFlags();
}

// Arrival order becomes the frame order, because End fills the arrays by position in these
// vectors. Children of other types are ignored.
void AnimationLoad::AddChild(ILoadable* child)
{
    if (auto* s = dynamic_cast<SpriteLoad*>(child))
        m_sprites.push_back(s);
    else if (auto* f = dynamic_cast<FrameLoad*>(child))
        m_frames.push_back(f);
}

// Moves the collected sprites and index lists into the record, and only then hands the loader to
// its parent. With no sprites or no frames the matching fields keep what Init gave them.
void AnimationLoad::End(ILoadable* parent)
{
    if (!m_sprites.empty()) {
        data.frameCount = static_cast<std::int32_t>(m_sprites.size());
        data.frames = new SpriteData[m_sprites.size()];
        for (std::size_t i = 0; i < m_sprites.size(); ++i)
            data.frames[i] = m_sprites[i]->Take();
    }
    if (!m_frames.empty()) {
        data.indexListCount = static_cast<std::int32_t>(m_frames.size());
        data.indexLists = new std::int32_t*[m_frames.size()];
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            const std::vector<std::int32_t>& list = m_frames[i]->indices;
            // The list's length is stored in front of its values, since the record has no other
            // place for it: the indices 7, 8 become 2, 7, 8.
            std::int32_t* out = new std::int32_t[list.size() + 1];
            out[0] = static_cast<std::int32_t>(list.size());
            for (std::size_t k = 0; k < list.size(); ++k)
                out[k + 1] = list[k];
            data.indexLists[i] = out;
        }
    }
    // The sprites have given up their texture names by now. If the pointers stayed, another End
    // would build new frames without textures over the filled ones.
    m_sprites.clear();
    m_frames.clear();
    if (parent)
        parent->AddChild(this);
}

void MorphLoad::Load(ILoadable* parent, IElementLoad& e)
{
    const char* text = nullptr;
    e.GetString("class", text);
    data.className = CopyText(text);
    text = nullptr;
    e.GetString("data", text);
    data.data = CopyText(text);
    e.GetInt("x", data.x);
    e.GetInt("y", data.y);
    // The parent gets the morph before its child sprite has been read. That works because the
    // model only stores the pointer and calls Take in its own End.
    if (parent)
        parent->AddChild(this);
}

void MorphLoad::AddChild(ILoadable* child)
{
    if (auto* s = dynamic_cast<SpriteLoad*>(child)) {
        // A later sprite replaces an earlier one, so the earlier texture name is freed first. The
        // casts limit both steps to the sprite part of the record, which leaves the class name,
        // data text and position alone.
        static_cast<SpriteData&>(data).Free();
        static_cast<SpriteData&>(data) = s->Take();
    }
}

void VectorLoad::Load(ILoadable* parent, IElementLoad& e)
{
    const char* text = nullptr;
    e.GetString("sort", text);
    // "sort" is read as text here and as a number below, because PositionsLoad::AddChild has to
    // tell a vector with a proper sort of its own from one that should take the group's.
    hasSortText = text != nullptr;
    sortText = text ? text : "";
    e.GetInt("sort", sort);
    e.GetFloat("x", point.x);
    e.GetFloat("y", point.y);
    text = nullptr;
    e.GetString("id", text);
    id = text ? text : "";
    text = nullptr;
    e.GetString("name", text);
    name = text ? text : "";
    if (parent)
        parent->AddChild(this);
}

// Hands itself over while the polygon is still empty. The model reads the polygon in its End,
// after this loader's End has filled it.
void SenszoneLoad::Load(ILoadable* parent, IElementLoad&)
{
    if (parent)
        parent->AddChild(this);
}

void SenszoneLoad::AddChild(ILoadable* child)
{
    if (auto* v = dynamic_cast<VectorLoad*>(child))
        m_vectors.push_back(v);
}

void SenszoneLoad::End(ILoadable*)
{
    // The count has to be set before the points are placed by index, and Finish comes last, when
    // the points are all in.
    polygon.SetCount(static_cast<std::uint32_t>(m_vectors.size()));
    for (std::size_t i = 0; i < m_vectors.size(); ++i)
        polygon.SetPoint(static_cast<std::uint32_t>(i), m_vectors[i]->point);
    polygon.Finish();
}

void RectLoad::Load(ILoadable* parent, IElementLoad& e)
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    e.GetFloat("xmin", x0);
    e.GetFloat("ymin", y0);
    e.GetFloat("xmax", x1);
    e.GetFloat("ymax", y1);
    // Held by a unique_ptr so that a rectangle no model takes is deleted with the loader. Bounds
    // missing from the element stay 0.
    rect = std::make_unique<math::rect>();
    rect->Set(x0, y0, x1, y1);
    e.GetInt("sort", sort);
    if (parent)
        parent->AddChild(this);
}

void ModelLoad::Load(ILoadable*, IElementLoad& e)
{
    e.GetBool("fadeable", m_fadeable);
    const char* id = nullptr;
    e.GetString("id", id);
    m_id = id ? id : "";
}

// Document order within a type becomes the index order in the record. Vectors arrive both directly
// and through PositionsLoad and share one list. Just one rectangle is kept, so a later one
// replaces an earlier one.
void ModelLoad::AddChild(ILoadable* child)
{
    if (auto* s = dynamic_cast<SpriteLoad*>(child))
        m_sprites.push_back(s);
    else if (auto* a = dynamic_cast<AnimationLoad*>(child))
        m_animations.push_back(a);
    else if (auto* m = dynamic_cast<MorphLoad*>(child))
        m_morphs.push_back(m);
    else if (auto* v = dynamic_cast<VectorLoad*>(child))
        m_vectors.push_back(v);
    else if (auto* z = dynamic_cast<SenszoneLoad*>(child))
        m_senszones.push_back(z);
    else if (auto* r = dynamic_cast<RectLoad*>(child))
        m_rect = r;
}

void ModelLoad::End(ILoadable*)
{
    ModelData record;
    // Groups without children are skipped below, so their pointers and counts stay as Clear leaves
    // them.
    record.Clear();
    if (!m_sprites.empty()) {
        record.spriteCount = static_cast<std::int32_t>(m_sprites.size());
        record.sprites = new SpriteData[m_sprites.size()];
        for (std::size_t i = 0; i < m_sprites.size(); ++i)
            record.sprites[i] = m_sprites[i]->Take();
    }
    if (!m_animations.empty()) {
        record.animationCount = static_cast<std::int32_t>(m_animations.size());
        record.animations = new AnimationData[m_animations.size()];
        for (std::size_t i = 0; i < m_animations.size(); ++i)
            record.animations[i] = m_animations[i]->Take();
    }
    if (!m_morphs.empty()) {
        record.morphCount = static_cast<std::int32_t>(m_morphs.size());
        record.morphs = new MorphData[m_morphs.size()];
        for (std::size_t i = 0; i < m_morphs.size(); ++i)
            record.morphs[i] = m_morphs[i]->Take();
    }
    // Points, sorts and names are parallel arrays: index i describes the same vector in all of
    // them.
    if (!m_vectors.empty()) {
        auto* table = new PositionTable;
        table->Clear();
        std::size_t n = m_vectors.size();
        table->count = static_cast<std::int32_t>(n);
        table->points = new math::vector2[n];
        table->sorts = new std::int32_t[n];
        for (std::size_t i = 0; i < n; ++i) {
            table->points[i] = m_vectors[i]->point;
            table->sorts[i] = m_vectors[i]->sort;
        }
        // The first vector decides whether there is a name table at all. Within the table, a
        // vector without an id gets a null entry.
        if (!m_vectors[0]->id.empty()) {
            table->names = new char*[n];
            for (std::size_t i = 0; i < n; ++i)
                table->names[i] = m_vectors[i]->id.empty() ? nullptr : CopyText(m_vectors[i]->id.c_str());
        }
        record.positions = table;
    }
    if (!m_senszones.empty()) {
        record.polygonCount = static_cast<std::int32_t>(m_senszones.size());
        record.polygons = new math::polygon[m_senszones.size()];
        for (std::size_t i = 0; i < m_senszones.size(); ++i)
            record.polygons[i].Assign(m_senszones[i]->polygon);
    }
    if (m_rect && m_rect->rect) {
        // release ends the loader's ownership, so the rectangle is not deleted with the loader
        // while the record still points to it.
        record.rect = m_rect->rect.release();
        record.rectSort = m_rect->sort;
    }
    record.fadeable = m_fadeable;
    Register(m_id.c_str(), record);
}

// Virtual, so a derived loader can send the finished record somewhere else than the registry.
void ModelLoad::Register(const char* id, const ModelData& record) { ModelRegistry::Instance()->AddModelData(id, record); }

void PositionsLoad::Load(ILoadable* parent, IElementLoad& e)
{
    // Stays null when the parent is not a model, and AddChild then drops the vectors.
    m_model = dynamic_cast<ModelLoad*>(parent);
    e.GetInt("sort", m_sort);
}

void PositionsLoad::AddChild(ILoadable* child)
{
    auto* v = dynamic_cast<VectorLoad*>(child);
    if (!v || !m_model)
        return;
    // Only a plain decimal sort text of the same value keeps the vector's own sort.
    const std::string& t = v->sortText;
    // A lone "-" is ruled out here because the loop below skips a leading minus and would find
    // nothing to object to.
    bool plain = !t.empty() && t != "-";
    for (std::size_t i = (t.size() && t[0] == '-') ? 1 : 0; i < t.size(); ++i)
        plain = plain && std::isdigit(static_cast<unsigned char>(t[i]));
    // With a group sort of 2, the text "-3" keeps -3, while "+3", "3a" or no text at all gives 2.
    // The comparison also rejects digits that do not come out as the number stored by GetInt.
    bool own = v->hasSortText && plain && ParseInt(t.c_str()) == v->sort;
    if (!own)
        v->sort = m_sort;
    // The vector goes straight to the model, so it ends up in the same position table as the
    // model's direct vectors.
    m_model->AddChild(v);
}

void ReferenceLoad::Load(ILoadable*, IElementLoad& e)
{
    const char* id = nullptr;
    const char* ref = nullptr;
    e.GetString("id", id);
    e.GetString("ref", ref);
    Register(id, ref);
}

void ReferenceLoad::Register(const char* id, const char* ref)
{
    ModelRegistry::Instance()->AddModelReference(id, ref);
}

// Runs after the list's children, when the models in it have registered, so the resolving can find
// them.
void ModelsLoad::End(ILoadable*) { ModelRegistry::Instance()->ResolveModelReferences(); }
