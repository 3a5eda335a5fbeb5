/*
 * Turns a keyed lock into the entrance of the "Lamps" minigame. While the box is shut, Load
 * unlocks the table search and waits for the key; using the key saves the opened state, fades the
 * lid in and starts the minigame from the animation's end callback. Once the global is set, Load
 * skips all that and starts the minigame itself.
 */
#include "game/scenes/ch7/qhAdvCh7_Box.h"

#include "engine/scene/Animator.h"
#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kBoxClue = 1;
constexpr int kKeyClue = 3;
constexpr int kLampClue = 4;
constexpr int kWireClue = 5;
constexpr float kLidFade = 0.5f;
constexpr const char* kMinigame = "Lamps";

} // namespace

void qhAdvCh7_Box::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(kBoxClue);
    m_boxOpened = GlobalSet("ch7_Box_opened");
    if (!m_boxOpened) {
        Show(*this, "bg_open", false);
        SetGlobal("ch7_TableHO1_unloked", 1);
        return;
    }
    StartMinigameAtOnce(*this, kMinigame);
}

bool qhAdvCh7_Box::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_lock") && !m_boxOpened) {
        if (Named(held, "ch7_key")) {
            // The globals are written before the lid moves, so leaving during the fade loses
            // nothing: the next Load finds the box open. The coffee table and elevator scenes read
            // these flags in their own Load to release their lamp and wire pieces.
            SetGlobal("ch7_lamps_on", 1);
            SetGlobal("ch7_wire_on", 1);
            SetGlobal("ch7_Box_opened", 1);
            Unhighlight(*this, zone);
            Sound("ch7_lock");
            ReleaseHeldItem(false);
            ClueDone(kKeyClue);
            ClueActivated(kLampClue);
            ClueActivated(kWireClue);
            // Load hid this node, so it is made visible before its fade starts.
            Show(*this, "bg_open", true);
            // Without a node or an animator there is no callback, and the minigame then starts on
            // the next Load.
            if (TransformNode* lid = FindNode("bg_open"))
                if (Animator* animator = lid->PlayAnimation("fadein", kLidFade))
                    animator->SetEndCallback(Callback::Member<&qhAdvCh7_Box::OnOpenAnimDone>(this));
            return true;
        }
        if (!held) {
            ShowRemark("$ID_CH7_Box_Lock", 3, true);
            Unhighlight(*this, zone);
            NeedItem("ch7_key");
            return true;
        }
    }
    // Reached with any other item in hand, or when another zone was clicked.
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh7_Box::OnOpenAnimDone(TransformNode*)
{
    // The lid's node goes with the scene; a scene already switched away
    // from (its panel closing) no longer starts anything.
    if (GetTopAdventure() != this)
        return;
    StartMinigameAtOnce(*this, kMinigame);
}
