#pragma once
// Colour blend of the minigames, also used by the engine's colour curves.

#include <cstdint>

// Per 8-bit ARGB channel: trunc((1 - t) * second) + trunc(t * first), so t = 0
// gives second and t = 1 gives first. Callers keep t within 0..1.
uint32_t LerpColor(uint32_t first, uint32_t second, float t);
