/*
 * Connects each minigame's save, load and reset functions to its own block of the player file.
 * Nothing is loaded here; the calls only store the functions for later. The functions have the
 * same types for every minigame, so the compiler does not notice a mix-up: one call must name one
 * minigame throughout.
 */
#include "game/minigames/MinigamesRegistration.h"

#include "game/minigames/MinigameTableBlock.h"
#include "game/minigames/qhLamps.h"
#include "game/minigames/qhLockBox.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhMuseumEntrance.h"
#include "game/minigames/qhPaperCracked.h"
#include "game/minigames/qhPrisonMine.h"
#include "game/minigames/qhPuzzleCircle.h"
#include "game/minigames/qhTemplePrison.h"

void RegisterMinigamesModule()
{
    // Reset has no function of its own: it calls the Apply function with null. For the lamps that
    // clears the valid flag, for the lock box it empties the record list. The lambdas capture
    // nothing, which lets them pass as plain function pointers.
    RegisterMinigameTable(GameBlock::Lamps, &SaveLampsState, &LoadLampsState, [] { ApplyLampsState(nullptr); });
    RegisterMinigameTable(GameBlock::LockBox, &SaveLockBoxState, &LoadLockBoxState,
                          [] { ApplyLockBoxState(nullptr); });
    RegisterMinigameTable(GameBlock::MuseumCorridor, &SaveMuseumCorridorState, &LoadMuseumCorridorState,
                          [] { ApplyMuseumCorridorState(nullptr); });
    RegisterMinigameTable(GameBlock::MuseumEntrance, &SaveMuseumEntranceState, &LoadMuseumEntranceState,
                          [] { ApplyMuseumEntranceState(nullptr); });
    RegisterMinigameTable(GameBlock::PaperCracked, &SavePaperCrackedState, &LoadPaperCrackedState,
                          [] { ApplyPaperCrackedState(nullptr); });
    RegisterMinigameTable(GameBlock::PrisonMine, &SavePrisonMineState, &LoadPrisonMineState,
                          [] { ApplyPrisonMineState(nullptr); });
    RegisterMinigameTable(GameBlock::PuzzleCircle, &SavePuzzleCircleState, &LoadPuzzleCircleState,
                          [] { ApplyPuzzleCircleState(nullptr); });
    RegisterMinigameTable(GameBlock::TemplePrison, &SaveTemplePrisonState, &LoadTemplePrisonState,
                          [] { ApplyTemplePrisonState(nullptr); });
}
