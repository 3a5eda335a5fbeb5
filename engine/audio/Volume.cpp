#include "engine/audio/Volume.h"

#include <algorithm>
#include <cmath>

int VolumeToLevel(float volume)
{
    if (volume <= 0.00001f)
        return -10000;
    const double level = std::trunc(std::log10(static_cast<double>(volume)) * 3333.3);
    return static_cast<int>(std::clamp(level, -10000.0, 0.0));
}

float LevelToVolume(int level)
{
    const double volume = std::pow(10.0, static_cast<double>(level) / 3333.3);
    return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}
