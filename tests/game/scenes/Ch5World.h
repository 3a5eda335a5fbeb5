#pragma once
// The fixture of the chapter-5 scene tests: scene panels of chapter 5, an
// inventory bar the scenes give into and the diary's clue states.

#include "tests/support/ScenePanelWorld.h"

#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameData.h"

#include <string>
#include <vector>

struct Ch5World : ScenePanelWorld {
    Ch5World() : ScenePanelWorld(5) {}

    void SetUp() override
    {
        ScenePanelWorld::SetUp();
        AddPanel("Inventory");
        ResetClues();
        OpenBar(6);
    }
    void TearDown() override
    {
        ScenePanelWorld::TearDown();
        qhDiary::Destroy();
    }

    static void ResetClues()
    {
        qhDiary::Destroy();
        qhDiary::Instance()->SetChapter(5);
    }
    static int Clue(int clue) { return qhDiary::Instance()->GetState().GetClueState(clue); }
    // How many of the item the bar holds.
    static int Items(const char* name)
    {
        int count = 0;
        for (const InventoryEntry& e : qhInventory::Instance()->GetEntries())
            count += e.name == name ? e.collected : 0;
        return count;
    }
    // The item of the bar taken into the scene's hand, as the player takes it.
    TransformNode* FromBar(const char* name)
    {
        TransformNode* item = qhInventory::Instance()->FindItemNode(name);
        if (item && !scene->HoldItem(item, false)) {
            scene->Update(0.2f);
            scene->HoldItem(item, false);
        }
        return item;
    }
    // A remark the scripts asked for (its text need not exist).
    static bool Remarked(const char* textId) { return GetMessageCounter(textId) >= 0; }
    // The message on show, or a remark asked for; the message then goes.
    bool Said(const char* textId)
    {
        const bool said = scene->GetCurrentMessage() == textId || Remarked(textId);
        scene->HideMessage();
        scene->ClearMessageFlag();
        return said;
    }
    // The dialogues the scene opened last has started.
    std::vector<std::string> Tutorials() const { return scene->GetTutorials(); }
};
