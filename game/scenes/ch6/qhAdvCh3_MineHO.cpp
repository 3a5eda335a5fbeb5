#include "game/scenes/ch6/qhAdvCh3_MineHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kFirstSearch = 0;
constexpr int kFirstFinished = 1;
constexpr int kDynamiteSearch = 2;
constexpr int kDynamiteFinished = 3;

} // namespace

void qhAdvCh3_MineHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    const bool firstOpen = GlobalSet("ch6_MineHO1_unloked");
    if (GlobalSet("ch6_MineHO2_unloked") && m_stage == kFirstFinished) {
        RegisterObject(*this, "dynamite stick_1");
        PickRandomObjects(1, 0);
        ShowRemark("$ID_CH6_MineHO_SHint", 1, false);
        m_stage = kDynamiteSearch;
    }
    if (m_stage == kDynamiteSearch) {
        StartHOMode("label_ho2_*");
    } else if (m_stage != kFirstSearch && m_stage != kFirstFinished && m_stage != kDynamiteFinished) {
        RegisterObject(*this, "faucet");
        m_excludedGroups.emplace_back("dynamite stick");
        PickRandomObjects(20, 0);
        m_stage = kFirstSearch;
    }
    if (firstOpen && m_stage == kFirstSearch)
        StartHOMode("label_ho1_*");
}

void qhAdvCh3_MineHO::UpdateHOLabel(int group)
{
    if (m_stage == kDynamiteSearch)
        ShowCountLabel(group, "ID_CH6_MineHO_dynamite stick");
    else
        qhAdventure::UpdateHOLabel(group);
}

void qhAdvCh3_MineHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (m_stage == kFirstSearch)
        GiveSearchReward(*this, "ch6valve", true, "ch6_MineHO1_finished", kFirstFinished);
    else if (m_stage == kDynamiteSearch)
        GiveSearchReward(*this, "ch6dinamit", true, "ch6_MineHO2_finished", kDynamiteFinished);
    SetPendingScene("Mine");
}
