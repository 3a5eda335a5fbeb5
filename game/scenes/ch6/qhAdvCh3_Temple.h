#pragma once
// The temple, the last scene of the story: the dynamite brings down the
// stalactite and the game ends.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Temple : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // The end of the game: the temple's destruction, then the happy end.
    void OnGameEnd(CallbackArg);
};
