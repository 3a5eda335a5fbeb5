#pragma once
// Linear volumes (0 to 1) and buffer attenuation levels (hundredths of a
// decibel, -10000 to 0).

// -10000 at 0.00001 or less, else log10(volume) x 3333.3 truncated toward
// zero, kept within -10000..0.
int VolumeToLevel(float volume);
// 10^(level / 3333.3), kept within 0..1.
float LevelToVolume(int level);
