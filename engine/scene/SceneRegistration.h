#pragma once
// What engine/scene hands to the registries and to the renderer: its
// document loaders, the renderer's scene-node factory and root, and the
// models' video sprites. Called once, in layer order, by RegisterEngine
// (engine/app).

void RegisterSceneModule();

// "Animations", "Splines", "Spline", "Point", "Vertex2", engine/scene/AnimationLoad.cpp.
void RegisterAnimationLoaders();
// "Particles", "Particle" and the particle template's elements, engine/scene/ParticleLoad.cpp.
void RegisterParticleLoaders();
