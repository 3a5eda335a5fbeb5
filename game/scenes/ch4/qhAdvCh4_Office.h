#pragma once
// The office: a heavy locker hides the way to the safe; oil on the scraped
// floor lets it slide. Opening the safe brings the player back here, and
// that load ends the chapter.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh4_Office : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    // The delayed chapter end: the movie and the resume point of the next
    // chapter of the story. Ignores its argument.
    static void OnChapterEnd(CallbackArg);

private:
    bool m_lockerMoved = false;
    bool m_oilPoured = false;
    bool m_needMove = false;
    bool m_needOil = false;
    bool m_safeVisited = false;
    bool m_safeOpen = false;
};
