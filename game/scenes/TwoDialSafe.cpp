/*
 * Runs a safe with two dials that a scene keeps and drives. Setup finds the nodes and puts both
 * dials at rest, Click passes a zone click to Turn, which raises a target angle, and Step brings
 * the drawn angle up to it and compares the digits with the code. Setup must come first, and Step
 * has to run every frame while a dial turns.
 */
#include "game/scenes/TwoDialSafe.h"

#include "engine/core/Log.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr const char* kTurnLoop = "ch1_turn";

const char* AngleVar(int dial) { return FormatText("m_angle_%i", dial); }

} // namespace

// At 120 degrees, 400 / 40 = 10 and 10 % 9 = 1, so the digit is 2; nine steps further, at 480, it
// is 2 again.
int TwoDialSafe::DigitAt(int angle) { return ((angle + 280) / kStep) % 9 + 1; }

void TwoDialSafe::ShowAngle(int dial)
{
    if (TransformNode* h = handles[dial].Get())
        h->SetRotation(current[dial]);
    if (TransformNode* n = numbers[dial].Get())
        n->SetRotation(-current[dial]);
}

void TwoDialSafe::Setup(qhAdventure& scene, int code0, int code1, bool handle)
{
    handles[0] = scene.FindNode("bg_TopRuchka");
    handles[1] = scene.FindNode("bg_BottomRuchka");
    numbers[0] = scene.FindNode("bg_TopNumbers");
    numbers[1] = scene.FindNode("bg_BottomNumbers");
    code[0] = code0;
    code[1] = code1;
    handleAttached = handle;
    for (int dial = 0; dial < 2; ++dial) {
        target[dial] = GetSceneVar(AngleVar(dial));
        // Only Turn stores an angle, so a dial not yet turned is drawn afresh by each Setup.
        if (target[dial] < 0) {
            // A code outside 1 to 9 could never be avoided: draw once then.
            const bool avoidable = code[dial] >= 1 && code[dial] <= 9;
            do
                target[dial] = kStep * (platform::Rand() % 10);
            while (avoidable && DigitAt(target[dial]) == code[dial]);
        }
        current[dial] = float(target[dial]) * kDegreesToRadians;
        ShowAngle(dial);
        turning[dial] = false;
    }
    // Set both ways, so the lower handle's nodes are hidden when it is not attached.
    for (const char* name : {"bg_BottomMultiply", "bg_BottomRuchka", "bg_BottomShadow"})
        scene::Show(scene, name, handleAttached);
}

void TwoDialSafe::Turn(qhAdventure& scene, int dial)
{
    if (!scene.FindLoopSound(kTurnLoop))
        scene.PlayLoopSound(kTurnLoop, -1.0f);
    target[dial] += kStep;
    turning[dial] = true;
    SetSceneVar(AngleVar(dial), target[dial]);
}

bool TwoDialSafe::Step(qhAdventure& scene, float dt)
{
    for (int dial = 0; dial < 2; ++dial) {
        if (!turning[dial])
            continue;
        current[dial] += dt * kTurnSpeed;
        const float goal = float(target[dial]) * kDegreesToRadians;
        if (goal < current[dial]) {
            current[dial] = goal;
            turning[dial] = false;
            // The dial that stops last makes the check, so a code digit passed on the way does not
            // open the safe.
            if (!turning[0] && !turning[1]) {
                scene.StopLoopSound(kTurnLoop);
                if (DigitAt(target[0]) == code[0] && DigitAt(target[1]) == code[1]) {
                    opened = true;
                    return true;
                }
            }
        }
        ShowAngle(dial);
    }
    return false;
}

// The held item is not known here, so the caller must rule it out first.
bool TwoDialSafe::Click(qhAdventure& scene, const TransformNode* zone)
{
    if (opened)
        return false;
    if (scene::NameIs(zone, "zone_up")) {
        Turn(scene, 0);
        return true;
    }
    if (scene::NameIs(zone, "zone_down")) {
        if (handleAttached)
            Turn(scene, 1);
        return true;
    }
    return false;
}

void TurnSeifDial(qhAdventure& scene, TwoDialSafe& safe, int dial) { safe.Turn(scene, dial); }
