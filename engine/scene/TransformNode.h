#pragma once
// The scene-graph node: a name, a local transform (position, scale,
// rotation), a lazily rebuilt world matrix, a place in the tree, flag bits
// and an intrusive reference count. Animatable is the node's animation clock.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Animator;
class Gfx;
class IAnimation;
class Model;
class Mover;
struct PositionTable;

// The node's animation clock and the per-animation scratch buffers that
// animation tracks keep on the node.
class Animatable : public ref_object {
public:
    Animatable() = default;
    ~Animatable() override;

    float GetTime() const { return m_time; }
    void SetTime(float t) { m_time = t; }
    float GetDuration() const { return m_duration; }
    void SetDuration(float d) { m_duration = d; }
    float GetProgress() const { return m_time / m_duration; }
    void SetProgress(float f) { m_time = f * m_duration; }
    int GetTimeChannel() const { return m_timeChannel; }
    void SetTimeChannel(const char* name);
    // Plus the frame delta on channel 0, unchanged on any other.
    void Advance();
    // Used by repeating animations; a duration of 0 or less never wraps.
    void WrapTime();

    // Replaces any buffer of key with a new uninitialised one of size bytes.
    std::uint8_t* AllocState(const void* key, std::size_t size);
    std::uint8_t* GetState(const void* key) const;
    void FreeState(const void* key);

    int SetTag(int value) { return m_tag = value; }
    int GetTag() const { return m_tag; }

private:
    struct State {
        const void* key;
        std::unique_ptr<std::uint8_t[]> buffer;
    };
    float m_time = 0.0f;
    float m_duration = 1.0f;
    int m_timeChannel = 0;
    std::unique_ptr<std::list<State>> m_states;
    int m_tag = 0;
};

// A handle on a model's named-point table; every query is neutral without one.
class PositionTableRef {
public:
    void Set(const PositionTable* table) { m_table = table; }
    bool HasPoint(const char* name) const;
    math::vector2 GetPoint(const char* name) const;
    int GetSort(const char* name, bool relative) const;
    math::vector2 GetPointAt(int i) const;
    int GetSortAt(int i) const;
    int GetCount() const;

private:
    int IndexOf(const char* name) const;
    const PositionTable* m_table = nullptr;
};

class TransformNode : public Animatable {
public:
    enum Flags : int {
        FLAG_VISIBLE = 0x1,
        FLAG_DIRTY = 0x2,
        FLAG_SCALE_ROTATION = 0x4,
        FLAG_INHERIT_COLOR = 0x8,
        FLAG_DEPTH_FROM_Y = 0x10,
        FLAG_VISIBILITY_ROOT = 0x20,
        A_ROTATION = 0x10000,
    };

    TransformNode();
    TransformNode(const TransformNode&) = delete;
    TransformNode& operator=(const TransformNode&) = delete;
    ~TransformNode() override;

    // The virtual operations, in their fixed order.
    virtual void SetColor(std::uint32_t argb, int mode) {}
    virtual std::uint32_t GetColor() const { return 0xFFFFFFFF; }
    virtual void SetBlendMode(int mode) {}
    virtual void GetPositions(PositionTableRef& out) const { out.Set(nullptr); }
    virtual void AttachTo(TransformNode* parent, bool keepWorld);
    virtual void SetDepth(int value, bool which, bool recursive) {}
    virtual int GetDepth(bool which, bool recursive) const { return 0; }
    virtual void SetLayer(int layer, bool recursive);
    virtual int GetLayer() const { return 0; }
    virtual void BeginMorph(int count) {}
    virtual void SetMorphVertex(int index, const math::vector2* v) {}
    virtual void EndMorph() {}
    virtual void ApplySpecial(int type, const float* values) {}
    virtual void OnInheritColor() {}
    virtual void AddTextureRefs(int group);
    virtual bool IsDrawable() const { return true; }
    virtual void OnTransformChanged() {}
    virtual void OnScaleRotationCleared() {}
    // The per-frame walk; the renderer argument is passed on unchanged.
    virtual bool Update(Gfx* renderer);
    virtual bool Submit(Gfx* renderer) { return true; }

    // Transform.
    void SetPosition(const math::vector2& v);
    const math::vector2* GetPosition() const { return &m_position; }
    void SetScale(const math::vector2& v);
    const math::vector2* GetScale() const { return &m_scale; }
    void SetRotation(float radians);
    float GetRotation() const { return m_rotation; }
    void ClearScaleRotation();
    const math::matrix3& GetWorldMatrix();
    math::vector2 GetWorldPosition();
    void SetWorldPosition(const math::vector2& p);
    void SetPositionIn(const math::vector2& p, TransformNode* space);
    math::vector2 GetPositionIn(TransformNode* space);
    void SetDirty();
    bool IsDirty() const { return (m_flags & FLAG_DIRTY) != 0; }
    // Clears the dirty bit and reports the change.
    void CommitTransform();

