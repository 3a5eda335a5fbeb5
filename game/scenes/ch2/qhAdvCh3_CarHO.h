#pragma once
// The search in the car: five tools lie in the glovebox, the revolver must
// be loaded with its bullet before it can be found; the flashlight is the
// reward.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_CarHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_gloveboxOpen = false;
    bool m_toolsListed = false;
    bool m_gunLoaded = false;
    bool m_revolverListed = false;
};
