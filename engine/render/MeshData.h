#pragma once
// The data of a 3D mesh sprite that the renderer turns into a device mesh:
// the vertex and face records of a mesh document, the texture slots of its
// materials, and what the renderer asks of the sprite itself.

#include "engine/render/Quad.h"

#include <cstdint>

// A device mesh made by Gfx::CreateMesh; -1 is none.
using MeshHandle = std::int32_t;

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    std::uint32_t color = 0xFFFFFFFF;
    float tx = 0, ty = 0;
    float tx1 = 0, ty1 = 0;
};

struct MeshFace {
    int id0 = 0, id1 = 0, id2 = 0;
    int mtl = 0; // material slot
};

// A material: its texture and the rectangle of that texture it uses, in
// texture coordinates.
struct MeshTextureSlot {
    TextureHandle texture = -1;
    float left = 0, top = 0, right = 1, bottom = 1;
};

// The mesh sprite as Gfx::CreateMesh sees it.
class MeshSource {
public:
    // Texture coordinate sets per vertex: 1 or 2, any other value none.
    virtual int GetTextureCount() = 0;
    virtual bool HasVertexColor() = 0;
    // The slot at index; the list grows with empty slots up to it.
    virtual MeshTextureSlot& GetTextureSlot(int index) = 0;

protected:
    ~MeshSource() = default;
};
