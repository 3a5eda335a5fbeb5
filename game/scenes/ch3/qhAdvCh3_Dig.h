#pragma once
// The dig site: the thirsty worker takes a glass of cold water and leaves
// for the third corridor; the lift rides back up.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Dig : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    void ReviewCommand(CommandRecord& record) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_workerServed = false;
};
