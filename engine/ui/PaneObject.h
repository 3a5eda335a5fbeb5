#pragma once
// The root node of a live panel: its descriptor, input delay, exposure
// countdown, modal blockers, drag state and its opening and closing
// transitions.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelDesc.h"

#include <vector>

class CustomData;

class PaneObject : public TransformNode {
public:
    using TransitionEnd = void (*)(CallbackArg pane);

    PaneObject();
    // Signal 1, the animator stopped, the closing list left, the custom
    // data's Leave and, when it agrees, its deletion.
    ~PaneObject() override;

    // A new pane under the parent, or under the renderer root with null.
    static PaneObject* Create(TransformNode* parent);

    void SetColor(std::uint32_t argb, int mode) override;
    void SetDepth(int value, bool which, bool recursive) override;
    int GetDepth(bool, bool) const override { return 0; }
    void SetLayer(int layer, bool recursive) override;
    int GetLayer() const override { return m_layer; }

    // The per-frame pass: delays, exposure, blockers, drag and controls.
    virtual void FrameUpdate();

    // Begins to close the pane once; later calls do nothing.
    void Close(bool resetAll, bool animate);
    // Not closing, active, not blocked; with the flag also past the input delay.
    bool IsInteractive(bool checkDelay) const;
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    bool IsClosing() const { return m_closing; }
    void AddModalBlocker(PaneObject* pane);
    void RemoveModalBlocker(PaneObject* pane);
    std::size_t GetBlockerCount() const { return m_blockers.size(); }
    void CancelExposure() { m_exposure = -1.0f; }
    float GetExposure() const { return m_exposure; }
    void SetExposure(float seconds) { m_exposure = seconds; }
    float GetInputDelay() const { return m_inputDelay; }
    void SetInputDelay(float seconds) { m_inputDelay = seconds; }

    const PanelDesc* GetDescriptor() const { return m_desc; }
    void SetDescriptor(const PanelDesc* desc) { m_desc = desc; }
    CustomData* GetCustomData() const { return m_customData; }
    // Also makes the pane the data's owner.
    void SetCustomData(CustomData* data);
    const math::rect& GetControlRect() const { return m_controlRect; }
    void SetControlRect(const math::rect& r) { m_controlRect = r; }
    bool IsDragging() const { return m_dragging; }

    // Transitions. The first FadeIn entry matching the name (an entry without
    // pattern matches only null), with its index.
    const PanelLinkDesc* FindFadeIn(const char* name, int& index) const;
    // The first FadeOut entry matching the name; else the last entry without
    // pattern (index not set).
    const PanelLinkDesc* FindFadeOut(const char* name, int& index) const;
    void StartTransition(const PanelLinkDesc* entry, TransitionEnd callback);
    void PlayFadeIn(int index);
    void PlayFadeOut(int index);
    static void OnOpenFinished(CallbackArg pane);
    static void OnCloseFinished(CallbackArg pane);

private:
    float m_exposure = -1.0f;
    float m_inputDelay = 0.0f;
    const PanelDesc* m_desc = nullptr;
    bool m_active = true;
    bool m_closing = false;
    CustomData* m_customData = nullptr;
    bool m_dragging = false;
    math::vector2 m_dragOffset;
    math::rect m_controlRect;
    math::vector2 m_dragStart;
    int m_layer = 0;
    std::vector<ref<PaneObject>> m_blockers;
};
