// Meshes of the 3D mesh sprite on the recording device: the vertex layout,
// the material rectangles, damaged faces, and the 3D run of a pass.

#include "tests/support/GfxFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct FakeMeshSprite : MeshSource, Draw3DItem {
    int textureCount = 1;
    bool color = false;
    std::vector<MeshTextureSlot> slots;
    MeshHandle mesh = -1;

    int GetTextureCount() override { return textureCount; }
    bool HasVertexColor() override { return color; }
    MeshTextureSlot& GetTextureSlot(int index) override
    {
        if (index >= int(slots.size()))
            slots.resize(std::size_t(index) + 1);
        return slots[std::size_t(index)];
    }
    void Draw3D(Gfx& gfx) override
    {
        int stride = 0, offset = 0;
        auto* bytes = static_cast<std::uint8_t*>(gfx.LockMeshVertices(mesh, stride, offset));
        if (bytes) {
            const std::uint32_t c = 0xFF102030;
            std::memcpy(bytes + stride + offset, &c, 4); // vertex 1
            gfx.UnlockMeshVertices(mesh);
        }
        for (int j = 0; j < int(slots.size()); ++j)
            gfx.DrawMeshSubset(j, mesh);
    }
};

std::vector<MeshVertex> Vertices()
{
    std::vector<MeshVertex> v(4);
    for (int i = 0; i < 4; ++i) {
        v[std::size_t(i)].x = float(i);
        v[std::size_t(i)].tx = 0.5f, v[std::size_t(i)].ty = 1.0f;
        v[std::size_t(i)].tx1 = 7, v[std::size_t(i)].ty1 = 8;
    }
    return v;
}

} // namespace

TEST_F(GfxTest, MeshVerticesFollowTheFormatAndTheMaterialRectangles)
{
    FakeMeshSprite sprite;
    sprite.textureCount = 2;
    sprite.color = true;
    sprite.GetTextureSlot(1) = MeshTextureSlot{gfx->CreateTexture(32, 32), 0.25f, 0.0f, 0.5f, 0.25f};
    // Face 0 uses the textured slot 1, face 1 the slot 3 beyond the list.
    std::vector<MeshFace> faces = {{0, 1, 2, 1}, {1, 2, 3, 3}};
    sprite.mesh = gfx->CreateMesh(sprite, Vertices(), faces);
    ASSERT_NE(sprite.mesh, -1);
    EXPECT_EQ(sprite.slots.size(), 4u);
    const MeshBuffers& b = device->meshes.at(DeviceMeshId(sprite.mesh));
    ASSERT_EQ(b.Stride(), 24 + 4 + 16);
    const float* v0 = b.vertices.data();
    // Position, normal, colour, then (tx1, ty1) and the mapped (tx, ty).
    EXPECT_EQ(v0[0], 0.0f);
    EXPECT_EQ(v0[7], 7.0f);
    EXPECT_EQ(v0[8], 8.0f);
    EXPECT_EQ(v0[9], 0.375f);
    EXPECT_EQ(v0[10], 0.25f);
    EXPECT_EQ(b.vertices[3 * 11 + 9], 0.5f); // vertex 3 is only on the untextured face
    EXPECT_EQ(b.attributes, (std::vector<std::uint32_t>{1, 3}));

    // The 3D run: depth and counter-clockwise culling around the item, its
    // colour written at the offset, one subset draw per slot.
    device->log.clear();
    gfx->Submit3D(&sprite);
    gfx->FlushQueue();
    const std::string id = std::to_string(sprite.mesh);
    EXPECT_EQ(device->Calls("mesh"), (std::vector<std::string>{"mesh " + id + " 0", "mesh " + id + " 1",
                                                               "mesh " + id + " 2", "mesh " + id + " 3"}));
    EXPECT_EQ(device->Calls("cull"), (std::vector<std::string>{"cull 0", "cull 2", "cull 0", "cull 0"}));
    std::uint32_t written = 0;
    std::memcpy(&written, &b.vertices[11 + 6], 4);
    EXPECT_EQ(written, 0xFF102030u);

    gfx->ReleaseMesh(sprite.mesh);
    EXPECT_TRUE(device->meshes.empty());
    int stride = 0, offset = 0;
    EXPECT_EQ(gfx->LockMeshVertices(sprite.mesh, stride, offset), nullptr);
}

TEST_F(GfxTest, MeshWithoutTexturesOrWithABadFaceIndex)
{
    FakeMeshSprite sprite;
    sprite.textureCount = 3; // no texture sets
    std::vector<MeshFace> faces = {{0, 1, 2, 0}};
    MeshHandle mesh = gfx->CreateMesh(sprite, Vertices(), faces);
    ASSERT_NE(mesh, -1);
    EXPECT_EQ(device->meshes.at(DeviceMeshId(mesh)).Stride(), 24);

    faces.push_back({0, 1, 4, 0}); // vertex 4 of 4
    EXPECT_EQ(gfx->CreateMesh(sprite, Vertices(), faces), -1);
    EXPECT_EQ(gfx->CreateMesh(sprite, Vertices(), {}), -1);
    EXPECT_EQ(device->meshes.size(), 1u);
}
