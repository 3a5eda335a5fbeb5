#pragma once
// The game's stack of levels (adventure scenes and minigames); the last
// level is on top and takes the input and the updates.

#include "engine/core/Singleton.h"

#include <list>

class qhLevel;

class qhLevelStack : public Singleton<qhLevelStack> {
public:
    void PushLevel(qhLevel* level);
    // Takes the level off; the level below a removed top one is unblocked
    // and resumed.
    void RemoveLevel(qhLevel* level);
    qhLevel* GetTopLevel() const;
    const std::list<qhLevel*>& GetLevels() const { return m_levels; }

private:
    std::list<qhLevel*> m_levels;
};
