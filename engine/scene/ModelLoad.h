#pragma once
// The loaders of model documents ("Models", "Model", "Reference", "Sprite",
// "Animation", "Frame", "Morph", "Positions", "Vector", "Senszone", "Rect"):
// each collects its element into a record and hands itself to the loader of
// its parent; "Model" registers one ModelData at its end.

#include "engine/core/math/Polygon.h"
#include "engine/core/math/Rect.h"
#include "engine/resources/Loader.h"
#include "engine/scene/ModelData.h"

#include <memory>
#include <string>
#include <vector>

// Binds the element names to these loaders (also done before main when
// this file is linked in).
void RegisterModelLoaders();

class SpriteLoad : public ILoadable {
public:
    SpriteLoad() { data.Init(); }
    // A sprite no element took (one outside a model, or one of a walk
    // stopped by damage) frees its texture name.
    ~SpriteLoad() override { data.Free(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
    // The record for its new owner, who gets the texture name with it.
    SpriteData Take()
    {
        SpriteData taken = data;
        data.texture = nullptr;
        return taken;
    }
    SpriteData data;
};

class FrameLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    std::vector<std::int32_t> indices;
};

class AnimationLoad : public ILoadable {
public:
    AnimationLoad() { data.Init(); }
    // Frames no model took (an animation outside a model, or one of a walk
    // stopped by damage) go with the loader.
    ~AnimationLoad() override { data.Free(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
    void AddChild(ILoadable* child) override;
    void End(ILoadable* parent) override;
    // The record for its model, who gets the frames and index lists with it.
    AnimationData Take()
    {
        AnimationData taken = data;
        data.Init();
        return taken;
    }
    AnimationData data;

private:
    std::vector<SpriteLoad*> m_sprites;
    std::vector<FrameLoad*> m_frames;
};

class MorphLoad : public ILoadable {
public:
    MorphLoad() { data.Init(); }
    // Likewise for a morph no model took.
    ~MorphLoad() override { data.Free(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
    void AddChild(ILoadable* child) override;
    MorphData Take()
    {
        MorphData taken = data;
        data.Init();
        return taken;
    }
    MorphData data;
};

class VectorLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    math::vector2 point;
    int sort = 0;
    bool hasSortText = false;
    std::string sortText;
    std::string id;
    std::string name;
};

class SenszoneLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void AddChild(ILoadable* child) override;
    void End(ILoadable* parent) override;
    math::polygon polygon;

private:
    std::vector<VectorLoad*> m_vectors;
};

class RectLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    std::unique_ptr<math::rect> rect;
    int sort = 0;
};

class ModelLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void AddChild(ILoadable* child) override;
    void End(ILoadable* parent) override;
    virtual void Register(const char* id, const ModelData& record);

private:
    bool m_fadeable = false;
    std::string m_id;
    std::vector<SpriteLoad*> m_sprites;
    std::vector<AnimationLoad*> m_animations;
    std::vector<MorphLoad*> m_morphs;
    std::vector<VectorLoad*> m_vectors;
    std::vector<SenszoneLoad*> m_senszones;
    RectLoad* m_rect = nullptr;
};

class PositionsLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void AddChild(ILoadable* child) override;

private:
    ModelLoad* m_model = nullptr;
    int m_sort = 0;
};

class ReferenceLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    virtual void Register(const char* id, const char* ref);
};

class ModelsLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override {}
    void End(ILoadable* parent) override;
};
