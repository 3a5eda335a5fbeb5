/*
 * Wraps the engine's node, variable, inventory and diary calls in short functions that take names,
 * so a scene script can list its steps without checks of its own. The node helpers look the name
 * up in the given scene and do nothing when it isn't found. The bar helpers do nothing, or answer
 * false, when no inventory exists. No state is kept here.
 */
#include "game/scenes/ch2/Ch2Script.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameData.h"

#include <cstring>

namespace ch2 {

bool GlobalSet(const char* name) { return GetGlobalVar(name) > 0; }
bool SceneSet(const char* name) { return GetSceneVar(name) > 0; }
void SetGlobal(const char* name, int value) { SetGlobalVar(name, value); }
void SetScene(const char* name, int value) { SetSceneVar(name, value); }

// A null node gives false, so callers can pass the clicked zone or the held item unchecked.
bool Named(const TransformNode* node, const char* name) { return node && SafeStrCmp(node->GetName(), name) == 0; }

bool NameHas(const TransformNode* node, const char* text)
{
    // The name is tested too, since strstr must not be given a null pointer.
    return node && node->GetName() && std::strstr(node->GetName(), text) != nullptr;
}

void Show(qhAdventure& scene, const char* name, bool shown)
{
    if (TransformNode* node = scene.FindNode(name))
        node->SetVisible(shown);
}

void Animate(qhAdventure& scene, const char* name, const char* animation, float seconds)
{
    if (TransformNode* node = scene.FindNode(name))
        node->PlayAnimation(animation, seconds);
}

void ShowAnimated(qhAdventure& scene, const char* name, const char* animation, float seconds)
{
    // Made visible first, so that the animation plays on a node that can be seen.
    Show(scene, name, true);
    Animate(scene, name, animation, seconds);
}

void MoveOverlayNode(qhAdventure& scene, const char* name, float x, float y)
{
    // Without an overlay panel the lookup isn't tried at all, so the move is skipped.
    if (PaneObject* overlay = scene.GetOverlayPanel())
        if (TransformNode* node = scene.FindNode(name, overlay))
            node->SetPosition({x, y});
}

void Sound(const char* name) { PlaySound(name, -1.0f); }

void StrongHighlight(qhAdventure& scene, const char* name)
{
    if (TransformNode* node = scene.FindNode(name))
        scene.AddStrongHighlight(node, true, false, true);
}

void MiddleHighlight(qhAdventure& scene, const char* name, bool forced)
{
    if (TransformNode* node = scene.FindNode(name))
        scene.AddMiddleHighlight(node, true, true, forced);
}

void PlainHighlight(qhAdventure& scene, const char* name, bool particle)
{
    if (TransformNode* node = scene.FindNode(name))
        scene.AddHighlight(node, particle, true, false);
}

void Unhighlight(qhAdventure& scene, TransformNode* node)
{
    if (node)
        scene.RemoveHighlight(node, true);
}

// Exists comes first, so Instance is not asked for without an inventory, and the item then counts
// as not in the bar.
bool InBar(const char* item) { return qhInventory::Exists() && qhInventory::Instance()->FindItemNode(item) != nullptr; }

void NeedItem(const char* item)
{
    if (qhInventory::Exists())
        qhInventory::Instance()->ShowNeededItem(item);
}

void AddToBar(const char* item)
{
    if (qhInventory::Exists())
        qhInventory::Instance()->AddItems(item, true);
}

void ClueActivated(int clue) { qhDiary::Instance()->Activate(clue); }
void ClueDone(int clue) { qhDiary::Instance()->Deactivate(clue, true); }

// The bar matters only while showing: with shown false both arguments are false, whatever it
// holds.
void DarkOverlay(qhAdventure& scene, bool shown) { scene.ShowBlackScreen(shown, shown && InBar("fonarik")); }

} // namespace ch2

namespace ch2 {

void RegisterObject(qhAdventure& scene, const char* name)
{
    if (TransformNode* node = scene.FindNode(name))
        scene.RegisterHOObject(node);
}

void GiveSearchReward(qhAdventure& scene, const char* item, bool withInfo, const char* finishedFlag, int nextStage)
{
    // The item is given first, then the flag and the stage are set. The flag is a global, so other
    // scenes can read it, while the stage is set on the scene passed in.
    qhAdventure::GiveItem(item, withInfo);
    SetGlobal(finishedFlag, 1);
    scene.SetStage(nextStage);
}

} // namespace ch2
