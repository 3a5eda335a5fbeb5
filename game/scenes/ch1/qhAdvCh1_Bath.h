#pragma once
// The bath: the plug chain shows the drain movie, after which the water is
// gone, uncovering the door handle and a doll's head that gives a fright.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Bath : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // The doll scare, a chain of delayed calls and one animation end.
    void OnDollWakes(CallbackArg);
    void OnFlash(CallbackArg);
    static void OnFlashShown(CallbackArg node);
    void OnFlashOver(CallbackArg);

private:
    // Moves the lightning picture of the other water state out of sight.
    void ShowLightning(bool waterOff, bool placeCurrent);
    void Drain();

    bool m_waterOff = false;
    bool m_headOff = false;
};
