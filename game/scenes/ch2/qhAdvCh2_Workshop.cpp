/*
 * Runs a search in which sawdust piles are cleared with a held vacuum cleaner. Load picks the
 * objects, restores the piles and starts the search at stage 0. OnHOObjectActivated opens the two
 * zones when the magnifier comes up; OnZoneClick then hands over the cleaner and fades one pile
 * per click. The pile counter is written to the scene variable after each pile, so it outlives the
 * scene.
 */
#include "game/scenes/ch2/qhAdvCh2_Workshop.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneScript.h"

#include <algorithm>

using namespace script;

void qhAdvCh2_Workshop::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_pilesRemoved = SceneValue("m_opilki_off");
    // The counter is one below the number of piles gone: -1 hides none, 0 hides the first, 2 hides
    // all three.
    for (int i = 1; i <= std::min(m_pilesRemoved + 1, 3); ++i)
        Show(*this, FormatText("bg_opilki%i", i), false);
    Show(*this, "bg_pilesos", m_pilesRemoved < 2);
    Show(*this, "zone_pilesos", false);
    Show(*this, "zone_opilki", false);
    // Stages 0 and 1 skip this, so coming back in the middle of the search keeps the earlier pick.
    if (GetStage() != 0 && GetStage() != 1) {
        RegisterObject(*this, "Magnifier");
        PickRandomObjects(29, 0);
        SetStage(0);
    }
    if (GetStage() == 0) {
        StartHOMode("label_*");
        if (m_pilesRemoved == 0)
            SetGroupLocked(FindNode("Magnifier"), true);
    }
}

void qhAdvCh2_Workshop::OnHOObjectActivated(TransformNode* object)
{
    if (Named(object, "Magnifier") && m_pilesRemoved < 2) {
        m_magnifierListed = true;
        Show(*this, "zone_pilesos", true);
        Show(*this, "zone_opilki", true);
    }
}

bool qhAdvCh2_Workshop::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool piles = m_pilesRemoved < 2 && m_magnifierListed;
    if (!held && Named(zone, "zone_pilesos") && piles) {
        HoldItem(FindNode("bg_pilesos"), false);
        return true;
    }
    if (Named(held, "bg_pilesos") && Named(zone, "zone_opilki") && piles) {
        // Starting from -1 the index is -1 + 2 = 1, the first pile, so the name must be built
        // before the increment.
        Animate(*this, FormatText("bg_opilki%i", m_pilesRemoved + 2), "fadeout", 0.5f);
        BlockInputFor(0.5f);
        ++m_pilesRemoved;
        if (m_pilesRemoved == 2)
            ReleaseHeldItem(false);
        SetScene("m_opilki_off", m_pilesRemoved);
        SetGroupLocked(FindNode("Magnifier"), false);
        Show(*this, "zone_pilesos", false);
        Show(*this, "zone_opilki", false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh2_Workshop::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == 0)
        GiveSearchReward(*this, "lom", true, "ch2_Workshop_HO1_Finished", 1);
    SetPendingScene("Back");
}
