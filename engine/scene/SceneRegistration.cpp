/*
 * Hands the scene's loaders for animations, meshes, models and particles to their registries,
 * installs the scene nodes, and gives Model its factory for video sprites.
 */
#include "engine/scene/SceneRegistration.h"

#include "engine/scene/MeshLoad.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelLoad.h"
#include "engine/scene/SceneNodeLink.h"
#include "engine/scene/SpriteVideo.h"

void RegisterSceneModule()
{
    RegisterAnimationLoaders();
    RegisterMeshLoaders();
    RegisterModelLoaders();
    RegisterParticleLoaders();
    InstallSceneNodes();
    // Models make video sprites for ".ogv" entries.
    Model::SetVideoSpriteFactory(&SpriteVideo::Create);
}
