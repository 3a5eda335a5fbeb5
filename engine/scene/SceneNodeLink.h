#pragma once
// The scene graph's nodes as the renderer's SceneNode: a link holds a weak
// reference to a TransformNode (the root, the overlay) or a Model (the
// "_cursor_" and "_caption_" models under the overlay). The scene installs
// MakeSceneNode as the renderer's node factory, and the root that factory
// makes as the node everything without a parent is attached to.

#include "engine/core/Ref.h"
#include "engine/render/SceneLink.h"

#include <memory>
#include <vector>

class TransformNode;

class SceneNodeLink final : public SceneNode {
public:
    explicit SceneNodeLink(TransformNode* node) : m_node(node) {}
    ~SceneNodeLink();
    SceneNodeLink(const SceneNodeLink&) = delete;
    SceneNodeLink& operator=(const SceneNodeLink&) = delete;

    // The node behind the link; null once it is gone.
    TransformNode* GetNode() const { return m_node.Get(); }
    // The node behind a renderer node made by MakeSceneNode, or null.
    static TransformNode* NodeOf(SceneNode* node);

    void Walk(Gfx& gfx) override;
    void SetPosition(float x, float y) override;
    void SetVisible(bool visible) override;
    void SetDepth(int depth) override;
    // Releases the node and its subtree. A link without a parent link (a
    // root) is deleted with it; a child link stays with its parent link
    // and reads null from then on.
    void Release() override;
    SceneNode* FindModel(const char* name) override;
    SceneNode* CreateModel(const char* name) override;
    void SetModelByName(const char* modelId) override;
    void SetText(const wchar_t* text, const char* fontName, const float* position) override;

    // The link of a child node, kept with this link.
    SceneNodeLink* LinkChild(TransformNode* child);

private:
    ref<TransformNode> m_node;
    SceneNodeLink* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneNodeLink>> m_children;
};

// The renderer's node factory: a plain TransformNode named name, attached
// under parent (not keeping its world position), or a root when parent is
// null. The newest root is the scene's root until it is released.
SceneNode* MakeSceneNode(const char* name, SceneNode* parent);

// Installs MakeSceneNode with the renderer and the root provider of
// TransformNode (also done before main when this file is linked in).
void InstallSceneNodes();
