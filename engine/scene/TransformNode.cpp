/*
 * Keeps a tree of 2D nodes whose world matrices are computed on demand: setters mark a node and
 * its subtree dirty, and GetWorldMatrix rebuilds from the parent's matrix when it is next asked.
 * Children hang in a linked list with the newest first, and a node deletes its children along with
 * itself. Update walks this tree, skips hidden branches and submits what is left. Animations and
 * moves run through the animator that AnimationManager keeps for the node, on top of the time and
 * per-key buffers held by Animatable. Named points with their sort values are looked up separately
 * in a position table.
 */
#include "engine/scene/TransformNode.h"

#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/Mover.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
TransformNode::DestroyHook g_destroyHook = nullptr;
TransformNode::RootProvider g_rootProvider = nullptr;
} // namespace

// ---- Animatable ----

Animatable::~Animatable() = default;

void Animatable::SetTimeChannel(const char* name) { m_timeChannel = Timer::GetChannelId(name); }

void Animatable::Advance()
{
    if (m_timeChannel == 0 && Timer::Exists())
        m_time = Timer::Instance()->Advance(m_timeChannel, m_time);
}

void Animatable::WrapTime()
{
    // Time 2.5 with duration 1 becomes 0.5, while a time equal to the duration stays. The duration
    // test keeps a zero or negative duration from looping forever.
    while (m_duration > 0.0f && m_time > m_duration)
        m_time -= m_duration;
}

std::uint8_t* Animatable::AllocState(const void* key, std::size_t size)
{
    // An earlier buffer of the same key is freed first, so a key has at most one and old pointers
    // to it become invalid. The new buffer starts zeroed and does not move when states of other
    // keys come or go.
    FreeState(key);
    if (!m_states)
        m_states = std::make_unique<std::list<State>>();
    m_states->push_back(State{key, std::make_unique<std::uint8_t[]>(size)});
    return m_states->back().buffer.get();
}

std::uint8_t* Animatable::GetState(const void* key) const
{
    if (!m_states)
        return nullptr;
    for (const State& s : *m_states)
        if (s.key == key)
            return s.buffer.get();
    return nullptr;
}

void Animatable::FreeState(const void* key)
{
    if (!m_states)
        return;
    m_states->remove_if([key](const State& s) { return s.key == key; });
}

// ---- PositionTableRef ----

int PositionTableRef::IndexOf(const char* name) const
{
    // No table, a table without names and an unknown name all give -1, which the lookups below
    // turn into a default point or sort 0.
    if (!m_table || !m_table->names)
        return -1;
    for (int i = 0; i < m_table->count; ++i)
        if (SafeStrCmp(m_table->names[i], name) == 0)
            return i;
    return -1;
}

bool PositionTableRef::HasPoint(const char* name) const { return IndexOf(name) >= 0; }

math::vector2 PositionTableRef::GetPoint(const char* name) const
{
    int i = IndexOf(name);
    return i >= 0 ? m_table->points[i] : math::vector2();
}

int PositionTableRef::GetSort(const char* name, bool relative) const
{
    int i = IndexOf(name);
    if (i < 0)
        return 0;
    int sort = m_table->sorts[i];
    // The relative sort is the distance from the point's truncated y: sort 150 at y 120.6 gives
    // 30.
    return relative ? sort - static_cast<int>(m_table->points[i].y) : sort;
}

math::vector2 PositionTableRef::GetPointAt(int i) const
{
    return (m_table && i >= 0 && i < m_table->count) ? m_table->points[i] : math::vector2();
}

int PositionTableRef::GetSortAt(int i) const
{
    return (m_table && i >= 0 && i < m_table->count) ? m_table->sorts[i] : 0;
}

int PositionTableRef::GetCount() const { return m_table ? m_table->count : 0; }

// ---- TransformNode ----

void TransformNode::SetDestroyHook(DestroyHook hook) { g_destroyHook = hook; }
void TransformNode::SetRootProvider(RootProvider provider) { g_rootProvider = provider; }
TransformNode* TransformNode::GetRoot() { return g_rootProvider ? g_rootProvider() : nullptr; }

TransformNode::TransformNode() { SetName(nullptr); }

