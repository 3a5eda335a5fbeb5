/*
 * Loads track keys and, at a given progress, writes the evaluated value to a node or fires the
 * keys passed since the last call. Keys are added in document order and End then sorts them,
 * except in morph tracks, so ApplyTrack relies on End having run. Plain property tracks keep
 * nothing between calls. Tracks that react to a change keep their last value or key index in a
 * block on the node, made by Begin and fetched again by ApplyTrack, which does nothing when the
 * block is absent. One track can therefore drive several nodes at once.
 */
#include "engine/scene/AnimTracks.h"

#include "engine/audio/SoundManager.h"
#include "engine/audio/Volume.h"
#include "engine/resources/AttributeParsers.h"
#include "engine/scene/AnimationLoad.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/scene/TransformNode.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The interior keys of a registered rotation track used as an easing shape.
const std::vector<math::animCurve<float>::Key>* ShapeKeys(const char* shape)
{
    if (!shape)
        return nullptr;
    // The lookup runs while keys are being loaded, so a shape has to be registered before the keys
    // that name it are read.
    AnimationManager* manager = AnimationManager::Instance();
    const int id = manager->IndexOf(shape);
    if (id < 0)
        return nullptr;
    // Only the registered head of the chain is looked at, so a rotation track further down does
    // not count as a shape.
    auto* rotation = dynamic_cast<AnimRotation*>(manager->GetAnimation(id));
    // With fewer than three keys there is nothing between the first and the last one to insert.
    if (!rotation || rotation->GetCount() < 3)
        return nullptr;
    return &rotation->GetKeys();
}

const char* ReadText(IElementLoad& element, const char* name)
{
    const char* text = nullptr;
    element.GetString(name, text);
    return text;
}

float ReadFloat(IElementLoad& element, const char* name)
{
    // Preset so that the result is defined even if the call leaves the variable untouched.
    float value = 0.0f;
    element.GetFloat(name, value);
    return value;
}

int ReadInt(IElementLoad& element, const char* name)
{
    int value = 0;
    element.GetInt(name, value);
    return value;
}

math::vector2 ReadPoint(IElementLoad& element)
{
    return math::vector2(ReadFloat(element, "x"), ReadFloat(element, "y"));
}

// Per-node state of the sound track: the last key index, the number of
// sound entries and one handle per entry.
struct SoundState {
    int last;
    int count;
    int handles[1];
};

size_t SoundStateSize(size_t count)
{
    // The handle array runs past its declared length of one. With 4-byte ints, three entries need
    // 8 + 3 * 4 = 20 bytes, and an empty track still gets room for one handle.
    return offsetof(SoundState, handles) + sizeof(int) * std::max<size_t>(count, 1);
}

} // namespace

// Shape times and values act as fractions of the step from the curve's last key to the new one;
// both coordinates follow the same shape value.
void AddShapeKeys(math::animCurve<math::vector2>& curve, float time, const math::vector2& value, const char* shape)
{
    const auto* keys = ShapeKeys(shape);
    if (!keys || !curve.HasKeys())
        return;
    // A copy, not a reference: AddKey below may reallocate the key vector.
    const auto previous = curve.GetKeys().back();
    const math::vector2 d(value.x - previous.value.x, value.y - previous.value.y);
    const float span = time - previous.time;
    // The shape's first and last keys are left out, as they stand for the previous key and the new
    // one, which the caller appends itself.
    for (size_t i = 1; i + 1 < keys->size(); ++i) {
        const auto& s = (*keys)[i];
        curve.AddKey(previous.time + span * s.time,
                     math::vector2(previous.value.x + d.x * s.value, previous.value.y + d.y * s.value));
    }
}

void AddShapeKeys(math::animCurve<float>& curve, float time, float value, const char* shape)
{
    const auto* keys = ShapeKeys(shape);
    if (!keys || !curve.HasKeys())
        return;
    const auto previous = curve.GetKeys().back();
    const float d = value - previous.value;
    const float span = time - previous.time;
    for (size_t i = 1; i + 1 < keys->size(); ++i) {
        const auto& s = (*keys)[i];
        curve.AddKey(previous.time + span * s.time, previous.value + d * s.value);
    }
}

