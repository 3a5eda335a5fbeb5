/*
 * One set of function pointers, built on first use, serves these calls; SetGameLinks replaces it
 * whole, so a null pointer brings back that call's fallback, with chapter 0 when no manager
 * exists.
 */
#include "game/adventure/qhGameLinks.h"

#include "game/flow/qhGameManager.h"

namespace {
qhGameLinks& Links()
{
    static qhGameLinks links;
    return links;
}
} // namespace

void SetGameLinks(const qhGameLinks& links) { Links() = links; }

qhLevel* GameTopLevel() { return Links().topLevel ? Links().topLevel() : nullptr; }

void GameBlockInput(float seconds)
{
    if (Links().blockInput)
        Links().blockInput(seconds);
}

int GameCurrentChapter()
{
    if (Links().currentChapter)
        return Links().currentChapter();
    return qhGameManager::Exists() ? qhGameManager::Instance()->GetCurrentChapter() : 0;
}
