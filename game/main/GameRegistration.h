#pragma once
// The game's wiring, written in one place: the engine's (RegisterEngine),
// then every game module's registration function in layer order, last the
// game manager's hooks into the factories and the diary
// (game/main/qhGameModules.cpp). The program, the test fixtures and the
// fuzz harnesses call it before anything is loaded; a second call does
// nothing.

void RegisterGame();

// game/main/qhGameModules.cpp.
void SetGameHooks();
