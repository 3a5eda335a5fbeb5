#pragma once
// The loaders of mesh documents: "Mesh" fills the mesh sprite that is the
// document's context object; its "Vertex", "Face", "Material" and
// "Transform" children reach that sprite through their parent loader.
// Elements read with another context, or outside a "Mesh", are ignored.

#include "engine/resources/Loader.h"

class Sprite3D;

// Binds the element names to these loaders (also done before main when
// this file is linked in).
void RegisterMeshLoaders();

class MeshLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    // The sprite being filled, or null.
    Sprite3D* GetSprite() const { return m_sprite; }

private:
    Sprite3D* m_sprite = nullptr;
};

class VertexLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
};

class FaceLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
};

class MaterialLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
};

class TransformLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
};
