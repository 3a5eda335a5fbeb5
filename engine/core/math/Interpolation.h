#pragma once
// Interpolation shared by particles and animation tracks.

#include <cstdint>

namespace math {

// start + t * (end - start) in single precision; t < 0 answers start and
// t above 1 extrapolates.
float Lerp(const float& start, const float& end, float t);

// How a blended colour channel comes back to 0..255.
enum class ChannelRounding {
    // The channels as 0..1 through Lerp (t < 0 answers a), times 255,
    // truncated: the particles' colours.
    Scaled,
    // trunc((1 - t) * a) + trunc(t * b) on the 0..255 values: each term is
    // truncated on its own, so two full channels blended at a fraction can
    // lose one step (the colour curves and the minigames' fades).
    PerTerm,
};

// Channel by channel blend of two ARGB colours from a (t = 0) to b (t = 1).
// No clamp of t.
uint32_t LerpColor(uint32_t a, uint32_t b, float t, ChannelRounding rounding = ChannelRounding::Scaled);

// Four-channel float colour, each channel nominally 0 to 1.
struct ColorF {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // out = x - y, x + y, f * c channel by channel; each answers out.
    static ColorF& Sub(ColorF& out, const ColorF& x, const ColorF& y);
    static ColorF& Add(ColorF& out, const ColorF& x, const ColorF& y);
    static ColorF& Scale(ColorF& out, const ColorF& c, float f);
};

} // namespace math
