/*
 * Drives the vampire through a chain of overlay panels, with one panel held in m_vampirePanel at a
 * time. Load picks the starting panel from the saved globals, Update starts drinks and the delayed
 * levitation, and OnAnimPanelDone opens the next panel when one ends. The stone leads through
 * "Main_levitation_to" to "Main_levitation_wait"; a later Load with holy water set leads through
 * "Main_levitation_back" and "Main_drink_dead" to Die. The armor and death flags are written to
 * globals as they change, so a reload resumes at the matching stage.
 */
#include "game/scenes/ch6/qhAdvCh6_VampireGuard.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

using namespace script;

namespace {

constexpr int kArmorClue = 8;
constexpr int kZoomCursor = 2;
constexpr int kTakeCursor = 3;

// The zone's tag selects the cursor: zoom while he lives, take once he is dead and a click on the
// zone yields the key.
void SetCloseupCursor(qhAdventure& scene, int cursor)
{
    if (TransformNode* zone = scene.FindNode("zone_goto_GuardCloseup"))
        zone->SetTag(cursor);
}

} // namespace

void qhAdvCh6_VampireGuard::ShowVampire(const char* panel)
{
    if (PaneObject* last = m_vampirePanel.Get())
        last->Release();
    m_vampirePanel = PanelManager::Instance()->AddPanel(panel, nullptr);
}

void qhAdvCh6_VampireGuard::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_translated = GlobalValue("ch6_Blood_Translated");
    if (m_translated == 0)
        StartTutorial("dialog_ch6_1");
    m_armorFallen = GlobalSet("ch6ArmorFallen");
    m_vampireDead = GlobalSet("ch6VampireDead");
    m_holyWater = GlobalSet("ch6SntWhaterOn");
    m_puzzleComplete = GlobalSet("ch6_vampire_puzzle_complete");
    m_keyFound = SceneSet("m_key_finded");

    Show(*this, "bg_close list", m_translated > 0 && !m_puzzleComplete);
    Show(*this, "bg_close", !m_puzzleComplete);
    Show(*this, "zone_armor", !m_armorFallen);
    Show(*this, "bg_Knight", !m_armorFallen);
    Show(*this, "bg_KnightBroken", m_armorFallen);
    Show(*this, "zone_goto_EntranceHall", m_puzzleComplete);
    Show(*this, "bg_Hero", !m_vampireDead);
    Show(*this, "zone_goto_BloodMG", m_vampireDead && !m_puzzleComplete);
    SetCloseupCursor(*this, m_vampireDead ? kTakeCursor : kZoomCursor);
    Show(*this, "zone_goto_GuardCloseup", !m_keyFound);

    // The order of the tests sets the priority: death wins over the rest, and holy water counts
    // only once the armor has fallen. With the armor down and no holy water he waits in the air.
    if (m_vampireDead) {
        ShowVampire("Main_drink_dead");
        // Jumps ahead in the animation so that a return visit does not play the death from its
        // start.
        if (PaneObject* panel = m_vampirePanel.Get())
            panel->SetTime(kDeadPanelTime);
    } else if (!m_armorFallen) {
        ShowVampire("Main_drink");
        // The paused panel serves as his idle pose. m_drinking stays false, so a stone used now
        // can send him off on the next Update.
        if (PaneObject* panel = m_vampirePanel.Get())
            panel->PauseAnimations(true);
    } else if (m_holyWater) {
        // Lifted when he dies. The scene's own block waits for the end of
        // "Main_drink_dead"; a missing or late end would leave the scene
        // shut for good, so the game-wide block's 20.5 s bounds it: by then
        // he is dead whether the end came or not.
        ShowVampire("Main_levitation_back");
        qhGameManager::Instance()->BlockInput(kReturnBlockTime);
        BlockInputFor(kReturnBlockTime);
        m_deathBound = kReturnBlockTime;
    } else {
        ShowVampire("Main_levitation_wait");
    }
}