    // Hierarchy. AddChild refuses the node itself and its ancestors.
    bool AddChild(TransformNode* child);
    TransformNode* GetParent() const { return m_parent; }
    TransformNode* GetFirstChild() const { return m_firstChild; }
    TransformNode* GetNextSibling() const { return m_nextSibling; }
    TransformNode* GetPrevSibling() const { return m_prevSibling; }
    TransformNode* GetLastChild() const;
    bool IsDescendantOf(const TransformNode* node) const;
    int AddRef() { return ++m_refCount; }
    int Release();

    // Visibility, flags, name.
    void SetVisible(bool on);
    bool IsVisible(bool checkDrawable) const;
    void SetVisibilityRoot(bool on);
    bool IsVisibilityRoot() const { return (m_flags & FLAG_VISIBILITY_ROOT) != 0; }
    void SetDepthFromY(bool on, bool recursive);
    bool IsDepthFromY() const { return (m_flags & FLAG_DEPTH_FROM_Y) != 0; }
    void SetInheritColor(bool on, bool recursive);
    bool IsInheritColor() const { return (m_flags & FLAG_INHERIT_COLOR) != 0; }
    void AddFlags(int bits) { m_flags |= bits; }
    bool HasFlags(int bits) const { return (m_flags & bits) != 0; }
    int GetFlags() const { return m_flags; }
    void SetName(const char* text);
    const char* GetName() const { return m_name.get(); }
    const char* GetNameFrom(int offset) const;
    int GetNameLength() const { return m_nameLength; }
    // First direct child whose name matches the wildcard pattern.
    TransformNode* FindChild(const char* pattern) const;

    // Searches of the subtree by wildcard name (NodeSearch.h holds the
    // templates over the class searched for).
    TransformNode* FindNode(const char* pattern) const;
    Model* FindModel(const char* pattern) const;
    std::vector<TransformNode*> CollectNodes(const char* pattern, bool recursive) const;
    std::vector<Model*> CollectModels(const char* pattern, bool recursive) const;

    // Animation entry points; they hand over to the AnimationManager. A
    // callback is a plain function stored in the Animator's end callback.
    // Stops the node's Animator and sets its clock for the animation; false
    // when the id gives no animation. A duration not above 0 takes the
    // animation's own.
    bool PrepareAnimation(int id, float duration);
    // The same for any animation object, with the duration used as it is.
    bool PrepareAnimationObj(IAnimation* animation, float duration);
    Animator* PlayAnimationId(int id, float duration);
    Animator* PlayAnimation(const char* name, float duration);
    Animator* PlayAnimationIdCb(int id, float duration, Callback::PlainFunction callback);
    Animator* PlayAnimationNameCb(const char* name, float duration, Callback::PlainFunction callback);
    // The animation's own length.
    Animator* PlayAnimationIdDefaultCb(int id, Callback::PlainFunction callback);
    Animator* PlayAnimationDefaultCb(const char* name, Callback::PlainFunction callback);
    Animator* PlayAnimationObj(IAnimation* animation, float duration);
    Animator* PlayAnimationObjCb(IAnimation* animation, float duration, Callback::PlainFunction callback);
    // Pauses or resumes the Animators of the node and of all its descendants.
    void PauseAnimations(bool paused);

    // Moves: a new Mover for the node, set up by speed (> 0) or time (at
    // least 0.001 s), added to animator; starting one ends the node's
    // running animation.
    Animator* StartMove(Animator* animator, const math::vector2& target, float speed, float time);
    Animator* MoveToSpeed(const math::vector2& target, float speed);
    Animator* MoveToSpeedCb(const math::vector2& target, float speed, Callback::PlainFunction callback);
    Animator* MoveToTime(const math::vector2& target, float time);
    Animator* MoveToTimeCb(const math::vector2& target, float time, Callback::PlainFunction callback);
    // The time of a move limited to a speed range.
    float ClampMoveTime(const math::vector2& target, float time, float minSpeed, float maxSpeed);
    // The node's current Mover (null once its move has ended).
    ref<Mover> GetMover() const;
    // Places the node in its mover's path frame; nothing without a mover.
    void SetPositionOnPath(const math::vector2& point);

    // Called with every node as it is destroyed, before anything of it goes;
    // the animation manager installs it to stop the node's animator.
    using DestroyHook = void (*)(TransformNode* node);
    static void SetDestroyHook(DestroyHook hook);

    // The node everything without a parent is attached to (the renderer's root).
    using RootProvider = TransformNode* (*)();
    static void SetRootProvider(RootProvider provider);
    static TransformNode* GetRoot();

private:
    void RebuildWorld();
    void Unlink();

    int m_flags = FLAG_VISIBLE | FLAG_DIRTY | FLAG_INHERIT_COLOR;
    math::vector2 m_position;
    math::vector2 m_scale{1.0f, 1.0f};
    float m_rotation = 0.0f;
    math::matrix3 m_world{true};
    TransformNode* m_parent = nullptr;
    TransformNode* m_firstChild = nullptr;
    TransformNode* m_nextSibling = nullptr;
    TransformNode* m_prevSibling = nullptr;
    std::unique_ptr<char[]> m_name;
    int m_nameLength = 0;
    int m_refCount = 1;
    ref<Mover> m_mover;
};
