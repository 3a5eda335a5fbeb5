#pragma once
// The progress bar: a value 0..1 shown through the alpha reference of its
// image, so a bar whose image carries an alpha ramp fills up.

#include "engine/ui/PanelControl.h"

#include <memory>

class IAnimation;

class PanelControlProgress : public PanelControl {
public:
    PanelControlProgress();
    ~PanelControlProgress() override;
    static PanelControlProgress* Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc);

    void Setup() override;
    void SetBlendMode(int mode) override;
    int GetBlend() const { return m_blend; }
    float GetValue() const { return m_value; }
    void StoreValue(float value) { m_value = value; }
    void SetListener(IAnimation* listener);

private:
    float m_value = 0.0f;
    std::unique_ptr<IAnimation> m_listener;
    int m_blend = 0;
};

namespace GuiProgress {
// Clamps, stores, sets ALPHAREF with trunc(value x 253), signal 8.
void SetValue(PanelControl* control, float value);
} // namespace GuiProgress
