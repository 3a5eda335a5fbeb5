/*
 * Gives scene scripts short steps over the scene, its sounds and highlights, the inventory bar,
 * the diary and the game variables. A step that takes a node's name looks the node up on each
 * call; only SeifDials keeps node pointers, and its caller owns it. Load fills that struct,
 * OnZoneClick hands a click to TurnSeifDial, which raises the target angle and stores it, and
 * Update carries the drawn angle up to the target and reports the opening. Targets are whole
 * degrees, drawn angles are radians.
 */
#include "game/scenes/SceneScript.h"

#include "engine/app/Application.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "platform/Rand.h"

#include <cstring>

using namespace script;

namespace script {

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr const char* kTurnSound = "ch1_turn";

const char* AngleVar(int dial) { return dial == 0 ? "m_angle_0" : "m_angle_1"; }

// The number ring turns against the handle by the same angle. Either node may be absent, and the
// other is still turned.
void ShowDialAngle(SeifDials& dials, int dial)
{
    if (TransformNode* handle = dials.handles[dial])
        handle->SetRotation(dials.currentAngle[dial]);
    if (TransformNode* numbers = dials.numbers[dial])
        numbers->SetRotation(-dials.currentAngle[dial]);
}

} // namespace
bool GlobalSet(const char* name) { return GetGlobalVar(name) > 0; }
bool SceneSet(const char* name) { return GetSceneVar(name) > 0; }
void SetGlobal(const char* name, int value) { SetGlobalVar(name, value); }
int GlobalValue(const char* name) { return GetGlobalVar(name); }
int SceneValue(const char* name) { return GetSceneVar(name); }
void SetScene(const char* name, int value) { SetSceneVar(name, value); }

bool Named(const TransformNode* node, const char* name) { return node && SafeStrCmp(node->GetName(), name) == 0; }

bool NameHas(const TransformNode* node, const char* text)
{
    // The name is tested too, because strstr must not be given a null pointer.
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
    Show(scene, name, true);
    Animate(scene, name, animation, seconds);
}

void MoveOverlayNode(qhAdventure& scene, const char* name, float x, float y)
{
    if (PaneObject* overlay = scene.GetOverlayPanel())
        if (TransformNode* node = scene.FindNode(name, overlay))
            node->SetPosition({x, y});
}

void Sound(const char* name) { PlaySound(name, -1.0f); }

void PlayLoopSound(qhAdventure& scene, const char* name, float volume) { scene.Sounds().PlayLoop(name, volume); }
bool StopLoopSound(qhAdventure& scene, const char* name) { return scene.Sounds().StopLoop(name); }
bool IsLooping(const qhAdventure& scene, const char* name) { return scene.Sounds().IsLooping(name); }

void AddRandomSound(qhAdventure& scene, const char* name, float meanInterval, bool playOnce, float volume)
{
    scene.Sounds().AddRandom(name, meanInterval, playOnce, volume);
}

void AddRandomSoundRange(qhAdventure& scene, const char* name, float minimum, float maximum, bool playOnce,
                         float volume)
{
    scene.Sounds().AddRandomRange(name, minimum, maximum, playOnce, volume);
}

void RemoveRandomSound(qhAdventure& scene, const char* name) { scene.Sounds().RemoveRandom(name); }

void Highlight(qhAdventure& scene, TransformNode* node, HighlightLevel level, const HighlightOptions& options)
{
    scene.Highlights().Add(node, level, options);
}

void Highlight(qhAdventure& scene, const char* name, HighlightLevel level, const HighlightOptions& options)
{
    if (TransformNode* node = scene.FindNode(name))
        Highlight(scene, node, level, options);
}

void ForceHighlight(qhAdventure& scene, const char* name) { scene.Highlights().Force(name); }

void StrongHighlight(qhAdventure& scene, const char* name)
{
    Highlight(scene, name, HighlightLevel::Strong, {.forced = true});
}

