#pragma once
// The museum corridor: the locked office door, the weapon stand, the
// painted mask minigame, the storage room door, and the cleaner, who hands
// over the office key once the stand is complete.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_Corridor : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    void Resume() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // The cleaner gives the office key: the corridor's and the bathroom's
    // cleaner both may, but the key comes only while the player has none
    // and the door is still locked.
    static void HandOverKey();

private:
    void RefreshWeapons();
    // Once the stand is complete, the cleaner tells about the key.
    void CheckStandComplete();

    bool m_doorOpened = false;
    bool m_maskPainted = false;
    bool m_standComplete = false;
};
