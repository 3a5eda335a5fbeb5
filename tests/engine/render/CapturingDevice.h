#pragma once
// The OpenGL device of the pixel tests: it keeps the back buffer of every
// presented frame.

#include "engine/render/GlRenderDevice.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Keeps the back buffer of every presented frame and counts them.
class CapturingDevice : public GlRenderDevice {
public:
    std::vector<std::uint32_t> shown;
    int width = 0, height = 0;
    int presents = 0;
    // False: textures padded to powers of two, as on a device without
    // textures of other sizes.
    bool anySize = true;

    bool TakesAnyTextureSize() const override { return anySize && GlRenderDevice::TakesAnyTextureSize(); }

    bool Present() override
    {
        ++presents;
        ReadPixels(0, shown, width, height);
        return GlRenderDevice::Present();
    }
    std::uint32_t At(int x, int y) const { return shown[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Colours within 2 per colour channel (blending rounds).
inline bool NearColor(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
            return false;
    return true;
}
