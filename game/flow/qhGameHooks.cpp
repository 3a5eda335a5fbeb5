#include "game/flow/qhGameHooks.h"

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
