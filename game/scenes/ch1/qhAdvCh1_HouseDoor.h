#pragma once
// The locked office door: the office key goes into its lock and the handle
// onto its spindle; turning the handle with both in place opens the office.

#include "game/adventure/qhAdventure.h"

class Model;

class qhAdvCh1_HouseDoor : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // End of the handle's turn.
    void OnHandleTurned(CallbackArg handle);

private:
    Model* Handle() const;

    bool m_keyIn = false;
    bool m_handleOn = false;
};
