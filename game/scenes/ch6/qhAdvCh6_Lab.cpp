/*
 * Runs several small item puzzles whose progress lives in saved scene values. OnZoneClick sends a
 * click to OnHeldItem or OnEmptyHand, and what neither consumes goes to the base class. The retort
 * is the longest chain: two tubes fill it, and wood and torch then light a fire through LightFire,
 * which schedules OnFireBurntOut. Two fires are needed, and the second distils. Each step updates
 * its field and its saved value together, so that Load can restore the pictures.
 */
#include "game/scenes/ch6/qhAdvCh6_Lab.h"

#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr float kFade = 0.5f;
constexpr float kFirstFireTime = 1.5f;
constexpr float kSecondFireTime = 2.5f;
// Is 0.1 s longer than the second burn, so input stays blocked until OnFireBurntOut has started to
// change the retort's pictures.
constexpr float kDistilBlockTime = 2.6f;

} // namespace

void qhAdvCh6_Lab::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_valveOn = SceneSet("m_valve_on");
    m_woodPlaced = SceneSet("m_kamin_trunk");
    m_tubeState = SceneValue("m_prob_state");
    m_bottleState = SceneValue("m_bottle_state");
    m_retortState = SceneValue("m_alembic_state");
    if (m_retortState < 0) {
        // The first visit: the retort stands empty until a tube is poured.
        m_retortState = kRetortEmpty;
        SetScene("m_alembic_state", m_retortState);
    }
    m_fireCount = SceneValue("m_kamin_fire");

    Show(*this, "bg_valve", m_valveOn);
    Show(*this, "bg_empt1", m_tubeState == 1);
    Show(*this, "bg_green", m_tubeState == 0);
    // The bottle picture stays on under the holy water, so it covers states 0 and 1, while
    // bg_snt_whater is added for 1 alone.
    Show(*this, "bg_kolbaempt", m_bottleState == 0 || m_bottleState == 1);
    Show(*this, "bg_snt_whater", m_bottleState == 1);
    Show(*this, "bg_kolba-", m_retortState == kRetortTaken);
    Show(*this, "bg_ritortaful", m_retortState == kRetortFull);
    Show(*this, "bg_ritortaempty", m_retortState == kRetortDistilled);
    Show(*this, "bg_ritortared", m_retortState == kRetortRed);
    Show(*this, "bg_ritortagreen", m_retortState == kRetortGreen);
    Show(*this, "bg_drova", m_woodPlaced);
    // A fire is not resumed on a new visit. LightFire saves its results when the burn starts, so
    // the values read above already include them.
    Show(*this, "bg_fire", false);
}

bool qhAdvCh6_Lab::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held ? OnHeldItem(zone, held) : OnEmptyHand(zone))
        return true;
    return qhAdventure::OnZoneClick(zone, held);
}

bool qhAdvCh6_Lab::OnHeldItem(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_valve")) {
        if (Named(held, "ch6valve") && !m_valveOn) {
            m_valveOn = true;
            SetScene("m_valve_on", 1);
            ShowAnimated(*this, "bg_valve", "fadeins", kFade);
            ReleaseHeldItem(false);
            Sound("ch2_valve");
            return true;
        }
        // The bottle is filled only after the valve has been fitted; before that the click falls
        // through to the base class.
        if (Named(held, "ch6bottle_empty") && m_valveOn) {
            m_bottleState = 0;
            SetScene("m_bottle_state", m_bottleState);
            ShowAnimated(*this, "bg_kolbaempt", "fadeins", kFade);
            ReleaseHeldItem(false);
            Sound("ch3_benzin");
            return true;
        }
        return false;
    }
    if (Named(zone, "zone_prob") && Named(held, "ch6probirka_yellow") && m_tubeState == -1) {
        m_tubeState = 0;
        SetScene("m_prob_state", m_tubeState);
        ShowAnimated(*this, "bg_green", "fadeins", kFade);
        ReleaseHeldItem(false);
        Sound("ch6_lab_mix");
        return true;
    }
    const bool red = Named(held, "ch6probirka_red");
    // The range test relies on the order of the enum: empty, red and green accept a tube, while
    // full, distilled and taken refuse it.
    if (Named(zone, "zone_alembic") && (red || Named(held, "ch6probirka_green")) && m_retortState >= kRetortEmpty &&
        m_retortState <= kRetortGreen) {
        // The first tube sets the colour and the second makes the mixture, in either order. Red
        // into the empty retort gives kRetortRed (1), then green gives kRetortFull (3).
        if (m_retortState == kRetortEmpty) {
            m_retortState = red ? kRetortRed : kRetortGreen;
            Sound("ch3_water");
        } else {
            m_retortState = kRetortFull;
            Sound("ch6_lab_mix");
        }
        if (m_retortState == kRetortRed) {
            ShowAnimated(*this, "bg_ritortared", "fadeins", kFade);
        } else if (m_retortState == kRetortGreen) {
            ShowAnimated(*this, "bg_ritortagreen", "fadeins", kFade);
        } else {
            // m_retortState has already been overwritten with kRetortFull, so the earlier colour
            // is no longer known here and both pictures are faded.
            Animate(*this, "bg_ritortagreen", "fadeout", kFade);
            Animate(*this, "bg_ritortared", "fadeout", kFade);
            ShowAnimated(*this, "bg_ritortaful", "fadeins", kFade);
        }
        SetScene("m_alembic_state", m_retortState);
        ReleaseHeldItem(false);
        return true;
    }
    // Wood and torch count only while the retort is full. The first fire leaves it full, so it can
    // be fed again; the second makes it distilled and closes this branch.
    if (Named(zone, "zone_kamin") && m_retortState == kRetortFull) {
        if (NameHas(held, "ch6wood") && !m_woodPlaced) {
            m_woodPlaced = true;
            SetScene("m_kamin_trunk", 1);
            ShowAnimated(*this, "bg_drova", "fadeins", 0.2f);
            ReleaseHeldItem(false);
            Sound("ch2_getaxe");
            return true;
        }
        // The count goes from -1 to 0 to 1, so this test allows exactly two fires. Each needs
        // fresh wood, because LightFire clears m_woodPlaced.
        if (Named(held, "ch6Torch") && m_fireCount < 1 && m_woodPlaced) {
            LightFire();
            return true;
        }
    }
    if (Named(zone, "zone_whater") && Named(held, "ch6cross") && m_bottleState == 0) {
        m_bottleState = 1;
        SetScene("m_bottle_state", m_bottleState);
        ReleaseHeldItem(false);
        ShowAnimated(*this, "bg_snt_whater", "fadeins", kFade);
        Sound("ch6_sweat_whater");
        return true;
    }
    return false;
}

