#pragma once
// Key curves of the animation tracks: keys {time, value} kept in document
// order while loading, sorted by time once finished, evaluated linearly or
// stepped at a progress from 0 to 1. Instantiated for vector2, float, int and
// 32-bit ARGB colours (uint32_t).

#include "engine/core/math/Vector.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace math {

// A colour as four floats 0..1 from 8-bit ARGB, and back (clamped, truncated).
struct ColorKey {
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    static ColorKey FromArgb(uint32_t argb);
    uint32_t ToArgb() const;
};

// Value interpolation per key type: prev blended towards next by f.
vector2 InterpolateKey(const vector2& prev, const vector2& next, float f);
float InterpolateKey(float prev, float next, float f);
int InterpolateKey(int prev, int next, float f);
uint32_t InterpolateKey(uint32_t prev, uint32_t next, float f);

template <class T>
class animCurve {
public:
    struct Key {
        float time;
        T value;
    };

    virtual ~animCurve() = default;

    void AddKey(float time, const T& value) { m_keys.push_back({time, value}); }

    // Sorts by time; with normalize divides every time by the last one
    // (a last time of 0 leaves the times as they are).
    void Finish(bool normalize)
    {
        std::sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        if (!normalize || m_keys.empty())
            return;
        const float last = m_keys.back().time;
        if (last == 0.0f)
            return;
        for (Key& key : m_keys)
            key.time /= last;
    }

    // Linear evaluation; an empty curve answers T{}.
    T Evaluate(float t) const
    {
        if (m_keys.empty())
            return T{};
        if (IsColor() ? t < 0.0f : t <= 0.0f)
            return m_keys.front().value;
        if (IsColor() ? t > 1.0f : t >= 1.0f)
            return m_keys.back().value;
        size_t i = 0;
        while (i < m_keys.size() && !(m_keys[i].time > t))
            ++i;
        if (i == m_keys.size())
            return m_keys.back().value;
        if (i == 0)
            return m_keys.front().value;
        const Key& prev = m_keys[i - 1];
        const Key& next = m_keys[i];
        const float f = (t - prev.time) / (next.time - prev.time);
        return InterpolateKey(prev.value, next.value, f);
    }

    // The value of the last key whose time is at most t.
    T EvaluateStep(float t) const
    {
        if (m_keys.empty())
            return T{};
        if (t < 0.0f)
            return m_keys.front().value;
        if (t > 1.0f)
            return m_keys.back().value;
        size_t found = 0;
        for (size_t i = 0; i < m_keys.size() && !(m_keys[i].time > t); ++i)
            found = i;
        return m_keys[found].value;
    }

    const std::vector<Key>& GetKeys() const { return m_keys; }
    unsigned int GetCount() const { return unsigned(m_keys.size()); }
    bool HasKeys() const { return !m_keys.empty(); }

private:
    static constexpr bool IsColor() { return std::is_same_v<T, uint32_t>; }

    std::vector<Key> m_keys;
};

} // namespace math
