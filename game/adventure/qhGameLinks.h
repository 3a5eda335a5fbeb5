#pragma once
// What the inventory and the diary reach of the game around them: the top
// level of the application's level stack, the game-wide input block and the
// loaded chapter. The game installs its own functions at start-up; until
// then there is no top level, blocks do nothing and the chapter is the game
// manager's.

class qhLevel;

struct qhGameLinks {
    qhLevel* (*topLevel)() = nullptr;
    void (*blockInput)(float seconds) = nullptr;
    int (*currentChapter)() = nullptr;
};

void SetGameLinks(const qhGameLinks& links);
qhLevel* GameTopLevel();
void GameBlockInput(float seconds);
int GameCurrentChapter();
