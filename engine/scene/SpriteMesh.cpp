/*
 * Draws a textured mesh in the order of the 2D sprites. While a document is read, BeginMesh resets
 * the state, the material setters fill texture slots, and BuildMesh checks the faces, works the
 * transform into the vertices and creates the renderer's mesh. After that m_transform holds only
 * the placement from SetTransform; Render passes the sprite to SceneGfx, and Draw3D issues the
 * draw calls, one per slot. The sprite owns the mesh handle and its slots' texture references.
 */
#include "engine/scene/SpriteMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Gfx.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/TransformNode.h"

#include <cstring>

namespace {

// A normal carried by the rotation and scale of m, without its translation.
math::vector3 TransformNormal(const math::vector3& n, const math::matrix4& m)
{
    // Multiplies a row vector by the matrix, whose translation sits in elements 12 to 14. The
    // result is not normalised, so a scale of 2 doubles the length.
    return math::vector3(n.x * m.m[0] + n.y * m.m[4] + n.z * m.m[8], n.x * m.m[1] + n.y * m.m[5] + n.z * m.m[9],
                         n.x * m.m[2] + n.y * m.m[6] + n.z * m.m[10]);
}

void ReleaseSlotTexture(MeshTextureSlot& slot)
{
    SceneGfx::Get().ReleaseTexture(slot.texture);
    // Marks the slot as empty, so that a second release does not give up the same reference again.
    slot.texture = -1;
}

} // namespace

Sprite3D::Sprite3D(TransformNode* owner) : Sprite(owner) { SceneGfx::Get().AddSprite3D(this); }

Sprite* Sprite3D::Create(TransformNode* owner) { return new Sprite3D(owner); }

Sprite3D::~Sprite3D()
{
    // Undoes the constructor's AddSprite3D before the mesh and textures go.
    SceneGfx::Get().RemoveSprite3D(this);
    SceneGfx::Get().ReleaseMesh(m_mesh);
    for (MeshTextureSlot& slot : m_slots)
        ReleaseSlotTexture(slot);
    ReleaseSlotTexture(m_defaultSlot);
}

void Sprite3D::Render() { SceneGfx::Get().Submit3D(this); }

void Sprite3D::SetTransform(const math::matrix3* world)
{
    if (!world)
        return;
    const float* w = world->m;
    float* t = m_transform.m;
    // Widens the 2D matrix to 4 by 4: its axes fill the first two rows, its translation goes to
    // elements 12 and 13, and depth is fixed at 0.5. Elements 3, 7, 11 and 15 are not written, so
    // they must already come from SetIdentity.
    t[0] = w[0], t[1] = w[1], t[2] = 0.0f;
    t[4] = w[3], t[5] = w[4], t[6] = 0.0f;
    t[8] = 0.0f, t[9] = 0.0f, t[10] = 1.0f;
    t[12] = w[6], t[13] = w[7], t[14] = 0.5f;
    if (WantsDepthFromY())
        SetSortKey(static_cast<int>(world->GetTranslation().y) + GetBaseDepth());
}

void Sprite3D::AddTextureRefs(int group)
{
    for (const MeshTextureSlot& slot : m_slots)
        SceneGfx::Get().AddRefTexture(slot.texture);
}

void Sprite3D::Draw3D(Gfx& gfx)
{
    if (m_mesh == -1)
        return;
    gfx.SetWorldMatrix(m_transform);
    if (m_hasVertexColor) {
        // The owner's colour is written into every vertex at each draw, so a colour change needs
        // no rebuilt mesh.
        const std::uint32_t color = GetOwner() ? GetOwner()->GetColor() : 0xFFFFFFFF;
        int stride = 0, offset = 0;
        auto* bytes = static_cast<unsigned char*>(gfx.LockMeshVertices(m_mesh, stride, offset));
        if (bytes) {
            // The four colour bytes must fit in one vertex: with stride 36, offset 32 passes and
            // 34 does not. The unlock below runs either way.
            if (offset + 4 <= stride)
                for (std::size_t i = 0; i < m_vertices.size(); ++i)
                    std::memcpy(bytes + i * static_cast<std::size_t>(stride) + offset, &color, 4);
            gfx.UnlockMeshVertices(m_mesh);
        }
    }
    // Slot j belongs to subset j, so the order of the slots matters.
    for (std::size_t j = 0; j < m_slots.size(); ++j) {
        gfx.BindTexture(0, m_slots[j].texture);
        gfx.DrawMeshSubset(static_cast<int>(j), m_mesh);
    }
}

