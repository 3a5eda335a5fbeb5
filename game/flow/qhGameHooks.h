#pragma once
// What the game manager reaches in the modules above it: the scene and
// minigame factories and the diary's chapter. The modules above fill the
// hooks in when the program starts (game/main/qhGameModules.cpp); a hook left
// empty does nothing and creates nothing.

class qhLevel;

struct qhGameHooks {
    // A new scene of (name, chapter): on top of the level stack and loaded.
    qhLevel* (*createScene)(const char* name, int chapter, const char* previousName, int previousChapter) = nullptr;
    // A new minigame of the name, neither loaded nor on the stack yet.
    qhLevel* (*createMinigame)(const char* name) = nullptr;
    // A chapter starts: the diary turns to it.
    void (*startChapter)(int chapter) = nullptr;
};

qhGameHooks& GetGameHooks();
