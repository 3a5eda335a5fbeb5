/*
 * Mixes two packed colours channel by channel, working in float and cutting back to whole numbers.
 */
#include "game/minigames/LerpColor.h"

namespace {

uint32_t BlendChannel(uint32_t first, uint32_t second, float t, int shift)
{
    const float a = static_cast<float>((first >> shift) & 0xFFu);
    const float b = static_cast<float>((second >> shift) & 0xFFu);
    // Each product is cut separately, so 255 with 255 at t = 0.5 gives 127 + 127 = 254.
    const int32_t value = static_cast<int32_t>((1.0f - t) * b) + static_cast<int32_t>(t * a);
    return (static_cast<uint32_t>(value) & 0xFFu) << shift;
}

} // namespace

uint32_t LerpColor(uint32_t first, uint32_t second, float t)
{
    return BlendChannel(first, second, t, 24) | BlendChannel(first, second, t, 16) | BlendChannel(first, second, t, 8) |
           BlendChannel(first, second, t, 0);
}
