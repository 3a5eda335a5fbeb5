#pragma once
// What the renderer needs of the scene graph. The scene graph's node and
// sprite classes implement these; the renderer never sees more of them.

#include <memory>

class Gfx;

// A sprite as the draw list sees it.
class DrawSprite {
public:
    // Wants an update after this frame.
    virtual bool IsAnimated() const = 0;
    // Ready to draw this frame.
    virtual bool PrepareDraw() = 0;
    // 2000 x layer + sort (+ world y for depth-from-y sprites).
    virtual int GetSortKey() const = 0;
    // The x of the first vertex at the previous submission.
    virtual float GetSubmitX() const = 0;
    // The node that owns the sprite (address tie-break of the sort).
    virtual const void* GetSortOwner() const = 0;
    // Hands its quads to the renderer (SubmitQuad, SubmitQuadFaded, Submit3D).
    virtual void Draw(Gfx& gfx) = 0;
    virtual void Update() = 0;

protected:
    ~DrawSprite() = default;
};

// A 3D item drawn as a run of its own (the mesh sprite). The renderer tells
// the items it holds (Gfx::AddSprite3D) when the device goes down in a
// reset and when it is back.
class Draw3DItem {
public:
    virtual void Draw3D(Gfx& gfx) = 0;
    virtual bool OnDeviceLost(Gfx& gfx) { return true; }
    virtual bool OnDeviceReset(Gfx& gfx) { return true; }

protected:
    ~Draw3DItem() = default;
};

// A scene node: the root, the overlay that follows the mouse, and the
// "_cursor_" and "_caption_" models under the overlay.
class SceneNode {
public:
    // The update walk from this node (visible nodes submit their sprites).
    virtual void Walk(Gfx& gfx) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetDepth(int depth) = 0;
    // Releases the node and its children.
    virtual void Release() = 0;
    // The child model of that name, or null.
    virtual SceneNode* FindModel(const char* name) = 0;
    // A new child model of that name.
    virtual SceneNode* CreateModel(const char* name) = 0;
    virtual void SetModelByName(const char* modelId) = 0;
    // The text of the model's text sprite, with an optional font and an
    // optional text position.
    virtual void SetText(const wchar_t* text, const char* fontName, const float* position) = 0;

protected:
    ~SceneNode() = default;
};

// The scene graph's end of a renderer: made with the renderer (by the
// factory the scene side installs) and destroyed with it.
class SceneAttachment {
public:
    virtual ~SceneAttachment() = default;
    // The renderer lets go of its scene: nothing of the scene reaches the
    // renderer any more, and the scene's model records go.
    virtual void ReleaseScene() = 0;
};
using SceneAttachmentFactory = std::unique_ptr<SceneAttachment> (*)(Gfx& gfx);

// Makes a plain node under the parent (or a root when parent is null); the
// scene graph installs it. Without it the renderer has no scene.
using SceneNodeFactory = SceneNode* (*)(const char* name, SceneNode* parent);
