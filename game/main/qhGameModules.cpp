// The game manager's hooks into the modules above it, filled in before the
// program (or a test) starts.

#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameHooks.h"
#include "game/minigames/qhMinigame.h"
#include "game/scenes/qhSceneFactory.h"

namespace {

void StartDiaryChapter(int chapter) { qhDiary::Instance()->SetChapter(chapter); }

bool SetHooks()
{
    qhGameHooks& hooks = GetGameHooks();
    hooks.createScene = &CreateSceneLevel;
    hooks.createMinigame = &CreateMinigame;
    hooks.startChapter = &StartDiaryChapter;
    return true;
}

const bool g_hooksSet = SetHooks();

} // namespace
