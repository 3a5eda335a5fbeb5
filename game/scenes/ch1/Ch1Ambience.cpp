#include "game/scenes/ch1/Ch1Ambience.h"

#include "game/scenes/SceneScript.h"

namespace ch1 {

void UpstairsAmbience(qhAdventure& scene)
{
    scene::PlayAmbience(scene, {{"rain_wind", 0.5f}, {"bgr_windnbrunch", 0.5f}},
                        {{"bgr_rustle", 30.0f, -1.0f}, {"bgr_kids", 60.0f, 0.4f}, {"bgr_ScratchFloor", 30.0f, -1.0f}},
                        0.4f);
}

void BathAmbience(qhAdventure& scene)
{
    scene::PlayAmbience(scene, {{"rain_wind", 0.5f}, {"bgr_water_kap kap", -1.0f}},
                        {{"bgr_voice", 60.0f, 0.5f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 60.0f, -1.0f}},
                        0.4f);
}

void SafeAmbience(qhAdventure& scene)
{
    scene::PlayAmbience(scene, {{"rain_wind", 0.3f}},
                        {{"bgr_rustle", 30.0f, 0.7f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 30.0f, -1.0f}},
                        0.3f);
}

} // namespace ch1
