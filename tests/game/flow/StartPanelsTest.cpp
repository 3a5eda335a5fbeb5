// The main menu's opening panels.
#include "tests/support/GameWorld.h"

#include "game/flow/qhStartPanels.h"

namespace {

using StartPanels = GameWorld;

TEST_F(StartPanels, OpeningAnimationGivesWayToTheLoop)
{
    AddPanel("Main_start_begin");
    AddPanel("Main_start_cicle");
    ref<PaneObject> begin = PanelManager::Instance()->AddPanel("Main_start_begin", nullptr);
    ASSERT_NE(begin.Get(), nullptr);
    MainMenuAnimCompleted(nullptr);
    Frame();
    EXPECT_EQ(begin.Get(), nullptr); // not left drawn under the loop
    EXPECT_TRUE(IsOpen("Main_start_cicle"));
}

} // namespace
