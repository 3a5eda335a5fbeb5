#pragma once
// The steps every scene script is written in: flags and scene variables,
// nodes shown, hidden and animated by name, sounds, highlights, the bar,
// diary clues, search rewards, and the pieces of script that scenes of
// several chapters share (the storm ambience, the two-dial safe, the dark
// basement overlay). Node operations do nothing when the scene's documents
// lack the node. Including it gives a script the scene, its controls and
// the game variables.

#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"
#include "game/flow/qhGameData.h"

class TransformNode;

namespace script {

// A flag counts as set above 0; an absent one reads -1.
bool GlobalSet(const char* name);
bool SceneSet(const char* name);
void SetGlobal(const char* name, int value);
// The value itself: -1 when absent.
int GlobalValue(const char* name);
int SceneValue(const char* name);
void SetScene(const char* name, int value);

// Exact name (false for no node), or a name containing the text.
bool Named(const TransformNode* node, const char* name);
bool NameHas(const TransformNode* node, const char* text);

void Show(qhAdventure& scene, const char* name, bool shown);
void Animate(qhAdventure& scene, const char* name, const char* animation, float seconds);
// Shown, then the animation: how a node appears.
void ShowAnimated(qhAdventure& scene, const char* name, const char* animation, float seconds);
// A node of the scene's overlay panel moved to (x, y); (5000, 5000) and
// (10000, 10000) put it out of sight.
void MoveOverlayNode(qhAdventure& scene, const char* name, float x, float y);

// At the sound's own volume.
void Sound(const char* name);
// The scene's sounds: a loop stopped when the scene is left (volume -1: the
// sound's own), and ambient sounds repeated about every mean interval or
// every minimum to maximum seconds.
void PlayLoopSound(qhAdventure& scene, const char* name, float volume = -1.0f);
bool StopLoopSound(qhAdventure& scene, const char* name);
bool IsLooping(const qhAdventure& scene, const char* name);
void AddRandomSound(qhAdventure& scene, const char* name, float meanInterval, bool playOnce, float volume);
void AddRandomSoundRange(qhAdventure& scene, const char* name, float minimum, float maximum, bool playOnce,
                         float volume);
void RemoveRandomSound(qhAdventure& scene, const char* name);

// A highlight on a node, or on one found by name (nothing without the node):
// Highlight(scene, "zone_door", HighlightLevel::Middle, {.unlessUsed = true}).
void Highlight(qhAdventure& scene, TransformNode* node, HighlightLevel level, const HighlightOptions& options = {});
void Highlight(qhAdventure& scene, const char* name, HighlightLevel level, const HighlightOptions& options = {});
// The highlights on nodes of that name show on every difficulty from now.
void ForceHighlight(qhAdventure& scene, const char* name);
// Shorthands: the strong one is forced, the middle and plain ones are
// skipped when already used.
void StrongHighlight(qhAdventure& scene, const char* name);
void MiddleHighlight(qhAdventure& scene, const char* name, bool forced = false);
void PlainHighlight(qhAdventure& scene, const char* name, bool particle);
// Removes the node's highlight; its use is recorded when markUsed (a
// highlight added "unless used" is then not shown again).
void Unhighlight(qhAdventure& scene, TransformNode* node, bool markUsed = true);

// The bar.
bool InBar(const char* item);
void NeedItem(const char* item);
void AddToBar(const char* item);

void ClueActivated(int clue);
void ClueDone(int clue);

// Registers the named node as a listed search object (a log line when the
// scene lacks it).
void RegisterObject(qhAdventure& scene, const char* name);
// The reward of a finished search: the item, the finished flag, the next
// stage.
void GiveSearchReward(qhAdventure& scene, const char* item, bool withInfo, const char* finishedFlag, int nextStage);

// The black screen of a dark basement scene, with the flashlight when
// "fonarik" is in the bar.
void DarkOverlay(qhAdventure& scene, bool shown);

// Six lightning and thunder sounds repeated at random; thunder is 0.1 louder.
void AddStormSounds(qhAdventure& scene, float volume);

// The digit (1 to 9) a safe dial shows at a target angle in degrees (>= 0).
int SeifDialDigit(int angle);

// The two dials of a combination safe: 0 the upper dial, 1 the lower one,
// which turns only with its handle attached. The scene keeps one of these
// and calls Load after the base load, Turn from its zone rules and Update
// from its per-frame update.
struct SeifDials {
    static constexpr int kStep = 40;            // degrees per click
    static constexpr float kTurnSpeed = 2.147f; // radians per second

    bool handleAttached = false;
    bool turning[2] = {};
    int targetAngle[2] = {};
    float currentAngle[2] = {};
    TransformNode* handles[2] = {};
    TransformNode* numbers[2] = {};
    int code[2] = {};
    bool opened = false;

    // Finds the dial nodes and restores (or, on a first visit, draws) the
    // dial angles from the scene variables "m_angle_0" and "m_angle_1".
    void Load(qhAdventure& scene, int code0, int code1, bool handle);
    // True when the click was one of the shared dial rules ("zone_up",
    // "zone_down" with no held item, safe not opened).
    bool OnZoneClick(qhAdventure& scene, const char* zone, TransformNode* held);
    // Turns the dials; true in the frame both come to rest on the code.
    bool Update(qhAdventure& scene, float dt);
};

// One more step of a dial.
void TurnSeifDial(qhAdventure& scene, SeifDials& dials, int dial);

// Every frame animation of the scene's overlay panel starts at a random
// phase.
void RandomizeOverlayPhases(qhAdventure& scene);

// The same on a node found by name.
void Unhighlight(qhAdventure& scene, const char* name, bool markUsed);

// The tag of a node found by name: an item's state (-1 leaves it in sight
// but not takeable), a zone's hover cursor.
void SetNodeTag(qhAdventure& scene, const char* name, int tag);

// Starts a minigame at once, without a fade, from a scene's own step (its
// load or a callback). The start lowers the global pause, so it is raised
// first; nothing happens while the game manager refuses starts (its input
// block runs).
void StartMinigameAtOnce(qhAdventure& scene, const char* name);

} // namespace script

namespace script {

// A plain highlight shown on every visit (no use check, not forced).
void HighlightAlways(qhAdventure& scene, const char* name);
// A middle highlight shown on every visit and every difficulty.
void ForcedMiddleHighlight(qhAdventure& scene, const char* name);
// A clue completed without activating it first.
void ClueDoneUnseen(int clue);

} // namespace script
