#pragma once
// The functions of the game's vocabulary that the scenes, the minigames,
// the hint system, the inventory bar and the diary provide. Until a family
// is part of the build its entries stand in and do nothing; the real
// definitions take their place at link time.

#include <cstdint>

class PanelControl;
class PaneObject;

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
