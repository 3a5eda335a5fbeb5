// The game manager's hooks into the modules above it, set by RegisterGame
// (game/main/GameRegistration.h) before the program (or a test) starts.

#include "game/main/GameRegistration.h"

#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameHooks.h"
#include "game/minigames/qhMinigame.h"
#include "game/scenes/qhSceneFactory.h"

namespace {

void StartDiaryChapter(int chapter) { qhDiary::Instance()->SetChapter(chapter); }

} // namespace

void SetGameHooks()
{
    qhGameHooks& hooks = GetGameHooks();
    hooks.createScene = &CreateSceneLevel;
    hooks.createMinigame = &CreateMinigame;
    hooks.startChapter = &StartDiaryChapter;
}
