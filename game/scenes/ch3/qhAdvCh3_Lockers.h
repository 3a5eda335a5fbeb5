#pragma once
// The locker room: the locker opens with the chapter's code and holds the
// camera; the door to the storage room.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Lockers : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Resume() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    static void GiveCamera(CallbackArg);

    bool m_codeSolved = false;
    bool m_cameraFound = false;
    bool m_codeHint = false;
};
