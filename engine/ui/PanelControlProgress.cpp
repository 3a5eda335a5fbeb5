#include "engine/ui/PanelControlProgress.h"

#include "engine/core/SignalManager.h"
#include "engine/core/TraceScope.h"
#include "engine/scene/IAnimation.h"

#include <algorithm>
#include <cstdint>

PanelControlProgress::PanelControlProgress() = default;
PanelControlProgress::~PanelControlProgress() = default;

PanelControlProgress* PanelControlProgress::Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    auto* bar = new PanelControlProgress();
    Attach(bar, parent, desc);
    return bar;
}

void PanelControlProgress::Setup()
{
    PanelControl::Setup();
    GuiProgress::SetValue(this, m_value);
    SetTimeChannel(nullptr);
}

void PanelControlProgress::SetBlendMode(int mode)
{
    m_blend = mode;
    Model::SetBlendMode(mode);
}

void PanelControlProgress::SetListener(IAnimation* listener) { m_listener.reset(listener); }

void GuiProgress::SetValue(PanelControl* control, float value)
{
    TraceScope trace("GuiProgress::SetValue");
    auto* bar = dynamic_cast<PanelControlProgress*>(control);
    if (!bar)
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    bar->StoreValue(value);
    const std::uint32_t reference = std::uint32_t(value * 253.0f);
    bar->SetBlendMode(int(5u | (reference << 24)));
    if (SignalManager::Exists())
        GetSignal(SignalProgressChanged)->EmitObject(ToCallbackArg(bar));
    bar->SetTime(value);
}
