// The wiring: with the modules linked as usual, a module whose registration
// function is not called is simply missing from the program.

#include "engine/render/Gfx.h"
#include "engine/resources/Loader.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameHooks.h"
#include "game/main/GameRegistration.h"

#include <gtest/gtest.h>

namespace {

ILoadable* ProbeLoad() { return nullptr; }

// One element of each module's loaders, the renderer's services and events,
// every block of the player file and the game manager's hooks are in place
// once RegisterGame has run (the test main ran it); a second call (a
// fixture's) leaves what was set since alone.
TEST(Registration, EveryModuleIsWiredAndASecondCallChangesNothing)
{
    for (const char* element : {"Scores", "Font", "Music", "Sound", "Animations", "Mesh", "Sprite", "Particles",
                                "Panels", "Tutorial", "Initialisation", "server"})
        EXPECT_NE(FindLoaderFactory(element), nullptr) << element;
    EXPECT_NE(Gfx::Services().frameTime, nullptr);
    EXPECT_NE(Gfx::Services().onLoadingProgress, nullptr);
    EXPECT_NE(Gfx::Services().onModeChanged, nullptr);
    for (int b = 0; b < int(GameBlock::Count); ++b)
        EXPECT_NE(GetGameDataBlock(GameBlock(b)), nullptr) << "block " << b;
    const qhGameHooks& hooks = GetGameHooks();
    EXPECT_NE(hooks.createScene, nullptr);
    EXPECT_NE(hooks.createMinigame, nullptr);
    EXPECT_NE(hooks.startChapter, nullptr);

    const LoaderFactory font = FindLoaderFactory("Font");
    RegisterLoader("Font", &ProbeLoad);
    RegisterGame();
    EXPECT_EQ(FindLoaderFactory("Font"), &ProbeLoad);
    RegisterLoader("Font", font);
}

} // namespace
