#pragma once
// The close view of the lock box: seven screws come out with the
// screwdriver; the last one opens the box and the lock-box minigame. Once
// open, the scene only forwards to the second search or the minigame.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_LockBox : public qhAdventure {
public:
    static constexpr int kScrewCount = 7;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void ReviewCommand(CommandRecord& record) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // End of the last screw's animation: the node is the screw.
    void OnBoxOpened(TransformNode* screw);

private:
    bool m_boxOpened = false;
    bool m_screwOut[kScrewCount] = {};
};
