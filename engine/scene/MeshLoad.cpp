/*
 * Turns the elements of a mesh document into calls on one Sprite3D. RegisterMeshLoaders ties each
 * element name to a factory; the "Mesh" loader then takes the sprite from the document context and
 * starts the mesh, and the child loaders ask their parent for that sprite before adding vertices,
 * faces, materials or a transform. A "Mesh" therefore has to be loaded before its children.
 */
#include "engine/scene/MeshLoad.h"

#include "engine/scene/SpriteMesh.h"

namespace {

template <class T>
ILoadable* Make()
{
    // The new loader passes to the caller as a raw pointer; nothing here keeps or deletes it.
    return new T();
}

// The sprite of the enclosing "Mesh", or null.
Sprite3D* MeshOf(ILoadable* parent)
{
    // The cast also gives null for a null parent, so callers need just one test.
    auto* mesh = dynamic_cast<MeshLoad*>(parent);
    return mesh ? mesh->GetSprite() : nullptr;
}

} // namespace

void RegisterMeshLoaders()
{
    RegisterLoader("Mesh", &Make<MeshLoad>);
    RegisterLoader("Vertex", &Make<VertexLoad>);
    RegisterLoader("Face", &Make<FaceLoad>);
    RegisterLoader("Material", &Make<MaterialLoad>);
    RegisterLoader("Transform", &Make<TransformLoad>);
}

void MeshLoad::Load(ILoadable* parent, IElementLoad& e)
{
    // A context of another type stores null here, which makes the child loaders skip their
    // elements too.
    m_sprite = dynamic_cast<Sprite3D*>(e.GetDocument().GetContext());
    if (!m_sprite)
        return;
    m_sprite->BeginMesh(e.Attribute("num_txt").GetInt(), e.Attribute("color").GetBool());
}

void VertexLoad::Load(ILoadable* parent, IElementLoad& e)
{
    Sprite3D* sprite = MeshOf(parent);
    if (!sprite)
        return;
    MeshVertex v;
    v.x = e.Attribute("x").GetFloat(), v.y = e.Attribute("y").GetFloat(), v.z = e.Attribute("z").GetFloat();
    v.nx = e.Attribute("nx").GetFloat(), v.ny = e.Attribute("ny").GetFloat(), v.nz = e.Attribute("nz").GetFloat();
    v.color = static_cast<std::uint32_t>(e.GetColor());
    v.tx = e.Attribute("tx").GetFloat(), v.ty = e.Attribute("ty").GetFloat();
    v.tx1 = e.Attribute("tx1").GetFloat(), v.ty1 = e.Attribute("ty1").GetFloat();
    sprite->AddVertex(v);
}

void FaceLoad::Load(ILoadable* parent, IElementLoad& e)
{
    Sprite3D* sprite = MeshOf(parent);
    if (!sprite)
        return;
    sprite->AddFace({e.Attribute("id0").GetInt(), e.Attribute("id1").GetInt(), e.Attribute("id2").GetInt(),
                     e.Attribute("mtl").GetInt()});
}

void MaterialLoad::Load(ILoadable* parent, IElementLoad& e)
{
    Sprite3D* sprite = MeshOf(parent);
    if (!sprite)
        return;
    const char* texture = e.Attribute("texture").GetString();
    const char* model = e.Attribute("model").GetString();
    // The present slot count serves as the new index: with two slots in use, this material asks
    // for slot 2. If both attributes are given, the texture wins.
    const int slot = sprite->GetTextureSlotCount();
    if (texture)
        sprite->SetMaterialTexture(slot, texture);
    else if (model)
        sprite->SetMaterialFromModel(slot, model);
}

void TransformLoad::Load(ILoadable* parent, IElementLoad& e)
{
    Sprite3D* sprite = MeshOf(parent);
    if (!sprite)
        return;
    static const char* const kNames[16] = {"_11", "_12", "_13", "_14", "_21", "_22", "_23", "_24",
                                           "_31", "_32", "_33", "_34", "_41", "_42", "_43", "_44"};
    math::matrix4 m;
    // The names run row by row, so "_23" fills element (2 - 1) * 4 + (3 - 1) = 6.
    for (int i = 0; i < 16; ++i)
        m.m[i] = e.Attribute(kNames[i]).GetFloat();
    sprite->SetMeshTransform(m);
}
