/*
 * Steps one shared 32-bit seed linearly and returns its bits 16 to 30.
 */
#include "platform/Rand.h"

#include <cstdint>

namespace platform {

namespace {
std::uint32_t g_seed = 1;
}

void SRand(unsigned seed) { g_seed = seed; }

int Rand()
{
    g_seed = g_seed * 214013u + 2531011u;
    return int((g_seed >> 16) & 0x7FFF);
}

} // namespace platform
