#pragma once
// One particle effect's parameters, as a particle document describes it.

#include "engine/core/math/Vector.h"
#include "engine/render/Quad.h"

#include <cstdint>
#include <vector>

// A spawn point; a value v stands for v / 16384 of the zone size.
struct ZonePoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct ParticleTemplate {
    int limit = 0;          // most particles alive at once
    float intensity = 0.0f; // particles per second; 0 spawns all at creation
    int blend = 0;
    TextureHandle texture = -1; // one reference held
    int num = 0;                // animation frames across the texture
    float fps = 0.0f;
    int rand = 0; // start on one of the first rand + 1 frames
    bool last = false;
    // Spawn points; without a list the effect is never registered.
    bool hasZone = false;
    std::vector<ZonePoint> zonePoints;
    int zoneWidth = 0;
    int zoneHeight = 0;
    int zoneCount = 0;
    float zoneSizeX = 0.0f;
    float zoneSizeY = 0.0f;
    std::uint32_t beginColour = 0;
    std::uint32_t middleColour = 0;
    std::uint32_t endColour = 0;
    std::uint32_t lastColour = 0;
    float beginSize = 0.0f;
    float middleSize = 0.0f;
    float endSize = 0.0f;
    float beginTime = 0.0f;
    float middleTime = 0.0f;
    float endTime = 0.0f;
    float lifetime = 0.0f;
    float lifetimeSpread = 0.0f;
    math::vector2 velocity;
    float velocitySpread = 0.0f;
    float angleMin = 0.0f;
    float angleMax = 0.0f;
    math::vector2 gravity;
    float friction = 0.0f;
    float spring = 0.0f;
    float timeDeviationScale = 0.0f;
    float timeDeviationFrequency = 0.0f;
    float timeDeviationOffset = 0.0f;
    float velocityDeviationScale = 0.0f;
    float velocityDeviationFrequency = 0.0f;
    float velocityDeviationOffset = 0.0f;
    math::vector2 attractor;
    float influence = 0.0f;
    int modes = 0; // velocity bits 0-3, force bits 4-7, influence bits 8-11
    int sort = 0;

    // The defaults a "Particle" element starts from, with a one-point zone.
    void SetDefaults();
    // Zone points from the non-black pixels of an image; false (and no zone
    // list) when its texture cannot be locked.
    bool LoadZone(const char* imageName);
    // One point (0, 0) in a 1 x 1 image.
    void SetDefaultZone();
};
