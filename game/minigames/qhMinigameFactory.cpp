// The minigame factory: a minigame class by its exact (case-sensitive) name.

#include "game/minigames/qhLamps.h"
#include "game/minigames/qhLockBox.h"
#include "game/minigames/qhMinigame.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhMuseumEntrance.h"
#include "game/minigames/qhPaperCracked.h"
#include "game/minigames/qhPrisonMine.h"
#include "game/minigames/qhPuzzleCircle.h"
#include "game/minigames/qhRGPuzzle.h"
#include "game/minigames/qhTemplePrison.h"

#include "engine/core/Log.h"

#include <cstring>

namespace {

struct MinigameEntry {
    const char* name;
    qhMinigame* (*create)();
};

// Gives each class a creator with the same signature, so that one table can hold them all.
template <class T>
qhMinigame* Make()
{
    return new T();
}

// A new minigame needs a row here, or its name yields null.
const MinigameEntry kMinigames[] = {
    {"PaperCracked", &Make<qhPaperCracked>},
    {"LockBox", &Make<qhLockBox>},
    {"PuzzleCircle", &Make<qhPuzzleCircle>},
    {"Lamps", &Make<qhLamps>},
    {"PrisonMine", &Make<qhPrisonMine>},
    {"TemplePrison", &Make<qhTemplePrison>},
    {"MuseumCorridor", &Make<qhMuseumCorridor>},
    {"MuseumEntrance", &Make<qhMuseumEntrance>},
    {"RGPuzzle", &Make<qhRGPuzzle>},
};

} // namespace

qhLevel* CreateMinigameByName(const char* name)
{
    // strcmp must not be given a null pointer.
    if (!name)
        return nullptr;
    // Every match creates a new object, and nothing here keeps a pointer to it, so it is the
    // caller's to manage.
    for (const MinigameEntry& entry : kMinigames)
        if (std::strcmp(entry.name, name) == 0)
            return entry.create();
    return nullptr;
}

qhLevel* CreateMinigame(const char* name)
{
    qhLevel* level = CreateMinigameByName(name);
    // A null name is logged as an empty string, because passing null for %s is undefined. The null
    // level is still returned to the caller.
    if (!level)
        Out_log("Unknown minigame:%s", name ? name : "");
    return level;
}
