#include "engine/core/Application.h"

#include <cstdlib>

namespace {
Application* g_instance = nullptr;
}

Application::Application() { g_instance = this; }

Application::~Application()
{
    std::free(m_language);
    if (g_instance == this)
        g_instance = nullptr;
}

Application* Application::GetInstance() { return g_instance; }

const char* Application::GetLanguage() const { return m_language ? m_language : "EN"; }
