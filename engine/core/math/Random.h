#pragma once
// The engine's pseudo-random generator: MT19937 (1998 version, seeded by the
// multiplier 69069) with results cut to 31 bits. Every user owns its own.

#include <cstdint>

namespace math {

class random {
public:
    static constexpr uint32_t kDefaultSeed = 4357;

    // Seeded with 4357.
    random();

    // 0 stands for 4357.
    void Seed(uint32_t seed);
    // Seeds from the millisecond clock.
    void Randomize();

    // 0 to 2147483647.
    uint32_t Next();
    // Next / 2^31 rounded to float: 0 to 1, 1 included.
    float NextFloat();
    // NextFloat - 0.5.
    float NextSigned();
    // a to b inclusive for a <= b; the empty span b = a - 1 answers a.
    int32_t Range(int32_t a, int32_t b);
    // 0 to n - 1; n = 0 answers 0.
    uint32_t Below(uint32_t n);

private:
    static constexpr int kStateSize = 624;

    void Twist();

    uint32_t m_state[kStateSize];
    int32_t m_index = kStateSize;
};

// The program-wide generator, seeded with 4357 before first use.
random& GlobalRandom();

} // namespace math
