// The zoom-scene frame and the scene factory's common steps.

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameHooks.h"
#include "game/flow/qhGameManager.h"

qhLevel* qhGameManager::CreateScene(const char* name, int chapter, const char* previousName, int previousChapter)
{
    // With no createScene hook installed the result is null, so callers must be ready to get no
    // level.
    auto create = GetGameHooks().createScene;
    return create ? create(name, chapter, previousName, previousChapter) : nullptr;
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
        // The child leaves the panel before it closes, and the loop returns at once instead of
        // asking a detached child for its sibling.
        pane->AttachTo(nullptr, false);
        pane->Close(true, true);
        return;
    }
}
