#pragma once
// The functions of the game's vocabulary that the scenes, the minigames,
// the hint system, the inventory bar and the diary provide. Until a family
// is part of the build its entries stand in and do nothing; the real
// definitions take their place at link time.

#include <cstdint>

class PanelControl;
class PaneObject;
class qhLevel;

void OnCh6VampAnimComplete(PaneObject* panel); // anim "ch6_Vamp_anim"
void OnLiftNoteClose(PanelControl* control);   // action "LiftNoteClose"
void OnHOHintAction(PanelControl* control);    // action "HOHint"
void InventoryPanelCreated(PaneObject* panel); // create "inventory"
void OnInventoryAction(PanelControl* control); // action "inventory"
void OnLockBoxAction(PanelControl* control);   // action "lockbox"
void OnPrisonMineAction(PanelControl* control); // action "prisonmine"
void OnMinigameMenuAction(PanelControl* control); // action "MGMenu"
void OnDiaryAction(PanelControl* control);     // action "diary"

// The inventory bar's part of the application's frame and debug keys.
void UpdateInventoryBar(float dt);
void RunInventoryTestKey(std::uint8_t key);

// What the menus reach of the inventory bar, the diary, the top adventure
// scene and the hint and skip timers.
void ClearInventory();
void AddInventoryItems(const char* name, int count);
void ResetDiary();
// The top level, when it is an adventure scene, takes the panel.
void OfferPanelToTopScene(PaneObject* panel);
// A hint ("ho_hint") or skip ("mg_skip") timer set up on the panel.
void SetupHintSkipTimer(const char* key, PaneObject* panel);

// The plain adventure scene base, for pairs the scene factory does not list.
qhLevel* CreatePlainScene();
// A new scene that is neither searching hidden objects nor silhouettes
// takes the bar's item of that name in hand, when the bar has it.
void GiveBackHeldItem(qhLevel* scene, const char* itemName);
