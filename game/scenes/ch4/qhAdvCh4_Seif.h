#pragma once
// The office safe: the upper dial must show 2, the lower one the number of
// birds in the painting. Opening it completes the chapter.

#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"

class qhAdvCh4_Seif : public qhAdventure {
public:
    // Multiplies the text over the pictures of dogs and birds with what lies
    // below: COMMON mode, source factor destination colour, destination
    // factor both source alpha.
    static constexpr int kHintBlendMode = 0x090C0008;

    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    const script::SeifDials& GetSafe() const { return m_safe; }

private:
    script::SeifDials m_safe;
};
