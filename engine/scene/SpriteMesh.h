#pragma once
// The 3D mesh sprite: a textured triangle mesh drawn with depth testing
// inside the 2D scene. It sorts into the draw order like any sprite but
// hands the renderer a 3D item, drawn as a device mesh. Its vertices, faces,
// materials and transform come from a mesh document (MeshLoad.h).

#include "engine/core/math/Matrix.h"
#include "engine/render/MeshData.h"
#include "engine/render/SceneLink.h"
#include "engine/resources/Loader.h"
#include "engine/scene/Sprite.h"

#include <vector>

class Sprite3D : public Sprite, public IData, public Draw3DItem, public MeshSource {
public:
    // Material numbers of a face stay below this.
    static constexpr int kMaxMaterials = 1024;

    // A new mesh sprite owned by the node (a Model's sprite factory).
    static Sprite* Create(TransformNode* owner);
    ~Sprite3D() override;

    // Files the 3D item.
    void Render() override;
    // transform := the 2D world matrix lifted to 4x4; the sort key as any sprite.
    void SetTransform(const math::matrix3* world) override;
    bool IsFromModelData() const override { return false; }
    void AddTextureRefs(int group) override;

    // Draws the mesh: world matrix, vertex colours from the owner, one
    // subset per texture slot. A sprite without a mesh draws nothing.
    void Draw3D(Gfx& gfx) override;
    // The mesh lives in the managed pool and survives a device reset.
    bool OnDeviceLost(Gfx& gfx) override { return true; }
    bool OnDeviceReset(Gfx& gfx) override { return true; }

    // Reads a mesh document with this sprite as its context object.
    bool InitFromFile(const char* file);
    // Bakes the document transform into the vertices and makes the device mesh.
    bool BuildMesh();

    // The slot at index; a negative index gives the default slot, an index
    // at or past the end appends empty slots up to it.
    MeshTextureSlot& GetTextureSlot(int index) override;
    int GetTextureSlotCount() const { return static_cast<int>(m_slots.size()); }
    int GetTextureCount() override { return m_textureCount; }
    bool HasVertexColor() override { return m_hasVertexColor; }
    // The slot gets the texture of that file and the whole texture.
    void SetMaterialTexture(int index, const char* name);
    // The slot gets the texture, source rectangle and sort of the first
    // sprite record of the model.
    void SetMaterialFromModel(int index, const char* modelId);

    // What the mesh document fills.
    void BeginMesh(int textureCount, bool vertexColor);
    void AddVertex(const MeshVertex& vertex) { m_vertices.push_back(vertex); }
    void AddFace(const MeshFace& face) { m_faces.push_back(face); }
    void SetMeshTransform(const math::matrix4& m) { m_transform = m; }

    const std::vector<MeshVertex>& GetVertices() const { return m_vertices; }
    const std::vector<MeshFace>& GetFaces() const { return m_faces; }
    const math::matrix4& GetMeshTransform() const { return m_transform; }
    MeshHandle GetMesh() const { return m_mesh; }

private:
    explicit Sprite3D(TransformNode* owner);
    // Every face names vertices of the list and a material in range.
    bool CheckFaces() const;

    bool m_hasVertexColor = false;
    int m_textureCount = 1;
    MeshHandle m_mesh = -1;
    math::matrix4 m_transform{true};
    std::vector<MeshTextureSlot> m_slots;
    MeshTextureSlot m_defaultSlot;
    std::vector<MeshVertex> m_vertices;
    std::vector<MeshFace> m_faces;
};
