/*
 * Runs the engine's registration and then each module's once per process; the static flag is set
 * first, so a nested call returns at once.
 */
#include "game/main/GameRegistration.h"

#include "engine/app/EngineRegistration.h"
#include "game/adventure/AdventureRegistration.h"
#include "game/flow/FlowRegistration.h"
#include "game/minigames/MinigamesRegistration.h"

void RegisterGame()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterEngine();
    RegisterFlowModule();
    RegisterAdventureModule();
    RegisterMinigamesModule();
    SetGameHooks();
}
