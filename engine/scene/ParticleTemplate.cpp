/*
 * Sets an effect's starting parameters and builds the list of points where its particles can
 * spawn. LoadZone reads an image through SceneGfx and turns its non-black pixels into offsets from
 * the image centre, stored as fractions of the image size. SetDefaultZone supplies the single
 * centre point, both for the defaults and when an image gives no points.
 */
#include "engine/scene/ParticleTemplate.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneGfx.h"

#include <algorithm>

void ParticleTemplate::SetDefaultZone()
{
    hasZone = true;
    zonePoints.assign(1, ZonePoint{});
    zoneWidth = zoneHeight = zoneCount = 1;
}

void ParticleTemplate::SetDefaults()
{
    limit = 1;
    intensity = 0.0f;
    blend = 0;
    texture = -1;
    num = 0;
    fps = 0.0f;
    rand = 0;
    last = true;
    SetDefaultZone();
    zoneSizeX = zoneSizeY = 10.0f;
    beginColour = 0xFFFF0000;
    middleColour = 0xFF00FF00;
    endColour = 0xFF0000FF;
    lastColour = 0x00000000;
    beginSize = 10.0f;
    middleSize = 20.0f;
    endSize = 10.0f;
    beginTime = 0.25f;
    middleTime = 0.5f;
    endTime = 0.7f;
    lifetime = 2.0f;
    lifetimeSpread = 1.0f;
    velocity = {10.0f, 10.0f};
    velocitySpread = 5.0f;
    angleMin = 0.0f;
    angleMax = 6.2831855f;
    gravity = {0.0f, -5.0f};
    friction = 0.1f;
    spring = 0.0f;
    timeDeviationScale = timeDeviationFrequency = timeDeviationOffset = 0.0f;
    velocityDeviationScale = velocityDeviationFrequency = velocityDeviationOffset = 0.0f;
    attractor = {0.0f, 0.0f};
    influence = 0.0f;
    modes = 0;
    sort = 0;
}

bool ParticleTemplate::LoadZone(const char* imageName)
{
    SceneGfx& gfx = SceneGfx::Get();
    TextureHandle image = gfx.GetTexture(imageName);
    // No texture still counts as success, with the one-point zone; there is no handle to release
    // on this path.
    if (image == -1) {
        SetDefaultZone();
        return true;
    }
    hasZone = false;
    zonePoints.clear();
    float w = 0.0f, h = 0.0f;
    gfx.GetImageSize(imageName, w, h);
    zoneWidth = static_cast<int>(w);
    zoneHeight = static_cast<int>(h);
    // The rows and columns read stay inside the texture, whatever the file
    // now says its size is.
    float textureWidth = 0.0f, textureHeight = 0.0f;
    gfx.GetTextureSize(image, textureWidth, textureHeight);
    // An image size of -1 clamps to 0, so no pixel is read and the empty list falls back to the
    // default zone below.
    const int columns = std::clamp(zoneWidth, 0, static_cast<int>(textureWidth));
    const int rows = std::clamp(zoneHeight, 0, static_cast<int>(textureHeight));

    int pitch = 0;
    std::uint32_t* pixels = gfx.LockTexture(image, pitch);
    if (!pixels) {
        Out_log("can't lock texture:%s\n", imageName);
        gfx.ReleaseTexture(image);
        return false;
    }
    // Rows are stepped by the pitch, not the width, because a locked row may be padded.
    const int words = pitch / 4;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The mask drops alpha: 0xFF000000 is skipped, while 0x00000001 makes a point.
            if ((pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(words) + column] & 0xFFFFFF) == 0)
                continue;
            // The half pixel centres the result: with a width of 4, column 0 gives -1.5 / 4 *
            // 16384 = -6144 and column 3 gives 6144.
            const float x = (static_cast<float>(column) - static_cast<float>(zoneWidth) / 2.0f + 0.5f) /
                            static_cast<float>(zoneWidth) * 16384.0f;
            const float y = (static_cast<float>(row) - static_cast<float>(zoneHeight) / 2.0f + 0.5f) /
                            static_cast<float>(zoneHeight) * 16384.0f;
            zonePoints.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
        }
    }
    gfx.UnlockTexture(image);
    gfx.ReleaseTexture(image);
    if (zonePoints.empty()) {
        SetDefaultZone();
        return true;
    }
    hasZone = true;
    zoneCount = static_cast<int>(zonePoints.size());
    return true;
}
