/*
 * Runs a timed image through fade-in, hold and fade-out by changing the alpha of one button that
 * covers the window. Create sets the times and builds the button with its sprite; FrameUpdate then
 * adds up the frame time and picks the phase from it. A click only moves that elapsed time to the
 * end of the hold, so the next frame goes on with the fade-out.
 */
#include "engine/ui/LogoObject.h"

#include "engine/core/IApplication.h"
#include "engine/core/Timer.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SpriteImage.h"

#include <cstring>

bool PanelControlButtonLogo::Activate()
{
    m_logo->SkipToFadeOut();
    return true;
}

LogoObject* LogoObject::Create(const char* name, float total, float hold)
{
    auto* logo = new LogoObject();
    logo->AttachTo(nullptr, false);
    logo->SetName(name);
    logo->SetTimes(total, hold);
    logo->SetModel(name);
    return logo;
}

void LogoObject::SetTimes(float total, float hold)
{
    // The time outside the hold is split evenly between the fades: total 2.5 and hold 1.5 give a
    // fade-in up to 0.5 and a hold up to 2.0.
    m_fadeInEnd = (total - hold) / 2.0f;
    m_holdEnd = hold + m_fadeInEnd;
    m_total = total;
}

void LogoObject::SetModel(const char* imageName)
{
    m_clickArea = new PanelControlButtonLogo(this);
    m_clickArea->AttachTo(this, false);
    m_clickArea->SetName(imageName);
    int width = 800;
    int height = 600;
    if (IApplication* app = IApplication::GetInstance())
        app->GetScreenSize(width, height);
    // One sprite showing the whole image over the window.
    SpriteData image;
    image.Init();
    image.w = width;
    image.h = height;
    image.colour = 0xFFFFFFFF;
    if (imageName) {
        image.texture = new char[std::strlen(imageName) + 1];
        std::strcpy(image.texture, imageName);
    }
    m_clickArea->AddSprite(&SpriteImage::Create)->InitFromData(&image);
    image.Free();
    m_clickArea->SetColor(0x00FFFFFF, 3);
}

void LogoObject::FrameUpdate()
{
    m_elapsed += Timer::Exists() ? Timer::Instance()->GetFrameTime() : 0.0f;
    auto alpha = [](float fraction) { return std::uint32_t(int(fraction * 255.0f)) << 24 | 0x00FFFFFFu; };
    // A phase of length 0 is over at once: no fraction of it is drawn.
    if (m_elapsed < m_fadeInEnd) {
        m_clickArea->SetColor(alpha(m_elapsed / m_fadeInEnd), 3);
    } else if (m_elapsed < m_holdEnd) {
        // This override doesn't walk the children as the base class does, so the button is polled
        // here, and only during the hold.
        m_clickArea->UpdateRelease();
        m_clickArea->SetColor(0xFFFFFFFF, 3);
    } else if (m_elapsed < m_total) {
        m_clickArea->SetColor(alpha(1.0f - (m_elapsed - m_holdEnd) / (m_total - m_holdEnd)), 3);
    } else {
        // NextLogo may destroy this logo, so the reference is checked before Release.
        ref<PaneObject> self(this);
        if (IApplication* app = IApplication::GetInstance())
            app->NextLogo();
        if (self.IsValid())
            Release();
    }
}
