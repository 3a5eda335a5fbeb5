/*
 * Keeps the one hook table as a function-local static, so it exists from the first call.
 */
#include "game/flow/qhGameHooks.h"

qhGameHooks& GetGameHooks()
{
    static qhGameHooks hooks;
    return hooks;
}
