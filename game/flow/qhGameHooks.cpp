#include "game/flow/qhGameHooks.h"

#include "game/adventure/qhLevel.h"

// Stand-ins, replaced by the real definitions of the families that own them.
#define QH_STAND_IN __attribute__((weak))

QH_STAND_IN void OnCh6VampAnimComplete(PaneObject*) {}
QH_STAND_IN void OnLiftNoteClose(PanelControl*) {}
QH_STAND_IN void OnHOHintAction(PanelControl*) {}
QH_STAND_IN void InventoryPanelCreated(PaneObject*) {}
QH_STAND_IN void OnInventoryAction(PanelControl*) {}
QH_STAND_IN void OnLockBoxAction(PanelControl*) {}
QH_STAND_IN void OnPrisonMineAction(PanelControl*) {}
QH_STAND_IN void OnMinigameMenuAction(PanelControl*) {}
QH_STAND_IN void OnDiaryAction(PanelControl*) {}
QH_STAND_IN void UpdateInventoryBar(float) {}
QH_STAND_IN void RunInventoryTestKey(std::uint8_t) {}
QH_STAND_IN void ClearInventory() {}
QH_STAND_IN void AddInventoryItems(const char*, int) {}
QH_STAND_IN void ResetDiary() {}
QH_STAND_IN void OfferPanelToTopScene(PaneObject*) {}
QH_STAND_IN void SetupHintSkipTimer(const char*, PaneObject*) {}
QH_STAND_IN qhLevel* CreatePlainScene() { return new qhLevel(); }
QH_STAND_IN void GiveBackHeldItem(qhLevel*, const char*) {}
