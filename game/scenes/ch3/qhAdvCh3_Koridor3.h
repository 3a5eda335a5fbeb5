#pragma once
// The third corridor: the worker arrives, gets the toolbox and repairs the
// control panel that opens the way to the second corridor. The scene also
// draws the chapter's four-digit locker code.

#include "game/adventure/qhAdventure.h"

class Model;

class qhAdvCh3_Koridor3 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    static void OnWorkerDone(CallbackArg);

    bool m_workerHere = false;
    bool m_workerFailed = false;
    Model* m_blackScreen = nullptr;
};
