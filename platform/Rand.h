#pragma once
// The game's own rand(): a linear congruential generator with the classic
// 15-bit output, the same sequence on every platform.

namespace platform {

inline constexpr int RAND_MAX_VALUE = 0x7FFF;

void SRand(unsigned seed);
int Rand();

} // namespace platform
