/*
 * Registers the diary's block first, then the inventory's.
 */
#include "game/adventure/AdventureRegistration.h"

void RegisterAdventureModule()
{
    RegisterDiaryBlock();
    RegisterInventoryBlock();
}