bool Sprite3D::InitFromFile(const char* file)
{
    if (!ReadDocument(file, this)) {
        Out_log("can't initialize 3d sprite:%s", file ? file : "");
        return false;
    }
    return true;
}

bool Sprite3D::CheckFaces() const
{
    const long long vertexCount = static_cast<long long>(m_vertices.size());
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        const MeshFace& face = m_faces[i];
        // With 4 vertices, ids 0 to 3 pass and 4 is refused; one bad face rejects the whole mesh.
        for (int id : {face.id0, face.id1, face.id2})
            if (id < 0 || id >= vertexCount) {
                Out_log("mesh face %i names vertex %i of %lli", static_cast<int>(i), id, vertexCount);
                return false;
            }
        if (face.mtl < 0 || face.mtl >= kMaxMaterials) {
            Out_log("mesh face %i names material %i", static_cast<int>(i), face.mtl);
            return false;
        }
    }
    return true;
}

bool Sprite3D::BuildMesh()
{
    if (GetOwner())
        SetLayer(GetOwner()->GetLayer());
    if (!CheckFaces())
        return false;
    // SetTransform will overwrite m_transform with the 2D placement, so whatever the document put
    // there is worked into positions and normals now. The identity set afterwards keeps it from
    // being applied a second time.
    for (MeshVertex& v : m_vertices) {
        math::vector3 p(v.x, v.y, v.z);
        math::TransformCoord(p, p, m_transform);
        const math::vector3 n = TransformNormal(math::vector3(v.nx, v.ny, v.nz), m_transform);
        v.x = p.x, v.y = p.y, v.z = p.z;
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
    }
    m_transform.SetIdentity();
    // Reached only after the faces pass, so a refused mesh leaves the old handle in place.
    SceneGfx::Get().ReleaseMesh(m_mesh);
    m_mesh = SceneGfx::Get().CreateMesh(*this, m_vertices, m_faces);
    return m_mesh != -1;
}

MeshTextureSlot& Sprite3D::GetTextureSlot(int index)
{
    if (index < 0)
        return m_defaultSlot;
    // Index 3 on a vector of one slot grows it to four. Growing can move the slots, so a returned
    // reference holds only until the next such call.
    if (static_cast<std::size_t>(index) >= m_slots.size())
        m_slots.resize(static_cast<std::size_t>(index) + 1);
    return m_slots[static_cast<std::size_t>(index)];
}

void Sprite3D::SetMaterialTexture(int index, const char* name)
{
    MeshTextureSlot& slot = GetTextureSlot(index);
    ReleaseSlotTexture(slot);
    slot.texture = SceneGfx::Get().GetTexture(name);
    slot.left = slot.top = 0.0f;
    slot.right = slot.bottom = 1.0f;
}

void Sprite3D::SetMaterialFromModel(int index, const char* modelId)
{
    MeshTextureSlot& slot = GetTextureSlot(index);
    // Released before the lookup, so an unknown model or one without sprites leaves the slot
    // empty.
    ReleaseSlotTexture(slot);
    ModelRegistry& models = *ModelRegistry::Instance();
    const ModelData* data = modelId ? models.GetModelData(models.FindModelData(modelId)) : nullptr;
    if (!data || data->spriteCount <= 0 || !data->sprites)
        return;
    const SpriteData& record = data->sprites[0];
    slot.texture = SceneGfx::Get().GetTexture(record.texture);
    // The mesh also takes over the sort value of the model's first sprite.
    SetSort(record.sort);
    if (slot.texture == -1)
        return;
    float w = 0.0f, h = 0.0f;
    SceneGfx::Get().GetTextureSize(slot.texture, w, h);
    if (w <= 0.0f || h <= 0.0f)
        return;
    // The edges are fractions of the texture: tx 128 and w 64 on a width of 512 give left 0.25 and
    // right 0.375.
    slot.left = static_cast<float>(record.tx) / w;
    slot.top = static_cast<float>(record.ty) / h;
    slot.right = static_cast<float>(record.tx + record.w) / w;
    slot.bottom = static_cast<float>(record.ty + record.h) / h;
}

void Sprite3D::BeginMesh(int textureCount, bool vertexColor)
{
    // Writes the whole matrix, including the elements that SetTransform leaves alone.
    m_transform.SetIdentity();
    m_textureCount = textureCount;
    m_hasVertexColor = vertexColor;
}
