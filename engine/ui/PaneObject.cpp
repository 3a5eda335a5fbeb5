/*
 * Implements a panel's root pane: per-frame input, dragging, modal blocking and closing.
 * FrameUpdate runs the timers first, then stops if the pane is closing, inactive, blocked or still
 * delayed; otherwise it continues a drag or offers input to the child controls. Close marks the
 * pane and hands it to the PanelManager, which takes it from there. Handlers can destroy the pane
 * in the middle of a call, so a checked reference guards the steps that follow them.
 */
#include "engine/ui/PaneObject.h"

#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Timer.h"
#include "engine/core/TraceScope.h"
#include "engine/ui/CustomData.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"

#include <algorithm>
#include <cstring>

namespace {

// The first descendant button of that name, depth first.
PanelControlButton* FindButton(TransformNode* node, const char* name)
{
    for (TransformNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto* button = dynamic_cast<PanelControlButton*>(child))
            if (child->GetName() && std::strcmp(child->GetName(), name) == 0)
                return button;
        if (PanelControlButton* found = FindButton(child, name))
            return found;
    }
    return nullptr;
}

// The first operand is a copy, so the caller's vector stays unchanged whatever Sub does to its
// object.
math::vector2 Minus(math::vector2 a, const math::vector2& b) { return a.Sub(b); }
math::vector2 Plus(math::vector2 a, const math::vector2& b) { return a.Add(b); }

} // namespace

PaneObject::PaneObject() = default;

PaneObject::~PaneObject()
{
    if (SignalManager::Exists())
        GetSignal(SignalPanelDestroyed)->EmitObject(ToCallbackArg(this));
    if (HasAnimationManager())
        AnimationManager::Instance()->StopAnimator(this);
    if (PanelManager::Exists())
        PanelManager::Instance()->RemoveClosingPanel(this);
    if (CustomData* data = m_customData) {
        // Cleared before Leave, so that code called from there no longer finds the data through
        // the pane.
        m_customData = nullptr;
        data->Leave();
        if (data->DeleteWithOwner())
            delete data;
        else if (data->GetOwner() == this)
            data->SetOwner(nullptr);
    }
}

PaneObject* PaneObject::Create(TransformNode* parent)
{
    auto* pane = new PaneObject();
    pane->AttachTo(parent, false);
    return pane;
}

void PaneObject::SetCustomData(CustomData* data)
{
    m_customData = data;
    if (data)
        data->SetOwner(this);
}

void PaneObject::SetColor(std::uint32_t argb, int mode)
{
    for (TransformNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsInheritColor()) {
            child->SetColor(argb, mode);
            // Sets the flag again after the colour call, so the child keeps following the pane
            // even if its own SetColor clears it.
            child->SetInheritColor(true, false);
        }
}

void PaneObject::SetDepth(int value, bool, bool) { SetLayer(value, true); }

// Direct children get the layer in either case; the flag is only passed on to them.
void PaneObject::SetLayer(int layer, bool recursive)
{
    m_layer = layer;
    for (TransformNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        child->SetLayer(layer, recursive);
}

bool PaneObject::IsInteractive(bool checkDelay) const
{
    if (m_closing || !m_active || !m_blockers.empty())
        return false;
    return !checkDelay || m_inputDelay <= 0.0f;
}

void PaneObject::AddModalBlocker(PaneObject* pane)
{
    for (const auto& blocker : m_blockers)
        if (blocker.Get() == pane)
            return;
    m_blockers.emplace_back(pane);
}

void PaneObject::RemoveModalBlocker(PaneObject* pane)
{
    m_blockers.erase(std::remove_if(m_blockers.begin(), m_blockers.end(),
                                    [pane](const ref<PaneObject>& r) { return r.Get() == pane; }),
                     m_blockers.end());
}

void PaneObject::Close(bool resetAll, bool animate)
{
    if (m_closing)
        return;
    ref<PaneObject> self(this);
    // Set before the manager is called, so a nested Close returns at once and the pane stops being
    // interactive.
    m_closing = true;
    PanelManager* manager = PanelManager::Instance();
    manager->ResetControls(resetAll ? nullptr : this);
    manager->OnPanelClosing(this);
    if (animate)
        manager->ArrangeClosing(this);
    else if (HasAnimationManager())
        AnimationManager::Instance()->StopAnimator(this);
    if (self.IsValid())
        manager->MoveToClosing(this);
}

void PaneObject::FrameUpdate()
{
    const float dt = Timer::Exists() ? Timer::Instance()->GetFrameTime() : 0.0f;
    if (m_inputDelay > 0.0f)
        m_inputDelay -= dt;
    // A negative value means no countdown is running. With 0.02 left and frames of 0.016 it goes
    // to 0.004, then to -0.012, where the button fires once.
    if (m_exposure >= 0.0f) {
        m_exposure -= dt;
        // A pane without an "exposure" button just lets the countdown end.
        if (m_exposure < 0.0f)
            if (PanelControlButton* button = FindButton(this, "exposure"))
                if (!button->Activate())
                    return;
    }
    // Blockers that have been destroyed are dropped before the test below, so the pane takes input
    // again in the same frame.
    m_blockers.erase(std::remove_if(m_blockers.begin(), m_blockers.end(),
                                    [](const ref<PaneObject>& r) { return !r.IsValid(); }),
                     m_blockers.end());
    if (!IsInteractive(true))
        return;
    Mouse* mouse = Mouse::Exists() ? Mouse::Instance() : nullptr;
    const bool held = mouse && mouse->IsDown(0);
    if (m_dragging) {
        if (held) {
            // The offset keeps the grabbed point under the mouse: a pane at (100, 50) grabbed at
            // (120, 60) has offset (-20, -10), so a mouse at (150, 80) puts it at (130, 70).
            SetPosition(Plus(mouse->GetRawPosition(), m_dragOffset));
            return;
        }
        // The drag area is moved only on release, by the whole distance covered since the start.
        m_controlRect = m_controlRect.Offset(Minus(*GetPosition(), m_dragStart));
        m_dragging = false;
    }
    ref<PaneObject> self(this);
    for (TransformNode* child = GetFirstChild(); child;) {
        // Read before the control runs, since its handler may take the child out of the list.
        TransformNode* next = child->GetNextSibling();
        if (auto* control = dynamic_cast<PanelControl*>(child))
            if (!control->UpdateInput())
                return;
        if (!self.IsValid())
            return;
        child = next;
    }
    // Tested after the controls, so a press that makes a button hot doesn't also start a drag. The
    // mouse is not null here because held is true.
    if (m_desc && m_desc->moveable && !HotButton() && held && !m_dragging &&
        m_controlRect.Contains(mouse->GetRawPosition())) {
        m_dragging = true;
        m_dragStart = *GetPosition();
        m_dragOffset = Minus(*GetPosition(), mouse->GetRawPosition());
    }
}
