#pragma once
// The renderer's services over the application frame, the timer, the mouse,
// the panels and the platform window. They are installed in the renderer
// when the program starts; tests that install their own put these back.

#include "engine/render/GfxServices.h"

GfxServices DefaultGfxServices();
