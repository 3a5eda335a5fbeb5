// The adventure scene's part of the game's vocabulary: the hint action, the
// bar panels handed to the top scene, the hint timer, the plain scene and
// the held item a new scene takes back.
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhHint.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameHooks.h"

void OnHOHintAction(PanelControl*)
{
    if (qhAdventure* scene = GetTopAdventure())
        scene->ShowHint();
}

void OfferPanelToTopScene(PaneObject* panel)
{
    if (qhAdventure* scene = GetTopAdventure())
        scene->OnPanelCreated(panel);
}

void SetupHintSkipTimer(const char* key, PaneObject* panel)
{
    if (panel)
        qhHintSkipTimer::Setup(new qhHintSkipTimer(key), panel);
}

qhLevel* CreatePlainScene() { return new qhAdventure(); }

void GiveBackHeldItem(qhLevel* level, const char* itemName)
{
    auto* scene = dynamic_cast<qhAdventure*>(level);
    if (!scene || scene->IsHOMode() || scene->IsShapeMode() || !qhInventory::Exists())
        return;
    if (qhItem* item = qhInventory::Instance()->FindItemNode(itemName))
        scene->HoldItem(item, false);
}
