/*
 * Picks a display mode and builds the matrices that put the game picture on screen.
 * FindDisplayMode ranks candidates through FormatRank; the remaining functions are independent
 * calculations that keep no state.
 */
#include "engine/render/DisplayModes.h"

#include <cmath>

int FormatRank(DisplayFormat format)
{
    switch (format) {
    case DisplayFormat::A8R8G8B8: return 5;
    case DisplayFormat::X8R8G8B8: return 4;
    case DisplayFormat::A1R5G5B5: return 3;
    case DisplayFormat::X1R5G5B5: return 2;
    case DisplayFormat::R5G6B5: return 1;
    default: return 0;
    }
}

DisplayFormat FindDisplayMode(const std::vector<VideoMode>& modes, int width, int height, bool exact,
                              int& modeWidth, int& modeHeight)
{
    modeWidth = modeHeight = 0;
    DisplayFormat best = DisplayFormat::Unknown;
    for (const VideoMode& mode : modes) {
        if (mode.width > width && mode.height > height)
            continue;
        bool take = exact ? mode.width == width && mode.height == height
                          : mode.width >= modeWidth && mode.height >= modeHeight;
        // Format outweighs size: after 800x600 in X8R8G8B8, a 1024x768 R5G6B5 mode is refused (1 <
        // 4), but 1024x768 in X8R8G8B8 replaces it.
        if (take && FormatRank(mode.format) >= FormatRank(best)) {
            modeWidth = mode.width;
            modeHeight = mode.height;
            best = mode.format;
        }
    }
    return best;
}

int WidePictureWidth(int screenWidth, float desktopAspect)
{
    // An aspect of 0.5625 gives k = 0.75, so 1920 pixels become 1440.
    float k = desktopAspect * 4.0f / 3.0f;
    return static_cast<int>(static_cast<float>(screenWidth) * k);
}

math::matrix4 OrthoLH(float width, float height, float zNear, float zFar)
{
    math::matrix4 m(true);
    m.m[0] = 2.0f / width;
    m.m[5] = 2.0f / height;
    m.m[10] = 1.0f / (zFar - zNear);
    // Together with m[10] this maps zNear to 0 and zFar to 1; the two must differ.
    m.m[14] = zNear / (zNear - zFar);
    return m;
}

math::matrix4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    math::matrix4 m;
    m.SetPerspective(fovY, aspect, zNear, zFar);
    return m;
}

math::matrix4 GameView(int width, int height)
{
    math::matrix4 view;
    view.SetRotationX(-3.1415927f);
    // Set after the rotation, which starts from the identity. The half turn negates y and z, so at
    // 800x600 the point (400, 300) lands on (0, 0).
    view.m[12] = -static_cast<float>(width) / 2.0f;
    view.m[13] = static_cast<float>(height) / 2.0f;
    // About 724.3, the distance at which a 45-degree vertical field spans 600 units.
    view.m[14] = 300.0f / std::tan(3.1415927f / 8.0f);
    return view;
}
