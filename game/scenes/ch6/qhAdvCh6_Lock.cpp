#include "game/scenes/ch6/qhAdvCh6_Lock.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevelStack.h"
#include "game/scenes/SceneScript.h"

#include <algorithm>
#include <cstring>

using namespace script;

namespace {

constexpr const char* kScrewZone = "zone_screw_";
constexpr const char* kPuzzle = "TemplePrison";

// The screw a zone stands for, or -1 for another zone or a number out of
// range.
int ScrewOf(const TransformNode* zone)
{
    if (!NameHas(zone, kScrewZone))
        return -1;
    const int screw = ParseInt(std::strstr(zone->GetName(), kScrewZone) + std::strlen(kScrewZone));
    return screw >= 0 && screw < qhAdvCh6_Lock::kScrews ? screw : -1;
}

} // namespace

void qhAdvCh6_Lock::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_doorOpened = SceneSet("m_door_opened");
    if (m_doorOpened) {
        StartPuzzleAtOnce();
        return;
    }
    Show(*this, "bg_closed", true);
    for (int screw = 0; screw < kScrews; ++screw) {
        m_screwRemoved[screw] = SceneSet(FormatText("screw_%i", screw));
        Show(*this, FormatText("zone_screw_%i", screw), !m_screwRemoved[screw]);
        Show(*this, FormatText("bg_screw_%i", screw), !m_screwRemoved[screw]);
    }
}

void qhAdvCh6_Lock::StartPuzzleAtOnce()
{
    // The start lowers the pause again when it opens the puzzle; a start the
    // game manager refuses (its input block runs) lowers nothing, so the
    // pause raised for it goes down here and the puzzle waits for the end of
    // the block (left up, it would stop every level). A
    // start that waits for its chapter's loading keeps the pause until it
    // runs. An accepted start may close this scene: nothing of it is touched
    // after the call unless the start was refused, which changed nothing.
    m_puzzleDue = false;
    qhGameManager* manager = qhGameManager::Instance();
    const int pause = GetGlobalPauseCount();
    SetGlobalPause(true);
    manager->StartMinigame(kPuzzle, GetChapter(), false);
    const CommandRecord* pending = manager->GetPendingCommand();
    const bool waitsForChapter = pending && pending->name == kPuzzle;
    const bool stillOnTop = qhLevelStack::Instance()->GetTopLevel() == this;
    if (stillOnTop && GetGlobalPauseCount() > pause && !waitsForChapter) {
        Out_log("Lock: the start of %s was refused; it follows the input block", kPuzzle);
        SetGlobalPause(false);
        m_puzzleDue = true;
    }
}

bool qhAdvCh6_Lock::Update(float dt)
{
    if (!qhAdventure::Update(dt))
        return false;
    if (m_puzzleDue && qhGameManager::Instance()->GetInputBlockTimer() <= 0.0f)
        StartPuzzleAtOnce();
    return true;
}

void qhAdvCh6_Lock::ReviewCommand(CommandRecord& record)
{
    if (record.name == kPuzzle) {
        record.transition = CommandRecord::kPanelCrossFade;
        record.fadeTime = 1.0f;
    }
}

bool qhAdvCh6_Lock::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const int screw = ScrewOf(zone);
    if (!held) {
        if (screw >= 0 && !m_screwRemoved[screw]) {
            NeedItem("ch6knife");
            ShowRemark("$ID_CH6_Lock_screw", 3, true);
            return true;
        }
        if (NameHas(zone, "zone_lock")) {
            ShowMessage("$ID_CH6_Lock_Lock");
            return true;
        }
    } else if (screw >= 0 && Named(held, "ch6knife")) {
        if (!m_screwRemoved[screw]) {
            m_screwRemoved[screw] = true;
            SetScene(FormatText("screw_%i", screw), 1);
            if (TransformNode* node = FindNode(FormatText("bg_screw_%i", screw)))
                node->PlayAnimationDefaultCb("roll_screw", &HideNodeCallback);
            Sound("ch1_screwdriver");
        }
        if (std::all_of(std::begin(m_screwRemoved), std::end(m_screwRemoved), [](bool out) { return out; })) {
            SetScene("m_door_opened", 1);
            m_doorOpened = true;
            ReleaseHeldItem(false);
            qhGameManager::Instance()->StartMinigame(kPuzzle, GetChapter(), true);
            Sound("ch1_cover");
        }
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
