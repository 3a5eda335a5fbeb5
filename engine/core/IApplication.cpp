#include "engine/core/IApplication.h"

namespace {

IApplication* g_instance = nullptr;
platform::WindowHandle g_mainWindow = nullptr;

} // namespace

IApplication::IApplication() { g_instance = this; }

IApplication::~IApplication() { Unregister(); }

void IApplication::Unregister()
{
    if (g_instance == this)
        g_instance = nullptr;
}

IApplication* IApplication::GetInstance() { return g_instance; }

platform::WindowHandle IApplication::GetMainWindow() { return g_mainWindow; }

void IApplication::SetMainWindow(platform::WindowHandle window) { g_mainWindow = window; }
