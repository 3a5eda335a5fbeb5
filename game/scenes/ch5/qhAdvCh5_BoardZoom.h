#pragma once
// The weapon stand, a zoom over the corridor: five slots for the mask, the
// knife, the spear, the axe and the bow. The placed weapons are global
// flags, which the entrance, the corridor and the bathroom show too.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_BoardZoom : public qhAdventure {
public:
    struct Slot {
        const char* zone;
        const char* node; // shown once placed
        const char* item;
        const char* flag; // global, 1 once placed
        const char* hint; // message for a click without the weapon
    };
    static constexpr int kSlotCount = 5;
    static constexpr Slot kSlots[kSlotCount] = {
        {"zone_mask", "bg_mask", "ch5mask", "ch5_bmask", "$ID_CH5_Stand_mask"},
        {"zone_knife", "bg_knife", "ch5knife", "ch5_bknife", "$ID_CH5_Stand_knife"},
        {"zone_spear", "bg_spear", "ch5spear", "ch5_bspear", "$ID_CH5_Stand_spear"},
        {"zone_axe", "bg_axe", "ch5axe", "ch5_baxe", "$ID_CH5_Stand_axe"},
        {"zone_arch", "bg_arch", "ch5arch", "ch5_barch", "$ID_CH5_Stand_arch"},
    };
    // True when every weapon's flag is set.
    static bool AllPlaced();

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void PlaceWeapon(int slot, TransformNode* zone);

    bool m_placed[kSlotCount] = {};
};
