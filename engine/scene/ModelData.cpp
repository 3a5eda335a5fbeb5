/*
 * Manages the memory of model records and files them by name and index. Records are plain structs
 * whose copies share the same buffers, so exactly one copy may be freed; the registry becomes that
 * owner once a record is added. Init and Clear only set fields, while the Free methods release the
 * buffers and work down from a model to its parts.
 */
#include "engine/scene/ModelData.h"

#include "engine/core/Log.h"

#include <cstring>

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    std::size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

// Overwrites the texture pointer without releasing it, so this is for new or already freed
// records.
void SpriteData::Init()
{
    numOrFlags = 0;
    blend = 0;
    tx = ty = 0;
    w = h = 1;
    dx = dy = 0;
    sort = 0;
    texture = nullptr;
    colour = 0xFFFFFFFF;
    flipx = flipy = 0;
    reserved = -1;
}

void SpriteData::Free()
{
    delete[] texture;
    texture = nullptr;
}

void MorphData::Init()
{
    SpriteData::Init();
    x = y = 0;
    className = nullptr;
    data = nullptr;
}

// Hides the base version and is not virtual, so a morph must be freed through its own type or its
// two extra buffers remain.
void MorphData::Free()
{
    SpriteData::Free();
    delete[] className;
    delete[] data;
    className = data = nullptr;
}

void AnimationData::Init()
{
    frames = nullptr;
    frameCount = 0;
    indexLists = nullptr;
    indexListCount = 0;
    fps = 16.0f;
    flags = 0;
}

void AnimationData::Free()
{
    // The counts drive the release and have to match the arrays. They end at zero, so a second
    // call does nothing.
    for (int i = 0; i < frameCount; ++i)
        frames[i].Free();
    delete[] frames;
    for (int i = 0; i < indexListCount; ++i)
        delete[] indexLists[i];
    delete[] indexLists;
    frames = nullptr;
    indexLists = nullptr;
    frameCount = indexListCount = 0;
}

void PositionTable::Clear()
{
    points = nullptr;
    sorts = nullptr;
    names = nullptr;
    count = 0;
}

void PositionTable::Free()
{
    delete[] points;
    delete[] sorts;
    if (names) {
        for (int i = 0; i < count; ++i)
            delete[] names[i];
        delete[] names;
    }
    Clear();
}

void ModelData::Clear()
{
    sprites = nullptr;
    spriteCount = 0;
    animations = nullptr;
    animationCount = 0;
    morphs = nullptr;
    morphCount = 0;
    positions = nullptr;
    polygons = nullptr;
    polygonCount = 0;
    rect = nullptr;
    rectSort = 0;
    fadeable = 0;
}

void ModelData::Free()
{
    for (int i = 0; i < spriteCount; ++i)
        sprites[i].Free();
    delete[] sprites;
    for (int i = 0; i < animationCount; ++i)
        animations[i].Free();
    delete[] animations;
    for (int i = 0; i < morphCount; ++i)
        morphs[i].Free();
    delete[] morphs;
    // The position table and the rectangle are single objects, unlike the arrays around them,
    // hence the plain delete.
    if (positions) {
        positions->Free();
        delete positions;
    }
    delete[] polygons;
    delete rect;
    Clear();
}

bool ModelData::HasContent() const
{
    return spriteCount > 0 || animationCount > 0 || rect || polygonCount > 0 || positions || morphCount > 0;
}

ModelRegistry::~ModelRegistry() { Clear(); }

void ModelRegistry::Clear()
{
    for (ModelData& m : m_models)
        m.Free();
    m_models.clear();
    m_index.clear();
    m_pending.clear();
}

int ModelRegistry::AddModelData(const char* name, const ModelData& record)
{
    std::string key = name ? name : "";
    if (m_index.count(key)) {
        Out_log("model exists:%s", key.c_str());
        // The shallow copy shares the caller's buffers, so freeing it releases them; the caller
        // must not use or free the record after either outcome.
        ModelData dropped = record;
        dropped.Free();
        return -1;
    }
    int index = static_cast<int>(m_models.size());
    // Growing the vector can move the records, so pointers from GetModelData do not hold across an
    // addition, whereas indices do.
    m_models.push_back(record);
    m_index[key] = index;
    return index;
}

void ModelRegistry::AddModelReference(const char* id, const char* ref)
{
    m_pending.emplace_back(id ? id : "", ref ? ref : "");
}

void ModelRegistry::ResolveModelReferences()
{
    // References resolve in the order they were added, so one that names another reference needs
    // that one to come first.
    for (const auto& [id, ref] : m_pending)
        m_index[id] = FindModelData(ref.c_str());
    m_pending.clear();
}

int ModelRegistry::FindModelData(const char* name) const
{
    if (!name)
        return -1;
    auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

const ModelData* ModelRegistry::GetModelData(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_models.size()))
        return nullptr;
    return &m_models[index];
}
