#pragma once
// Context object of the start-up documents: a document read with NoLogo
// skips its "Logo" elements. (The "Animations" list loader lives with the
// animation loaders, engine/scene/AnimationLoad.h.)

#include "engine/resources/Loader.h"

class NoLogo : public IData {};

// "Initialisation", "Logo", "Data", "Loading", "Localisation", "Show",
// "Version" (run by RegisterAppModule).
void RegisterStartupLoaders();
