/*
 * Blends single floats and packed ARGB colours, and does channel arithmetic on float colours.
 * LerpColor runs Blend once for each 8-bit channel and joins the shifted results, so the channels
 * never carry into each other.
 */
#include "engine/core/math/Interpolation.h"

namespace math {

float Lerp(const float& start, const float& end, float t)
{
    if (t < 0.0f)
        return start;
    const float step = (end - start) * t;
    return start + step;
}

namespace {

float Channel(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; }

uint32_t Blend(uint32_t a, uint32_t b, float t, int shift, ChannelRounding rounding)
{
    if (rounding == ChannelRounding::PerTerm) {
        const float from = static_cast<float>((a >> shift) & 0xFFu);
        const float to = static_cast<float>((b >> shift) & 0xFFu);
        // Blending 255 with 255 at t = 0.5 gives 127 + 127 = 254.
        const int32_t value = static_cast<int32_t>((1.0f - t) * from) + static_cast<int32_t>(t * to);
        return (static_cast<uint32_t>(value) & 0xFFu) << shift;
    }
    const float value = Lerp(Channel(a, shift), Channel(b, shift), t);
    // Truncated toward zero, then cut to the low 8 bits.
    const int64_t scaled = static_cast<int64_t>(static_cast<double>(value) * 255.0);
    // The mask wraps instead of saturating: from 0 to 255 at t = 1.2 the scaled value is 306,
    // which comes out as 50.
    return (static_cast<uint32_t>(scaled) & 0xFFu) << shift;
}

} // namespace

uint32_t LerpColor(uint32_t a, uint32_t b, float t, ChannelRounding rounding)
{
    return Blend(a, b, t, 24, rounding) | Blend(a, b, t, 16, rounding) | Blend(a, b, t, 8, rounding) |
           Blend(a, b, t, 0, rounding);
}

ColorF& ColorF::Sub(ColorF& out, const ColorF& x, const ColorF& y)
{
    // Each channel is computed from the same channel of the inputs alone, so out may be x or y;
    // Add and Scale work the same way.
    out.r = x.r - y.r;
    out.g = x.g - y.g;
    out.b = x.b - y.b;
    out.a = x.a - y.a;
    return out;
}

ColorF& ColorF::Add(ColorF& out, const ColorF& x, const ColorF& y)
{
    out.r = x.r + y.r;
    out.g = x.g + y.g;
    out.b = x.b + y.b;
    out.a = x.a + y.a;
    return out;
}

ColorF& ColorF::Scale(ColorF& out, const ColorF& c, float f)
{
    out.r = f * c.r;
    out.g = f * c.g;
    out.b = f * c.b;
    out.a = f * c.a;
    return out;
}

} // namespace math
