#pragma once
// What the game manager and the level base reach of the rest of the game:
// the application's level stack, the current player's data, the diary, the
// held item of the top scene and the minigame classes. One place, so the
// switching code reads the same whoever provides these.

#include <cstddef>

class qhLevel;
class TransformNode;

// The level stack: the last level is the top one.
qhLevel* GetTopLevel();
void PushLevel(qhLevel* level);
// Takes the level off; the new top, when the removed one was the top, gets
// SetInputBlocked(false) and Resume.
void RemoveLevel(qhLevel* level);
std::size_t GetLevelCount();

// The current player's resume point and difficulty (-1 without a player).
void SetResumeScene(const char* scene, int chapter);
int GetPlayerDifficulty();
void SetPlayerDifficulty(int difficulty);
// The current player's remark counters (-1 for a missing name).
int GetRemarkCounter(const char* name);
void SetRemarkCounter(const char* name, int value);

// The diary learns the chapter being loaded.
void SetDiaryChapter(int chapter);

// When the top level is an adventure scene holding an item, the item goes
// back to the bar and its node is answered; else null.
TransformNode* ReleaseHeldItemOfTopLevel();

// The minigame class of that exact name, null for any other name.
qhLevel* CreateMinigame(const char* name);
