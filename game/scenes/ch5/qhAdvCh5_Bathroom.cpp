/*
 * Turns the completed weapon stand into the key handover through the scene's stage. Load moves the
 * stage to 1 once all weapons are placed, and Activate turns 1 into 2 while giving the key and
 * closing the clues. Clicks on the cleaner pick a dialogue by that stage.
 */
#include "game/scenes/ch5/qhAdvCh5_Bathroom.h"

#include "game/scenes/SceneScript.h"
#include "game/scenes/ch5/qhAdvCh5_BoardZoom.h"
#include "game/scenes/ch5/qhAdvCh5_Corridor.h"

using namespace script;

void qhAdvCh5_Bathroom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    if (qhAdvCh5_BoardZoom::AllPlaced() && GetStage() < 1)
        SetStage(1);
}

void qhAdvCh5_Bathroom::Activate()
{
    qhAdventure::Activate();
    for (int clue : {2, 3, 4, 5})
        ClueActivated(clue);
    if (GetStage() == 1) {
        SetStage(2);
        qhAdvCh5_Corridor::HandOverKey();
        ClueDone(0);
        ClueDone(2);
    }
}

bool qhAdvCh5_Bathroom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_cleaner")) {
        if (GetStage() == 0) {
            StartTutorial("dialog_ch5_2");
        } else if (GetStage() == 1) {
            StartTutorial("dialog_ch5_3");
        } else if (GetStage() != 2) {
            // Any other stage, such as -1, means she has not spoken here yet; stage 0 makes the
            // next click play the repeat dialogue.
            SetStage(0);
            StartTutorial("dialog_ch5_1");
        }
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