// Blends the four channels as floats. A shape value outside 0..1 may overshoot here, and ToArgb
// then clamps each channel.
void AddShapeKeys(math::animCurve<uint32_t>& curve, float time, uint32_t value, const char* shape)
{
    const auto* keys = ShapeKeys(shape);
    if (!keys || !curve.HasKeys())
        return;
    const auto previous = curve.GetKeys().back();
    const math::ColorKey from = math::ColorKey::FromArgb(previous.value);
    const math::ColorKey to = math::ColorKey::FromArgb(value);
    const float span = time - previous.time;
    for (size_t i = 1; i + 1 < keys->size(); ++i) {
        const auto& s = (*keys)[i];
        math::ColorKey c;
        c.a = from.a + (to.a - from.a) * s.value;
        c.r = from.r + (to.r - from.r) * s.value;
        c.g = from.g + (to.g - from.g) * s.value;
        c.b = from.b + (to.b - from.b) * s.value;
        curve.AddKey(previous.time + span * s.time, c.ToArgb());
    }
}

// Position, path position, rotation and scale.

void AnimPosition::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    const math::vector2 value = ReadPoint(element);
    // Has to come before AddKey: the curve's last key must still be the previous one, or the span
    // to fill would be zero.
    AddShapeKeys(*this, time, value, ReadText(element, "s"));
    AddKey(time, value);
}

void AnimPosition::ApplyTrack(float t, TransformNode* node)
{
    if (HasKeys())
        node->SetPosition(EvaluateByInterpolation<math::vector2>(*this, GetInterpolation(), t));
}

void AnimModulatePosition::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    AddKey(time, ReadPoint(element));
}

void AnimModulatePosition::ApplyTrack(float t, TransformNode* node)
{
    if (HasKeys())
        node->SetPositionOnPath(EvaluateByInterpolation<math::vector2>(*this, GetInterpolation(), t));
}

void AnimRotation::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    const float value = ReadFloat(element, "x");
    AddShapeKeys(*this, time, value, ReadText(element, "s"));
    AddKey(time, value);
}

void AnimRotation::ApplyTrack(float t, TransformNode* node)
{
    if (!HasKeys())
        return;
    float value = EvaluateByInterpolation<float>(*this, GetInterpolation(), t);
    // With the flag set, the node's tag scales the angle in thousandths: a tag of 500 turns 90
    // into 45. A tag of 0 leaves the angle as it is.
    if (node->HasFlags(TransformNode::A_ROTATION) && node->GetTag() != 0)
        value = float(double(value) * node->GetTag() / 1000.0);
    node->SetRotation(value);
}

void AnimScale::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    math::vector2 value = ReadPoint(element);
    // One number is enough for an even scale: x = 2 without y loads as (2, 2). This also means a y
    // of exactly 0 is kept only when x is 0 too.
    if (value.y == 0.0f)
        value.y = value.x;
    AddShapeKeys(*this, time, value, ReadText(element, "s"));
    AddKey(time, value);
}

void AnimScale::ApplyTrack(float t, TransformNode* node)
{
    if (HasKeys())
        node->SetScale(EvaluateByInterpolation<math::vector2>(*this, GetInterpolation(), t));
}

// Colour, alpha and alpha reference.

void AnimColor::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    const uint32_t value = uint32_t(ParseHexColor(ReadText(element, "x")));
    AddShapeKeys(*this, time, value, ReadText(element, "s"));
    AddKey(time, value);
}

void AnimColor::ApplyTrack(float t, TransformNode* node)
{
    if (!HasKeys())
        return;
    // Switches off both inherit options on the node each time before the track's own colour is
    // set.
    node->SetInheritColor(false, false);
    node->SetColor(EvaluateByInterpolation<uint32_t>(*this, GetInterpolation(), t), m_mode);
}

void AnimAlpha::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    AddKey(time, uint32_t(element.GetHex("x")));
}

void AnimAlpha::ApplyTrack(float t, TransformNode* node)
{
    // The mask clears the colour bits of the evaluated value, so 0x80FFFFFF is passed on as
    // 0x80000000.
    if (HasKeys())
        node->SetColor(EvaluateByInterpolation<uint32_t>(*this, GetInterpolation(), t) & 0xFF000000u, 3);
}