// Books the whole outcome at the start and leaves only pictures and a message to the delayed call,
// so leaving the scene during the burn loses no progress.
void qhAdvCh6_Lab::LightFire()
{
    SetScene("m_kamin_fire", ++m_fireCount);
    m_woodPlaced = false;
    SetScene("m_kamin_trunk", 0);
    ShowAnimated(*this, "bg_fire", "fadeins", kFade);
    qhGameManager* game = qhGameManager::Instance();
    // The count was raised above: the first fire arrives here with 0 and takes the other branch,
    // the second with 1 and distils.
    if (m_fireCount == 1) {
        m_retortState = kRetortDistilled;
        SetScene("m_alembic_state", m_retortState);
        game->AddDelayedCall(kSecondFireTime, 0, Callback::Member<&qhAdvCh6_Lab::OnFireBurntOut>(this));
        game->BlockInput(kDistilBlockTime);
    } else {
        // Too weak: more wood is to be found at the table.
        SetGlobal("ch6_TableHO2_unloked", 1);
        game->AddDelayedCall(kFirstFireTime, 0, Callback::Member<&qhAdvCh6_Lab::OnFireBurntOut>(this));
    }
    ReleaseHeldItem(true);
    Sound("ch6_kamin");
}

bool qhAdvCh6_Lab::OnEmptyHand(TransformNode* zone)
{
    if (Named(zone, "zone_whater") && m_bottleState == 1) {
        m_bottleState = 2;
        SetScene("m_bottle_state", m_bottleState);
        Animate(*this, "bg_kolbaempt", "fadeout", kFade);
        Sound("ch6_sweat_whater");
        GiveItemFromNode("ch6bottle_full", zone, 1.1f);
        return true;
    }
    if (Named(zone, "zone_prob")) {
        // The empty stand swallows the click so that the base class does not see it; once the
        // green tube is taken, clicks are passed on.
        if (m_tubeState == -1)
            return true;
        if (m_tubeState == 0) {
            GiveItemFromNode("ch6probirka_green", zone, 1.5f);
            m_tubeState = 1;
            SetScene("m_prob_state", m_tubeState);
            ShowAnimated(*this, "bg_empt1", "fadeins", 0.2f);
            return true;
        }
        return false;
    }
    // The distilled liquid can be taken once, since the state moves on to kRetortTaken and is
    // saved before the item is given.
    if (Named(zone, "zone_alembic") && m_retortState == kRetortDistilled) {
        m_retortState = kRetortTaken;
        SetScene("m_alembic_state", m_retortState);
        GiveItemFromNode("ch6alembic_full", zone, 1.2f);
        ShowAnimated(*this, "bg_kolba-", "fadeins", 0.2f);
        return true;
    }
    return false;
}

// Tells the two fires apart by the retort, not by the count. After the first it is still
// kRetortFull, so the message asks for wood; after the second LightFire has already set
// kRetortDistilled, so the full picture gives way to the distilled one.
void qhAdvCh6_Lab::OnFireBurntOut(CallbackArg)
{
    Animate(*this, "bg_fire", "fadeout", kFade);
    Animate(*this, "bg_drova", "fadeout", kFade);
    if (m_retortState != kRetortDistilled) {
        ShowMessage("$ID_CH6_LAB_Drova");
    } else {
        ShowAnimated(*this, "bg_ritortaempty", "fadeins", kFade);
        Animate(*this, "bg_ritortaful", "fadeout", kFade);
    }
}
