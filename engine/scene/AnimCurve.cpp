/*
 * Converts colours between packed ARGB and floats, and blends two neighbouring key values for the
 * curve template, with one overload per key type.
 */
#include "engine/scene/AnimCurve.h"

#include "engine/core/math/Interpolation.h"

namespace math {

ColorKey ColorKey::FromArgb(uint32_t argb)
{
    ColorKey c;
    c.a = float((argb >> 24) & 0xFF) / 255.0f;
    c.r = float((argb >> 16) & 0xFF) / 255.0f;
    c.g = float((argb >> 8) & 0xFF) / 255.0f;
    c.b = float(argb & 0xFF) / 255.0f;
    return c;
}

namespace {
uint32_t Channel(float value)
{
    value = std::clamp(value, 0.0f, 1.0f);
    return uint32_t(value * 255.0f);
}
} // namespace

uint32_t ColorKey::ToArgb() const
{
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

vector2 InterpolateKey(const vector2& prev, const vector2& next, float f)
{
    return vector2(prev.x + (next.x - prev.x) * f, prev.y + (next.y - prev.y) * f);
}

float InterpolateKey(float prev, float next, float f)
{
    return prev + f * (next - prev);
}

int InterpolateKey(int prev, int next, float f)
{
    // The cast drops the fraction towards zero before the sum, so half way from 0 to 5 gives 2,
    // while half way from 5 to 0 gives 3.
    return prev + int(f * float(next - prev));
}

uint32_t InterpolateKey(uint32_t prev, uint32_t next, float f)
{
    return math::LerpColor(prev, next, f, math::ChannelRounding::PerTerm);
}

} // namespace math