bool qhAdvCh6_VampireGuard::Update(float dt)
{
    if (!qhAdventure::Update(dt))
        return false;
    // He finishes a drink before he rises. This has to come before the m_armorFallen return below,
    // because the request is made in the same click that sets that flag.
    if (m_levitationRequested && !m_drinking) {
        m_levitationRequested = false;
        ShowVampire("Main_levitation_to");
    }
    // Also ahead of that return, since the armor is already down whenever this bound is running.
    if (!m_vampireDead && CountDownTimer(m_deathBound, dt)) {
        Out_log("VampireGuard: no end of his death within %.1f s; he is dead", kReturnBlockTime);
        // If the death panel is already open it is left alone, so its animation does not jump.
        // SafeStrCmp receives null when no panel is left.
        if (SafeStrCmp(m_vampirePanel.Get() ? m_vampirePanel.Get()->GetName() : nullptr, "Main_drink_dead") != 0) {
            ShowVampire("Main_drink_dead");
            if (PaneObject* panel = m_vampirePanel.Get())
                panel->SetTime(kDeadPanelTime);
        }
        Die();
    }
    // Drinks belong to the time before the stone; afterwards no new one may replace the levitation
    // panels.
    if (m_armorFallen || m_vampireDead)
        return true;
    if (CountDownTimer(m_drinkTimer, dt)) {
        // Opened anew without the pause used in Load. m_drinking holds back a levitation until
        // OnAnimPanelDone reports the end of this panel.
        ShowVampire("Main_drink");
        m_drinking = true;
    }
    // A negative timer means that no drink is scheduled, which is also how the scene starts. The
    // wait runs from 8 to just under 13 seconds: a remainder of 5000 gives 8 + 5 * 0.5 = 10.5.
    if (m_drinkTimer < 0.0f)
        m_drinkTimer = 8.0f + 5.0f * float(platform::Rand() % 10000) / 10000.0f;
    return true;
}

void qhAdvCh6_VampireGuard::Activate()
{
    qhAdventure::Activate();
    m_translated = 1;
    SetGlobal("ch6_Blood_Translated", 1);
    ShowAnimated(*this, "bg_close list", "fadeins", 0.5f);
}

void qhAdvCh6_VampireGuard::OnAnimPanelDone(PaneObject* panel)
{
    const char* name = panel ? panel->GetName() : nullptr;
    // The panel's name tells which stage has ended. A null panel gives a null name, which matches
    // none of the stages.
    if (SafeStrCmp(name, "Main_levitation_to") == 0) {
        panel->Release();
        ShowVampire("Main_levitation_wait");
    } else if (SafeStrCmp(name, "Main_levitation_back") == 0) {
        panel->Release();
        ShowVampire("Main_drink_dead");
    } else if (SafeStrCmp(name, "Main_drink_dead") == 0) {
        // This panel is also opened when he is already dead, by Load and by the time bound in
        // Update, so its end must not run Die a second time.
        if (!m_vampireDead)
            Die();
    } else if (SafeStrCmp(name, "Main_drink") == 0) {
        m_drinking = false;
    }
}

void qhAdvCh6_VampireGuard::Die()
{
    m_vampireDead = true;
    // Disarms the bound so that Update does not declare him dead again.
    m_deathBound = -1.0f;
    SetGlobal("ch6VampireDead", 1);
    Sound("ch6_vompire_burn");
    Show(*this, "zone_goto_BloodMG", true);
    // Both blocks set in Load are lifted, the game-wide one and the scene's own; either one left
    // in place would keep the player waiting.
    qhGameManager::Instance()->UnblockInput();
    SetInputBlocked(false);
    SetCloseupCursor(*this, kTakeCursor);
}

bool qhAdvCh6_VampireGuard::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_armor") && !m_armorFallen) {
            ClueActivated(kArmorClue);
            ShowRemark("$ID_CH6_VampG_Armor", 2, true);
            return true;
        }
        // While he lives this click falls through to the base class; after his death the same zone
        // hands over the key and hides itself.
        if (Named(zone, "zone_goto_GuardCloseup") && !m_keyFound && m_vampireDead) {
            m_keyFound = true;
            SetScene("m_key_finded", 1);
            AddToBar("ch6key");
            zone->SetVisible(false);
            return true;
        }
    } else if (Named(zone, "zone_armor") && Named(held, "ch6stone") && !m_armorFallen) {
        ClueDone(kArmorClue);
        m_armorFallen = true;
        SetGlobal("ch6ArmorFallen", 1);
        Animate(*this, "bg_Knight", "fadeout", 0.5f);
        ShowAnimated(*this, "bg_KnightBroken", "fadeins", 0.5f);
        // Only a request, because he may be in the middle of a drink; Update acts on it once
        // m_drinking is false.
        m_levitationRequested = true;
        ReleaseHeldItem(false);
        Sound("ch6_stone");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void OnCh6VampAnimComplete(PaneObject* panel)
{
    // The cast gives null when another scene is on top, and the end of the animation is then
    // ignored.
    if (auto* guard = dynamic_cast<qhAdvCh6_VampireGuard*>(GetTopAdventure()))
        guard->OnAnimPanelDone(panel);
}
