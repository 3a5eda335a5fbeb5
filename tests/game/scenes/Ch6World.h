#pragma once
// What the chapter-6 scene tests share beside the scene-panel fixture: an
// inventory bar to receive the items the scripts give, and short looks at
// the remarks, messages and clues a script leaves.

#include "tests/support/ScenePanelWorld.h"

#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"

#include <string>

struct Ch6World : ScenePanelWorld {
    Ch6World() : ScenePanelWorld(6) {}

    void SetUp() override
    {
        ScenePanelWorld::SetUp();
        OpenBar(6);
        qhDiary::Instance()->GetState().SetChapter(6);
    }

    static bool Given(const char* item) { return qhInventory::Instance()->FindEntry(item) != nullptr; }
    // A remark of that text was given (its variant counter has moved).
    static bool Remarked(const char* text) { return GetMessageCounter(text) >= 0; }
    bool Told(const char* text) const { return scene->GetCurrentMessage() == text; }
    // The message shown goes, so that the next one can show.
    void Quiet()
    {
        scene->HideMessage();
        scene->ClearMessageFlag();
    }
    static int Clue(int clue) { return qhDiary::Instance()->GetState().GetClueState(clue); }
    // The name of the command the game manager waits to run, "" for none.
    static std::string Requested()
    {
        const CommandRecord* c = qhGameManager::Instance()->GetPendingCommand();
        return c ? c->name : "";
    }
    // Input free again after the item arrivals and blocks of a script.
    void Settle(float seconds = 3.0f)
    {
        Run(seconds);
        qhGameManager::Instance()->UnblockInput();
    }
};
