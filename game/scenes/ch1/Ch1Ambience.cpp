/*
 * Starts the background sounds of a scene by looking its name up in one table. The matching row
 * gives the looped sounds, the ambient ones with their mean intervals, and the storm volume; the
 * corridor gets further sounds in code. A scene whose name is in no row gets nothing, not even the
 * storm.
 */
#include "game/scenes/ch1/Ch1Ambience.h"

#include "engine/core/StringUtils.h"
#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

using namespace script;

namespace {

constexpr float kOwn = -1.0f; // the sound's own volume

struct Loop {
    const char* name;
    float volume;
};

struct Ambient {
    const char* name;
    float interval;
    float volume;
};

// Slots left out of a row are zeroed, so a null name marks an empty one, which the loops below
// skip. Give storm a real level, as thunder gets 0.1 more: 0.8 makes 0.9.
struct AmbienceRow {
    const char* scenes[4];
    Loop loops[2];
    Ambient ambient[3];
    float storm;
};

// "bgr_kids" of the corridor is drawn apart (below).
const AmbienceRow kAmbience[] = {
    {{"HouseStairs", "StairsDoor"}, {{"rain_wind", 1.0f}}, {{"bgr_rustle", 30.0f, kOwn}}, 0.8f},
    {{"Entrance"},
     {{"rain_wind", 0.4f}},
     {{"bgr_rustle", 30.0f, kOwn}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 30.0f, kOwn}},
     0.3f},
    {{"LockBox"},
     {{"rain_wind", 0.3f}},
     {{"bgr_rustle", 30.0f, 0.5f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 30.0f, 0.5f}},
     0.3f},
    {{"GarderobHO"},
     {},
     {{"bgr_rustle", 60.0f, 0.5f}, {"bgr_voice", 60.0f, 0.5f}, {"bgr_ScratchFloor", 30.0f, kOwn}},
     0.2f},
    {{"Corridor"}, {{"rain_wind", 0.3f}}, {{"bgr_rustle", 30.0f, 0.7f}}, 0.3f},
    {{"Room1", "RoomDoor", "HouseDoor", "Couch"},
     {{"rain_wind", 0.5f}, {"bgr_windnbrunch", 0.5f}},
     {{"bgr_rustle", 30.0f, kOwn}, {"bgr_kids", 60.0f, 0.4f}, {"bgr_ScratchFloor", 30.0f, kOwn}},
     0.4f},
    {{"Cupboard"},
     {{"rain_wind", 0.7f}, {"bgr_windnbrunch", 1.0f}},
     {{"bgr_rustle", 30.0f, kOwn}, {"bgr_kids", 60.0f, 0.4f}, {"bgr_ScratchFloor", 30.0f, kOwn}},
     0.5f},
    {{"Bath", "Bathroom"},
     {{"rain_wind", 0.5f}, {"bgr_water_kap kap", kOwn}},
     {{"bgr_voice", 60.0f, 0.5f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 60.0f, kOwn}},
     0.4f},
    {{"Office"},
     {{"rain_wind", 0.5f}},
     {{"bgr_rustle", 30.0f, 0.7f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 30.0f, kOwn}},
     0.4f},
    {{"Seif1", "SeifFront"},
     {{"rain_wind", 0.3f}},
     {{"bgr_rustle", 30.0f, 0.7f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 30.0f, kOwn}},
     0.3f},
};

// The first match wins, so a scene belongs in one row only.
const AmbienceRow* FindRow(const char* scene)
{
    for (const AmbienceRow& row : kAmbience)
        for (const char* name : row.scenes)
            if (name && SafeStrCmp(name, scene) == 0)
                return &row;
    return nullptr;
}

} // namespace

void AddCh1Ambience(qhAdventure& scene)
{
    const AmbienceRow* row = FindRow(scene.GetName());
    if (!row)
        return;
    for (const Loop& loop : row->loops)
        if (loop.name)
            PlayLoopSound(scene, loop.name, loop.volume);
    // playOnce is false here, so these sounds keep repeating instead of ending after one play.
    for (const Ambient& sound : row->ambient)
        if (sound.name)
            AddRandomSound(scene, sound.name, sound.interval, false, sound.volume);
    // About half of the calls add the children, once, 0 to 3 seconds later; the scratching is
    // added every time.
    if (SafeStrCmp(scene.GetName(), "Corridor") == 0) {
        // The children are heard now and then, soon after coming in.
        if (platform::Rand() % 2 == 0)
            AddRandomSoundRange(scene, "bgr_kids", 0.0f, 3.0f, true, 0.5f);
        AddRandomSound(scene, "bgr_ScratchFloor", 30.0f, false, kOwn);
    }
    AddStormSounds(scene, row->storm);
}
