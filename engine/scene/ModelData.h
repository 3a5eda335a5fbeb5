#pragma once
// The records of the model registry that model documents fill and Model
// nodes build their sprites from, and the registry itself.

#include "engine/core/Singleton.h"
#include "engine/core/math/Polygon.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One image, or one frame of an animation.
struct SpriteData {
    std::int32_t numOrFlags; // in an animation: frames this image lasts; else the element's flags
    std::int32_t blend;
    std::int32_t tx, ty;
    std::int32_t w, h;
    std::int32_t dx, dy;
    std::int32_t sort;
    char* texture; // owned
    std::uint32_t colour;
    std::uint8_t flipx, flipy;
    std::int32_t reserved;

    void Init();
    void Free();
};

struct MorphData : SpriteData {
    std::int32_t x, y; // grid cells across and down
    char* className;   // owned
    char* data;        // owned

    void Init();
    void Free();
};

struct AnimationData {
    enum : std::int32_t { A_ONCE = 0x80000, A_RESET = 0x100000 };

    SpriteData* frames;
    std::int32_t frameCount;
    // One per "Frame": element 0 is the number of indices, 1..n the indices.
    std::int32_t** indexLists;
    std::int32_t indexListCount;
    float fps;
    std::int32_t flags;

    void Init();
    void Free();
};

struct PositionTable {
    math::vector2* points;
    std::int32_t* sorts;
    char** names; // null when the points have no names; single entries may be null
    std::int32_t count;

    void Clear();
    void Free();
};

struct ModelData {
    SpriteData* sprites;
    std::int32_t spriteCount;
    AnimationData* animations;
    std::int32_t animationCount;
    MorphData* morphs;
    std::int32_t morphCount;
    PositionTable* positions;
    math::polygon* polygons;
    std::int32_t polygonCount;
    math::rect* rect;
    std::int32_t rectSort;
    std::uint8_t fadeable;

    void Clear();
    void Free();
    // Any sprite, animation, rectangle, polygon, position table or morph.
    bool HasContent() const;
};

// Copies text into a new owned buffer (null stays null).
char* CopyText(const char* text);

// Model records by index, and model ids to indices. The renderer's model
// operations forward here.
class ModelRegistry : public Singleton<ModelRegistry> {
public:
    ModelRegistry() = default;
    ~ModelRegistry();

    // Keeps the first record of a name: a second one logs "model exists:%s"
    // and is freed. Answers the record's index, -1 when it was dropped.
    int AddModelData(const char* name, const ModelData& record);
    void AddModelReference(const char* id, const char* ref);
    void ResolveModelReferences();
    int FindModelData(const char* name) const;
    // Null for -1 and for an index out of range.
    const ModelData* GetModelData(int index) const;
    int GetCount() const { return static_cast<int>(m_models.size()); }
    // Frees every record and forgets every name.
    void Clear();

private:
    std::vector<ModelData> m_models;
    std::map<std::string, int> m_index;
    std::vector<std::pair<std::string, std::string>> m_pending;
};
