#include "engine/core/IUpdate.h"

#include "engine/core/IApplication.h"

void IUpdate::Register()
{
    if (IApplication* app = IApplication::GetInstance())
        app->AddUpdatable(this);
}

void IUpdate::Unregister()
{
    if (IApplication* app = IApplication::GetInstance())
        app->RemoveUpdatable(this);
}
