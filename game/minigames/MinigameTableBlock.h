#pragma once
// A minigame's progress table as a block of the player file: saved and read
// through the table's own functions, emptied by its Apply with null.

#include "game/flow/qhGameData.h"

template <auto SaveTable, auto LoadTable, auto ApplyTable>
struct MinigameTableBlock : GameDataBlock {
    void Reset() override { ApplyTable(nullptr); }
    bool Save(Saver& saver) override { return SaveTable(saver); }
    bool Load(Saver& saver) override { return LoadTable(saver); }
};

// Hands the table's block in; run from a static initialiser so the block
// has its place before any player file is read.
template <auto SaveTable, auto LoadTable, auto ApplyTable>
bool RegisterMinigameTable(GameBlock which)
{
    static MinigameTableBlock<SaveTable, LoadTable, ApplyTable> block;
    SetGameDataBlock(which, &block);
    return true;
}
