#pragma once
// The OpenGL device of the pixel tests: it keeps the back buffer of every
// presented frame.

#include "engine/render/GlRenderDevice.h"

#include <cstdint>
#include <vector>

// Keeps the back buffer of every presented frame.
class CapturingDevice : public GlRenderDevice {
public:
    std::vector<std::uint32_t> shown;
    int width = 0, height = 0;

    bool Present() override
    {
        ReadPixels(0, shown, width, height);
        return GlRenderDevice::Present();
    }
    std::uint32_t At(int x, int y) const { return shown[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};
