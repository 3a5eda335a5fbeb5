#include "game/scenes/SceneScript.h"

#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"

#include <cstring>

namespace scene {

bool NameIs(const TransformNode* node, const char* name)
{
    return node && node->GetName() && std::strcmp(node->GetName(), name) == 0;
}

bool NameHas(const TransformNode* node, const char* text)
{
    return node && node->GetName() && std::strstr(node->GetName(), text) != nullptr;
}

void Show(qhAdventure& scene, const char* name, bool visible)
{
    if (TransformNode* node = scene.FindNode(name))
        node->SetVisible(visible);
}

void Animate(qhAdventure& scene, const char* name, const char* animation, float seconds)
{
    if (TransformNode* node = scene.FindNode(name))
        node->PlayAnimation(animation, seconds);
}

void Highlight(qhAdventure& scene, const char* name, bool ifNew, bool forced)
{
    scene.AddHighlight(scene.FindNode(name), false, ifNew, forced);
}

void MiddleHighlight(qhAdventure& scene, const char* name, bool ifNew, bool forced)
{
    scene.AddMiddleHighlight(scene.FindNode(name), true, ifNew, forced);
}

void Unhighlight(qhAdventure& scene, const char* name, bool forGood)
{
    if (TransformNode* node = scene.FindNode(name))
        scene.RemoveHighlight(node, forGood);
}

void Remark(qhAdventure& scene, const char* textId, int variants) { scene.ShowRemark(textId, variants, true); }

void PlayAmbience(qhAdventure& scene, std::initializer_list<LoopStep> loops,
                  std::initializer_list<AmbientStep> ambients, float storm)
{
    for (const LoopStep& loop : loops)
        scene.PlayLoopSound(loop.name, loop.volume);
    for (const AmbientStep& ambient : ambients)
        scene.AddRandomSound(ambient.name, ambient.interval, false, ambient.volume);
    AddStormSounds(&scene, storm);
}

} // namespace scene

void AddStormSounds(qhAdventure* scene, float volume)
{
    if (!scene)
        return;
    scene->AddRandomSound("lighting1", 60.0f, false, volume);
    scene->AddRandomSound("lighting2", 30.0f, false, volume);
    scene->AddRandomSound("lighting3", 30.0f, false, volume);
    scene->AddRandomSound("thunder1", 10.0f, false, volume + 0.1f);
    scene->AddRandomSound("thunder2", 10.0f, false, volume + 0.1f);
    scene->AddRandomSound("thunder3", 30.0f, false, volume + 0.1f);
}
