#pragma once
// The models of the inventory bar: an item (its name is the item's base name
// and the name of its model data), the scale animation of an item flying in
// from the scene, the vapor over the hot glass, and the node that turns three
// particular items into a fourth.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/AnimCurve.h"
#include "engine/scene/IAnimation.h"
#include "engine/scene/Model.h"

#include <array>

class PaneObject;

class qhItem : public Model {
public:
    qhItem();
    explicit qhItem(const char* name);
    // Hands a vapor child back to the root first, so the shared vapor lives on.
    ~qhItem() override;

    // Loads the item's model; an incomplete item (count below total) is
    // drawn grey, a single-piece placeholder with a question mark.
    void Setup(int count, int total);

    int GetSlot() const { return m_slot; }
    void SetSlot(int slot) { m_slot = slot; }

    // Arrival bookkeeping: the model this one replaces when it lands, and
    // whether that model is replaced (true) or completed.
    qhItem* GetReplacedItem() const { return m_replaced.Get(); }
    void SetReplacedItem(qhItem* item) { m_replaced = item; }
    bool IsReplacedLater() const { return m_replacedLater; }
    void SetReplacedLater(bool on) { m_replacedLater = on; }

private:
    void MakeFirstSpriteGray();

    int m_slot = -1;
    ref<qhItem> m_replaced;
    bool m_replacedLater = false;
};

// Scales the node from a start to an end scale, shaped by the curve of "_s8".
class qhScaleAnim : public IAnimation {
public:
    qhScaleAnim(float startScale, float endScale);
    void Apply(float progress, TransformNode* node) override;

private:
    float m_start;
    float m_end;
    const math::animCurve<float>* m_curve = nullptr; // none: a straight line
};

// The vapor over the hot glass: tilts against sideways motion and stretches
// with vertical motion, from the mean of its last 30 motion samples.
class qhGlassVapor : public Model {
public:
    static constexpr int kSampleCount = 30;
    bool Update(Gfx* renderer) override;

    // One sampling step of 0.01 s; exposed for the tests.
    void Sample(const math::vector2& current, float frameTime);

private:
    math::vector2 m_last;
    bool m_started = false;
    std::array<math::vector2, kSampleCount> m_samples{};
    float m_accumulator = 0.0f;
};

// "Gloves", "mochalka" and "miska_full", all complete, become "3in1".
class RemoveItem : public TransformNode {
public:
    static constexpr int kPieceCount = 3;
    static const char* const kPieces[kPieceCount];
    static constexpr const char* kResult = "3in1";

    // Deletes itself unless the combination starts.
    void TryCombine(PaneObject* bar);
    void OnPieceArrived();
    bool Holds(const TransformNode* node) const;

private:
    ref<TransformNode> m_items[kPieceCount];
    int m_arrivals = kPieceCount;
};
