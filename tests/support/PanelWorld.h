#pragma once
// What the panel tests share: signals, actions, a fresh panel manager, the
// mouse, a frame clock they step themselves and documents written on the spot.

#include "engine/app/EngineRegistration.h"
#include "engine/app/Functors.h"
#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Timer.h"
#include "engine/resources/XmlDocument.h"
#include "engine/ui/PanelManager.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct PanelWorld : ::testing::Test {
    static std::int64_t Now(void* context) { return *static_cast<std::int64_t*>(context); }

    std::int64_t ticks = 0;
    WinMouse* mouse = nullptr;

    void SetUp() override
    {
        RegisterEngine();
        SignalManager::Instance();
        Functors::Instance()->Initialize();
        PanelManager::Destroy();
        PanelManager::Instance();
        mouse = static_cast<WinMouse*>(Mouse::Instance());
        mouse->ClearAllowedRects();
        mouse->OnButtonUp(0);
        mouse->OnMove({-1000.0f, -1000.0f});
        *Timer::Instance() = Timer(TimerClock{&PanelWorld::Now, &ticks, 1000});
        Timer::Instance()->Update();
    }
    void TearDown() override
    {
        PanelManager::Destroy();
        HotButton() = nullptr;
    }

    // One frame of dt seconds: the timer, then the panels.
    void Frame(float dt = 0.01f)
    {
        ticks += std::int64_t(dt * 1000.0f + 0.5f);
        Timer::Instance()->Update();
        PanelManager::Instance()->Update();
    }
    // The pointer of the next frame: the mouse ends the frame before, so the
    // readers see the change as its first frame does.
    void Pointer(float x, float y, bool held)
    {
        mouse->EndFrame();
        mouse->OnMove({x, y});
        if (held && !mouse->IsDown(0))
            mouse->OnButtonDown(0);
        if (!held && mouse->IsDown(0))
            mouse->OnButtonUp(0);
    }

    // Writes the document and hands it to its loaders.
    static bool LoadXml(const char* name, const std::string& text)
    {
        if (!test_support::WriteFileText(name, text))
            return false;
        std::unique_ptr<IDocumentLoad> reader(CreateXMLDocumentLoad(nullptr));
        return reader->Load(name) && !reader->HasError();
    }
};
