#pragma once
// The scene factory's table: (chapter, scene name) to the scene class.
// qhGameManager::CreateScene creates levels through it.

#include <cstddef>

class qhLevel;

struct SceneFactoryRow {
    int chapter;
    const char* name;      // the name exit zones and StartAdventure use
    const char* className; // the scene class
    // Null until the scene's class is built: the plain scene base stands in.
    qhLevel* (*create)();
};

// The row of (name, chapter), compared exactly; null for any other pair.
const SceneFactoryRow* FindSceneRow(const char* name, int chapter);
// A new scene of the pair: its class, else the plain scene base.
qhLevel* CreateSceneObject(const char* name, int chapter);
// What qhGameManager::CreateScene does: the new scene goes on top of the
// level stack, loads, and takes in hand the item held when the last scene
// was left (unless it searches hidden objects or silhouettes).
qhLevel* CreateSceneLevel(const char* name, int chapter, const char* previousName, int previousChapter);
std::size_t GetSceneRowCount();
