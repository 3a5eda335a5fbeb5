#pragma once
// Pieces of script that scenes of several chapters share: the storm
// ambience and the two-dial combination safe.

class qhAdventure;
class qhLevel;
class TransformNode;

// The scene factory's creator of a scene class.
template <class Scene>
qhLevel* NewScene()
{
    return new Scene();
}

// The node's name is exactly name (false for no node).
bool NodeIs(const TransformNode* node, const char* name);
// The node's name contains text.
bool NodeNameHas(const TransformNode* node, const char* text);
// Node operations by name in the scene panel; nothing when it is missing.
void ShowNode(qhAdventure& scene, const char* name, bool shown);
void PlayNodeAnimation(qhAdventure& scene, const char* name, const char* animation, float duration);
// Registers the node of that name as a listed search object.
void RegisterHOObjectNamed(qhAdventure& scene, const char* name);

// Six lightning and thunder sounds repeated at random; thunder is 0.1 louder.
void AddStormSounds(qhAdventure& scene, float volume);

// The digit (1 to 9) a safe dial shows at a target angle in degrees (>= 0).
int SeifDialDigit(int angle);

// The two dials of a combination safe: 0 the upper dial, 1 the lower one,
// which turns only with its handle attached. The scene keeps one of these
// and calls Load after the base load, Turn from its zone rules and Update
// from its per-frame update.
struct SeifDials {
    static constexpr int kStep = 40;            // degrees per click
    static constexpr float kTurnSpeed = 2.147f; // radians per second

    bool handleAttached = false;
    bool turning[2] = {};
    int targetAngle[2] = {};
    float currentAngle[2] = {};
    TransformNode* handles[2] = {};
    TransformNode* numbers[2] = {};
    int code[2] = {};
    bool opened = false;

    // Finds the dial nodes and restores (or, on a first visit, draws) the
    // dial angles from the scene variables "m_angle_0" and "m_angle_1".
    void Load(qhAdventure& scene, int code0, int code1, bool handle);
    // True when the click was one of the shared dial rules ("zone_up",
    // "zone_down" with no held item, safe not opened).
    bool OnZoneClick(qhAdventure& scene, const char* zone, TransformNode* held);
    // Turns the dials; true in the frame both come to rest on the code.
    bool Update(qhAdventure& scene, float dt);
};

// One more step of a dial.
void TurnSeifDial(qhAdventure& scene, SeifDials& dials, int dial);
