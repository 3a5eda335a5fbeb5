#include "engine/ui/PanelControlSliderHor.h"

#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/ui/PanelManager.h"

PanelControlSliderHor* PanelControlSliderHor::Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    auto* slider = new PanelControlSliderHor();
    Attach(slider, parent, desc);
    return slider;
}

void PanelControlSliderHor::Setup()
{
    m_thumb = Model::Create(this);
    if (m_desc) {
        if (!m_desc->modelName.empty())
            m_thumb->SetModelByName(m_desc->modelName.c_str());
        if (m_desc->absolute)
            m_thumb->SetWorldPosition(m_desc->position);
        else
            m_thumb->SetPosition(m_desc->position);
        SetName(m_desc->GetName());
    }
    m_thumb->SetName("sldr");
    SetPosition(*m_thumb->GetPosition());
    m_thumb->SetPosition({0.0f, 0.0f});
    m_thumb->SetFadeable(IsFadeable());
    auto* slider = dynamic_cast<const SLIDER_DESCRIPTOR*>(m_desc);
    LayoutTrack(slider ? slider->trackOffset : 0);
    SetTimeChannel(nullptr);
    math::rect bounds = GetBounds();
    ControlRectAccumulator().ExtendPoint(bounds.min);
    ControlRectAccumulator().ExtendPoint(bounds.max);
}

void PanelControlSliderHor::LayoutTrack(int offset)
{
    const math::rect& box = m_thumb->GetBox();
    m_halfThumb = box.Width() / 2.0f;
    m_start = {box.min.x + m_halfThumb, box.min.y - 2.0f};
    m_end = {box.max.x + float(offset) - m_halfThumb, box.max.y + 2.0f};
    m_length = m_end.x - m_start.x;
    SetRect(m_start, m_end);
}

void PanelControlSliderHor::SetValueRaw(float value)
{
    if (m_thumb)
        m_thumb->SetPosition({m_length * value, 0.0f});
    m_value = value;
    if (SignalManager::Exists()) {
        const SliderValue changed{GetName(), m_value};
        GetSignal(SignalSliderChanged)->EmitObject(ToCallbackArg(&changed));
    }
    SetTime(value);
}

void PanelControlSliderHor::SetValue(float value, bool commit)
{
    SetValueRaw(value);
    m_committed = value;
    if (commit && SignalManager::Exists()) {
        const SliderValue committed{GetName(), m_value};
        GetSignal(SignalSliderCommitted)->EmitObject(ToCallbackArg(&committed));
    }
}

bool PanelControlSliderHor::UpdateInput()
{
    if (!Mouse::Exists())
        return true;
    Mouse* mouse = Mouse::Instance();
    const bool held = mouse->IsDown(0);
    const math::vector2 p = mouse->GetRawPosition();
    const math::rect b = GetBounds();
    const bool hot = HotButton() == this;
    math::rect test = b;
    if (hot) {
        math::rect left = math::rect().Set(b.min.x - 100.0f, b.min.y - 50.0f, b.min.x, b.max.y + 50.0f);
        math::rect right = math::rect().Set(b.max.x, b.min.y - 50.0f, b.max.x + 100.0f, b.max.y + 50.0f);
        for (auto [zone, value] : {std::pair{right, 1.0f}, std::pair{left, 0.0f}}) {
            if (!zone.Contains(p))
                continue;
            if (held) {
                SetValueRaw(value);
            } else {
                HotButton() = nullptr;
                SetValue(value, true);
            }
            return true;
        }
        test = math::rect().Set(b.min.x, b.min.y - 50.0f, b.max.x, b.max.y + 50.0f);
    }
    const bool inside = test.Contains(p);
    if (inside && held && (!HotButton() || hot)) {
        HotButton() = this;
        // A track of length 0 has no position to follow: the value stays.
        if (m_length > 0.0f)
            SetValueRaw((p.x - test.min.x) / m_length);
    } else if (inside && !held && hot) {
        SetValue(m_value, true);
        HotButton() = nullptr;
    } else if (!inside && held && hot) {
        SetValue(m_committed, true);
    } else if (hot && !held) {
        HotButton() = nullptr;
    }
    return true;
}
