#pragma once
// A start-up logo: a full-window image that fades in, holds and fades out;
// a click during the hold skips to the fade-out.

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"

class LogoObject;

// The logo's click area: a button without descriptor.
class PanelControlButtonLogo : public PanelControlButton {
public:
    explicit PanelControlButtonLogo(LogoObject* logo) : m_logo(logo) {}
    bool UpdateInput() override { return UpdateRelease(); }
    bool Activate() override;

private:
    LogoObject* m_logo;
};

class LogoObject : public PaneObject {
public:
    // A logo under the renderer root showing the image of that name.
    static LogoObject* Create(const char* name, float total, float hold);

    void SetTimes(float total, float hold);
    void SetModel(const char* imageName);
    void FrameUpdate() override;
    // Skips to the fade-out.
    void SkipToFadeOut() { m_elapsed = m_holdEnd; }

    float GetElapsed() const { return m_elapsed; }
    PanelControlButtonLogo* GetClickArea() const { return m_clickArea; }

private:
    float m_fadeInEnd = 0.5f;
    float m_holdEnd = 2.0f;
    float m_total = 2.5f;
    float m_elapsed = 0.0f;
    PanelControlButtonLogo* m_clickArea = nullptr;
};
