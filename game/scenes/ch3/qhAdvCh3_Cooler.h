#pragma once
// The water cooler: a plastic glass from the stack is filled with hot or
// cold water for the worker.

#include "engine/core/Ref.h"
#include "game/adventure/qhAdventure.h"

class PaneObject;
class ParticleEmitter;

class qhAdvCh3_Cooler : public qhAdventure {
public:
    // The glass on the cooler.
    static constexpr int kNoGlass = -1;
    static constexpr int kEmpty = 0;
    static constexpr int kHot = 1;
    static constexpr int kCold = 2;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void RunTap(int tap);
    void StartBubbles(CallbackArg);
    void FillGlass(CallbackArg);
    void SetGlassTag(int tag);

    int m_glass = kNoGlass;
    int m_runningTap = 0;
    bool m_glassTaken = false;
    ref<PaneObject> m_drinkPanel;
    ref<ParticleEmitter> m_bubbles;
};
