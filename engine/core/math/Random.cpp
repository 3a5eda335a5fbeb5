/*
 * Produces repeatable pseudo-random numbers from a block of 624 words. Seed fills the block and
 * marks it used up; Next scrambles and hands out one word at a time, calling Twist for a new block
 * when none is left. The float and integer helpers draw one Next per call, or none when the span
 * is 0.
 */
#include "engine/core/math/Random.h"

#include "platform/System.h"

namespace math {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kMatrixA = 0x9908B0DFu;

uint32_t Mag(uint32_t y) { return (y & 1u) ? kMatrixA : 0u; }

} // namespace

random::random() { Seed(kDefaultSeed); }

void random::Seed(uint32_t seed)
{
    // A zero first word would make the whole block zero, and Twist would keep it so.
    if (seed == 0)
        seed = kDefaultSeed;
    m_state[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        m_state[i] = m_state[i - 1] * 69069u;
    m_index = kStateSize;
}

void random::Randomize() { Seed(platform::Milliseconds()); }

void random::Twist()
{
    int k = 0;
    // Works in place: words 0 to 226 read old words 397 places ahead, while the next loop reads
    // renewed ones, starting with word 0 for k = 227.
    for (; k < kStateSize - kShift; ++k) {
        const uint32_t y = (m_state[k] & kUpperMask) | (m_state[k + 1] & kLowerMask);
        m_state[k] = m_state[k + kShift] ^ (y >> 1) ^ Mag(y);
    }
    for (; k < kStateSize - 1; ++k) {
        const uint32_t y = (m_state[k] & kUpperMask) | (m_state[k + 1] & kLowerMask);
        m_state[k] = m_state[k + kShift - kStateSize] ^ (y >> 1) ^ Mag(y);
    }
    const uint32_t y = (m_state[kStateSize - 1] & kUpperMask) | (m_state[0] & kLowerMask);
    m_state[kStateSize - 1] = m_state[kShift - 1] ^ (y >> 1) ^ Mag(y);
    m_index = 0;
}

uint32_t random::Next()
{
    if (m_index >= kStateSize)
        Twist();
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & 0x7FFFFFFFu;
}

// The quotient is exact in double; the cast may round up, so 2147483647 gives 1.0.
float random::NextFloat() { return static_cast<float>(static_cast<double>(Next()) / 2147483648.0); }

float random::NextSigned() { return NextFloat() - 0.5f; }

int32_t random::Range(int32_t a, int32_t b)
{
    // Unsigned arithmetic throughout; an empty span (b = a - 1) answers a.
    const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
    if (span == 0)
        return a;
    // For a = -5 and b = 5 the span is 11, and remainders 0 to 10 land on -5 to 5.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + Next() % span);
}

uint32_t random::Below(uint32_t n)
{
    if (n == 0)
        return 0;
    return Next() % n;
}

random& GlobalRandom()
{
    static random generator;
    return generator;
}

} // namespace math