TransformNode::~TransformNode()
{
    // The hook runs while the node still has its name, parent and children. The derived parts are
    // already destroyed, so virtual calls made from it reach only this class's versions.
    if (g_destroyHook)
        g_destroyHook(this);
    Unlink();
    // Children are deleted outright, whatever their reference count.
    while (m_firstChild)
        delete m_firstChild; // its destructor unlinks it
    // A mover that still lives here is run by another node's Animator, which
    // gives its use back itself; only a mover nobody holds is ended here.
    if (Mover* mover = m_mover.Get(); mover && mover->GetUseCount() == 0)
        static_cast<IAnimation*>(mover)->Release();
}

void TransformNode::Unlink()
{
    // Only a first child is known to its parent directly, so the parent's pointer moves on just in
    // that case. The node's own children stay attached to it.
    if (m_parent && m_parent->m_firstChild == this)
        m_parent->m_firstChild = m_nextSibling;
    if (m_prevSibling)
        m_prevSibling->m_nextSibling = m_nextSibling;
    if (m_nextSibling)
        m_nextSibling->m_prevSibling = m_prevSibling;
    m_prevSibling = m_nextSibling = nullptr;
    m_parent = nullptr;
}

int TransformNode::Release()
{
    // The count is copied because the member is gone after the delete. A result of 0 means the
    // node no longer exists.
    int count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

void TransformNode::SetPosition(const math::vector2& v)
{
    m_position = v;
    SetDirty();
}

void TransformNode::SetScale(const math::vector2& v)
{
    m_scale = v;
    SetDirty();
    // Without this flag RebuildWorld ignores both m_scale and m_rotation.
    m_flags |= FLAG_SCALE_ROTATION;
}

void TransformNode::SetRotation(float radians)
{
    m_rotation = radians;
    SetDirty();
    m_flags |= FLAG_SCALE_ROTATION;
}

void TransformNode::ClearScaleRotation()
{
    // The values themselves stay stored, so a later SetScale or SetRotation brings both back into
    // the matrix.
    m_flags &= ~FLAG_SCALE_ROTATION;
    OnScaleRotationCleared();
}

void TransformNode::SetDirty()
{
    // Stopping here relies on the subtree having been marked together with this node, and it makes
    // repeated changes between two rebuilds cheap.
    if (m_flags & FLAG_DIRTY)
        return;
    for (TransformNode* c = m_firstChild; c; c = c->m_nextSibling)
        c->SetDirty();
    m_flags |= FLAG_DIRTY;
}

void TransformNode::CommitTransform()
{
    if (!(m_flags & FLAG_DIRTY))
        return;
    // The flag is cleared before the handler runs, so a handler that asks for the world matrix
    // does not rebuild it again, and one that marks the node dirty is not overruled.
    m_flags &= ~FLAG_DIRTY;
    OnTransformChanged();
}

void TransformNode::RebuildWorld()
{
    math::matrix3 local(true);
    if (m_flags & FLAG_SCALE_ROTATION) {
        // Scale comes first, then rotation, then position, then the parent. With scale 2, no
        // rotation and position (10, 0), the local point (3, 0) lands at (16, 0), and under a
        // parent at (100, 0) at (116, 0).
        local.Scale(m_scale);
        math::matrix3 rotation(true);
        rotation.SetRotation(m_rotation);
        local.MultiplyBy(rotation);
    }
    local.SetTranslation(m_position);
    if (m_parent) {
        const math::matrix3& parentWorld = m_parent->GetWorldMatrix();
        local.MultiplyBy(parentWorld);
        m_parent->CommitTransform();
        // A child under a scaled or rotated parent takes the flag as well, so it passes down the
        // tree as matrices are rebuilt.
        if (m_parent->m_flags & FLAG_SCALE_ROTATION)
            m_flags |= FLAG_SCALE_ROTATION;
    }
    m_world = local;
}

const math::matrix3& TransformNode::GetWorldMatrix()
{
    if (m_flags & FLAG_DIRTY) {
        // The new matrix is stored before the commit, so OnTransformChanged already sees it. The
        // returned reference shows later rebuilds too; a caller that wants to alter the matrix
        // takes a copy.
        RebuildWorld();
        CommitTransform();
    }
    return m_world;
}

math::vector2 TransformNode::GetWorldPosition() { return GetWorldMatrix().GetTranslation(); }

void TransformNode::SetWorldPosition(const math::vector2& p)
{
    if (!m_parent) {
        SetPosition(p);
        return;
    }
    // The wanted world place is carried back through the inverse of the parent's matrix: under an
    // unscaled parent at (100, 50), the world point (130, 60) becomes the local position (30, 10).
    math::matrix3 m = GetWorldMatrix();
    m.SetTranslation(p);
    math::matrix3 inverse = m_parent->GetWorldMatrix();
    // A parent that cannot be inverted leaves the position as it is.
    if (!inverse.Invert())
        return;
    m.MultiplyBy(inverse);
    SetPosition(m.GetTranslation());
}

void TransformNode::SetPositionIn(const math::vector2& p, TransformNode* space)
{
    if (!space) {
        SetWorldPosition(p);
        return;
    }
    math::vector2 world;
    math::TransformPoint(world, p, space->GetWorldMatrix());
    SetWorldPosition(world);
}

math::vector2 TransformNode::GetPositionIn(TransformNode* space)
{
    math::vector2 world = GetWorldPosition();
    if (!space)
        return world;
    math::matrix3 inverse = space->GetWorldMatrix();
    inverse.Invert();
    math::vector2 out;
    math::TransformPoint(out, world, inverse);
    return out;
}

bool TransformNode::AddChild(TransformNode* child)
{
    // A node never becomes its own ancestor.
    if (!child || child == this)
        return false;
    for (const TransformNode* n = m_parent; n; n = n->m_parent)
        if (n == child)
            return false;
    // A node can be in only one list, so it leaves its old one first. Adding a present child again
    // therefore moves it to the front.
    child->Unlink();
    child->m_nextSibling = m_firstChild;
    if (m_firstChild)
        m_firstChild->m_prevSibling = child;
    m_firstChild = child;
    child->m_prevSibling = nullptr;
    child->m_parent = this;
    return true;
}

void TransformNode::AttachTo(TransformNode* parent, bool keepWorld)
{
    math::vector2 world;
    // The world position must be read before the node changes parents. Only the position is kept;
    // scale and rotation combine with those of the new parent.
    if (keepWorld)
        world = GetWorldPosition();
    // A null parent means the root, and the layer set at the end is then 0. If there is no root
    // either, the node stays linked where it was.
    TransformNode* target = parent ? parent : GetRoot();
    if (target)
        target->AddChild(this);
    if (keepWorld)
        SetWorldPosition(world);
    else
        SetDirty();
    SetLayer(parent ? parent->GetLayer() : 0, true);
}

void TransformNode::SetLayer(int layer, bool recursive)
{
    // The layer is only handed on here, since this class does not store it.
    if (!recursive)
        return;
    for (TransformNode* c = m_firstChild; c; c = c->m_nextSibling)
        c->SetLayer(layer, true);
}

void TransformNode::AddTextureRefs(int group)
{
    for (TransformNode* c = m_firstChild; c; c = c->m_nextSibling)
        c->AddTextureRefs(group);
}

TransformNode* TransformNode::GetLastChild() const
{
    TransformNode* c = m_firstChild;
    while (c && c->m_nextSibling)
        c = c->m_nextSibling;
    return c;
}

bool TransformNode::IsDescendantOf(const TransformNode* node) const
{
    const TransformNode* root = GetRoot();
    for (const TransformNode* p = m_parent; p; p = p->m_parent) {
        // The node is compared before the root ends the climb, so the root counts as an ancestor
        // but nothing above it does. A node is not its own descendant.
        if (p == node)
            return true;
        if (p == root)
            return false;
    }
    return false;
}

void TransformNode::SetVisible(bool on)
{
    if (on)
        m_flags |= FLAG_VISIBLE;
    else
        m_flags &= ~FLAG_VISIBLE;
}

bool TransformNode::IsVisible(bool checkDrawable) const
{
    if (!(m_flags & FLAG_VISIBLE))
        return false;
    // The climb ends at a visibility root without looking at that root's own flag, so its children
    // can be visible while it is hidden. Otherwise one hidden ancestor is enough to hide the node.
    if (!m_parent || m_parent->IsVisibilityRoot())
        return true;
    bool v = m_parent->IsVisible(false);
    return checkDrawable ? (v && IsDrawable()) : v;
}

void TransformNode::SetVisibilityRoot(bool on)
{
    if (on)
        m_flags |= FLAG_VISIBILITY_ROOT;
    else
        m_flags &= ~FLAG_VISIBILITY_ROOT;
}

void TransformNode::SetDepthFromY(bool on, bool recursive)
{
    // A node already in the asked state ends the call, so its children are not visited even when
    // recursive is set.
    if (IsDepthFromY() == on)
        return;
    if (on)
        m_flags |= FLAG_DEPTH_FROM_Y;
    else
        m_flags &= ~FLAG_DEPTH_FROM_Y;
    if (recursive)
        for (TransformNode* c = m_firstChild; c; c = c->m_nextSibling)
            c->SetDepthFromY(on, true);
    SetDirty();
}

void TransformNode::SetInheritColor(bool on, bool recursive)
{
    if (on)
        m_flags |= FLAG_INHERIT_COLOR;
    else
        m_flags &= ~FLAG_INHERIT_COLOR;
    if (recursive)
        for (TransformNode* c = m_firstChild; c; c = c->m_nextSibling)
            c->SetInheritColor(on, true);
}

void TransformNode::SetName(const char* text)
{
    // Null becomes an empty name, which is how the constructor makes sure that a buffer exists
    // from the start.
    if (!text)
        text = "";
    std::size_t n = std::strlen(text);
    // The old buffer is freed here, so pointers got earlier from GetNameFrom are no longer valid.
    m_name = std::make_unique<char[]>(n + 1);
    std::memcpy(m_name.get(), text, n + 1);
    m_nameLength = static_cast<int>(n);
}

const char* TransformNode::GetNameFrom(int offset) const
{
    // For the name "door", offset 3 gives "r" and offset 4 gives null, not an empty string.
    return (offset >= 0 && offset < m_nameLength) ? m_name.get() + offset : nullptr;
}

TransformNode* TransformNode::FindChild(const char* pattern) const
{
    WildcardMatch matcher;
    matcher.SetPattern(pattern);
    // Only direct children are tried, and the one added last is tried first, so it wins when
    // several match.
    for (TransformNode* c = m_firstChild; c; c = c->m_nextSibling)
        if (matcher.Match(c->GetName()))
            return c;
    return nullptr;
}

bool TransformNode::Update(Gfx* renderer)
{
    // A call also carries on to all later siblings, so a parent calls only its first child and a
    // hidden node must still pass the walk on. A hidden node's children are skipped unless it is a
    // visibility root.
    if (!IsVisible(false)) {
        if (IsVisibilityRoot() && m_firstChild)
            m_firstChild->Update(renderer);
        if (m_nextSibling)
            m_nextSibling->Update(renderer);
        return false;
    }
    // The matrix and the inherited colour are settled before the children are visited, since
    // theirs may build on them.
    GetWorldMatrix();
    if (m_flags & FLAG_INHERIT_COLOR)
        OnInheritColor();
    // Going to the next sibling first undoes the newest-first list: children added as A, B, C are
    // submitted in that order, and their parent after them.
    if (m_nextSibling)
        m_nextSibling->Update(renderer);
    if (m_firstChild)
        m_firstChild->Update(renderer);
    // GetWorldMatrix has already committed the transform, so this acts only if the node became
    // dirty again during the walk.
    if (Submit(renderer))
        CommitTransform();
    return true;
}

// ---- animation entry points ----

bool TransformNode::PrepareAnimation(int id, float duration)
{
    AnimationManager* manager = AnimationManager::Instance();
    Animation* animation = manager->GetAnimation(id);
    if (!animation)
        return false;
    // A zero or negative duration, such as the -1 passed by the default variants, means the
    // animation's own length.
    if (!(duration > 0.0f))
        duration = animation->GetDuration();
    // The running animator is stopped only once the id is known to exist, so a bad id leaves the
    // current animation playing.
    manager->StopAnimator(this);
    SetInheritColor(true, true);
    SetDuration(duration);
    SetTime(0.0f);
    return true;
}

bool TransformNode::PrepareAnimationObj(IAnimation*, float duration)
{
    AnimationManager::Instance()->StopAnimator(this);
    SetInheritColor(true, true);
    // The duration is taken as given here, with no fallback to the animation's own length as in
    // PrepareAnimation.
    SetDuration(duration);
    SetTime(0.0f);
    return true;
}

Animator* TransformNode::PlayAnimationIdCb(int id, float duration, Callback::PlainFunction callback)
{
    if (!PrepareAnimation(id, duration))
        return nullptr;
    return AnimationManager::Instance()->PlayById(id, this, callback);
}

Animator* TransformNode::PlayAnimationId(int id, float duration) { return PlayAnimationIdCb(id, duration, nullptr); }

Animator* TransformNode::PlayAnimationNameCb(const char* name, float duration, Callback::PlainFunction callback)
{
    return PlayAnimationIdCb(AnimationManager::Instance()->IndexOf(name), duration, callback);
}

Animator* TransformNode::PlayAnimation(const char* name, float duration)
{
    return PlayAnimationNameCb(name, duration, nullptr);
}

Animator* TransformNode::PlayAnimationIdDefaultCb(int id, Callback::PlainFunction callback)
{
    return PlayAnimationIdCb(id, -1.0f, callback);
}

Animator* TransformNode::PlayAnimationDefaultCb(const char* name, Callback::PlainFunction callback)
{
    return PlayAnimationNameCb(name, -1.0f, callback);
}

Animator* TransformNode::PlayAnimationObjCb(IAnimation* animation, float duration, Callback::PlainFunction callback)
{
    PrepareAnimationObj(animation, duration);
    return AnimationManager::Instance()->Play(animation, this, callback);
}

Animator* TransformNode::PlayAnimationObj(IAnimation* animation, float duration)
{
    return PlayAnimationObjCb(animation, duration, nullptr);
}

void TransformNode::PauseAnimations(bool paused)
{
    // Nodes without an animator are passed over, but the walk still goes through the whole
    // subtree.
    if (Animator* animator = AnimationManager::Instance()->FindAnimator(this))
        animator->SetPaused(paused);
    for (TransformNode* child = m_firstChild; child; child = child->m_nextSibling)
        child->PauseAnimations(paused);
}

// ---- moves ----

Animator* TransformNode::StartMove(Animator* animator, const math::vector2& target, float speed, float time)
{
    if (!animator)
        return nullptr;
    auto* mover = new Mover(this);
    // Kept so that GetMover and SetPositionOnPath can reach the move while it runs; a later move
    // takes its place.
    m_mover = mover;
    // Callers pass -1 for whichever of speed and time they do not use. A speed move whose result
    // is below 0.001 is replaced by a timed one of 0.001.
    if (speed > 0.0f) {
        if (mover->MoveWithSpeed(target, speed) < 0.001f)
            mover->MoveInTime(target, 0.001f);
    } else {
        // A move of no time (a clamped move to where the node already
        // stands) still ends, a moment later, so its end callback runs.
        mover->MoveInTime(target, std::max(time, 0.001f));
    }
    animator->Add(mover);
    return animator;
}

Animator* TransformNode::MoveToSpeedCb(const math::vector2& target, float speed, Callback::PlainFunction callback)
{
    Animator* animator = AnimationManager::Instance()->CreateAnimator(this);
    // The callback is set before the mover is added, so it is in place before the move can end.
    animator->GetEndCallback().SetFunction(callback);
    return StartMove(animator, target, speed, -1.0f);
}

Animator* TransformNode::MoveToSpeed(const math::vector2& target, float speed)
{
    return MoveToSpeedCb(target, speed, nullptr);
}

Animator* TransformNode::MoveToTimeCb(const math::vector2& target, float time, Callback::PlainFunction callback)
{
    Animator* animator = AnimationManager::Instance()->CreateAnimator(this);
    animator->GetEndCallback().SetFunction(callback);
    return StartMove(animator, target, -1.0f, time);
}

Animator* TransformNode::MoveToTime(const math::vector2& target, float time)
{
    return MoveToTimeCb(target, time, nullptr);
}

float TransformNode::ClampMoveTime(const math::vector2& target, float time, float minSpeed, float maxSpeed)
{
    const float distance = math::vector2(target.x - m_position.x, target.y - m_position.y).Length();
    // For a distance of 100 and a time of 10 the speed is 10, so a minimum of 20 shortens the time
    // to 5. With a time of 0.5 the speed is 200, and a maximum of 50 lengthens it to 2. A limit of
    // zero or less is off, and the minimum is tested first.
    const float speed = distance / time;
    if (minSpeed > 0.0f && minSpeed > speed)
        return distance / minSpeed;
    if (maxSpeed > 0.0f && speed > maxSpeed)
        return distance / maxSpeed;
    return time;
}

ref<Mover> TransformNode::GetMover() const { return m_mover; }

void TransformNode::SetPositionOnPath(const math::vector2& point)
{
    // Without a live mover there is no path, and the call leaves the position as it is.
    if (Mover* mover = m_mover.Get())
        mover->PlaceOnPath(point);
}
