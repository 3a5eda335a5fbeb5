// The factory makes the minigames of the mine, the temple prison, the
// museum and the lift by their exact names.
#include "tests/support/GameWorld.h"

#include "game/minigames/qhMinigame.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhMuseumEntrance.h"
#include "game/minigames/qhPrisonMine.h"
#include "game/minigames/qhRGPuzzle.h"
#include "game/minigames/qhTemplePrison.h"

#include <memory>

namespace {

using MinigameFactory = GameWorld;

template <class T>
bool Makes(const char* name)
{
    std::unique_ptr<qhLevel> level(CreateMinigameByName(name));
    return dynamic_cast<T*>(level.get()) != nullptr;
}

TEST_F(MinigameFactory, MakesEachClassByItsExactName)
{
    EXPECT_TRUE(Makes<qhPrisonMine>("PrisonMine"));
    EXPECT_TRUE(Makes<qhTemplePrison>("TemplePrison"));
    EXPECT_TRUE(Makes<qhMuseumCorridor>("MuseumCorridor"));
    EXPECT_TRUE(Makes<qhMuseumEntrance>("MuseumEntrance"));
    EXPECT_TRUE(Makes<qhRGPuzzle>("RGPuzzle"));
    EXPECT_EQ(CreateMinigameByName("rgpuzzle"), nullptr);
    EXPECT_EQ(CreateMinigameByName("PrisonMine "), nullptr);
}

} // namespace