void MiddleHighlight(qhAdventure& scene, const char* name, bool forced)
{
    Highlight(scene, name, HighlightLevel::Middle, {.unlessUsed = true, .forced = forced});
}

void PlainHighlight(qhAdventure& scene, const char* name, bool particle)
{
    Highlight(scene, name, HighlightLevel::Plain, {.sparkle = particle, .unlessUsed = true});
}

void Unhighlight(qhAdventure& scene, TransformNode* node, bool markUsed)
{
    if (node)
        scene.Highlights().Remove(node, markUsed);
}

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

// When the screen is being hidden, the flashlight argument is false without a look in the bar.
void DarkOverlay(qhAdventure& scene, bool shown) { scene.ShowBlackScreen(shown, shown && InBar("fonarik")); }


void RegisterObject(qhAdventure& scene, const char* name)
{
    if (TransformNode* node = scene.FindNode(name))
        scene.RegisterHOObject(node);
    else
        Out_log("RegisterObject: no object %s in %s", name, scene.GetName());
}

void GiveSearchReward(qhAdventure& scene, const char* item, bool withInfo, const char* finishedFlag, int nextStage)
{
    qhAdventure::GiveItem(item, withInfo);
    SetGlobal(finishedFlag, 1);
    // The stage changes last, so whatever it sets off already reads the finished flag as 1.
    scene.SetStage(nextStage);
}

// The volume must be a real level, not the -1 that elsewhere means the sound's own: thunder adds
// 0.1 and would get -0.9. With 0.3, lightning plays at 0.3 and thunder at 0.4. The mean intervals
// add up to about 19 sounds a minute.
void AddStormSounds(qhAdventure& scene, float volume)
{
    AddRandomSound(scene, "lighting1", 60.0f, false, volume);
    AddRandomSound(scene, "lighting2", 30.0f, false, volume);
    AddRandomSound(scene, "lighting3", 30.0f, false, volume);
    AddRandomSound(scene, "thunder1", 10.0f, false, volume + 0.1f);
    AddRandomSound(scene, "thunder2", 10.0f, false, volume + 0.1f);
    AddRandomSound(scene, "thunder3", 30.0f, false, volume + 0.1f);
}

// A full turn holds nine digits, 40 degrees each. The 280 makes 0 degrees show 8: 280 / 40 = 7,
// plus 1. Then 40 gives 9, 80 wraps to 1 (360 / 40 = 9, and 9 % 9 = 0), and 360 shows 8 again.
int SeifDialDigit(int angle) { return ((angle + 280) / 40) % 9 + 1; }

void SeifDials::Load(qhAdventure& scene, int code0, int code1, bool handle)
{
    handles[0] = scene.FindNode("bg_TopRuchka");
    handles[1] = scene.FindNode("bg_BottomRuchka");
    numbers[0] = scene.FindNode("bg_TopNumbers");
    numbers[1] = scene.FindNode("bg_BottomNumbers");
    code[0] = code0;
    code[1] = code1;
    handleAttached = handle;
    for (int dial = 0; dial < 2; ++dial) {
        targetAngle[dial] = GetSceneVar(AngleVar(dial));
        // Stored angles start at 0 or more and only go up, so a negative value means that none was
        // stored. The draw gives 0 to 360 degrees, and both ends show 8. It is not stored here:
        // until the first turn, the next Load draws again.
        if (targetAngle[dial] < 0) {
            // A first visit: never start on the code digit.
            do
                targetAngle[dial] = kStep * (platform::Rand() % 10);
            while (SeifDialDigit(targetAngle[dial]) == code[dial]);
        }
        currentAngle[dial] = float(targetAngle[dial]) * kDegreesToRadians;
        ShowDialAngle(*this, dial);
        turning[dial] = false;
    }
    // The nodes are only shown, never hidden here: without the handle they keep the visibility
    // they came with.
    if (handleAttached) {
        Show(scene, "bg_BottomMultiply", true);
        Show(scene, "bg_BottomRuchka", true);
        Show(scene, "bg_BottomShadow", true);
    }
}

