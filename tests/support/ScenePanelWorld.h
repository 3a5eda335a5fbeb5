#pragma once
// Scenes of one chapter over scene panels laid out by the test: every named
// node a button, so that scripts find, show, hide and tag them as they do
// the nodes of a scene document.
//
// A chapter's test takes the fixture with its chapter and drives scenes
// through it:
//
//     struct Ch5 : ScenePanelWorld {
//         Ch5() : ScenePanelWorld(5) {}
//     };
//     TEST_F(Ch5, CellarDoorOpensWithTheKey)
//     {
//         // The scene "Cellar" of chapter 5 (its panel is "ch5_Cellar") with
//         // these nodes; "bg_door/item_key" puts item_key inside bg_door.
//         auto* cellar = Open<qhAdvCh5_Cellar>("Cellar", {"zone_door", "bg_door", "bg_door/item_key"});
//         ASSERT_NE(cellar, nullptr);
//         EXPECT_TRUE(Click("zone_door"));               // with the hand empty
//         EXPECT_TRUE(Click("zone_door", Held("key")));  // with "key" in hand
//         EXPECT_EQ(GetSceneVar("m_door_opened"), 1);    // the scene's flag
//         EXPECT_EQ(GetGlobalVar("ch5_cellar_open"), 1); // the game's flag
//         EXPECT_TRUE(Shown("bg_door"));
//         EXPECT_EQ(Switch(), "Hall");                   // the scene it asks for
//         Open("Cellar", {"zone_door", "bg_door"});      // a fresh visit
//     }
//
// Open makes the scene through the scene factory, as a switch does, after
// the current one has left; Enter goes through the game manager's switch
// instead, for scenes that forward or are reached by a switch (lay out the
// scenes a switch reaches with Lay first). Node, Shown and Click act on the
// scene opened last, Group reads its search's groups, Highlighted its
// highlights. Held puts a node of that name in the scene's hand; Loose makes
// one that stays outside the scene (an item of the bar). OpenBar gives the
// scenes an inventory bar of their own; a test whose bar is the "Inventory"
// panel a switch opens builds it with AddBarButtons.

#include "tests/support/GameWorld.h"

#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"

#include <memory>
#include <string>
#include <vector>

class PaneObject;

struct ScenePanelWorld : GameWorld {
    explicit ScenePanelWorld(int chapter) : chapter(chapter) {}

    void SetUp() override;
    void TearDown() override;

    // The nodes the scene's panel opens with, in a row left to right, each
    // 100 units wide and 200 apart; "parent/child" nests a node in one laid
    // out before it.
    void Lay(const char* name, std::vector<std::string> nodes);

    // A fresh visit of the scene made by the scene factory; null (and a
    // failed check) when the scene is not of class T.
    template <class T = qhAdventure>
    T* Open(const char* name, std::vector<std::string> nodes, const char* previous = "")
    {
        return As<T>(OpenScene(name, std::move(nodes), previous), name);
    }
    // The scene reached by the game manager's switch to it, answered at once
    // (with the bar and loading panels the switch opens): the level on top
    // afterwards, which is another scene when it forwards.
    template <class T = qhAdventure>
    T* Enter(const char* name, std::vector<std::string> nodes)
    {
        return As<T>(EnterScene(name, std::move(nodes)), name);
    }
    // The scene leaves and goes with its panel, as a switch away does.
    void Leave();

    // The inventory bar's buttons: the slots "btn_0", "btn_1" ... and the
    // scroll buttons "b_next" and "b_prev".
    static void AddBarButtons(PaneObject* bar, int slots);
    // A fresh inventory bound to a bar of that many slots that is no panel;
    // both go at tear down.
    PaneObject* OpenBar(int slots);

    TransformNode* Node(const char* name) const;
    bool Shown(const char* name) const;
    bool Click(const char* zone, TransformNode* held = nullptr);
    // A node of that name in the scene's hand, standing for an inventory
    // item; a hand still settling from the last pick-up or drop is given
    // the moment it needs first.
    TransformNode* Held(const char* name);
    // A node of that name that is no part of the scene (an item of the bar).
    TransformNode* Loose(const char* name);
    bool Highlighted(const char* name) const;
    // The search's group of that name; null when it lists none.
    const HOGroup* Group(const char* name) const;
    // The scene a faded switch asks for once the fade has run (the first
    // request of the chapter waits as the pending command); "" for none.
    std::string Switch(float seconds = 1.0f);
    static const char* TopName();

    const int chapter;
    qhAdventure* scene = nullptr; // the scene opened or entered last

private:
    qhAdventure* OpenScene(const char* name, std::vector<std::string> nodes, const char* previous);
    qhAdventure* EnterScene(const char* name, std::vector<std::string> nodes);
    template <class T>
    static T* As(qhAdventure* opened, const char* name)
    {
        T* typed = dynamic_cast<T*>(opened);
        EXPECT_NE(typed, nullptr) << name;
        return typed;
    }

    std::vector<std::unique_ptr<PanelControlButton>> m_loose;
    PaneObject* m_bar = nullptr;
};
