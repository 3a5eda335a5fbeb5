#pragma once
// The dig-site close-up: the wire lights the lamps, and the photograph
// ends the chapter.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_DigZoom : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void EndChapter(CallbackArg);

    bool m_lightOn = false;
};
