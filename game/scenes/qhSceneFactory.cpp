/*
 * Turns a chapter and a scene name into a scene object and brings it into play. Each table row
 * pairs a name with an instance of NewScene, so creating a scene is one call through a function
 * pointer. FindSceneRow searches the table, CreateSceneObject builds the object or falls back to
 * the plain qhAdventure, and CreateSceneLevel pushes it onto the level stack, loads it and puts
 * the held item back in hand. That order matters, because Load runs scene code that may itself
 * change the stack.
 */
#include "game/scenes/qhSceneFactory.h"

#include "engine/core/StringUtils.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevelStack.h"
#include "game/scenes/ch1/Ch1Scenes.h"
#include "game/scenes/ch2/Ch2Scenes.h"
#include "game/scenes/ch3/Ch3Scenes.h"
#include "game/scenes/ch4/Ch4Scenes.h"
#include "game/scenes/ch5/Ch5Scenes.h"
#include "game/scenes/ch6/Ch6Scenes.h"
#include "game/scenes/ch7/Ch7Scenes.h"

#include <algorithm>
#include <list>

namespace {

// C++ has no pointer to a constructor, so this template gives each scene class an ordinary
// function of one common type that the table can store. The class needs a constructor without
// arguments; the scene learns its name and chapter only later, through Load.
template <class Scene>
qhLevel* NewScene()
{
    return new Scene();
}

// In table order: the first equal name of the chapter wins.
const SceneFactoryRow kSceneRows[] = {
    // Chapter 1
    {1, "HouseStairs", "qhAdvCh1_Stairs", &NewScene<qhAdvCh1_Stairs>},
    {1, "StairsDoor", "qhAdvCh1_StairsDoor", &NewScene<qhAdvCh1_StairsDoor>},
    {1, "Room1", "qhAdvCh1_Room1", &NewScene<qhAdvCh1_Room1>},
    {1, "RoomDoor", "qhAdvCh1_RoomDoor", &NewScene<qhAdvCh1_RoomDoor>},
    {1, "HouseDoor", "qhAdvCh1_HouseDoor", &NewScene<qhAdvCh1_HouseDoor>},
    {1, "Cupboard", "qhAdvCh1_Cupboard", &NewScene<qhAdvCh1_Cupboard>},
    {1, "Seif1", "qhAdvCh1_Seif1", &NewScene<qhAdvCh1_Seif1>},
    {1, "SeifFront", "qhAdvCh1_SeifFront", &NewScene<qhAdvCh1_SeifFront>},
    {1, "Bath", "qhAdvCh1_Bath", &NewScene<qhAdvCh1_Bath>},
    {1, "Bathroom", "qhAdvCh1_Bathroom", &NewScene<qhAdvCh1_Bathroom>},
    {1, "Entrance", "qhAdvCh1_Entrance", &NewScene<qhAdvCh1_Entrance>},
    {1, "EntranceHO", "qhAdvCh1_EntranceHO", &NewScene<qhAdvCh1_EntranceHO>},
    {1, "LockBox", "qhAdvCh1_LockBox", &NewScene<qhAdvCh1_LockBox>},
    {1, "GarderobHO", "qhAdvCh1_GarderobHO", &NewScene<qhAdvCh1_GarderobHO>},
    {1, "Corridor", "qhAdvCh1_Corridor", &NewScene<qhAdvCh1_Corridor>},
    {1, "Couch", "qhAdvCh1_Couch", &NewScene<qhAdvCh1_Couch>},
    {1, "Office", "qhAdvCh1_Office", &NewScene<qhAdvCh1_Office>},
    // Chapter 2
    {2, "Workshop", "qhAdvCh2_Workshop", &NewScene<qhAdvCh2_Workshop>},
    {2, "Back", "qhAdvCh2_Back", &NewScene<qhAdvCh2_Back>},
    {2, "TankZoom", "qhAdvCh2_TankZoom", &NewScene<qhAdvCh2_TankZoom>},
    {2, "Portrait", "qhAdvCh2_Portrait", &NewScene<qhAdvCh2_Portrait>},
    {2, "Gate", "qhAdvCh2_Gate", &NewScene<qhAdvCh2_Gate>},
    {2, "Door", "qhAdvCh2_Door", &NewScene<qhAdvCh2_Door>},
    {2, "ManorFront", "qhAdvCh2_ManorFront", &NewScene<qhAdvCh2_ManorFront>},
    {2, "Side", "qhAdvCh2_Side", &NewScene<qhAdvCh2_Side>},
    {2, "Basement1", "qhAdvCh2_Basement1", &NewScene<qhAdvCh2_Basement1>},
    {2, "Corridor1", "qhAdvCh2_Corridor1", &NewScene<qhAdvCh2_Corridor1>},
    {2, "Small1", "qhAdvCh2_Small1", &NewScene<qhAdvCh2_Small1>},
    {2, "EBox", "qhAdvCh2_EBox", &NewScene<qhAdvCh2_EBox>},
    {2, "Corridor2", "qhAdvCh2_Corridor2", &NewScene<qhAdvCh2_Corridor2>},
    {2, "HousePipes", "qhAdvCh2_HousePipes", &NewScene<qhAdvCh2_HousePipes>},
    {2, "Cupboard", "qhAdvCh2_Cupboard", &NewScene<qhAdvCh2_Cupboard>},
    {2, "Hall", "qhAdvCh2_Hall", &NewScene<qhAdvCh2_Hall>},
    {2, "BaseWorkshop", "qhAdvCh3_BaseWorkshop", &NewScene<qhAdvCh3_BaseWorkshop>},
    {2, "Inside_zoom1", "qhAdvCh2_Portrait_zoom1", &NewScene<qhAdvCh2_Portrait_zoom1>},
    {2, "Inside_zoom2", "qhAdvCh2_Portrait_zoom2", &NewScene<qhAdvCh2_Portrait_zoom2>},
    {2, "ManorHO", "qhAdvCh3_ManorHO", &NewScene<qhAdvCh3_ManorHO>},
    {2, "CarHO", "qhAdvCh3_CarHO", &NewScene<qhAdvCh3_CarHO>},
    {2, "LockZoom", "qhAdvCh2_LockZoom", &NewScene<qhAdvCh2_LockZoom>},
    // Chapter 3
    {3, "Lift", "qhAdvCh3_Lift", &NewScene<qhAdvCh3_Lift>},
    {3, "Koridor1", "qhAdvCh3_Koridor1", &NewScene<qhAdvCh3_Koridor1>},
    {3, "Koridor2", "qhAdvCh3_Koridor2", &NewScene<qhAdvCh3_Koridor2>},
    {3, "Koridor3", "qhAdvCh3_Koridor3", &NewScene<qhAdvCh3_Koridor3>},
    {3, "Tools", "qhAdvCh3_Tools", &NewScene<qhAdvCh3_Tools>},
    {3, "Cooler", "qhAdvCh3_Cooler", &NewScene<qhAdvCh3_Cooler>},
    {3, "Dig", "qhAdvCh3_Dig", &NewScene<qhAdvCh3_Dig>},
    {3, "DigZoom", "qhAdvCh3_DigZoom", &NewScene<qhAdvCh3_DigZoom>},
    {3, "Koridor4ho", "qhAdvCh3_Koridor4", &NewScene<qhAdvCh3_Koridor4>},
    {3, "Storage", "qhAdvCh3_Storage", &NewScene<qhAdvCh3_Storage>},
    {3, "Vent", "qhAdvCh3_Vent", &NewScene<qhAdvCh3_Vent>},
    {3, "LockersZoom", "qhAdvCh3_LockersZoom", &NewScene<qhAdvCh3_LockersZoom>},
    {3, "Lockers", "qhAdvCh3_Lockers", &NewScene<qhAdvCh3_Lockers>},
    // Chapter 4
    {4, "Corridor", "qhAdvCh4_Corridor", &NewScene<qhAdvCh4_Corridor>},
    {4, "Stairs", "qhAdvCh4_Stairs", &NewScene<qhAdvCh4_Stairs>},
    {4, "AtticHO", "qhAdvCh4_AtticHO", &NewScene<qhAdvCh4_AtticHO>},
    {4, "Storage", "qhAdvCh4_Storage", &NewScene<qhAdvCh4_Storage>},
    {4, "Office", "qhAdvCh4_Office", &NewScene<qhAdvCh4_Office>},
    {4, "Painting", "qhAdvCh4_Painting", &NewScene<qhAdvCh4_Painting>},
    {4, "Seif", "qhAdvCh4_Seif", &NewScene<qhAdvCh4_Seif>},
    // Chapter 5
    {5, "Entrance", "qhAdvCh5_Entrance", &NewScene<qhAdvCh5_Entrance>},
    {5, "Corridor", "qhAdvCh5_Corridor", &NewScene<qhAdvCh5_Corridor>},
    {5, "Exposition", "qhAdvCh5_Exposition", &NewScene<qhAdvCh5_Exposition>},
    {5, "Boardzoom", "qhAdvCh5_BoardZoom", &NewScene<qhAdvCh5_BoardZoom>},
    {5, "Storage", "qhAdvCh5_StorageHO", &NewScene<qhAdvCh5_StorageHO>},
    {5, "Office", "qhAdvCh5_Office", &NewScene<qhAdvCh5_Office>},
    {5, "Hall", "qhAdvCh5_Hall", &NewScene<qhAdvCh5_Hall>},
    {5, "Bathroom", "qhAdvCh5_Bathroom", &NewScene<qhAdvCh5_Bathroom>},
    {5, "TableHO", "qhAdvCh5_TableHO", &NewScene<qhAdvCh5_TableHO>},
    {5, "ExpositionLeft", "qhAdvCh5_ExpositionLeft", &NewScene<qhAdvCh5_ExpositionLeft>},
    // Chapter 6
    {6, "Cell", "qhAdvCh6_Cell", &NewScene<qhAdvCh6_Cell>},
    {6, "Lock", "qhAdvCh6_Lock", &NewScene<qhAdvCh6_Lock>},
    {6, "CellWindow", "qhAdvCh6_CellWindow", &NewScene<qhAdvCh6_CellWindow>},
    {6, "Prison", "qhAdvCh6_Prison", &NewScene<qhAdvCh6_Prison>},
    {6, "Corridor1", "qhAdvCh6_Corridor1", &NewScene<qhAdvCh6_Corridor1>},
    {6, "Intersection", "qhAdvCh6_Intersection", &NewScene<qhAdvCh6_Intersection>},
    {6, "IntersectionZoom", "qhAdvCh6_IntersectionZoom", &NewScene<qhAdvCh6_IntersectionZoom>},
    {6, "Mine", "qhAdvCh6_Mine", &NewScene<qhAdvCh6_Mine>},
    {6, "VampireGuard", "qhAdvCh6_VampireGuard", &NewScene<qhAdvCh6_VampireGuard>},
    {6, "GuardCloseup", "qhAdvCh6_GuardCloseup", &NewScene<qhAdvCh6_GuardCloseup>},
    {6, "Library", "qhAdvCh6_Library", &NewScene<qhAdvCh6_Library>},
    {6, "Lab", "qhAdvCh6_Lab", &NewScene<qhAdvCh6_Lab>},
    {6, "TubeLeft", "qhAdvCh6_TubeLeft", &NewScene<qhAdvCh6_TubeLeft>},
    {6, "TableHO", "qhAdvCh3_TableHO", &NewScene<qhAdvCh3_TableHO>},
    {6, "MineHO", "qhAdvCh3_MineHO", &NewScene<qhAdvCh3_MineHO>},
    {6, "TubeRightHO", "qhAdvCh3_TubeRightHO", &NewScene<qhAdvCh3_TubeRightHO>},
    {6, "BloodMG", "qhAdvCh3_BloodMG", &NewScene<qhAdvCh3_BloodMG>},
    {6, "EntranceHall", "qhAdvCh3_EntranceHall", &NewScene<qhAdvCh3_EntranceHall>},
    {6, "Temple", "qhAdvCh3_Temple", &NewScene<qhAdvCh3_Temple>},
    // Chapter 7
    {7, "Entrance", "qhAdvCh7_Entrance", &NewScene<qhAdvCh7_Entrance>},
    {7, "Coffeetable", "qhAdvCh7_Coffeetable", &NewScene<qhAdvCh7_Coffeetable>},
    {7, "Elevator", "qhAdvCh7_Elevator", &NewScene<qhAdvCh7_Elevator>},
    {7, "Box", "qhAdvCh7_Box", &NewScene<qhAdvCh7_Box>},
    {7, "Lamp", "qhAdvCh7_Lamp", &NewScene<qhAdvCh7_Lamp>},
    {7, "TableHO", "qhAdvCh7_TableHO", &NewScene<qhAdvCh7_TableHO>},
};

} // namespace