void AnimAlphaRef::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    AddKey(time, ReadInt(element, "x"));
}

void AnimAlphaRef::ApplyTrack(float t, TransformNode* node)
{
    if (!HasKeys())
        return;
    // Clamped because the value must fit the top byte of the packed number. A reference of 128
    // gives 0x80000005, with the blend mode in the low bits.
    const int reference = std::clamp(EvaluateByInterpolation<int>(*this, GetInterpolation(), t), 0, 255);
    node->SetBlendMode(int(uint32_t(reference) << 24 | 5u));
}

// Particle switch and drawing depth.

void AnimParticle::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    AddKey(time, ReadInt(element, "x"));
}

void AnimParticle::Begin(TransformNode* node)
{
    auto* last = reinterpret_cast<int*>(node->AllocState(this, sizeof(int)));
    *last = -1;
}

void AnimParticle::ApplyTrack(float t, TransformNode* node)
{
    auto* last = reinterpret_cast<int*>(node->GetState(this));
    if (!last || !HasKeys())
        return;
    *last = EvaluateStep(t);
}

void AnimSort::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    AddKey(time, ReadInt(element, "x"));
}

void AnimSort::Begin(TransformNode* node)
{
    // A start value that keys are not expected to hold, so the first evaluated depth, even 0 or
    // -1, differs from it and reaches the node.
    auto* last = reinterpret_cast<int*>(node->AllocState(this, sizeof(int)));
    *last = INT_MIN;
}

void AnimSort::ApplyTrack(float t, TransformNode* node)
{
    auto* last = reinterpret_cast<int*>(node->GetState(this));
    if (!last || !HasKeys())
        return;
    const int value = EvaluateStep(t);
    // The depth is set only when it changes, not on each call.
    if (value == *last)
        return;
    *last = value;
    node->SetDepth(value, true, true);
}

// Events and sounds.

void AnimEvent::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    // The name is turned into an id while loading, so firing later needs only the integer key
    // value.
    AddKey(time, AnimationManager::Instance()->EventId(ReadText(element, "x"), "xx"));
}

void AnimEvent::Begin(TransformNode* node)
{
    auto* last = reinterpret_cast<int*>(node->AllocState(this, sizeof(int)));
    *last = -1;
}

// Relies on sorted keys: the scan keeps the last index whose time is at most t, so of two keys
// with equal times the later one wins. The answer is 0 also when no key has been reached yet or
// the curve is empty.
int AnimEvent::KeyIndexAt(float t) const
{
    if (t < 0.0f)
        return 0;
    // One past the last key, so callers must check the index before using it.
    if (t > 1.0f)
        return int(GetCount());
    int index = 0;
    const auto& keys = GetKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time <= t)
            index = int(i);
    return index;
}

// Fires every key between the stored index and the new one, so a large step in progress loses no
// event. With three keys and a stored index of 0, t = 1.2 gives index 3: keys 1 and 2 fire and 3
// fails the range check. When progress goes back, the loop is empty and only the stored index
// moves, so the keys after it can fire again.
void AnimEvent::ApplyTrack(float t, TransformNode* node)
{
    auto* last = reinterpret_cast<int*>(node->GetState(this));
    if (!last)
        return;
    const int index = KeyIndexAt(t);
    if (index == *last)
        return;
    // The old index is copied and the new one stored before the first event goes out, so the loop
    // no longer touches the node's state.
    const int from = *last;
    *last = index;
    for (int k = from + 1; k <= index; ++k)
        if (k >= 0 && k < int(GetCount()))
            AnimationManager::Instance()->FireEvent(GetKeys()[k].value);
}

void AnimSound::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    const char* name = ReadText(element, "x");
    // An entry is stored even without a name, which keeps names and volumes at the same index.
    m_names.emplace_back(name ? name : "");
    m_volumes.push_back(LevelToVolume(int(ReadFloat(element, "val"))));
    // The key holds the entry number instead of relying on its position, because sorting moves the
    // keys but not the names and volumes.
    AddKey(time, int(m_names.size()) - 1);
}

