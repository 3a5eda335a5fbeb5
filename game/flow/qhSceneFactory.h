#pragma once
// The scene factory's table: (chapter, scene name) to the scene class.
// qhGameManager::CreateScene creates levels through it.

class qhAdventure;

struct SceneFactoryRow {
    int chapter;
    const char* name;      // the name exit zones and StartAdventure use
    const char* className; // the scene class
    // Null until the scene's class is built: the plain scene base stands in.
    qhAdventure* (*create)();
};

// The row of (name, chapter), compared exactly; null for any other pair.
const SceneFactoryRow* FindSceneRow(const char* name, int chapter);
// A new scene of the pair: its class, else the plain scene base.
qhAdventure* CreateSceneObject(const char* name, int chapter);
