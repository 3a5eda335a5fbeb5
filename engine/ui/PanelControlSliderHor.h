#pragma once
// The horizontal slider: a thumb child "sldr" dragged along a track.

#include "engine/ui/PanelControl.h"

class PanelControlSliderHor : public PanelControl {
public:
    static PanelControlSliderHor* Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc);

    void Setup() override;
    bool UpdateInput() override;

    // Moves the thumb, stores the value as committed; with commit signal 5.
    void SetValue(float value, bool commit);
    // Moves the thumb (no clamping), signal 6.
    void SetValueRaw(float value);
    float GetValue() const { return m_value; }
    float GetCommittedValue() const { return m_committed; }
    float GetTrackLength() const { return m_length; }
    Model* GetThumb() const { return m_thumb; }
    // Lays the track out from the thumb's box, offset pixels long.
    void LayoutTrack(int offset);

private:
    Model* m_thumb = nullptr;
    math::vector2 m_start;
    math::vector2 m_end;
    float m_length = 0.0f;
    float m_value = 0.0f;
    float m_committed = 0.0f;
    float m_halfThumb = 0.0f;
};
