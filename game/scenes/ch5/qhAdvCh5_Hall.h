#pragma once
// The museum hall where the chapter begins: the paints lie here, and the
// table search that gives the brush opens from it.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_Hall : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    bool PickUpItem(TransformNode* item) override;

private:
    bool m_brushFound = false;
    bool m_coloursFound = false;
};
