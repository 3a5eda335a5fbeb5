#include "engine/core/Functors.h"

#include "engine/core/Application.h"
#include "engine/core/TraceScope.h"
#include "platform/Window.h"

void Functors::Initialize() { TraceScope trace("Functors::Initialize"); }

void Functors::ExitAction(PanelControl*)
{
    if (Application* app = Application::GetInstance())
        app->OnExit();
    if (platform::WindowHandle window = Application::GetMainWindow())
        platform::DestroyAppWindow(window);
}
