#include "engine/core/IUpdate.h"

#include "engine/app/Application.h"

void IUpdate::Register()
{
    if (Application* app = Application::GetInstance())
        app->AddUpdatable(this);
}

void IUpdate::Unregister()
{
    if (Application* app = Application::GetInstance())
        app->RemoveUpdatable(this);
}
