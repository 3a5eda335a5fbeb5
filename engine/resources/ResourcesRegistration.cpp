/*
 * Passes the module's registration on to the score preset loaders.
 */
#include "engine/resources/ResourcesRegistration.h"

void RegisterResourcesModule() { RegisterScoreLoaders(); }
