#pragma once
// The small steps every scene script is made of: nodes found by name in the
// scene (or a given root) shown, hidden and animated, highlights by name,
// and the ambience a scene starts on load. A name the scene's documents
// lack does nothing.

#include "game/adventure/qhAdventure.h"

#include <initializer_list>

class TransformNode;

namespace scene {

// Exact name comparison of a node (false for none).
bool NameIs(const TransformNode* node, const char* name);
// The node's name contains the text.
bool NameHas(const TransformNode* node, const char* text);

void Show(qhAdventure& scene, const char* name, bool visible);
void Animate(qhAdventure& scene, const char* name, const char* animation, float seconds);
void Highlight(qhAdventure& scene, const char* name, bool ifNew, bool forced);
void MiddleHighlight(qhAdventure& scene, const char* name, bool ifNew, bool forced);
void Unhighlight(qhAdventure& scene, const char* name, bool forGood);
void Remark(qhAdventure& scene, const char* textId, int variants);

struct LoopStep {
    const char* name;
    float volume; // -1: the sound's own
};
struct AmbientStep {
    const char* name;
    float interval;
    float volume; // -1: the sound's own
};
// Loops, then ambient sounds, then the storm at its volume.
void PlayAmbience(qhAdventure& scene, std::initializer_list<LoopStep> loops,
                  std::initializer_list<AmbientStep> ambients, float storm);

} // namespace scene

// The storm of chapter 1: three lightnings at volume, three thunders a
// little louder.
void AddStormSounds(qhAdventure* scene, float volume);
