#pragma once
// The museum entrance: the cleaner greets the player on the first visit;
// the weapons placed on the stand show here too.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh5_Entrance : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    // The cleaner's first talk, a moment after the first arrival.
    void OnFirstVisitDialogue(CallbackArg);
};
