/*
 * Runs the wardrobe search with two locked parts. Load sets up the list on the first visit, starts
 * the search at stage 0 and locks the groups whose puzzle is unsolved. Activating a locked object
 * through OnHOObjectActivated reveals the zones of its puzzle, and OnZoneClick solves it and
 * unlocks the group. EndHOMode gives the reward and returns to the entrance.
 */
#include "game/scenes/ch1/qhAdvCh1_GarderobHO.h"

#include "engine/audio/SoundManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"
#include "platform/Rand.h"

using namespace script;

namespace {

constexpr int kScrewdriverClue = 1;

} // namespace

void qhAdvCh1_GarderobHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool searchOpen = GlobalSet("ch1_GarderobHO1_unloked");
    m_boxOpened = SceneSet("m_box_opened");
    m_appleHalved = SceneSet("m_apple_half");
    // The two unlocked flags are not saved: after a reload the player must activate the object
    // again before its puzzle zones respond.
    m_boxUnlocked = false;
    m_appleUnlocked = false;

    Show(*this, "bg_boxclose", !m_boxOpened);
    Show(*this, "bg_apple", !m_appleHalved);
    if (!m_appleHalved)
        Show(*this, "applehalf", false);
    Show(*this, "zone_apple", false);
    Show(*this, "zone_knife", false);
    Show(*this, "zone_box", false);

    // Stages 0 and 1 mean the list was already made, so the random choice is kept on later visits.
    if (GetStage() != 0 && GetStage() != 1) {
        RegisterObject(*this, "screwdriver");
        RegisterObject(*this, "applehalf");
        const int listed = platform::Rand() % 6;
        for (int i = 0; i < 6; ++i) {
            // A draw of 3 registers "feather" and excludes the other five, so the list never asks
            // for two box objects.
            if (i == listed)
                RegisterObject(*this, kBoxObjects[i]);
            else
                ExcludeGroup(kBoxObjects[i]);
        }
        PickRandomObjects(15, 0);
        SetStage(0);
    }
    // At stage 1 the reward has been given, and the search does not start again.
    if (searchOpen && GetStage() == 0) {
        StartHOMode("label_*");
        if (!m_appleHalved)
            LockGroup(FindNode("applehalf"), true, "bg_apple", "bg_knife");
        // All six are locked, not just the listed one, since the box hides them all and the choice
        // is not kept in a member.
        if (!m_boxOpened)
            for (const char* object : kBoxObjects)
                LockGroup(FindNode(object), true, "zone_box", nullptr);
    }
    AddCh1Ambience(*this);
}

bool qhAdvCh1_GarderobHO::IsBoxObject(const TransformNode* object) const
{
    // The null test guards GetName; a null object matches nothing and gives false.
    for (const char* name : kBoxObjects)
        if (object && MatchesGroupName(name, object->GetName()))
            return true;
    return false;
}

void qhAdvCh1_GarderobHO::SetBoxGroupsLocked(bool locked)
{
    for (const char* object : kBoxObjects)
        if (TransformNode* node = FindNode(object))
            SetGroupLocked(node, locked);
}

void qhAdvCh1_GarderobHO::OnHOObjectActivated(TransformNode* object)
{
    // Once the apple is halved its group is an ordinary one, and the puzzle zones stay hidden.
    if (!m_appleHalved && object && MatchesGroupName("applehalf", object->GetName())) {
        Show(*this, "zone_apple", true);
        Show(*this, "zone_knife", true);
        m_appleUnlocked = true;
    }
    if (!m_boxOpened && IsBoxObject(object)) {
        Show(*this, "zone_box", true);
        m_boxUnlocked = true;
        if (qhGameManager::Instance()->GetDifficulty() != 2)
            ShowTutorial("Tutorial2");
    }
}

bool qhAdvCh1_GarderobHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Needs no check of the flags: this zone is hidden by Load, shown by OnHOObjectActivated only
    // while the apple is whole, and hidden again below.
    if (Named(zone, "zone_apple") && Named(held, "bg_knife")) {
        m_appleHalved = true;
        // Saved at once, so a reload shows the halves without the apple and does not lock the
        // group again.
        SetScene("m_apple_half", 1);
        Animate(*this, "bg_apple", "fadeout", 0.2f);
        Show(*this, "applehalf", true);
        Animate(*this, "applehalf", "fadein", 0.2f);
        SetGroupLocked(FindNode("applehalf"), false);
        ReleaseHeldItem(false);
        Show(*this, "zone_apple", false);
        Show(*this, "zone_knife", false);
        Sound("ch1_apple");
        return true;
    }
    // The knife can be taken only after the apple half has been activated and until the apple is
    // cut.
    if (!held && Named(zone, "zone_knife") && !m_appleHalved && m_appleUnlocked) {
        HoldItem(FindNode("bg_knife"), false);
        return true;
    }
    if (!held && Named(zone, "zone_box") && !m_boxOpened && m_boxUnlocked) {
        m_boxOpened = true;
        SetScene("m_box_opened", 1);
        Animate(*this, "bg_boxclose", "fadeout", 0.5f);
        // Unlocks the whole set at once, as Load locked it.
        SetBoxGroupsLocked(false);
        zone->SetVisible(false);
        DropTutorials();
        Sound("ch1_box");
        return true;
    }
    if (!held && Named(zone, "zone_apple") && !m_appleHalved && m_appleUnlocked) {
        ShowMessage("$ID_CH1_GARDEROB_APPLE");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh1_GarderobHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    // The stage moves to 1 inside, so the screwdriver is given only once; the return to the
    // entrance happens either way.
    if (GetStage() == 0) {
        GiveItem("ch1_Screwdriver", true);
        SetGlobal("ch1_GarderobHO1_finished", 1);
        SetStage(1);
        qhDiary::Instance()->Deactivate(kScrewdriverClue, true);
    }
    SetPendingScene("Entrance");
}
