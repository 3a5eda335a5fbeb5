/*
 * Forwards to RegisterFontLoaders, the one registration this module makes.
 */
#include "engine/render/RenderRegistration.h"

void RegisterRenderModule() { RegisterFontLoaders(); }
