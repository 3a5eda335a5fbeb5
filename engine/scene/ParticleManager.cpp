#include "engine/scene/ParticleManager.h"

// Stand-in until the particle code lands: nothing runs.
void ParticleManager::Update(float) {}
