/*
 * Hands over the knife across two loads of the same scene. The first empty-handed click on the
 * window stores 0 and plays a movie that leads back here; the Load that follows finds the 0, gives
 * the knife and stores 1. Later clicks only bring a remark.
 */
#include "game/scenes/ch6/qhAdvCh6_CellWindow.h"

#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh6_CellWindow::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_knifeState = SceneValue("ch6_Knife_taken");
    if (m_knifeState != 0) {
        PlainHighlight(*this, "zone_window", false);
    } else {
        GiveItem("ch6knife", false);
        SetScene("ch6_Knife_taken", 1);
        ClueDone(1);
    }
}

bool qhAdvCh6_CellWindow::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_window")) {
        // In the visit that gives the knife the field stays 0 although 1 is already saved, so the
        // test has to include 0.
        if (m_knifeState >= 0) {
            ShowRemark("$ID_CH6_Window", 2, true);
            return true;
        }
        SetScene("ch6_Knife_taken", 0);
        Unhighlight(*this, zone);
        qhGameManager::Instance()->StartMovieThenAdventure("Main_T1_Temple_prison", GetChapter(), GetChapter(),
                                                           "CellWindow", false, true);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
