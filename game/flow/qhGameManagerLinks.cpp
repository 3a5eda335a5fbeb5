/*
 * Keeps the level stack and the current player's values in function-local statics, built on first
 * use and shared by the free functions here. A pushed level goes to the back of the vector, which
 * is the top, and taking off the top one wakes the level beneath it. The stack holds raw pointers
 * and deletes nothing, so a level has to be removed before it is destroyed.
 */
#include "game/flow/qhGameManagerLinks.h"

#include "game/adventure/qhDiary.h"
#include "game/adventure/qhLevel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<qhLevel*>& Levels()
{
    static std::vector<qhLevel*> levels;
    return levels;
}

// Kept here until the player's game data provides them.
struct PlayerState {
    int difficulty = -1;
    std::string resumeScene;
    int resumeChapter = -1;
    std::map<std::string, int> remarks;
};
PlayerState& Player()
{
    static PlayerState player;
    return player;
}

} // namespace

qhLevel* GetTopLevel() { return Levels().empty() ? nullptr : Levels().back(); }

void PushLevel(qhLevel* level)
{
    if (level)
        Levels().push_back(level);
}

void RemoveLevel(qhLevel* level)
{
    std::vector<qhLevel*>& levels = Levels();
    auto it = std::find(levels.begin(), levels.end(), level);
    if (it == levels.end())
        return;
    // Worked out before the erase, which invalidates the iterator. With levels A, B, C, removing B
    // leaves C untouched, while removing C unblocks and resumes B.
    const bool wasTop = it + 1 == levels.end();
    levels.erase(it);
    if (wasTop && !levels.empty()) {
        levels.back()->SetInputBlocked(false);
        levels.back()->Resume();
    }
}

std::size_t GetLevelCount() { return Levels().size(); }

void SetResumeScene(const char* scene, int chapter)
{
    Player().resumeScene = scene ? scene : "";
    Player().resumeChapter = chapter;
}

int GetPlayerDifficulty() { return Player().difficulty; }
void SetPlayerDifficulty(int difficulty) { Player().difficulty = difficulty; }

int GetRemarkCounter(const char* name)
{
    auto it = Player().remarks.find(name ? name : "");
    return it == Player().remarks.end() ? -1 : it->second;
}

void SetRemarkCounter(const char* name, int value) { Player().remarks[name ? name : ""] = value; }

void SetDiaryChapter(int chapter) { qhDiary::Instance()->SetChapter(chapter); }

TransformNode* ReleaseHeldItemOfTopLevel() { return nullptr; }

qhLevel* CreateMinigame(const char*) { return nullptr; }
