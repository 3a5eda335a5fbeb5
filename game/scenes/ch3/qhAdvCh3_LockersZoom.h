#pragma once
// The locker's combination lock: four wheels that turn only once the code
// hint was given, and open the locker on the chapter's code.

#include "game/adventure/qhAdventure.h"

class Model;

class qhAdvCh3_LockersZoom : public qhAdventure {
public:
    static constexpr int kWheels = 4;
    void Leave() override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    static void OnLockOpened(CallbackArg);
    void ShowDigit(int wheel);

    int m_digits[kWheels] = {};
    Model* m_digitModels[kWheels] = {};
    TransformNode* m_rings[kWheels] = {};
    int m_code = 0;
    bool m_unlocked = false;
};