// Both parts of the key are needed because names repeat between chapters: Corridor stands in
// chapters 1, 4 and 5. Asking for Corridor in chapter 4 passes over the row of chapter 1 and finds
// qhAdvCh4_Corridor, while chapter 2 has only Corridor1 and Corridor2 and gives null. The answer
// points into the constant table, so it stays valid for the whole run and must not be deleted.
const SceneFactoryRow* FindSceneRow(const char* name, int chapter)
{
    // A null name counts as unknown, so CreateSceneObject answers it with the plain scene.
    if (!name)
        return nullptr;
    for (const SceneFactoryRow& row : kSceneRows)
        if (row.chapter == chapter && SafeStrCmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

// An unknown pair is no error here: the caller still gets an object, and a misspelt name shows up
// as a scene without its own behaviour. Only the create pointer decides the class. The chapter in
// a class name need not match the row: BaseWorkshop of chapter 2 creates a qhAdvCh3_BaseWorkshop.
qhLevel* CreateSceneObject(const char* name, int chapter)
{
    const SceneFactoryRow* row = FindSceneRow(name, chapter);
    if (row && row->create)
        return row->create();
    return new qhAdventure();
}

// The level returned is not always the one created here. Callers should go on with the returned
// pointer and not assume that it has the name they asked for.
qhLevel* CreateSceneLevel(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhLevel* level = CreateSceneObject(name, chapter);
    // On top while it loads.
    qhLevelStack::Instance()->PushLevel(level);
    // The scene is already on the stack, so code that asks for the top level during Load can find
    // it. From here until the check below, the pointer must not be used, as Load may have removed
    // the scene.
    level->Load(name, chapter, previousName, previousChapter);
    // A scene that forwards at once (a switch from its own load) is gone
    // by now; the scene it switched to has done the rest.
    const std::list<qhLevel*>& levels = qhLevelStack::Instance()->GetLevels();
    // Only the address is compared, which works even when the object is gone. The whole list is
    // searched, not just the top, so a scene that is still on the stack beneath another one counts
    // as present. If scene A switches to B while loading and leaves the stack, A is not found and
    // the top level is returned instead, without touching the held item again.
    if (std::find(levels.begin(), levels.end(), level) == levels.end())
        return qhLevelStack::Instance()->GetTopLevel();
    // Back in hand, unless the scene opened straight into a search.
    const std::string held = qhGameManager::Exists() ? qhGameManager::Instance()->GetHeldItemName() : "";
    // The cast gives null for a level that is not a qhAdventure, and the held item is then left
    // alone.
    auto* scene = dynamic_cast<qhAdventure*>(level);
    // The held item is known here only by name and is looked up in the inventory again; if it is
    // no longer there, the hand stays empty. An empty name means that nothing was held. The Exists
    // tests let a scene be created without a game manager or an inventory.
    if (!held.empty() && scene && !scene->IsHOMode() && !scene->IsShapeMode() && qhInventory::Exists())
        if (qhItem* item = qhInventory::Instance()->FindItemNode(held.c_str()))
            scene->HoldItem(item, false);
    return level;
}

// Derived from the array itself, so the count follows when rows are added or removed.
std::size_t GetSceneRowCount() { return sizeof kSceneRows / sizeof kSceneRows[0]; }
