#pragma once
// The cupboard: six compartments, one of which holds the office key. The
// key's compartment is drawn when the first compartment is opened, among
// the ones still closed, so it is never behind the first door.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Cupboard : public qhAdventure {
public:
    static constexpr int kCompartments = 6;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // Shows the key in compartment i only when it is the key's one, with a
    // highlight when asked.
    void PlaceKey(int compartment, bool highlight);
    int GetKeyCompartment() const { return m_keyCompartment; }

private:
    TransformNode* KeyNode(int compartment) const;
    void OpenCompartment(int compartment);

    bool m_opened[kCompartments] = {};
    int m_keyCompartment = -1;
};
