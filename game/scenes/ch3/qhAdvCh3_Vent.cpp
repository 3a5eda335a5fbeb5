/*
 * Takes the player through a fixed chain: remove the screws, which frees the grate, then jam the
 * fan and leave. OnZoneClick sends screw zones to OnScrewClick, and the last screw sets
 * m_grateOff, without which the vent does not take the fomka item. Using that item stops the fan
 * and schedules LeaveToKoridor2. Progress is written to flags as it happens, so Load can rebuild
 * the pictures and the sound.
 */
#include "game/scenes/ch3/qhAdvCh3_Vent.h"

#include "engine/app/Application.h"
#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

#include <cstdlib>
#include <cstring>

using namespace script;

namespace {

// The screw a "zone_vint<n>" zone stands for (1 to 4), or 0.
int ScrewNumber(const TransformNode* zone)
{
    // The number is read from the digits after the prefix, wherever the prefix stands in the name:
    // zone_vint3 gives 3, while zone_vint7 or a name without digits gives 0.
    const char* at = std::strstr(zone->GetName(), "zone_vint");
    const int number = at ? std::atoi(at + std::strlen("zone_vint")) : 0;
    return number >= 1 && number <= 4 ? number : 0;
}

} // namespace

void qhAdvCh3_Vent::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_grateOff = GlobalSet("ch3_reshetka_off");
    m_crowbarIn = GlobalSet("ch3_lom_on");
    Show(*this, "bg_in_active", false);
    Show(*this, "bg_out_active", !m_crowbarIn);
    Show(*this, "bg_vent_anim", !m_crowbarIn);
    Show(*this, "bg_reshetka", !m_grateOff);
    Show(*this, "bg_reshetka_on_floor", m_grateOff);
    Show(*this, "bg_lom", m_crowbarIn);
    Show(*this, "bg_propeller", m_crowbarIn);
    if (!m_crowbarIn)
        PlayLoopSound(*this, "ch3_vent", -1.0f);
    for (int n = 1; n <= kScrews; ++n) {
        // Names count from 1 and the array from 0, so vint1 is kept in m_screwOut[0].
        m_screwOut[n - 1] = SceneSet(FormatText("vint%i", n));
        Show(*this, FormatText("bg_vint%i", n), !m_screwOut[n - 1]);
    }
    SetStage(0);
}

void qhAdvCh3_Vent::LeaveToKoridor2(CallbackArg)
{
    qhGameManager::Instance()->StartAdventure("Koridor2", GetChapter(), true);
}

// True when the click on a screw zone is used.
bool qhAdvCh3_Vent::OnScrewClick(TransformNode* zone, TransformNode* held)
{
    const int n = ScrewNumber(zone);
    // The n > 0 test must come first: for n = 0 the index would be -1.
    const bool in = n > 0 && !m_screwOut[n - 1];
    ClueActivated(6);
    if (!held) {
        NeedItem("Screw-driver");
        SetGlobal("ch3_vint_hint_on", 1);
        // A screw already out leaves the click unused, so OnZoneClick can go on with it.
        if (!in)
            return false;
        ShowRemark("$ID_CH3_VENT_VINT", 2, true);
        return true;
    }
    if (in) {
        m_screwOut[n - 1] = true;
        SetScene(FormatText("vint%i", n), 1);
        if (TransformNode* screw = FindNode(FormatText("bg_vint%i", n)))
            screw->PlayAnimationDefaultCb("roll_screw", &HideNodeCallback);
        Sound("ch3_screwdriver");
        // With screws 1, 2 and 4 out, taking out 3 makes all four true and frees the grate. The
        // screwdriver is released only then, so it stays in hand between screws.
        bool allOut = true;
        for (bool out : m_screwOut)
            allOut = allOut && out;
        if (allOut && !m_grateOff) {
            ClueActivated(7);
            SetGlobal("ch3_reshetka_off", 1);
            m_grateOff = true;
            ReleaseHeldItem(false);
            ShowAnimated(*this, "bg_reshetka_on_floor", "fadein", 0.5f);
            Animate(*this, "bg_reshetka", "fadeout", 0.5f);
        }
    }
    return true;
}

bool qhAdvCh3_Vent::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool screwZone = NameHas(zone, "zone_vint");
    if (screwZone && Named(held, "Screw-driver"))
        return OnScrewClick(zone, held);
    if (Named(zone, "zone_vent") && Named(held, "fomka") && m_grateOff && !m_crowbarIn) {
        ClueDone(7);
        m_crowbarIn = true;
        SetGlobal("ch3_lom_on", 1);
        Animate(*this, "bg_out_active", "fadeout", 0.5f);
        Show(*this, "bg_vent_anim", false);
        ReleaseHeldItem(false);
        PanelManager::Instance()->AddPanel("Main_ch3_Vent_stopped", nullptr);
        Sound("ch3_lom");
        StopLoopSound(*this, "ch3_vent");
        // Input is blocked for as long as the delayed call waits, so the player cannot start
        // anything else before the scene changes. The callback points at this scene, which must
        // still exist when it runs.
        BlockInputFor(2.6f);
        qhGameManager::Instance()->AddDelayedCall(2.6f, 0, Callback::Member<&qhAdvCh3_Vent::LeaveToKoridor2>(this));
        return true;
    }
    if (!held) {
        if (Named(zone, "zone_vent")) {
            ClueActivated(6);
            if (!m_grateOff) {
                ShowMessage("$ID_CH3_VENT_GRID");
            } else if (!m_crowbarIn) {
                NeedItem("fomka");
                ShowRemark("$ID_CH3_VENT_VENT", 2, true);
            }
            return true;
        }
        if (screwZone && OnScrewClick(zone, held))
            return true;
        if (NameHas(zone, "zone_inout") && !m_crowbarIn) {
            ShowRemark("$ID_CH3_VENT_INOUT", 2, true);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
