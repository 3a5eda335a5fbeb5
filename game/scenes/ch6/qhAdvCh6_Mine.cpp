/*
 * Decides on entry which ways out of the mine are shown or highlighted, and answers clicks on the
 * hall door and the stones. The decisions rest on global flags for the puzzle, the two searches
 * and the entrance; of the scene's own values only the taken stone is saved. Load copies what the
 * click handler needs into fields, so a flag changed elsewhere takes effect at the next Load.
 */
#include "game/scenes/ch6/qhAdvCh6_Mine.h"

#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

#include <cstring>

using namespace script;

namespace {

// The item a scene item node gives: its name after the first "_".
bool GivesItem(const TransformNode* node, const char* item)
{
    // A node named "item_ch6stone" is compared as "ch6stone"; a name without an underscore is
    // compared whole.
    const char* name = node ? node->GetName() : nullptr;
    const char* underscore = name ? std::strchr(name, '_') : nullptr;
    return SafeStrCmp(underscore ? underscore + 1 : name, item) == 0;
}

} // namespace

void qhAdvCh6_Mine::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_entranceOpen = GlobalSet("ch6_entrance_to_mine_opened");
    m_stoneTaken = SceneSet("m_stone_taken");
    const bool puzzleWon = GlobalSet("ch6PrisonMine_complete");
    Show(*this, "zone_gomg_PrisonMine", !puzzleWon);
    Show(*this, "bg_open", m_entranceOpen);
    Show(*this, "zone_stones", m_stoneTaken);
    if (!puzzleWon)
        ForcedMiddleHighlight(*this, "zone_gomg_PrisonMine");
    SetGlobal("ch6_MineHO1_unloked", 1);
    m_secondSearchFinished = GlobalSet("ch6_MineHO2_finished");
    // One zone serves both searches. It is highlighted for the first, hidden when that is
    // finished, and highlighted again once the second is unlocked, until that is finished too.
    if (GlobalSet("ch6_MineHO1_finished")) {
        if (m_secondSearchFinished || !GlobalSet("ch6_MineHO2_unloked"))
            Show(*this, "zone_goto_MineHO", false);
        else
            StrongHighlight(*this, "zone_goto_MineHO");
    } else if (GlobalSet("ch6_MineHO1_unloked")) {
        StrongHighlight(*this, "zone_goto_MineHO");
    }
    if (m_secondSearchFinished && m_entranceOpen)
        MiddleHighlight(*this, "zone_goto_EntranceHall");
    Show(*this, "zone_goto_EntranceHall", m_entranceOpen);
}

bool qhAdvCh6_Mine::PickUpItem(TransformNode* item)
{
    // The flag is saved before the base class handles the item. zone_stones is not shown here but
    // by the next Load, so its remark belongs to later visits.
    if (GivesItem(item, "ch6stone")) {
        m_stoneTaken = true;
        SetScene("m_stone_taken", 1);
        ShowMessage("$ID_CH6_Mine_Stone");
    }
    return qhAdventure::PickUpItem(item);
}

bool qhAdvCh6_Mine::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_goto_EntranceHall")) {
        if (!m_entranceOpen) {
            ShowRemark("$ID_CH6_Mine_Door", 3, true);
            return true;
        }
        // Load highlights the door only after the second search, so the highlight is removed under
        // the same condition. The click then goes on to the base class.
        if (m_secondSearchFinished)
            Unhighlight(*this, zone);
    }
    if (!held && Named(zone, "zone_stones") && m_stoneTaken) {
        ShowRemark("$ID_CH6_Mine_Stone2", 2, true);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
