#pragma once
// Display modes of the first display, as SDL reports them.

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace platform {

// Every full-screen mode of display 0 in SDL's order; empty without video.
std::vector<DisplayMode> EnumerateDisplayModes();
// The desktop's current mode; false when it cannot be read.
bool GetDesktopDisplayMode(DisplayMode& mode);
// The pixel format of an SDL pixel format value (Unknown for the rest).
PixelFormat PixelFormatFromSdl(std::uint32_t sdlFormat);

} // namespace platform
