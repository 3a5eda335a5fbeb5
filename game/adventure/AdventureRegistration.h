#pragma once
// What game/adventure hands to the game data: the diary's and the
// inventory's blocks of the player file, in place before any player file is
// read. Called once, in layer order, by RegisterGame (game/main).

void RegisterAdventureModule();

// game/adventure/qhDiary.cpp.
void RegisterDiaryBlock();
// game/adventure/qhInventory.cpp.
void RegisterInventoryBlock();
