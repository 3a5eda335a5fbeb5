// Every fuzz target starts with the registries filled as the program fills
// them (RegisterGame). libFuzzer runs this before the first input; the
// corpus replay (FuzzReplayMain.cpp) calls it the same way.

#include "game/main/GameRegistration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterGame();
    return 0;
}
