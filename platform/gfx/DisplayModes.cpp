/*
 * Reads the first display's modes from SDL and translates them to DisplayMode, starting SDL's
 * video subsystem on demand.
 */
#include "platform/gfx/DisplayModes.h"

#include <SDL.h>

namespace platform {

namespace {

bool VideoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

DisplayMode FromSdl(const SDL_DisplayMode& m)
{
    return DisplayMode{m.w, m.h, m.refresh_rate, PixelFormatFromSdl(m.format)};
}

} // namespace

PixelFormat PixelFormatFromSdl(std::uint32_t sdlFormat)
{
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_ARGB8888: return PixelFormat::A8R8G8B8;
    // Despite its name, RGB888 is a 32-bit format in SDL, with an unused top byte, hence the X8.
    case SDL_PIXELFORMAT_RGB888: return PixelFormat::X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB1555: return PixelFormat::A1R5G5B5;
    case SDL_PIXELFORMAT_RGB555: return PixelFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_RGB565: return PixelFormat::R5G6B5;
    default: return PixelFormat::Unknown;
    }
}

std::vector<DisplayMode> EnumerateDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (!VideoReady())
        return modes;
    // A negative count, SDL's error result, skips the loop and leaves the list empty; a mode that
    // cannot be read is left out.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0)
            modes.push_back(FromSdl(m));
    }
    return modes;
}

bool GetDesktopDisplayMode(DisplayMode& mode)
{
    SDL_DisplayMode m{};
    // On failure mode keeps its old value.
    if (!VideoReady() || SDL_GetDesktopDisplayMode(0, &m) != 0)
        return false;
    mode = FromSdl(m);
    return true;
}

} // namespace platform
