#pragma once
// What game/minigames hands to the game data: each minigame's progress
// table as a block of the player file, in place before any player file is
// read. Called once, in layer order, by RegisterGame (game/main).

void RegisterMinigamesModule();
