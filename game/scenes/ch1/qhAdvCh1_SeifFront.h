#pragma once
// The close view of the office safe: two dials, the lower one turning only
// once the safe handle is on it. The code is the one StairsDoor drew last.

#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"

class qhAdvCh1_SeifFront : public qhAdventure {
public:
    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    const script::SeifDials& GetSafe() const { return m_safe; }

private:
    script::SeifDials m_safe;
};
