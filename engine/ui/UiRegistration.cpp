/*
 * Runs the registration of the panel loaders, then of the tutorial loaders.
 */
#include "engine/ui/UiRegistration.h"

void RegisterUiModule()
{
    RegisterPanelLoaders();
    RegisterTutorialLoaders();
}
