#pragma once
// A sprite drawn as a grid of cells whose vertices can move (cloth, rope),
// and MorphControl, the per-frame controller that moves them.

#include "engine/core/IUpdate.h"
#include "engine/scene/Sprite.h"

#include <memory>

struct MorphData;
class SpriteMorph;

class MorphControl : public IUpdate {
public:
    MorphControl() = default;
    // Stores the sprite and sets up the simulation from its grid.
    void Attach(SpriteMorph* sprite);
    virtual void Build() = 0;
    SpriteMorph* GetSprite() const { return m_sprite; }

private:
    SpriteMorph* m_sprite = nullptr;
};

// Makes the controller of a morph class by name, or null (the caller logs
// nothing more); the application frame installs its table of classes.
using MorphClassFactory = MorphControl* (*)(const char* className, const char* dataName);
void SetMorphClassFactory(MorphClassFactory factory);

class SpriteMorph : public Sprite {
public:
    explicit SpriteMorph(TransformNode* owner);
    ~SpriteMorph() override;
    static Sprite* Create(TransformNode* owner) { return new SpriteMorph(owner); }

    void Render() override;
    void SetTransform(const math::matrix3* world) override;
    void AddTextureRefs(int group) override;

    // False, building nothing, for a grid without a column or a row.
    virtual bool InitFromMorph(const MorphData* m);

    math::vector2* GetVertices() { return m_vertices.get(); }
    std::uint32_t* GetVertexColours() { return m_vertexColours.get(); }
    int GetVertexCount() const { return m_cols > 0 && m_rows > 0 ? (m_cols + 1) * (m_rows + 1) : 0; }
    int GetCols() const { return m_cols; }
    int GetRows() const { return m_rows; }
    const math::matrix3& GetMatrix() const { return m_matrix; }
    const Quad* GetCellQuad(int c, int r) const;
    MorphControl* GetController() const { return m_controller.get(); }

private:
    int m_cols = 0;
    int m_rows = 0;
    std::unique_ptr<math::vector2[]> m_vertices;
    std::unique_ptr<std::uint32_t[]> m_vertexColours;
    std::unique_ptr<Quad[]> m_cellQuads;
    math::matrix3 m_matrix{true};
    std::unique_ptr<MorphControl> m_controller;
};
