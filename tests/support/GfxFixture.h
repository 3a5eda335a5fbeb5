/*
 * Gives renderer tests a Gfx_DX8 that works on a RecordingDevice, whose log they can check. The
 * lambdas of TestServices read and write its static fields, through which a test sets the time or
 * screen size and sees what was asked of the cursor. GfxTest installs these services before it
 * builds the renderer and restores the defaults only after the renderer is gone.
 */
#pragma once
// A renderer over the recording device, initialised windowed at 800 x 600
// with a depth buffer, with the frame's services replaced by test ones.

#include "tests/support/RecordingDevice.h"
#include "engine/app/DefaultGfxServices.h"
#include "engine/render/Gfx_DX8.h"

#include <gtest/gtest.h>

#include <memory>

// The fields are static and SetUp does not reset them, so values carry over from one test to the
// next.
struct TestServices {
    static inline double now = 0;
    static inline int screenW = 1280, screenH = 720;
    static inline float mouse[4] = {};
    static inline int clip[4] = {};
    static inline bool clipped = false;
    static inline bool systemShown = true;

    static GfxServices Make()
    {
        GfxServices s;
        s.seconds = [] { return now; };
        s.frameTime = [] { return 1.0f / 60.0f; };
        s.getScreenSize = [](int& w, int& h) { w = screenW, h = screenH; };
        s.getDesktopSize = [](int& w, int& h) { w = screenW, h = screenH; };
        s.setMouseTransform = [](float a, float b, float c, float d) {
            mouse[0] = a, mouse[1] = b, mouse[2] = c, mouse[3] = d;
        };
        // A null rectangle means unclipped; `clip` then keeps the last rectangle given.
        s.clipCursor = [](const int* r) {
            clipped = r != nullptr;
            for (int i = 0; r && i < 4; ++i)
                clip[i] = r[i];
        };
        s.setSystemCursor = [](bool shown, void*) { systemShown = shown; };
        s.sleepMs = [](unsigned) {};
        return s;
    }
};

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gfx::SetServices(TestServices::Make());
        auto owned = std::make_unique<RecordingDevice>();
        // The renderer takes ownership below, so this plain pointer is valid only while `gfx`
        // lives.
        device = owned.get();
        gfx = std::make_unique<Gfx_DX8>(std::move(owned));
        gfx->SetWindowParams(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        ASSERT_TRUE(gfx->Init(800, 600, true, 32, false, true));
        // Drops what Init recorded, so a test's log starts with its own calls.
        device->log.clear();
    }
    void TearDown() override
    {
        gfx.reset();
        Gfx::SetServices(DefaultGfxServices());
    }

    Quad MakeQuad(TextureHandle texture, std::uint32_t blend = 0, std::uint32_t color = 0xFFFFFFFF)
    {
        Quad q;
        q.Reset();
        q.SetRect(0, 0, 10, 10);
        q.texture = texture;
        q.blend = blend;
        for (Vertex& v : q.v)
            v.color = color;
        return q;
    }

    RecordingDevice* device = nullptr;
    std::unique_ptr<Gfx_DX8> gfx;
};
