// The zoom-scene frame and the scene factory's common steps.

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhLevel.h"
#include "game/flow/qhGameManagerLinks.h"
#include "game/flow/qhGameManager.h"

qhLevel* qhGameManager::CreateScene(const char* name, int chapter, const char* previousName, int previousChapter)
{
    // Every pair is the plain level until the scene classes come.
    qhLevel* level = new qhLevel();
    PushLevel(level);
    level->Load(name, chapter, previousName, previousChapter);
    level->SetName(name);
    level->SetChapter(chapter);
    return level;
}

void OnMGDestroy(PaneObject* panel)
{
    if (!panel)
        return;
    for (TransformNode* child = panel->GetFirstChild(); child; child = child->GetNextSibling()) {
        auto* pane = dynamic_cast<PaneObject*>(child);
        if (!pane)
            continue;
        pane->SetVisible(false);
        pane->AttachTo(nullptr, false);
        pane->Close(true, true);
        return;
    }
}
