#pragma once
// Display-mode search, the projections of the three screen modes and the
// width the 4:3 picture takes on a wide screen.

#include "engine/core/math/Matrix.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <vector>

// Window rectangle and window style of one display mode.
struct DisplayMode {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::uint32_t style = 0;
};

// A8R8G8B8 5, X8R8G8B8 4, A1R5G5B5 3, X1R5G5B5 2, R5G6B5 1, other 0.
int FormatRank(DisplayFormat format);

// The mode for (width, height): a mode passes when at least one side does
// not exceed the request; exact takes only that size, otherwise the largest
// passing mode; a format ranked at least as high wins, ties go to the later
// mode. Unknown (and a 0 x 0 mode) when none fits.
DisplayFormat FindDisplayMode(const std::vector<VideoMode>& modes, int width, int height, bool exact,
                              int& modeWidth, int& modeHeight);

// The width in screen pixels of the 4:3 picture on a screen W pixels wide
// whose desktop has the given height-per-width aspect: trunc(W x aspect x 4/3).
// The renderer's wide projection and the mouse mapping both use it.
int WidePictureWidth(int screenWidth, float desktopAspect);

// Left-handed projections (row vectors, depth 0 to 1).
math::matrix4 OrthoLH(float width, float height, float zNear, float zFar);
math::matrix4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// The view that puts game coordinates (origin top left, y down) at the
// centre of the projections of a picture of that size.
math::matrix4 GameView(int width, int height);