void AnimSound::Begin(TransformNode* node)
{
    // The block is sized from the names loaded so far, so all keys must be loaded before this
    // runs.
    auto* state = reinterpret_cast<SoundState*>(node->AllocState(this, SoundStateSize(m_names.size())));
    state->last = -1;
    state->count = int(m_names.size());
    // -1 marks an entry with no sound to stop; Finish skips it.
    for (int i = 0; i < state->count; ++i)
        state->handles[i] = -1;
}

void AnimSound::ApplyTrack(float t, TransformNode* node)
{
    auto* state = reinterpret_cast<SoundState*>(node->GetState(this));
    if (!state)
        return;
    const int index = KeyIndexAt(t);
    if (index == state->last)
        return;
    const auto& keys = GetKeys();
    // From progress 1 on nothing new is started, but the index below still moves. A jump from 0.5
    // to 1 therefore passes the keys in between silently.
    for (int k = state->last + 1; k <= index && t < 1.0f; ++k) {
        if (k < 0 || k >= int(keys.size()))
            continue;
        const int entry = keys[k].value;
        if (entry < 0 || entry >= state->count)
            continue;
        state->handles[entry] = PlaySound(m_names[entry].c_str(), m_volumes[entry]);
    }
    state->last = index;
}

void AnimSound::Finish(TransformNode* node)
{
    if (auto* state = reinterpret_cast<SoundState*>(node->GetState(this))) {
        // Sounds are stopped first, since their handles live in the state that the base Finish
        // frees.
        if (SoundManager::Exists())
            for (int i = 0; i < state->count; ++i)
                if (state->handles[i] != -1)
                    SoundManager::Instance()->Stop(state->handles[i]);
    }
    Animation::Finish(node);
}

// Morph vertices, special values and visibility.

AnimMorph::AnimMorph(int vertexCount) : m_count(std::max(vertexCount, 0))
{
    // The count was raised to at least 0 above, so a negative number in the document gives an
    // empty array and not a failed allocation.
    m_curves.reset(new math::animCurve<math::vector2>[m_count]);
}

math::animCurve<math::vector2>* AnimMorph::GetVertexCurve(int id)
{
    return id >= 0 && id < m_count ? &m_curves[id] : nullptr;
}

// Evaluates linearly whatever the track's interpolation is. The curves are not sorted, so their
// keys have to be added in rising time for the scan in Evaluate to find the right pair.
void AnimMorph::ApplyTrack(float t, TransformNode* node)
{
    node->BeginMorph(m_count);
    for (int i = 0; i < m_count; ++i) {
        // A vertex without keys is skipped, as evaluating an empty curve would send it to the
        // default vector.
        if (!m_curves[i].HasKeys())
            continue;
        const math::vector2 v = m_curves[i].Evaluate(t);
        node->SetMorphVertex(i, &v);
    }
    node->EndMorph();
}

void AnimSpecial::Load(ILoadable* parent, IElementLoad& element)
{
    if (m_type != 1)
        return;
    const float time = ReadKeyTime(parent, element);
    // The curve is made with the first key, so End and ApplyTrack must cope with a track that has
    // none.
    if (!m_curve)
        m_curve = std::make_unique<math::animCurve<float>>();
    m_curve->AddKey(time, ReadFloat(element, "x"));
}

void AnimSpecial::End(ILoadable* parent)
{
    if (m_curve)
        m_curve->Finish(parent != nullptr);
}

void AnimSpecial::ApplyTrack(float t, TransformNode* node)
{
    if (m_type != 1 || !m_curve || !m_curve->HasKeys())
        return;
    const float value = m_curve->Evaluate(t);
    node->ApplySpecial(1, &value);
}

void AnimShow::Load(ILoadable* parent, IElementLoad& element)
{
    const float time = ReadKeyTime(parent, element);
    AddKey(time, ReadInt(element, "x"));
}

void AnimShow::ApplyTrack(float t, TransformNode* node)
{
    if (!HasKeys())
        return;
    // Integer blending truncates, so between keys 0 and 1 the value stays at the earlier key until
    // the later one is reached: 0 + int(0.9) is 0, and 1 + int(-0.9) is 1.
    const int value = Evaluate(t);
    // Visibility is changed only when it differs from the key, and values other than 0 and 1
    // change nothing.
    if (value == 0 && node->IsVisible(false))
        node->SetVisible(false);
    else if (value == 1 && !node->IsVisible(false))
        node->SetVisible(true);
}
