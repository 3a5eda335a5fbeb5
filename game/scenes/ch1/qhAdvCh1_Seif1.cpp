/*
 * Plays the opening of the safe and then the end of the chapter if ch1_seif_open is set when the
 * scene loads. Load starts the fades and a delayed call to OnChapterEnd, which stores the resume
 * point and starts the movie.
 */
#include "game/scenes/ch1/qhAdvCh1_Seif1.h"

#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Seif1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    Show(*this, "valveB", GlobalSet("ch1_handle_on"));
    m_safeOpen = GlobalSet("ch1_seif_open");
    if (m_safeOpen) {
        for (const char* node : {"bg_safeclosed", "valveA", "valveB"})
            Animate(*this, node, "fadeout", 1.0f);
        // The 1.5 s block outlasts the 1.0 s delay below, so the player can't click away before
        // OnChapterEnd is due.
        BlockInputFor(1.5f);
        qhGameManager::Instance()->AddDelayedCall(1.0f, 0, Callback::Member<&qhAdvCh1_Seif1::OnChapterEnd>(this));
    }
    AddCh1Ambience(*this);
}

void qhAdvCh1_Seif1::OnChapterEnd(CallbackArg)
{
    // The resume point moves on before the movie starts: the story chain
    // opens the next chapter when the movie ends.
    if (qhUnique* player = GetPlayerData())
        player->SetResumeScene("Hall", 5);
    qhGameManager::Instance()->StartMovie("Main_Photos of QH", GetChapter(), true, true);
}
