#pragma once
// The lock of the cell door: six screws come out with the knife, and the
// open door leads into the temple prison puzzle (on every later visit too;
// a visit during the game-wide input block enters it when the block ends).

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Lock : public qhAdventure {
public:
    static constexpr int kScrews = 6;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    // Starts the puzzle a refused start left due, once the block is over.
    bool Update(float dt) override;
    void ReviewCommand(CommandRecord& record) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // The opened door's puzzle waits for the end of the game-wide block.
    bool IsPuzzleDue() const { return m_puzzleDue; }

private:
    // The puzzle without a fade, under the pause its start lowers.
    void StartPuzzleAtOnce();

    bool m_doorOpened = false;
    bool m_screwRemoved[kScrews] = {};
    bool m_puzzleDue = false;
};
