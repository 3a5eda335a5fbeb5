#pragma once
// What engine/resources hands to the registries: its document loaders.
// Called once, in layer order, by RegisterEngine (engine/app).

void RegisterResourcesModule();

// The score presets' loaders ("Scores", "Score"), engine/resources/ScoreLoad.cpp.
void RegisterScoreLoaders();
