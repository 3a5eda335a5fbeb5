#pragma once
// The front door: the house key opens it into the entrance hall. The first
// visit asks for the difficulty and the first tutorial follows; every load
// draws the code of the office safe.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_StairsDoor : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void RefreshHighlights() override;
    bool PickUpItem(TransformNode* item) override;
    bool HoldItem(TransformNode* node, bool glide) override;
    // The house key can only be used here, never put back.
    bool ReleaseHeldItem(bool backToBar) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // Delayed after the door opens.
    void GoToEntrance(CallbackArg unused);

private:
    bool m_keyUsed = false;
};
