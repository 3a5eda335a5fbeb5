/*
 * Holds the pointer through which the scene reaches its renderer; installing null restores the
 * neutral object.
 */
#include "engine/scene/SceneGfx.h"

namespace {
SceneGfx g_neutral;
SceneGfx* g_installed = nullptr;
} // namespace

SceneGfx& SceneGfx::Get() { return g_installed ? *g_installed : g_neutral; }

void SceneGfx::Install(SceneGfx* gfx) { g_installed = gfx; }
