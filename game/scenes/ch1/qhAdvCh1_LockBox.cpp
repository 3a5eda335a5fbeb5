/*
 * Has the player remove seven screws with the screwdriver, each saved under its own scene
 * variable. The last one sets "ch1_LockBox_opened", and the end of its roll starts the minigame
 * through OnBoxOpened. Once that global is set, Load no longer builds the screw puzzle but sends
 * the player on, to the unfinished search or to the minigame.
 */
#include "game/scenes/ch1/qhAdvCh1_LockBox.h"

#include "engine/app/Application.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Animator.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

#include <cstring>

using namespace script;

namespace {

constexpr int kScrewClue = 1;
constexpr const char* kScrewZone = "zone_screw_";

const char* ScrewVar(int screw) { return FormatText("screw%i", screw); }
const char* ScrewNode(int screw) { return FormatText("bg_screw%i", screw); }

// The screw number after "zone_screw_", 0 when it is not one of the seven.
int ScrewNumber(const TransformNode* zone)
{
    // The caller must have found the prefix in the name already: strstr gives null without it, and
    // the next line steps past the match.
    const char* at = std::strstr(zone->GetName(), kScrewZone);
    const int screw = ParseInt(at + std::strlen(kScrewZone));
    return screw >= 1 && screw <= qhAdvCh1_LockBox::kScrewCount ? screw : 0;
}

} // namespace

void qhAdvCh1_LockBox::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    // The search scene writes 0 when it loads and 1 when it ends, so 0 here leads back to it.
    const int searchResult = GlobalValue("ch1_EntranceHO1_finished");
    m_boxOpened = GlobalSet("ch1_LockBox_opened");
    if (m_boxOpened) {
        // Begun and not finished: the search first; else the minigame.
        SetGlobalPause(true);
        if (searchResult == 0)
            qhGameManager::Instance()->StartAdventure("EntranceHO", GetChapter(), false);
        else
            qhGameManager::Instance()->StartMinigame("LockBox", GetChapter(), false);
        return;
    }
    Show(*this, "bg_Layer 1", true);
    for (int screw = 1; screw <= kScrewCount; ++screw) {
        // Screws are numbered from 1 in names and variables but from 0 in the array, so "screw7"
        // is kept in m_screwOut[6].
        m_screwOut[screw - 1] = SceneSet(ScrewVar(screw));
        Show(*this, ScrewNode(screw), !m_screwOut[screw - 1]);
    }
    SetStage(0);
    AddCh1Ambience(*this);
}

void qhAdvCh1_LockBox::ReviewCommand(CommandRecord& record)
{
    // Only the command named "LockBox" gets the cross-fade; others keep their own transition.
    if (record.name == "LockBox") {
        record.transition = CommandRecord::kPanelCrossFade;
        record.fadeTime = 1.0f;
    }
}

bool qhAdvCh1_LockBox::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool onScrew = NameHas(zone, kScrewZone);
    const int screw = onScrew ? ScrewNumber(zone) : 0;
    // The test for 0 comes first, because screw - 1 would otherwise index before the array.
    const bool screwOut = screw > 0 && m_screwOut[screw - 1];
    if (!held && onScrew && !screwOut) {
        if (qhInventory::Exists())
            qhInventory::Instance()->ShowNeededItem("ch1_Screwdriver");
        ShowRemark("$ID_CH1_LOCKBOX_VINT", 2, true);
        qhDiary::Instance()->Activate(kScrewClue);
        return true;
    }
    if (!held && NameHas(zone, "zone_door")) {
        ShowRemark("$ID_CH1_LOCKBOX_DOOR", 2, true);
        qhDiary::Instance()->Activate(kScrewClue);
        return true;
    }
    if (onScrew && Named(held, "ch1_Screwdriver")) {
        // The click is used up without effect on a screw already out or a zone without a valid
        // number, so the screwdriver stays in hand.
        if (screw == 0 || screwOut)
            return true;
        m_screwOut[screw - 1] = true;
        SetScene(ScrewVar(screw), 1);
        // Becomes false as soon as one screw is still in. With six out and the seventh just marked
        // above, it stays true and the box opens.
        bool allOut = true;
        for (bool out : m_screwOut)
            allOut = allOut && out;
        TransformNode* node = FindNode(ScrewNode(screw));
        if (allOut) {
            // Set before the roll ends, so a Load from this moment on takes the opened branch.
            SetGlobal("ch1_LockBox_opened", 1);
            ReleaseHeldItem(false);
            m_boxOpened = true;
            // The screw node dies with the scene, so the call never
            // outlives it.
            if (node)
                if (Animator* animator = node->PlayAnimationDefaultCb("roll_screw", nullptr))
                    animator->SetEndCallback(Callback::Member<&qhAdvCh1_LockBox::OnBoxOpened>(this));
        } else if (node) {
            // An earlier screw just hides itself when its roll ends; the last one is hidden by
            // OnBoxOpened instead.
            node->PlayAnimationDefaultCb("roll_screw", &HideNodeCallback);
        }
        Sound("ch1_screwdriver");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

// Runs at the end of the last screw's roll, so the minigame does not cut the animation short.
void qhAdvCh1_LockBox::OnBoxOpened(TransformNode* screw)
{
    qhGameManager::Instance()->StartMinigame("LockBox", GetChapter(), true);
    Sound("ch1_cover");
    if (screw)
        screw->SetVisible(false);
}
