#pragma once
// The small steps the chapter-2 scene scripts are written in: nodes shown,
// hidden and animated by name, flags, sounds, highlights, diary clues and
// the dark basement overlay.

#include "game/adventure/qhAdventure.h"
#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"

class TransformNode;

namespace ch2 {

// A flag counts as set above 0; an absent one reads -1.
bool GlobalSet(const char* name);
bool SceneSet(const char* name);
void SetGlobal(const char* name, int value);
void SetScene(const char* name, int value);

// Exact name, or a name containing the text.
bool Named(const TransformNode* node, const char* name);
bool NameHas(const TransformNode* node, const char* text);

void Show(qhAdventure& scene, const char* name, bool shown);
void Animate(qhAdventure& scene, const char* name, const char* animation, float seconds);
// Shown, then the animation: how a node appears.
void ShowAnimated(qhAdventure& scene, const char* name, const char* animation, float seconds);
// A node of the scene's overlay panel moved to (x, y); (5000, 5000) and
// (10000, 10000) put it out of sight.
void MoveOverlayNode(qhAdventure& scene, const char* name, float x, float y);

void Sound(const char* name);

// Highlights on a node found by name; the strong one is forced, the middle
// and plain ones are skipped when already used.
void StrongHighlight(qhAdventure& scene, const char* name);
void MiddleHighlight(qhAdventure& scene, const char* name, bool forced = false);
void PlainHighlight(qhAdventure& scene, const char* name, bool particle);
void Unhighlight(qhAdventure& scene, TransformNode* node);

// The bar.
bool InBar(const char* item);
void NeedItem(const char* item);
void AddToBar(const char* item);

void ClueActivated(int clue);
void ClueDone(int clue);

// The black screen of a dark basement scene, with the flashlight when
// "fonarik" is in the bar.
void DarkOverlay(qhAdventure& scene, bool shown);

} // namespace ch2

namespace ch2 {

// The reward of a finished search: the item, the finished flag, the next
// stage.
// Registers the named node as a listed object when the scene has it.
void RegisterObject(qhAdventure& scene, const char* name);
void GiveSearchReward(qhAdventure& scene, const char* item, bool withInfo, const char* finishedFlag, int nextStage);

} // namespace ch2
