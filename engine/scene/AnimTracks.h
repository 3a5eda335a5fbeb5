#pragma once
// The track kinds: each is one Animation driving one property of its target
// node from a key curve, or firing events, sounds and particle switches as
// the progress passes its keys. Keys are read one per "Point" element.

#include "engine/scene/AnimCurve.h"
#include "engine/scene/Animation.h"

#include <memory>
#include <string>
#include <vector>

// Inserts the in-between keys of a registered easing shape (a rotation
// track) between the curve's last key and the key (time, value) about to be
// appended. Nothing without a shape name, a known rotation shape of at
// least 3 keys, or an earlier key.
void AddShapeKeys(math::animCurve<math::vector2>& curve, float time, const math::vector2& value, const char* shape);
void AddShapeKeys(math::animCurve<float>& curve, float time, float value, const char* shape);
void AddShapeKeys(math::animCurve<uint32_t>& curve, float time, uint32_t value, const char* shape);

// Linear or stepped by the track's interpolation.
template <class T>
T EvaluateByInterpolation(const math::animCurve<T>& curve, int interpolation, float t)
{
    return interpolation == Animation::Linear ? curve.Evaluate(t) : curve.EvaluateStep(t);
}

// A track over one key curve; End sorts the keys (normalised when a parent
// is given).
template <class T>
class CurveTrack : public Animation, public math::animCurve<T> {
public:
    void End(ILoadable* parent) override { math::animCurve<T>::Finish(parent != nullptr); }
};

class AnimPosition : public CurveTrack<math::vector2> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

// Places the node in its mover's path frame.
class AnimModulatePosition : public CurveTrack<math::vector2> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

class AnimRotation : public CurveTrack<float> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

class AnimScale : public CurveTrack<math::vector2> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

class AnimColor : public CurveTrack<uint32_t> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
    // 1 colour only, 2 alpha only, 3 the whole value.
    void SetColorMode(int mode) { m_mode = mode; }
    int GetColorMode() const { return m_mode; }

private:
    int m_mode = -1;
};

class AnimAlpha : public CurveTrack<uint32_t> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

// No part of the system records an emitter, so the switch only keeps its
// last value.
class AnimParticle : public CurveTrack<int> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
    void Begin(TransformNode* node) override;
};

class AnimSort : public CurveTrack<int> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
    void Begin(TransformNode* node) override;
};

class AnimEvent : public CurveTrack<int> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
    void Begin(TransformNode* node) override;
    // Index of the last key passed at t.
    int KeyIndexAt(float t) const;
};

// Reference alpha of blend mode 5, kept within 0..255.
class AnimAlphaRef : public CurveTrack<int> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

// One vector curve per morph vertex; keys come from "Vertex2" elements and
// are neither sorted nor normalised.
class AnimMorph : public Animation {
public:
    explicit AnimMorph(int vertexCount);
    void Load(ILoadable* parent, IElementLoad& element) override {}
    void ApplyTrack(float t, TransformNode* node) override;
    int GetVertexCount() const { return m_count; }
    // Null outside 0..count-1.
    math::animCurve<math::vector2>* GetVertexCurve(int id);

private:
    int m_count = 0;
    std::unique_ptr<math::animCurve<math::vector2>[]> m_curves;
};

class AnimSpecial : public Animation {
public:
    explicit AnimSpecial(int type) : m_type(type) {}
    void Load(ILoadable* parent, IElementLoad& element) override;
    void End(ILoadable* parent) override;
    void ApplyTrack(float t, TransformNode* node) override;
    int GetType() const { return m_type; }
    const math::animCurve<float>* GetCurve() const { return m_curve.get(); }

private:
    int m_type = 0;
    std::unique_ptr<math::animCurve<float>> m_curve;
};

class AnimShow : public CurveTrack<int> {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
};

// Each key plays one sound; sounds still playing stop only when the
// Animator is stopped.
class AnimSound : public AnimEvent {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    void ApplyTrack(float t, TransformNode* node) override;
    void Begin(TransformNode* node) override;
    void Finish(TransformNode* node) override;
    const std::vector<std::string>& GetSoundNames() const { return m_names; }
    const std::vector<float>& GetVolumes() const { return m_volumes; }

private:
    std::vector<std::string> m_names;
    std::vector<float> m_volumes;
};
