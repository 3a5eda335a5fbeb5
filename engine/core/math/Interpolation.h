#pragma once
// Interpolation shared by particles and animation tracks.

#include <cstdint>

namespace math {

// start + t * (end - start) in single precision; t < 0 answers start and
// t above 1 extrapolates.
float Lerp(const float& start, const float& end, float t);

// Channel by channel Lerp of two ARGB colours; each blended channel is
// scaled back to 0..255 by truncation. No clamp of t.
uint32_t LerpColor(uint32_t a, uint32_t b, float t);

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
