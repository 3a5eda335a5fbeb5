#pragma once
// What engine/ui hands to the registries: its document loaders.
// Called once, in layer order, by RegisterEngine (engine/app).

void RegisterUiModule();

// "Panels", "Panel", the controls, styles and states, engine/ui/PanelLoad.cpp.
void RegisterPanelLoaders();
// "Tutorial", "State", "Object", engine/ui/TutorialLoad.cpp.
void RegisterTutorialLoaders();