// Tests neither handleAttached nor opened; OnZoneClick does that before calling. A click may come
// while the dial still moves and just pushes the target on, so three quick clicks from 0 end at
// 120.
void TurnSeifDial(qhAdventure& scene, SeifDials& dials, int dial)
{
    // One loop serves both dials, so a second click or dial must not start it again.
    if (!IsLooping(scene, kTurnSound))
        PlayLoopSound(scene, kTurnSound);
    dials.targetAngle[dial] += SeifDials::kStep;
    dials.turning[dial] = true;
    // Stored at the click, not at the end of the turn, so a scene left in mid-turn comes back with
    // the dial on its target.
    SetSceneVar(AngleVar(dial), dials.targetAngle[dial]);
}

bool SeifDials::OnZoneClick(qhAdventure& scene, const char* zone, TransformNode* held)
{
    if (held || opened)
        return false;
    if (SafeStrCmp(zone, "zone_up") == 0) {
        TurnSeifDial(scene, *this, 0);
        return true;
    }
    if (SafeStrCmp(zone, "zone_down") == 0) {
        // Without the handle the click is still taken, but nothing turns.
        if (handleAttached)
            TurnSeifDial(scene, *this, 1);
        return true;
    }
    return false;
}

// A click of 40 degrees is 0.698 radians, so at kTurnSpeed it takes about a third of a second.
bool SeifDials::Update(qhAdventure& scene, float dt)
{
    for (int dial = 0; dial < 2; ++dial) {
        if (!turning[dial])
            continue;
        currentAngle[dial] += dt * kTurnSpeed;
        const float target = float(targetAngle[dial]) * kDegreesToRadians;
        // A frame's step can overshoot. Setting the angle back to the target keeps rounding errors
        // from piling up over many turns.
        if (target < currentAngle[dial]) {
            currentAngle[dial] = target;
            turning[dial] = false;
            // The code is checked only when both dials are at rest, so passing over a code digit
            // does not open the safe. If both stop in the same frame, dial 0 still sees turning[1]
            // set, and dial 1 makes the check.
            if (!turning[0] && !turning[1]) {
                StopLoopSound(scene, kTurnSound);
                if (SeifDialDigit(targetAngle[0]) == code[0] && SeifDialDigit(targetAngle[1]) == code[1]) {
                    opened = true;
                    return true;
                }
            }
        }
        ShowDialAngle(*this, dial);
    }
    return false;
}

void RandomizeOverlayPhases(qhAdventure& scene)
{
    if (PaneObject* overlay = scene.GetOverlayPanel())
        qhAdventure::RandomizeAnimPhase(overlay, "*");
}

void Unhighlight(qhAdventure& scene, const char* name, bool markUsed)
{
    if (TransformNode* node = scene.FindNode(name))
        Unhighlight(scene, node, markUsed);
}

void SetNodeTag(qhAdventure& scene, const char* name, int tag)
{
    if (TransformNode* node = scene.FindNode(name))
        node->SetTag(tag);
}

void StartMinigameAtOnce(qhAdventure& scene, const char* name)
{
    qhGameManager* manager = qhGameManager::Instance();
    // Tested before the pause is raised: a refused start would otherwise leave the game paused
    // with no minigame starting to lower it.
    if (manager->GetInputBlockTimer() > 0.0f)
        return;
    SetGlobalPause(true);
    manager->StartMinigame(name, scene.GetChapter(), false);
}

} // namespace script

namespace script {

// With unlessUsed left out, the highlight comes back even after Unhighlight has recorded its use,
// which PlainHighlight would not allow.
void HighlightAlways(qhAdventure& scene, const char* name)
{
    Highlight(scene, name, HighlightLevel::Plain);
}

void ForcedMiddleHighlight(qhAdventure& scene, const char* name)
{
    Highlight(scene, name, HighlightLevel::Middle, {.forced = true});
}

void ClueDoneUnseen(int clue) { qhDiary::Instance()->Deactivate(clue, false); }

} // namespace script
