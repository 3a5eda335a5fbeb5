#include "engine/scene/AnimationManager.h"

// Stand-in until the animation code lands: nothing runs.
void AnimationManager::Update() {}
