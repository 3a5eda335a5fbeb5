/*
 * Keeps one static block per GameBlock value, since the game data is handed its address and the
 * block must outlast this call.
 */
#include "game/minigames/MinigameTableBlock.h"

bool RegisterMinigameTable(GameBlock which, bool (*save)(Saver& writer), bool (*load)(Saver& reader),
                           void (*reset)())
{
    static MinigameTableBlock blocks[int(GameBlock::Count)];
    MinigameTableBlock& block = blocks[int(which)];
    block.save = save;
    block.load = load;
    block.reset = reset;
    SetGameDataBlock(which, &block);
    return true;
}
