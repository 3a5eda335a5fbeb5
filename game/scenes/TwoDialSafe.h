#pragma once
// The combination safe of two dials that two scenes show: each click turns a
// dial 40 degrees further (never wrapping); a dial shows one digit from 1 to
// 9; the safe opens when both dials rest on their code digits. The dial
// positions live in the scene variables "m_angle_0" and "m_angle_1".

#include "engine/core/Ref.h"

class qhAdventure;
class TransformNode;

struct TwoDialSafe {
    static constexpr int kStep = 40;           // degrees per click
    static constexpr float kTurnSpeed = 2.147f; // radians per second

    // The digit a dial shows at a target angle (degrees, not negative).
    static int DigitAt(int angle);

    // The load step: nodes, code and handle, then each dial from its
    // variable (a first visit draws a start that is not the code digit).
    void Setup(qhAdventure& scene, int code0, int code1, bool handle);
    // One more step of a dial, with the turning loop sound.
    void Turn(qhAdventure& scene, int dial);
    // Moves the turning dials; true in the frame the code is found (the
    // dials then stop there and opened becomes true).
    bool Step(qhAdventure& scene, float dt);
    // The zone rules shared by both safes ("zone_up", "zone_down"), with no
    // held item; true when the click is taken.
    bool Click(qhAdventure& scene, const TransformNode* zone);

    bool handleAttached = false;
    bool turning[2] = {};
    int target[2] = {};
    float current[2] = {};
    ref<TransformNode> handles[2];
    ref<TransformNode> numbers[2];
    int code[2] = {};
    bool opened = false;

private:
    void ShowAngle(int dial);
};

// The scene's safe steps one dial.
void TurnSeifDial(qhAdventure& scene, TwoDialSafe& safe, int dial);
