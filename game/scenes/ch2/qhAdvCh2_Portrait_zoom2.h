#pragma once
// The painted-over wall: its clicks point at the three parts of "3in1",
// and "3in1" cleans it, which ends the chapter.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Portrait_zoom2 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    // Does not run the base: the wall is clean and the chapter ends.
    void Resume() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    // The delayed chapter end: an empty bar, fresh game data, the movie and
    // the resume point of the next chapter. Ignores its argument.
    static void OnChapterEnd(CallbackArg);
};
