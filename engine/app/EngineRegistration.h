#pragma once
// The engine's wiring, written in one place: every engine module's
// registration function (its document loaders, the renderer's slots, the
// services handed down), called in layer order. The program, the test
// fixtures and the fuzz harnesses call RegisterEngine (or RegisterGame,
// game/main, which calls it) before anything is loaded; a second call does
// nothing.

void RegisterEngine();

// engine/app's own part: the start-up documents' loaders, the named actions'
// provider and morph classes, the renderer's services and scene bridge, the
// profile's settings handlers.
void RegisterAppModule();
